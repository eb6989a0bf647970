#include "ostrel_ui_kit/foundation/tokens/ostrel_tokens.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QWidget>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

using namespace ostrel_ui_kit;

TEST(OstrelTokens, TextGreysByModeAndContrast) {
  struct Case {
    bool hc, dark;
    QRgb secondary, tertiary;
  } cases[] = {{false, false, 0xFF41454D, 0xFF676B73},
               {true, false, 0xFF292C33, 0xFF41454D},
               {false, true, 0xFFB8BABF, 0xFF9C9FA6},
               {true, true, 0xFFD2D4D9, 0xFFB8BABF}};
  for (const auto& c : cases) {
    const auto t = OstrelTokens::resolve(c.hc, c.dark);
    EXPECT_EQ(t.textSecondary, c.secondary) << c.hc << c.dark;
    EXPECT_EQ(t.textTertiary, c.tertiary) << c.hc << c.dark;
    EXPECT_EQ(t.body.color, t.textSecondary);
    EXPECT_EQ(t.micro.color, t.textTertiary);
    EXPECT_EQ(t.display.color, c.dark ? 0xFFFFFFFFu : 0xFF000000u);
  }
}

TEST(OstrelTokens, ProductPaletteDrivesBrandButNotFixedColours) {
  const auto light = OstrelTokens::resolve(false, false, OstrelDensity::compact,
                                           OstrelBrandPalette::product());
  const auto dark = OstrelTokens::resolve(false, true, OstrelDensity::compact,
                                          OstrelBrandPalette::product());
  EXPECT_EQ(light.brandText, 0xFFB24E2Du);
  EXPECT_EQ(dark.brandText, 0xFFFFB499u);
  EXPECT_EQ(light.brandContainer, 0xFFFFECE5u);
  EXPECT_EQ(dark.brand, 0xFFFF5C00u);
  EXPECT_EQ(light.reviewed, 0xFFA422E1u);
  EXPECT_EQ(dark.reviewed, 0xFFD291F1u);
  EXPECT_EQ(dark.chartSeries[1], 0xFF2E8CAFu);
  EXPECT_EQ(light.chartSeries[1], 0xFF40A2C7u);
  EXPECT_EQ(light.rowHeight(), 40);
  EXPECT_EQ(light.ghostAction(), 32);
  EXPECT_EQ(OstrelTokens::resolve(false, false).rowHeight(), 56);
  EXPECT_EQ(OstrelTokens::resolve(false, false).inlineIcon(), 16);
}

TEST(OstrelTokens, RampSizesWeightsAndSpacing) {
  const auto t = OstrelTokens::resolve(false, false);
  EXPECT_EQ(t.display.fontSize, 40);
  EXPECT_EQ(t.display.height, 1.1);
  EXPECT_EQ(t.bodySmall.fontSize, 13);
  EXPECT_EQ(t.bodySmall.fontWeight, 400);
  EXPECT_EQ(t.caption.letterSpacing, 0.6);
  EXPECT_FALSE(t.title.letterSpacing.has_value());
  EXPECT_EQ(t.body.fontFamily, QString("packages/ostrel_ui_kit/LexendDeca"));
  EXPECT_EQ(t.body.fontFamilyFallback.first(), QString("Noto Sans"));
  EXPECT_EQ(t.body.fontFamilyFallback.last(), QString("Arial Unicode MS"));
  EXPECT_EQ(t.body.fontFamilyFallback.size(), 7);
}

TEST(OstrelTokens, EqualityIgnoresStatusColoursAndHashFollows) {
  auto a = OstrelTokens::resolve(false, true);
  auto b = OstrelTokens::resolve(false, true);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.hash(), b.hash());
  b.statusInfo = 0xFF000001;
  b.body = b.body.withSize(99);
  EXPECT_EQ(a, b);
  b.highlightText = 0xFF000001;
  EXPECT_NE(a, b);
  EXPECT_NE(a, OstrelTokens::resolve(false, true, OstrelDensity::compact));
  EXPECT_NE(a.hash(), OstrelTokens::resolve(false, false).hash());
  const OstrelBrandPalette purple{0xFFA422E1, 0xFF6B238C, 0xFFD291F1, 0xFF6B238C,
                                  0xFF390F4C, 0xFFF7E5FF, 0xFFFFFFFF};
  EXPECT_EQ(OstrelBrandPalette::standard(), purple);
  EXPECT_EQ(OstrelBrandPalette::standard().hash(), purple.hash());
}

