#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ostrel_common/models/support/model_errors.h"
#include "ostrel_telemetry/telemetry.h"
#include "varnook/ui_scale/chrome_scale.h"
#include "varnook/ui_scale/ui_scale_cubit.h"

namespace varnook {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(UiScaleTest, NearestPresetAndLabels) {
  const std::vector<std::pair<double, double>> cases = {
      {0.7, 0.67}, {0.775, 0.75}, {0.95, 0.9}, {3.0, 1.25}, {-1, 0.67}, {1.1, 1.1}, {kInf, 1.0}, {kNaN, 1.0}};
  for (const auto& [stored, preset] : cases) EXPECT_EQ(nearestUiScalePreset(stored), preset) << stored;
  std::vector<int> labels;
  for (const double p : kUiScalePresets) labels.push_back(uiScalePresetLabel(p));
  EXPECT_EQ(labels, (std::vector<int>{67, 75, 80, 90, 100, 110, 125}));
}

TEST(UiScaleTest, InitReadsTheStoredSetting) {
  const auto previousSink = ostrel_telemetry::setDebugPrintSink([](std::string_view) {});
  auto store = std::make_shared<platform::MemoryPreferenceStore>();
  const auto initial = [&] {
    UiScaleCubit cubit(store);
    cubit.init();
    return cubit.state();
  };
  EXPECT_EQ(initial(), std::nullopt);
  store->setDouble(kUiScaleKey, 0.7);
  EXPECT_EQ(initial(), 0.67);
  store->setDouble(kUiScaleKey, kInf);  // not finite: falls through to the automatic flag
  EXPECT_EQ(initial(), std::nullopt);
  store->setString(kUiScaleKey, "1.1");  // another type: reported, automatic
  EXPECT_EQ(initial(), std::nullopt);
  store->clear();
  store->setBool(kUiScaleAutomaticKey, true);
  EXPECT_EQ(initial(), std::nullopt);
  ostrel_telemetry::setDebugPrintSink(previousSink);
}

TEST(UiScaleTest, WritingOneKeyRemovesTheOther) {
  auto store = std::make_shared<platform::MemoryPreferenceStore>();
  UiScaleCubit cubit(store);
  EXPECT_TRUE(cubit.setAutomatic());
  EXPECT_TRUE(cubit.setScale(1.12));
  EXPECT_EQ(cubit.state(), 1.1);
  EXPECT_EQ(store->keys(), (std::vector<std::string>{kUiScaleKey}));
  EXPECT_EQ(store->getDouble(kUiScaleKey), 1.1);

  EXPECT_TRUE(cubit.setAutomatic());
  EXPECT_EQ(cubit.state(), std::nullopt);
  EXPECT_EQ(store->keys(), (std::vector<std::string>{kUiScaleAutomaticKey}));

  store->setFailWrites(true);
  EXPECT_FALSE(cubit.setScale(0.8));
  EXPECT_EQ(cubit.state(), 0.8);
  EXPECT_EQ(store->keys(), (std::vector<std::string>{kUiScaleAutomaticKey}));
}

TEST(ChromeScaleTest, AutomaticScaleFollowsWindowAndTextSize) {
  struct Case {
    QSizeF window;
    double text;
    double scale;
  };
  const std::vector<Case> cases = {{{1366, 768}, 1.0, 0.8},  {{1440, 900}, 1.0, 1.0}, {{1400, 900}, 1.0, 0.9},
                                   {{1280, 800}, 1.0, 0.9},  {{1279, 1000}, 1.0, 0.8}, {{1920, 799}, 1.0, 0.8},
                                   {{1000, 600}, 1.01, 1.0}, {{1440, 899}, 0.9, 0.9}};
  for (const auto& c : cases) {
    EXPECT_EQ(resolveAutomaticChromeScale(c.window, c.text), c.scale) << c.window.width() << "x" << c.window.height();
    EXPECT_EQ(resolveChromeScale(std::nullopt, c.window, c.text), c.scale);
    EXPECT_EQ(resolveChromeScale(0.67, c.window, c.text), 0.67);
  }
}

TEST(ChromeScaleTest, PanelGeometryClampsOnScreenWidth) {
  EXPECT_EQ(resolveScaledChromePanelGeometry(500, 1.25), (ScaledChromePanelGeometry{448, 560}));
  EXPECT_EQ(resolveScaledChromePanelGeometry(100, 0.8), (ScaledChromePanelGeometry{275, 220}));
  EXPECT_EQ(resolveScaledChromePanelGeometry(300, 1.0), (ScaledChromePanelGeometry{300, 300}));
  EXPECT_EQ(resizeScaledChromePanelWidth(300, 0.8, -40), 350);  // dragged left: wider
  EXPECT_EQ(resizeScaledChromePanelWidth(300, 2.0, 400), 220);
  EXPECT_EQ(resizeScaledChromePanelWidth(kNaN, 1.0, 0), 220);
  for (const double bad : {0.0, -1.0, kInf, kNaN}) {
    EXPECT_THROW(resolveScaledChromePanelGeometry(300, bad), ostrel_common::ArgumentError);
    EXPECT_THROW(resizeScaledChromePanelWidth(300, bad, 0), ostrel_common::ArgumentError);
  }
}

}  // namespace
}  // namespace varnook
