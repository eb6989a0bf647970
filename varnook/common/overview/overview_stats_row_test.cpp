#include "varnook/common/overview/overview_stats_row.h"

#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "platform/testing/qt_test_env.h"

namespace varnook {
namespace {

using platform::testing::pumpEvents;

std::vector<OverviewStatItem> items(int n) {
  std::vector<OverviewStatItem> out;
  for (int i = 0; i < n; ++i) {
    out.push_back({ostrel_ui_kit::UIKitIcon::fromCodePoint(0xF1C0, ostrel_ui_kit::UIKitIconFamily::light),
                   QString::number(i * 1000), QStringLiteral("Items")});
  }
  return out;
}

TEST(OverviewStatsRules, WrapAndTileWidth) {
  const auto positions = overviewWrapPositions({{200, 50}, {200, 60}, {200, 50}}, 32, 16, 450);
  ASSERT_EQ(positions.size(), 3u);
  EXPECT_EQ(positions[1], QRectF(232, 0, 200, 60));
  EXPECT_EQ(positions[2], QRectF(0, 76, 200, 50));
  // A box wider than the row still gets placed, alone in its run.
  EXPECT_EQ(overviewWrapPositions({{500, 10}}, 0, 16, 100)[0], QRectF(0, 0, 500, 10));
  EXPECT_EQ(overviewStatTileWidth(1.5, 250), 250);
  EXPECT_EQ(overviewStatTileWidth(1.5, 1000), 300);
  EXPECT_EQ(overviewStatTileWidth(1, 20), 20);
  EXPECT_FALSE(overviewStatShowsIcon(20));
  EXPECT_TRUE(overviewStatShowsIcon(32));
}

class OverviewStatsRowTest : public platform::testing::QtTest {};

TEST_F(OverviewStatsRowTest, FixedTilesCarryDividersButTheLast) {
  OverviewStatsRow one(items(1), false);
  ASSERT_EQ(one.tiles().size(), 1u);
  EXPECT_EQ(one.tiles()[0]->width(), 200);
  OverviewStatsRow three(items(3), false);
  three.resize(1000, 200);
  three.show();
  pumpEvents(20);
  ASSERT_EQ(three.tiles().size(), 3u);
  EXPECT_EQ(three.tiles()[0]->width(), 233);
  EXPECT_EQ(three.tiles()[2]->width(), 200);
  EXPECT_EQ(three.tiles()[1]->x(), 233);
  EXPECT_GE(three.tiles()[0]->height(), 100);
}

TEST_F(OverviewStatsRowTest, AdaptiveTilesFollowTheSpaceAndDropIconsWhenTiny) {
  OverviewStatsRow empty({}, true);
  EXPECT_EQ(empty.sizeHint().height(), 0);
  OverviewStatsRow row(items(2), true);
  row.resize(20, 200);
  row.show();
  pumpEvents(20);
  ASSERT_EQ(row.tiles().size(), 2u);
  EXPECT_EQ(row.tiles()[0]->width(), 20);
  EXPECT_EQ(row.tiles()[0]->findChild<ostrel_ui_kit::OsIconView*>(), nullptr);
  EXPECT_EQ(row.tiles()[0]->accessibleName(), "0 Items");
  row.resize(900, 200);
  pumpEvents(20);
  EXPECT_EQ(row.tiles()[0]->width(), 200);
  EXPECT_NE(row.tiles()[0]->findChild<ostrel_ui_kit::OsIconView*>(), nullptr);
  EXPECT_EQ(row.tiles()[1]->x(), 232);
}

}  // namespace
}  // namespace varnook