TEST(OstrelTokens, FilledControlForeground) {
  const auto t = OstrelTokens::resolve(false, false);
  EXPECT_EQ(t.foregroundForFilledControl(0xFFFF5C00, 0xFF000000), 0xFFFFFFFFu);
  EXPECT_EQ(t.foregroundForFilledControl(0xFFA422E1, 0xFF000000), 0xFF000000u);
  EXPECT_EQ(t.foregroundForFilledControl(0xFFA422E1), 0xFFFFFFFFu);
  EXPECT_TRUE(t.isBrandControlFill(0xFFD84E00));
  EXPECT_TRUE(t.isBrandControlFill(0xFF6B238C));  // standard brandPressed
  EXPECT_FALSE(t.isBrandControlFill(0xFF123456));
}

TEST(OsTypographyPolicy, LerpSwitchesAtHalfAndResolveCopiesFamily) {
  OsTypographyPolicy a;
  OsTypographyPolicy b{"Other", {"X"}};
  EXPECT_EQ(a.lerp(&b, 0.49), a);
  EXPECT_EQ(a.lerp(&b, 0.5), b);
  EXPECT_EQ(a.lerp(nullptr, 0.9), a);
  const OsTextStyle s = b.resolve(UIKitTheme::code());
  EXPECT_EQ(s.fontFamily, QString("Other"));
  EXPECT_EQ(s.fontSize, 14);
}

class TokenThemeTest : public ::testing::Test {
 protected:
  void TearDown() override { OstrelTokenTheme::instance().resetForTesting(); }
};

TEST_F(TokenThemeTest, OfWithoutScopeResolvesDefaultsFromTheAmbientTheme) {
  OstrelTokenTheme::instance().resetForTesting();
  QWidget w;
  auto t = OstrelTokenTheme::of(&w);
  EXPECT_EQ(t, OstrelTokens::resolve(false, false));
  EXPECT_EQ(t.rowHeight(), 56);
  UIKitTheme::setDarkSubtree(&w, true);
  EXPECT_EQ(OstrelTokenTheme::of(&w).canvas, 0xFF121212u);
  EXPECT_EQ(OstrelTokenTheme::of(nullptr), OstrelTokens::resolve(false, false));
}

TEST_F(TokenThemeTest, NearestScopeWinsAndEqualTokensDoNotNotify) {
  QWidget root;
  auto* inner = new QWidget(&root);
  auto* leaf = new QWidget(inner);
  const auto product = OstrelTokens::resolve(false, false, OstrelDensity::compact,
                                             OstrelBrandPalette::product());
  const auto standard = OstrelTokens::resolve(false, false);
  EXPECT_TRUE(OstrelTokenTheme::setScope(&root, product));
  EXPECT_TRUE(OstrelTokenTheme::setScope(inner, standard));
  EXPECT_EQ(OstrelTokenTheme::of(leaf).brand, 0xFFA422E1u);
  EXPECT_EQ(OstrelTokenTheme::of(&root).brand, 0xFFFF5C00u);
  EXPECT_FALSE(OstrelTokenTheme::setScope(inner, OstrelTokens::resolve(false, false)));
  delete inner;  // its scope goes with it
  EXPECT_EQ(OstrelTokenTheme::of(&root).brand, 0xFFFF5C00u);
}

TEST_F(TokenThemeTest, AppThemeSwitchSignalsOnlyOnChange) {
  int notified = 0;
  auto conn = QObject::connect(&OstrelTokenTheme::instance(), &OstrelTokenTheme::changed,
                               [&] { ++notified; });
  applyOstrelAppTheme(true);
  applyOstrelAppTheme(true);
  EXPECT_EQ(notified, 1);
  QWidget w;
  EXPECT_TRUE(UIKitTheme::isDarkMode(&w));
  EXPECT_EQ(OstrelTokenTheme::of(&w).density, OstrelDensity::compact);
  EXPECT_EQ(w.palette().color(QPalette::Window), QColor(0x12, 0x12, 0x12));
  applyOstrelAppTheme(false);
  EXPECT_EQ(notified, 2);
  EXPECT_FALSE(UIKitTheme::isDarkMode(&w));
  // A sub-tree wrapped in the dark theme reads dark inside a light app.
  UIKitTheme::setDarkSubtree(&w, true);
  QWidget child(&w);
  EXPECT_TRUE(UIKitTheme::isDarkMode(&child));
  QObject::disconnect(conn);
}

TEST(OstrelFonts, LoadingNeverFailsAndMissingFoldersAreSkipped) {
  const QStringList families = loadOstrelFonts({"/nonexistent/fonts"});
  // Where the deps script fetched the files, the primary family is registered.
  if (!families.isEmpty()) {
    EXPECT_TRUE(families.contains("Lexend Deca")) << families.join(",").toStdString();
  }
  const QFont font = UIKitTheme::osBodySmall().toFont();
  EXPECT_EQ(font.families().first(), QString("Lexend Deca"));
  EXPECT_EQ(font.families().at(1), QString("Noto Sans"));
  EXPECT_EQ(font.pixelSize(), 14);
  EXPECT_EQ(font.weight(), 300);
}
