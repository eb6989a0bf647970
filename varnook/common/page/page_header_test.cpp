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

namespace varnook {
namespace {

class PageHeaderSegmentsTest : public platform::testing::QtTest {};

TEST_F(PageHeaderSegmentsTest, CompactIdentityOnlyAtTheShortHeight) {
  PageHeader::Options options;
  options.identity = [] { return new QLabel("Full identity"); };
  options.compactIdentity = [] { return new QLabel("Compact"); };
  options.tabs = {PageHeaderTab{.key = "a", .title = "Overview", .isSelected = true}};
  struct Case {
    double width, height;
    bool enlarged;
    bool compact;
  };
  const Case cases[] = {{1000, 800, false, true}, {1000, 900, false, false}, {830, 800, false, false},
                        {1000, 800, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height);
    const auto segments = PageHeader::buildSlivers(options, c.width, c.height, c.enlarged);
    std::unique_ptr<QWidget> identity(segments.scrolling), bar(segments.pinned);
    auto* label = identity->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), c.compact ? "Compact" : "Full identity");
    identity->resize(static_cast<int>(c.width), identity->heightForWidth(static_cast<int>(c.width)));
    identity->show();
    EXPECT_EQ(label->parentWidget()->y(), c.compact ? 8 : 16);  // the inset's top
    auto* tab = bar->findChild<PageHeaderTabView*>();
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->isCompact(), c.compact);
  }
  // Without a compact identity the full one shows even at the short height.
  options.compactIdentity = nullptr;
  const auto segments = PageHeader::buildSlivers(options, 1000, 800, false);
  std::unique_ptr<QWidget> identity(segments.scrolling), bar(segments.pinned);
  EXPECT_EQ(identity->findChild<QLabel*>()->text(), "Full identity");
}

TEST_F(PageHeaderSegmentsTest, ActionsStackBelowTheExpandedClassAndTakeAtMostHalf) {
  PageHeader::Options options;
  options.identity = [] { return new QLabel("Identity"); };
  for (int i = 0; i < 12; ++i) {
    options.actions.push_back([i] { return new QPushButton(QString("Action number %1").arg(i)); });
  }
  const auto wide = PageHeader::buildSlivers(options, 1032, 1000, false);
  std::unique_ptr<QWidget> identity(wide.scrolling), bar(wide.pinned);
  auto* block = identity->findChild<PageHeaderIdentityBlock*>();
  ASSERT_NE(block, nullptr);
  EXPECT_FALSE(block->isStacked());
  identity->resize(1032, 120);
  identity->show();
  pumpEvents(0);
  EXPECT_EQ(block->width(), 1000);
  EXPECT_LE(block->actionsScroller()->width(), 492);  // (1000 - 16) / 2

  const auto medium = PageHeader::buildSlivers(options, 700, 1000, false);
  std::unique_ptr<QWidget> stackedIdentity(medium.scrolling), stackedBar(medium.pinned);
  EXPECT_TRUE(stackedIdentity->findChild<PageHeaderIdentityBlock*>()->isStacked());

  options.actions.clear();
  const auto bare = PageHeader::buildSlivers(options, 1032, 1000, false);
  std::unique_ptr<QWidget> bareIdentity(bare.scrolling), bareBar(bare.pinned);
  EXPECT_EQ(bareIdentity->findChild<PageHeaderIdentityBlock*>()->actionsScroller(), nullptr);
}

}  // namespace
}  // namespace varnook
