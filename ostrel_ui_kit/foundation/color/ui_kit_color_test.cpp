#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"

#include <QWidget>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

using namespace ostrel_ui_kit;

TEST(UIKitColor, LightenAndDarkenExactToTheBit) {
  struct Case {
    QRgb got, want;
  } cases[] = {{UIKitColor::darken(0xFFFF5C00, 120), 0xFF000000},
               {UIKitColor::lighten(0xFF000000, 50), 0xFF808080},
               {UIKitColor::darken(0xFFFFFFFF), 0xFFE6E6E6},
               {UIKitColor::darken(0x80FFFFFF, 10), 0x80E6E6E6},
               {UIKitColor::lighten(0xFF121212, 5), 0xFF1E1E1E},
               {UIKitColor::lighten(0xFF121212, 10), 0xFF2A2A2A},
               {UIKitColor::darken(0xFFFFFFFF, 5), 0xFFF2F2F2},
               {UIKitColor::lighten(0x00FF5C00, 0), 0x00FF5C00},
               {UIKitColor::lighten(0xFFFF5C00, 70), 0xFFFFCEB3}};
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << std::hex << c.want;
}

TEST(UIKitColor, GettersFollowTheNearestThemeOverride) {
  OstrelTokenTheme::instance().resetForTesting();
  QWidget app;
  auto* dark = new QWidget(&app);
  UIKitTheme::setDarkSubtree(dark, true);
  EXPECT_EQ(UIKitColor::getSolidGridPaintColor(dark), 0xFF2A2A2Au);
  EXPECT_EQ(UIKitColor::getSolidGridPaintColor(&app), 0xFFE6E6E6u);
  EXPECT_EQ(UIKitColor::getLightGridPaintColor(dark), 0xFF1E1E1Eu);
  EXPECT_EQ(UIKitColor::getLightGridPaintColor(&app), 0xFFF2F2F2u);
  EXPECT_EQ(UIKitColor::getAppCardColor(dark), 0xFF1E1E1Eu);
  EXPECT_EQ(UIKitColor::getWebCardColor(&app), 0xFFF5F5F5u);
  EXPECT_EQ(UIKitColor::getBackground4(dark), 0xCC1B1B1Bu);
  EXPECT_EQ(UIKitColor::getForeground4(&app), 0xFF9C9FA6u);
  EXPECT_EQ(UIKitColor::getServiceReadyColor(&app), 0xFF292C33u);
  EXPECT_EQ(UIKitColor::getEpisodeHandCoveragePartialInkColor(&app), 0xFF806000u);
  // Token getters follow the nearest scope's palette.
  OstrelTokenTheme::setScope(&app, OstrelTokens::resolve(false, false, OstrelDensity::compact,
                                                         OstrelBrandPalette::product()));
  EXPECT_EQ(UIKitColor::getPrimaryButton(dark), 0xFFFF5C00u);
  EXPECT_EQ(UIKitColor::getPrimary1(dark), 0xFFB24E2Du);  // the scope's tokens are light
  EXPECT_EQ(UIKitColor::overlayBackgroundDim, 0x99000000u);
  OstrelTokenTheme::instance().resetForTesting();
}

TEST(UIKitColor, ContrastRatioFollowsWcag) {
  EXPECT_NEAR(osContrastRatio(0xFFFFFFFF, 0xFF000000), 21.0, 1e-9);
  EXPECT_NEAR(osContrastRatio(0xFF777777, 0xFF777777), 1.0, 1e-9);
  EXPECT_EQ(osAlphaBlend(0x00123456, 0xFF121212), 0xFF121212u);
  EXPECT_EQ(osAlphaBlend(0x80FFFFFF, 0xFF000000), 0xFF808080u);
}
