#include "ostrel_ui_kit/components/login/login_split_screen.h"

#include <QLabel>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/common/os_theme_test.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

using namespace ostrel_ui_kit;

namespace {

using LoginSplitTest = OsThemeTest<true>;

OstrelTokens tokensWith(const OstrelBrandPalette& palette) {
  return OstrelTokens::resolve(false, true, OstrelDensity::compact, palette);
}

LoginSplitScreen::Config config(LoginType type, bool productHero, int* switches = nullptr) {
  return {.loginType = type,
          .content = new QLabel("form"),
          .onSwitchLoginType = [switches] { if (switches) ++*switches; },
          .switchLoginTypeLabel = "Coworker login",
          .switchLoginTypeDescription = "Are you a coworker?",
          .heroTitle = "Label data faster",
          .heroTitleHighlight = "faster",
          .heroSubtitle = "sub",
          .footerText = "footer",
          .productHero = productHero};
}

}  // namespace

TEST(LoginSplitRules, WidthThresholds) {
  const struct {
    double width;
    bool wide;
    std::pair<int, int> flex;
  } cases[] = {{1023, false, {1, 1}}, {1024, true, {1, 1}}, {1279.9, true, {1, 1}}, {1280, true, {3, 2}}};
  for (const auto& c : cases) {
    EXPECT_EQ(loginSplitIsWide(c.width), c.wide) << c.width;
    EXPECT_EQ(loginSplitFlex(c.width), c.flex) << c.width;
  }
}

TEST(LoginSplitRules, HeroColoursAndHighlightByPalette) {
  const auto standard = tokensWith(OstrelBrandPalette::standard());
  const auto product = tokensWith(OstrelBrandPalette::product());
  EXPECT_EQ(loginSplitColors(LoginType::coworker, product), (LoginSplitScreenColors{0xFF390F4C, 0xFFA422E1, 0xFF6B238C}));
  EXPECT_EQ(loginSplitColors(LoginType::customer, standard), (LoginSplitScreenColors{0xFF411854, 0xFFA422E1, 0xFF2D1B4E}));
  EXPECT_EQ(loginSplitColors(LoginType::customer, product),
            (LoginSplitScreenColors{product.brandPressed, product.brand, product.brandPressed}));
  EXPECT_FALSE(loginSplitUsesHostBrand(LoginType::coworker, product));
  EXPECT_FALSE(loginSplitUsesHostBrand(LoginType::customer, standard));
  EXPECT_TRUE(loginSplitUsesHostBrand(LoginType::customer, product));
  EXPECT_EQ(loginHeroHighlightColor(LoginType::coworker, product), 0xFFF7E5FFu);
  EXPECT_EQ(loginHeroHighlightColor(LoginType::customer, product), 0xFFFFFFFFu);
  EXPECT_EQ(loginHeroHighlightColor(LoginType::customer, standard), 0xFFA422E1u);
}

TEST(LoginSplitRules, TitlePieces) {
  using P = LoginHeroTitlePiece;
  EXPECT_EQ(loginHeroTitlePieces("Label data faster", "faster"),
            (std::vector<P>{{"Label data ", false}, {"faster", true}}));
  EXPECT_EQ(loginHeroTitlePieces("Fast labels", "Fast"), (std::vector<P>{{"Fast", true}, {" labels", false}}));
  EXPECT_EQ(loginHeroTitlePieces("Plain title", "missing"), (std::vector<P>{{"Plain title", false}}));
  EXPECT_EQ(loginHeroTitlePieces("Plain", ""), (std::vector<P>{{"Plain", false}}));
  // Text after a second occurrence is kept, not dropped.
  EXPECT_EQ(loginHeroTitlePieces("a x b x c", "x"), (std::vector<P>{{"a ", false}, {"x", true}, {" b x c", false}}));
  EXPECT_EQ(loginHeroTitleStyle(true, 1280), UIKitTheme::osLoginHeroWide());
  EXPECT_EQ(loginHeroTitleStyle(true, 1279), UIKitTheme::osLoginHero());
  EXPECT_EQ(loginHeroTitleStyle(false, 1400).fontWeight, 600);
}

