#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QRadioButton>

#include "ostrel_telemetry/telemetry.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include "platform/testing/qt_test_env.h"
#include "varnook/i18n/qstring_test_printer.h"
#include "varnook/theme/theme_applier.h"
#include "varnook/theme/varnook_brand.h"
#include "varnook/ui_scale/panel_scale_settings_view.h"
#include "varnook/ui_scale/scaled_region.h"
#include "varnook/ui_scale/ui_scale_cubit.h"

namespace varnook {
namespace {

using ostrel_ui_kit::OstrelTokenTheme;
using platform::testing::pumpEvents;

class ThemeViewsTest : public platform::testing::QtTest {
 protected:
  void SetUp() override { previousSink_ = ostrel_telemetry::setDebugPrintSink([](std::string_view) {}); }
  void TearDown() override {
    OstrelTokenTheme::instance().resetForTesting();
    ostrel_telemetry::setDebugPrintSink(previousSink_);
    QtTest::TearDown();
  }
  ostrel_telemetry::DebugPrintSink previousSink_;
  std::shared_ptr<platform::MemoryPreferenceStore> store_ = std::make_shared<platform::MemoryPreferenceStore>();
};

TEST_F(ThemeViewsTest, BrandThemesCarryThePaletteAndTypeface) {
  for (bool dark : {false, true}) {
    const auto theme = VarnookBrand::themeFor(dark);
    EXPECT_EQ(theme.dark, dark);
    EXPECT_EQ(theme.palette.primary, 0xFFFF5C00u);
    EXPECT_EQ(theme.typographyPolicy.fontFamily, "packages/ostrel_ui_kit/LexendDeca");
    EXPECT_EQ(theme.typographyPolicy.fontFamilyFallback.front(), "Noto Sans");
    EXPECT_EQ(theme.typographyPolicy.fontFamilyFallback.back(), "Arial Unicode MS");
    const auto tokens = VarnookBrand::tokens(false, dark);
    EXPECT_EQ(tokens.density, ostrel_ui_kit::OstrelDensity::compact);
    EXPECT_EQ(tokens.brandPalette, VarnookBrand::palette());
  }
  EXPECT_FALSE(themeModeIsDark(ThemeMode::system, false));
  EXPECT_TRUE(themeModeIsDark(ThemeMode::system, true));
  EXPECT_TRUE(themeModeIsDark(ThemeMode::dark, false));
  EXPECT_FALSE(themeModeIsDark(ThemeMode::light, true));

  QWidget dark;
  ostrel_ui_kit::UIKitTheme::setDarkSubtree(&dark, true);
  auto* child = new QWidget(&dark);
  VarnookBrand::scope(&dark, child);
  EXPECT_EQ(OstrelTokenTheme::of(child), VarnookBrand::tokens(false, true));
}

TEST_F(ThemeViewsTest, TheAppThemeFollowsTheBlocForTheOwnersLifetime) {
  ThemeBloc bloc(store_);
  auto owner = std::make_unique<QObject>();
  applyThemeFollowing(bloc, owner.get());
  ASSERT_TRUE(OstrelTokenTheme::instance().hasCurrent());
  EXPECT_EQ(OstrelTokenTheme::instance().currentTheme()->dark, platformPrefersDark());
  bloc.add(ThemeChanged{ThemeMode::dark});
  pumpEvents();
  EXPECT_TRUE(OstrelTokenTheme::instance().currentTheme()->dark);
  EXPECT_EQ(*OstrelTokenTheme::instance().currentTokens(), VarnookBrand::tokens(false, true));
  EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor::fromRgba(VarnookBrand::darkTheme().canvas));
  bloc.add(ThemeChanged{ThemeMode::light});
  pumpEvents();
  EXPECT_FALSE(OstrelTokenTheme::instance().currentTheme()->dark);
  owner.reset();
  bloc.add(ThemeChanged{ThemeMode::dark});
  pumpEvents();
  EXPECT_FALSE(OstrelTokenTheme::instance().currentTheme()->dark);  // no longer followed
}

TEST_F(ThemeViewsTest, ScaledRegionKeepsItsChildAcrossScales) {
  auto cubit = std::make_shared<UiScaleCubit>(store_);
  QWidget window;
  window.resize(1366, 768);  // automatic: 0.8
  auto* child = new QLabel("panel");
  auto* region = new ScaledRegion(child, std::nullopt, cubit, &window);
  region->resize(400, 300);
  window.show();
  pumpEvents();
  EXPECT_DOUBLE_EQ(region->effectiveScale(), 0.8);
  EXPECT_TRUE(region->isScaled());
  EXPECT_NEAR(child->width(), 400 / 0.8, 1);
  EXPECT_NEAR(child->height(), 300 / 0.8, 1);

  cubit->setScale(1.0);
  EXPECT_FALSE(region->isScaled());
  EXPECT_EQ(region->child(), child);
  EXPECT_EQ(child->parentWidget(), region);
  cubit->setScale(1.25);
  EXPECT_TRUE(region->isScaled());
  EXPECT_EQ(region->child(), child);

  ScaledRegion fixed(new QLabel("x"), 1.0, cubit);
  EXPECT_DOUBLE_EQ(fixed.effectiveScale(), 1.0);  // its own scale wins
  ScaledRegion bad(new QLabel("x"), 0.0, nullptr);
  EXPECT_DOUBLE_EQ(bad.effectiveScale(), 1.0);
  ScaledRegion none(new QLabel("x"), std::nullopt, nullptr);
  EXPECT_DOUBLE_EQ(none.effectiveScale(), 1.0);
}

TEST_F(ThemeViewsTest, ScalePickerShowsAndSetsTheScale) {
  PanelScaleSettingsView empty(nullptr);
  EXPECT_TRUE(empty.isHidden());

  auto cubit = std::make_shared<UiScaleCubit>(store_);
  QWidget window;
  window.resize(1440, 900);
  auto* view = new PanelScaleSettingsView(cubit, &window);
  window.show();
  pumpEvents();
  EXPECT_EQ(view->selectedValue(), "automatic");
  EXPECT_EQ(view->radio("automatic")->text(), "Automatic (100%)");
  EXPECT_EQ(view->radio("automatic")->objectName(), "jx-ui-scale-preset-radio-auto");
  EXPECT_EQ(view->radio("67")->text(), "67%");
  EXPECT_EQ(view->radio("125")->objectName(), "jx-ui-scale-preset-radio-125");
  EXPECT_EQ(view->findChild<QLabel*>("jx-ui-scale-title")->text(), "Panel scale");

  view->radio("90")->click();
  EXPECT_EQ(cubit->state(), 0.9);
  EXPECT_TRUE(store_->getDouble(kUiScaleKey).has_value());
  cubit->setScale(1.1);
  EXPECT_EQ(view->selectedValue(), "110");
  view->radio("automatic")->click();
  EXPECT_EQ(cubit->state(), std::nullopt);
  EXPECT_FALSE(store_->getDouble(kUiScaleKey).has_value());
}

}  // namespace
}  // namespace varnook
