#include "varnook/theme/theme_bloc.h"

#include <gtest/gtest.h>

#include "ostrel_telemetry/telemetry.h"
#include "platform/testing/qt_test_env.h"

namespace varnook {
namespace {

using platform::testing::pumpEvents;

class ThemeBlocTest : public platform::testing::QtTest {
 protected:
  void SetUp() override { previousSink_ = ostrel_telemetry::setDebugPrintSink([](std::string_view) {}); }
  void TearDown() override {
    ostrel_telemetry::setDebugPrintSink(previousSink_);
    QtTest::TearDown();
  }
  ostrel_telemetry::DebugPrintSink previousSink_;
  std::shared_ptr<platform::MemoryPreferenceStore> store_ = std::make_shared<platform::MemoryPreferenceStore>();
};

TEST_F(ThemeBlocTest, ReadsTheStoredModeAndUnknownTextsAsSystem) {
  const std::vector<std::pair<std::optional<std::string>, ThemeMode>> cases = {
      {"dark", ThemeMode::dark}, {"light", ThemeMode::light}, {"system", ThemeMode::system},
      {"Dark", ThemeMode::system}, {std::nullopt, ThemeMode::system}};
  for (const auto& [stored, mode] : cases) {
    store_->clear();
    if (stored) store_->setString(kThemeModeKey, *stored);
    ThemeBloc bloc(store_);
    bloc.add(ThemeInited{});
    pumpEvents();
    EXPECT_EQ(bloc.state().themeMode, mode) << stored.value_or("(none)");
  }
}

TEST_F(ThemeBlocTest, ChangesAreEmittedAndStoredAndFailuresKeepTheState) {
  ThemeBloc bloc(store_);
  bloc.add(ThemeChanged{ThemeMode::dark});
  pumpEvents();
  EXPECT_EQ(bloc.state().themeMode, ThemeMode::dark);
  EXPECT_EQ(store_->getString(kThemeModeKey), "dark");

  store_->setFailWrites(true);
  bloc.add(ThemeChanged{ThemeMode::light});
  pumpEvents();
  EXPECT_EQ(bloc.state().themeMode, ThemeMode::light);  // emitted before the write
  EXPECT_EQ(store_->getString(kThemeModeKey), "dark");

  store_->setFailReads(true);
  bloc.add(ThemeInited{});
  pumpEvents();
  EXPECT_EQ(bloc.state().themeMode, ThemeMode::light);
}

}  // namespace
}  // namespace varnook