TEST_F(LoginSplitTest, WideAndNarrowLayouts) {
  int switches = 0;
  LoginSplitScreen screen(config(LoginType::coworker, false, &switches));
  screen.resize(1280, 800);
  screen.show();
  EXPECT_TRUE(screen.isWide());
  EXPECT_TRUE(screen.heroPanel()->isVisible());
  EXPECT_EQ(screen.heroPanel()->width(), 768);  // 3 : 2
  EXPECT_TRUE(screen.drawsShade());
  EXPECT_EQ(screen.bottomActions()->geometry().bottom() + 1, 800 - 24);
  EXPECT_EQ(screen.bottomActions()->x(), 24);
  EXPECT_TRUE(screen.heroTitleLabel()->text().contains("color:#f7e5ff"));

  screen.resize(1024, 800);
  EXPECT_TRUE(screen.isWide());
  EXPECT_EQ(screen.heroPanel()->width(), 512);  // 1 : 1

  screen.resize(1023, 800);
  EXPECT_FALSE(screen.isWide());
  EXPECT_FALSE(screen.heroPanel()->isVisible());
  EXPECT_EQ(screen.contentPanel()->geometry(), screen.rect());
  ASSERT_TRUE(screen.bottomActions()->isVisible());
  const QRect actions = screen.bottomActions()->geometry();
  QTest::mouseClick(screen.bottomActions()->childAt(actions.width() - 30, actions.height() / 2), Qt::LeftButton, {},
                    QPoint(5, 5));
  EXPECT_EQ(switches, 1);
}

TEST_F(LoginSplitTest, CustomerUnderTheProductPaletteHasNoShadeAndAWhiteHighlight) {
  LoginSplitScreen screen(config(LoginType::customer, true));
  screen.resize(1300, 800);
  screen.show();
  ASSERT_TRUE(OstrelTokenTheme::of(&screen).brandPalette == OstrelBrandPalette::product());
  EXPECT_FALSE(screen.drawsShade());
  EXPECT_FALSE(screen.heroTitleLabel()->text().contains("#a422e1"));
  EXPECT_NE(screen.findChild<QScrollArea*>("login-product-hero-scroll"), nullptr);
  // The scrolling branding lets the gradient through instead of painting the window colour over it.
  const QImage hero = screen.heroPanel()->grab().toImage();
  const QColor middle = hero.pixelColor(hero.width() / 2, hero.height() - 4);
  EXPECT_NE(middle.rgb(), screen.palette().color(QPalette::Window).rgb());
  // The title pieces are text, never markup.
  LoginSplitScreen::Config c = config(LoginType::coworker, false);
  c.heroTitle = "<b>x</b>";
  LoginSplitScreen escaped(c);
  EXPECT_TRUE(escaped.heroTitleLabel()->text().contains("&lt;b&gt;"));
  // A line break in the title stays a line break, in the plain and the highlighted piece alike.
  c.heroTitle = "Contribute to our\nPeople-First\nAI Mission";
  c.heroTitleHighlight = "People-First\nAI Mission";
  LoginSplitScreen broken(c);
  const QString html = broken.heroTitleLabel()->text();
  EXPECT_TRUE(html.startsWith("<span style=\"color:#ffffff\">Contribute to our<br></span>")) << html.toStdString();
  EXPECT_TRUE(html.contains("#f7e5ff\">People-First<br>AI Mission</span>")) << html.toStdString();
}

TEST_F(LoginSplitTest, FeatureTilesAreSpacedEvenly) {
  LoginFeatureGrid grid({{UIKitIconFromString::get(QString("solidBolt")), "Fast"},
                         {UIKitIconFromString::get(QString("solidShield")), "Safe"},
                         {UIKitIconFromString::get(QString("solidCheck")), "Easy"}});
  grid.resize(400, grid.sizeHint().height());
  const auto lefts = grid.tileLefts();
  ASSERT_EQ(lefts.size(), 3u);
  const double first = lefts[0];
  const double step = lefts[1] - lefts[0];
  EXPECT_NEAR(lefts[2] - lefts[1], step, 1e-9);
  EXPECT_GT(first, 0);
  EXPECT_EQ(grid.sizeHint().height(), qCeil(8 + 1 + 32 + 40 + 8 + UIKitTheme::osBodyExtraSmall().lineHeightPx()));
}

TEST(LoginFeatureGlyphs, TheLoginTilesGlyphsAreDrawnFromTheirOwnPictures) {
  // Manage, Label, Deploy; Annotate, Learn, Earn.
  for (char32_t codePoint : {0xF0DBu, 0xF02Cu, 0xF135u, 0xF044u, 0xF19Du, 0xF555u}) {
    const UIKitIcon icon = UIKitIcon::fromCodePoint(codePoint, UIKitIconFamily::solid);
    EXPECT_NE(icon.assetPath(), UIKitIconFromString::defaultIcon().assetPath()) << std::hex << uint32_t(codePoint);
  }
}
