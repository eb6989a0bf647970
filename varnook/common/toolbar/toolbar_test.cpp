#include "varnook/common/toolbar/toolbar.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include "platform/testing/qt_test_env.h"

namespace varnook {
namespace {

TEST(ToolbarRegionGeometry, CentreStaysCentredAndShrinksSymmetrically) {
  auto g = toolbarRegionGeometry({1000, 52}, {300, 51}, {900, 40}, {100, 51});
  EXPECT_EQ(g.left, QRect(0, 0, 300, 51));
  EXPECT_EQ(g.center, QRect(300, 6, 400, 40));  // at most 1000 - 2 × 300, centred at 500
  EXPECT_EQ(g.right, QRect(900, 0, 100, 51));
  // Sides wider than the bar overlap rather than push; the centre gets nothing.
  g = toolbarRegionGeometry({500, 52}, {400, 51}, {100, 40}, {400, 51});
  EXPECT_EQ(g.center.width(), 0);
  EXPECT_EQ(g.right.x(), 100);
  // Degenerate bars never give negative sizes.
  g = toolbarRegionGeometry({-5, -5}, {10, 10}, {10, 10}, {10, 10});
  EXPECT_EQ(g.left, QRect(0, 0, 0, 0));
}

class ToolbarTest : public platform::testing::QtTest {};

TEST_F(ToolbarTest, RegionsHoldThePageItemsAndScrollOnlyForCustomersWhoAsk) {
  Toolbar plain({{new QLabel("L")}, {new ToolbarTitle("viewer")}, {new QLabel("R")}, false, true, std::nullopt});
  EXPECT_FALSE(plain.isScrolling());
  EXPECT_EQ(plain.height(), 52);
  EXPECT_EQ(plain.leftRegion()->findChildren<QLabel*>().size(), 1);
  EXPECT_EQ(plain.centerRegion()->findChild<QLabel*>()->text(), "VIEWER");

  Toolbar scrolling({{new QLabel(QString(200, 'x'))}, {}, {new QLabel(QString(200, 'y'))}, true, true, QSize(300, 60)});
  EXPECT_TRUE(scrolling.isScrolling());
  EXPECT_EQ(scrolling.height(), 64);
  scrolling.resize(400, 64);
  scrolling.show();
  platform::testing::pumpEvents(10);
  auto* scroll = scrolling.findChild<QScrollArea*>();
  ASSERT_NE(scroll, nullptr);
  EXPECT_GT(scroll->horizontalScrollBar()->maximum(), 0);  // wider than the bar: it scrolls
}

}  // namespace
}  // namespace varnook
