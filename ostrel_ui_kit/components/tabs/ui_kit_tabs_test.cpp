#include "ostrel_ui_kit/components/tabs/ui_kit_tabs.h"

#include <QLayout>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/common/os_motion.h"
#include "ostrel_ui_kit/components/common/os_text_line.h"
#include "ostrel_ui_kit/components/common/os_theme_test.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include "platform/testing/qt_test_env.h"

using namespace ostrel_ui_kit;
using platform::testing::pumpEvents;

namespace {

using TabsTest = OsThemeTest<false>;

std::vector<OsTabConfig> threeTabs() {
  return {{.label = "Issues", .icon = UIKitIconFromString::get(QString("lightBell")),
           .selectedIcon = UIKitIconFromString::get(QString("lightEye")), .content = new QWidget},
          {.label = "Labels", .content = new QWidget},
          {.label = "Metrics", .icon = UIKitIconFromString::get(QString("lightGear")), .content = new QWidget,
           .iconColor = 0xFF112233}};
}

}  // namespace

TEST_F(TabsTest, StripColoursIconsAndLabels) {
  OsTabs tabs({.tabs = threeTabs(), .selectedIndex = 0});
  auto* first = tabs.tabWidget(0);
  auto* icon = first->findChild<OsIconView*>();
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->icon(), UIKitIconFromString::get(QString("lightEye")));  // the selected icon
  EXPECT_EQ(icon->color(), OstrelTokenTheme::of(&tabs).brandText);
  EXPECT_EQ(first->findChild<OsTextLine*>()->text(), "ISSUES");
  EXPECT_EQ(first->findChild<OsTextLine*>()->color(), UIKitColor::getTextColor(&tabs));
  auto* third = tabs.tabWidget(2);
  EXPECT_EQ(third->findChild<OsIconView*>()->color(), 0xFF112233u);
  EXPECT_EQ(third->findChild<OsTextLine*>()->color(), UIKitColor::getTextColorL600D400(&tabs));
  EXPECT_EQ(tabs.indicatorColor(), OstrelTokenTheme::of(&tabs).brand);
  // Without an icon the 8 px gap before the label stays.
  auto* second = tabs.tabWidget(1);
  EXPECT_EQ(second->findChild<OsIconView*>(), nullptr);
  bool gap = false;
  for (int i = 0; i < second->layout()->count(); ++i) {
    auto* spacer = second->layout()->itemAt(i)->spacerItem();
    if (spacer && spacer->sizeHint().width() == 8) gap = true;
  }
  EXPECT_TRUE(gap);
}

TEST_F(TabsTest, IndexChangesFromOutsideAndByTap) {
  OsMotion::instance().setReduced(true);
  std::vector<int> changes;
  OsTabs tabs({.tabs = threeTabs(), .selectedIndex = 0, .onTabChanged = [&](int i) { changes.push_back(i); }});
  tabs.resize(500, 300);
  tabs.show();
  pumpEvents(0);
  tabs.setSelectedIndex(2);
  tabs.setSelectedIndex(2);  // the same index again does nothing
  EXPECT_EQ(tabs.currentIndex(), 2);
  EXPECT_EQ(tabs.contentArea()->currentIndex(), 2);
  const QRect g = tabs.tabWidget(2)->geometry();
  EXPECT_EQ(tabs.indicatorRect(), QRectF(g.left(), g.bottom() - 2, g.width(), 3));
  QTest::mouseClick(tabs.tabWidget(1), Qt::LeftButton);
  EXPECT_EQ(changes, (std::vector<int>{2, 1}));
  EXPECT_EQ(tabs.contentArea()->currentIndex(), 1);
  tabs.setSelectedIndex(42);  // out of range lands on the last tab
  EXPECT_EQ(tabs.currentIndex(), 2);
  OsMotion::instance().setReduced(false);
}

TEST_F(TabsTest, OnlyFillAlignmentDoesNotScroll) {
  OsTabs fill({.tabs = threeTabs(), .alignment = OsTabAlignment::fill});
  EXPECT_FALSE(fill.isScrollable());
  OsTabs start({.tabs = threeTabs(), .alignment = OsTabAlignment::start});
  EXPECT_TRUE(start.isScrollable());
  OsTabs empty({});  // no tabs: nothing to select, nothing breaks
  empty.setSelectedIndex(3);
  EXPECT_EQ(empty.currentIndex(), 0);
  EXPECT_TRUE(empty.indicatorRect().isEmpty());
}

TEST_F(TabsTest, TabBarLooksAndTaps) {
  std::vector<int> taps;
  UIKitTabBar bar({.tabs = {"Overview", "History"}, .onTap = [&](int i) { taps.push_back(i); }});
  bar.resize(300, 71);
  EXPECT_EQ(bar.height(), 71);
  EXPECT_EQ(bar.boxColor(), 0xFFE6E8EDu);
  EXPECT_EQ(bar.selectedLabelColor(), 0xFF141821u);
  EXPECT_EQ(bar.unselectedLabelColor(), osWithAlpha(UIKitColor::getTextColor(&bar), 0.25));
  QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.tabRect(1).center().toPoint());
  EXPECT_EQ(taps, std::vector<int>{1});
  EXPECT_EQ(bar.currentIndex(), 1);
  applyOstrelAppTheme(true);
  EXPECT_EQ(bar.boxColor(), 0xFF141821u);
}

TEST_F(TabsTest, TabPageHeaderBackButtonAndSwipe) {
  UIKitTabPage compact({.tabs = {"a", "b"}, .views = {new QWidget, new QWidget}, .compactHeader = true});
  EXPECT_EQ(compact.backButton(), nullptr);
  EXPECT_DOUBLE_EQ(compact.topOffset(), 5);

  int backs = 0;
  auto* first = new QWidget;
  UIKitTabPage page({.headerColor = 0xFF6B238C, .tabs = {"Today", "Week"}, .views = {first, new QWidget},
                     .onBack = [&] { ++backs; }});
  page.resize(360, 600);
  page.show();
  pumpEvents(0);
  ASSERT_NE(page.backButton(), nullptr);
  EXPECT_DOUBLE_EQ(page.topOffset(), 56);
  QTest::mouseClick(page.backButton(), Qt::LeftButton);
  EXPECT_EQ(backs, 1);
  QTest::mousePress(first, Qt::LeftButton, {}, QPoint(300, 100));
  QTest::mouseRelease(first, Qt::LeftButton, {}, QPoint(100, 110));
  EXPECT_EQ(page.currentIndex(), 1);
  EXPECT_EQ(page.tabBar()->currentIndex(), 1);
  EXPECT_EQ(UIKitTabPage::tabLabel("Week"), "WEEK");
}
