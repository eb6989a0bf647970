#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"

#include <QPalette>
#include <gtest/gtest.h>

using namespace ostrel_ui_kit;

TEST(UIKitTheme, DarkThemeWithStandardPaletteKeepsToolkitScheme) {
  const auto t = UIKitTheme::getDarkTheme(OstrelBrandPalette::standard());
  EXPECT_TRUE(t.dark);
  EXPECT_EQ(t.slider.active, 0xFFFF5C00u);
  EXPECT_EQ(t.slider.inactive, 0xFFA422E1u);
  EXPECT_FALSE(t.scheme.has_value());
  EXPECT_EQ(t.canvas, 0xFF121212u);
  EXPECT_EQ(t.disabled, 0xFF41454Du);
}

TEST(UIKitTheme, DarkThemeWithProductPaletteStylesElevatedButtons) {
  const auto& p = OstrelBrandPalette::product();
  const auto t = UIKitTheme::getDarkTheme(p);
  ASSERT_TRUE(t.scheme.has_value());
  EXPECT_EQ(t.scheme->primaryContainer, p.containerOnDark);
  EXPECT_EQ(t.slider.active, 0xFFFF5C00u);
  EXPECT_EQ(t.slider.inactive, 0xFF9C9FA6u);
  EXPECT_EQ(t.slider.overlay, 0x80FF5C00u);
  EXPECT_EQ(UIKitTheme::elevatedActionBackground(p, {}), 0xFFFF5C00u);
  EXPECT_EQ(UIKitTheme::elevatedActionBackground(p, {.pressed = true}), 0xFFD84E00u);
  EXPECT_EQ(UIKitTheme::elevatedActionBackground(p, {.focused = true}), 0xFFD84E00u);
  EXPECT_FALSE(UIKitTheme::elevatedActionBackground(p, {.disabled = true, .focused = true}));
  EXPECT_EQ(UIKitTheme::elevatedActionFocusSide({.focused = true}), 2.0);
  EXPECT_FALSE(UIKitTheme::elevatedActionFocusSide({.disabled = true, .focused = true}));
  EXPECT_FALSE(UIKitTheme::enabledActionColor(0xFFFFFFFF, {.disabled = true}));
}

TEST(UIKitTheme, LightThemeValues) {
  const auto t = UIKitTheme::getLightTheme();
  EXPECT_FALSE(t.dark);
  EXPECT_EQ(t.primary, 0xFFFF5C00u);
  EXPECT_EQ(t.text, 0xFF141821u);
  EXPECT_EQ(t.input.label, 0xFFB24E2Du);
  EXPECT_EQ(t.input.errorBorder, 0xFFD93636u);
  EXPECT_EQ(t.scheme->onPrimaryContainer, 0xFFB24E2Du);
  EXPECT_EQ(t.scheme->elevatedFillPressed, 0xFFD84E00u);
  const QPalette pal = t.toPalette();
  EXPECT_EQ(pal.color(QPalette::Window).rgba(), 0xFFFFFFFFu);
  EXPECT_EQ(pal.color(QPalette::Disabled, QPalette::Text).rgba(), 0xFFD2D4D9u);
  EXPECT_EQ(pal.color(QPalette::Highlight).rgba(), 0xFFFF5C00u);
}

TEST(UIKitTheme, NamedTextStyles) {
  struct Case {
    const OsTextStyle& s;
    double size;
    int weight;
    std::optional<double> height;
  } cases[] = {{UIKitTheme::osHeading1(), 40, 300, {}},
               {UIKitTheme::osBodyRegular(), 16, 300, {}},
               {UIKitTheme::osButton(), 14, 400, {}},
               {UIKitTheme::osLabelSmall(), 12, 400, {}},
               {UIKitTheme::displayLg(), 57, 300, 1.12},
               {UIKitTheme::labelLg(), 14, 500, 1.43},
               {UIKitTheme::overline(), 10, 600, 1.6},
               {UIKitTheme::osLoginHeroWide(), 48, 600, 1.25},
               {UIKitTheme::osLoginFooter(), 14, 500, 1.4285714285714286},
               {UIKitTheme::osLoginTitleWide(), 30, 600, 1.375},
               {UIKitTheme::codeSm(), 12, 400, 1.33}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.s.fontSize, c.size);
    EXPECT_EQ(c.s.fontWeight, c.weight);
    EXPECT_EQ(c.s.height, c.height) << c.size;
  }
  EXPECT_EQ(&UIKitTheme::osHeading5(), &UIKitTheme::osBodyRegular());
  EXPECT_EQ(UIKitTheme::overline().letterSpacing, 1.5);
  EXPECT_EQ(UIKitTheme::osLoginHero().letterSpacing, 0.0);
  EXPECT_EQ(UIKitTheme::code().fontFamily, QString("packages/ostrel_ui_kit/RobotoMono"));
  EXPECT_FALSE(UIKitTheme::osHeading1().color.has_value());
}
