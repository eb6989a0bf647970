#include "varnook/i18n/bloc/preferences_language_repository.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include "platform/testing/qt_test_env.h"
#include "platform/testing/task_runner.h"
#include "varnook/i18n/bloc/i18n_bloc.h"

namespace varnook::i18n {
namespace {

using platform::testing::run;

class PreferencesLanguageRepositoryTest : public platform::testing::QtTest {
 protected:
  std::shared_ptr<platform::MemoryPreferenceStore> memory_ = std::make_shared<platform::MemoryPreferenceStore>();
  PreferencesLanguageRepository repository_{std::make_shared<platform::AsyncPreferenceStore>(memory_)};
};

TEST_F(PreferencesLanguageRepositoryTest, ReadsTheSavedLocaleFromTheTwoKeys) {
  EXPECT_EQ(run(repository_.getPreferredLanguage()), std::nullopt);
  memory_->setString("localeLanguageCode", "");
  EXPECT_EQ(run(repository_.getPreferredLanguage()), std::nullopt);
  memory_->setString("localeLanguageCode", "es");
  EXPECT_EQ(run(repository_.getPreferredLanguage()), Locale("es"));
  memory_->setString("localeCountryCode", "MX");
  EXPECT_EQ(run(repository_.getPreferredLanguage()), Locale("es", QString("MX")));
  memory_->setInt("localeLanguageCode", 3);
  EXPECT_THROW(run(repository_.getPreferredLanguage()), platform::PreferenceError);
}

TEST_F(PreferencesLanguageRepositoryTest, SavesCurrentCodesAndAnEmptyCountry) {
  run(repository_.savePreferredLanguage(Locale("iw", QString("IL"))));
  EXPECT_EQ(memory_->getString("localeLanguageCode"), "he");
  EXPECT_EQ(memory_->getString("localeCountryCode"), "IL");
  run(repository_.savePreferredLanguage(Locale("ko")));
  EXPECT_EQ(memory_->getString("localeLanguageCode"), "ko");
  EXPECT_EQ(memory_->getString("localeCountryCode"), "");
  memory_->setFailWrites(true);
  EXPECT_THROW(run(repository_.savePreferredLanguage(Locale("ja"))), PreferenceWriteError);
  EXPECT_EQ(memory_->getString("localeLanguageCode"), "ko");
}

TEST_F(PreferencesLanguageRepositoryTest, TheBlocRestoresFromAndRewritesThePreferences) {
  memory_->setString("localeLanguageCode", "pt");
  memory_->setString("localeCountryCode", "BR");
  auto repository = std::make_shared<PreferencesLanguageRepository>(std::make_shared<platform::AsyncPreferenceStore>(memory_));
  I18nBloc bloc(Locale("en"), repository);
  bloc.add(I18nAppStarted{});
  ASSERT_TRUE(platform::testing::waitUntil([&] { return memory_->getString("localeLanguageCode") == "en"; }));
  EXPECT_EQ(memory_->getString("localeCountryCode"), "");
  EXPECT_EQ(bloc.state().locale, Locale("en"));
  memory_->setFailReads(true);
  I18nBloc unreadable(Locale("en"), repository);
  unreadable.add(I18nAppStarted{});
  platform::testing::pumpEvents(20);
  EXPECT_EQ(unreadable.state().locale, Locale("en"));
}

}  // namespace
}  // namespace varnook::i18n
