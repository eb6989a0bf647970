#include "varnook/common/page/page_header.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include <limits>

#include "platform/testing/qt_test_env.h"

namespace varnook {
namespace {

using platform::testing::pumpEvents;

TEST(PageHeaderRules, TabWidthsShareTheWidestRaisedToAWholeNumber) {
  EXPECT_EQ(pageHeaderTabWidth(16, 50, std::nullopt), 98);
  EXPECT_EQ(pageHeaderTabWidth(16, 50, 10.0), 132);
  EXPECT_EQ(pageHeaderFittedTabWidth(std::vector<double>{98, 120}), 160);
  EXPECT_EQ(pageHeaderFittedTabWidth(std::vector<double>{98, 171.2, 165}), 172);
  EXPECT_EQ(pageHeaderFittedTabWidth(std::vector<double>{}), 160);
  EXPECT_EQ(pageHeaderFittedTabWidth(std::vector<double>{std::numeric_limits<double>::quiet_NaN()}), 160);
  // A "0" badge adds nothing.
  EXPECT_FALSE(pageHeaderBadgeShown(QString("0")));
  EXPECT_FALSE(pageHeaderBadgeShown(std::nullopt));
  EXPECT_TRUE(pageHeaderBadgeShown(QString("12")));
  PageHeaderTab zero{"k", "Overview"};
  zero.badge = "0";
  PageHeaderTab none{"k", "Overview"};
  EXPECT_EQ(pageHeaderFittedTabWidth(std::vector<PageHeaderTab>{zero}),
            pageHeaderFittedTabWidth(std::vector<PageHeaderTab>{none}));
  PageHeaderTab longTitle{"k", "Connected projects and their production lines"};
  const double wide = pageHeaderFittedTabWidth(std::vector<PageHeaderTab>{none, longTitle});
  EXPECT_GT(wide, 160);
  EXPECT_EQ(wide, std::ceil(wide));
}

TEST(PageHeaderRules, RevealScrollsJustEnough) {
  struct Case {
    double current, start, end, viewport, max;
    std::optional<double> expected;
  };
  const Case cases[] = {
      {0, 500, 660, 400, 1000, 260.0},    // beyond the end: show its end
      {300, 100, 260, 400, 1000, 100.0},  // cut at the start: show its start
      {100, 200, 360, 400, 1000, std::nullopt},  // fully visible
      {0, 100, 700, 400, 1000, 100.0},    // wider than the view: its start
      {0, 900, 1060, 400, 500, 500.0},    // clamped to the extent
      {0, 0, 160, 0, 0, std::nullopt},    // no viewport yet
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pageHeaderRevealOffset(c.current, c.start, c.end, c.viewport, c.max), c.expected)
        << c.current << " " << c.start;
  }
}

TEST(PageHeaderRules, ActionsTakeAtMostHalfBesideTheIdentity) {
  EXPECT_EQ(pageHeaderIdentityLayout(1200, 1000), (PageHeaderIdentityLayout{false, 492}));
  EXPECT_EQ(pageHeaderIdentityLayout(700, 600), (PageHeaderIdentityLayout{false, 292}));
  EXPECT_EQ(pageHeaderIdentityLayout(599, 560), (PageHeaderIdentityLayout{true, 560}));
}

class PageHeaderTest : public platform::testing::QtTest {
 protected:
  static std::vector<PageHeaderTab> tabs(int count, int selected, std::vector<int>* taps = nullptr) {
    std::vector<PageHeaderTab> out;
    for (int i = 0; i < count; ++i) {
      PageHeaderTab t;
      t.key = QStringLiteral("jx-test-tab-%1").arg(i);
      t.title = QStringLiteral("Tab %1").arg(i);
      t.isSelected = i == selected;
      if (taps) t.onTap = [taps, i] { taps->push_back(i); };
      out.push_back(t);
    }
    return out;
  }
};

TEST_F(PageHeaderTest, IdentityTakesAllTheWidthWithoutActions) {
  PageHeader header({[] { return new QLabel("Identity"); }, {}, tabs(2, 0)});
  header.setWindowWidthForTesting(1200);
  header.resize(1032, 192);
  header.show();
  pumpEvents(20);
  EXPECT_EQ(header.actionsArea(), nullptr);
  const auto* identity = header.identityArea()->parentWidget()->parentWidget();  // the identity scroller
  EXPECT_EQ(identity->width(), 1000);
}

TEST_F(PageHeaderTest, ActionsBesideOrBelowByWindowClass) {
  auto action = [] { return new QPushButton("Share"); };
  PageHeader header({[] { return new QLabel("Identity"); }, {action, action}, {}});
  header.setWindowWidthForTesting(1200);
  header.resize(1032, 192);
  header.show();
  pumpEvents(20);
  QWidget* actions = header.actionsArea()->parentWidget()->parentWidget();
  EXPECT_LE(actions->width(), 492);
  EXPECT_GT(actions->x(), 500);
  header.setWindowWidthForTesting(500);
  header.resize(500, 256);
  pumpEvents(20);
  EXPECT_EQ(actions->x(), 0);
  EXPECT_GT(actions->y(), 0);
}

TEST_F(PageHeaderTest, TheRailShowsTheSelectedTabAndPressesTap) {
  std::vector<int> taps;
  PageHeader header({[] { return new QLabel("Identity"); }, {}, tabs(8, 6, &taps)});
  header.setWindowWidthForTesting(1200);
  header.resize(432, 192);  // room for two and a half tabs
  header.show();
  pumpEvents(50);
  auto* rail = header.tabRail();
  ASSERT_NE(rail, nullptr);
  auto views = rail->tabViews();
  ASSERT_EQ(views.size(), 8u);
  EXPECT_EQ(views[0]->width(), 160);
  QScrollBar* bar = rail->scrollArea()->horizontalScrollBar();
  // The selected tab (the seventh) is just fully in view at the right edge.
  EXPECT_EQ(bar->value(), 7 * 160 - rail->scrollArea()->viewport()->width());
  QTest::mouseClick(views[6], Qt::LeftButton);
  EXPECT_EQ(taps, std::vector<int>{6});
  // Focus moving to the first tab brings it into view.
  views[0]->setFocus(Qt::TabFocusReason);
  pumpEvents(50);
  EXPECT_EQ(bar->value(), 0);
}

}  // namespace
}  // namespace varnook
