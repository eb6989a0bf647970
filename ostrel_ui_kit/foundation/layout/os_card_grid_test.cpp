#include "ostrel_ui_kit/foundation/layout/os_card_grid.h"

#include <QWidget>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/foundation/theme/learning_palette.h"

using namespace ostrel_ui_kit;

TEST(CardGrid, CompactDatasetColumnsFollowWidthAndTextScale) {
  struct Case {
    double width, scale;
    int columns;
  };
  for (const Case c : {Case{1000, 1.0, 4}, Case{1000, 1.2, 3}, Case{500, 1.0, 2}, Case{840, 1.0, 3},
                       Case{839, 1.0, 3}, Case{100, 1.0, 1}, Case{0, 1.0, 1}}) {
    const auto a = OsCompactDatasetGridDelegate{c.scale}.layout(c.width);
    EXPECT_EQ(a.columns, c.columns) << c.width << " @ " << c.scale;
    EXPECT_DOUBLE_EQ(a.tileWidth, c.width / c.columns);
  }
  // At scale 1: hero 44+16+16, body 48+32+16+16+16, footer 40, plus 18.
  EXPECT_EQ(OsCompactDatasetGeometry{1.0}.extent(), 76 + 128 + 40 + 18);
  EXPECT_EQ(OsCompactDatasetGridDelegate{1.0}.layout(1000).tileHeight, OsCompactDatasetGeometry{1.0}.extent());
  EXPECT_GT(OsCompactDatasetGeometry{2.0}.extent(), OsCompactDatasetGeometry{1.0}.extent());
  EXPECT_TRUE(OsCompactDatasetGridDelegate{1.2}.shouldRelayout({1.0}));
  EXPECT_FALSE(OsCompactDatasetGridDelegate{1.0}.shouldRelayout({1.0}));
}

TEST(CardGrid, ProjectColumnsAndSummaryHeight) {
  EXPECT_EQ(OsProjectGridDelegate{1.0}.layout(500).columns, 1);
  EXPECT_EQ(OsProjectGridDelegate{1.0}.layout(960).columns, 3);
  EXPECT_EQ(OsProjectGridDelegate{1.5}.layout(960).columns, 2);
  EXPECT_EQ(OsProjectGridDelegate{1.0}.layout(200).columns, 1);
  EXPECT_EQ(OsProjectGridDelegate{0.5}.layout(960).columns, 3);  // small text never packs more
  const OsProjectCardGeometry g{1.0};
  // title max(24, 48) + 40 + description 2 x 16; summary footer max(48, 2 x 16 + 16).
  EXPECT_EQ(g.bodyHeight(), 48 + 40 + 32);
  EXPECT_EQ(g.extentFor(320, true), 120 + 48 + 18);
  EXPECT_EQ(OsProjectGridDelegate{1.0}.layout(960).tileHeight, 186);
  // The full form is square-ish up to 350 wide but never shorter than its parts.
  EXPECT_EQ(g.extentFor(1000), std::max(350.0 + 16, g.heroHeight() + 120 + 40 + 18));
}

TEST(CardGrid, LayoutPlacesTilesEdgeToEdge) {
  QWidget host;
  auto* grid = new OsCardGridLayout([](double w) { return OsGridArrangement{3, w / 3, 50}; }, &host);
  std::vector<QWidget*> cards;
  for (int i = 0; i < 7; ++i) {
    cards.push_back(new QWidget(&host));
    grid->addWidget(cards.back());
  }
  EXPECT_EQ(grid->heightForWidth(100), 150);
  grid->setGeometry(QRect(0, 0, 100, 150));
  EXPECT_EQ(cards[0]->geometry(), QRect(0, 0, 33, 50));
  EXPECT_EQ(cards[1]->geometry(), QRect(33, 0, 34, 50));
  EXPECT_EQ(cards[2]->geometry().right(), 99);
  EXPECT_EQ(cards[6]->geometry(), QRect(0, 100, 33, 50));
}

TEST(LearningPaletteTest, InterpolatesEachColour) {
  const auto dark = LearningPalette::defaults(true), light = LearningPalette::defaults(false);
  EXPECT_EQ(dark.lerp(nullptr, 0.5), dark);
  EXPECT_EQ(dark.lerp(&light, 0), dark);
  EXPECT_EQ(dark.lerp(&light, 1), light);
  const auto mid = dark.lerp(&light, 0.5);
  EXPECT_EQ(mid.colors[4], qRgba(127, 127, 127, 255));  // white to black, truncated
  EXPECT_EQ(mid.colors[6], 0xFF9C9FA6u);
}
