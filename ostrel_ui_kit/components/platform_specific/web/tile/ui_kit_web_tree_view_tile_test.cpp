#include "ostrel_ui_kit/components/platform_specific/web/tile/ui_kit_web_tree_view_tile.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/chips/ui_kit_chip.h"
#include "ostrel_ui_kit/components/common/os_theme_test.h"
#include "ostrel_ui_kit/components/platform_specific/web/toggle_items_list/ui_kit_web_toggle_items_list.h"
#include "ostrel_ui_kit/components/platform_specific/web/toolbar_button/ui_kit_web_text_button.h"
#include "ostrel_ui_kit/components/toolbar/ui_kit_web_toolbar_buttons.h"
#include "platform/testing/qt_test_env.h"

using namespace ostrel_ui_kit;
using platform::testing::pumpEvents;

namespace {

using TreeTest = OsThemeTest<true>;

TEST_F(TreeTest, CountChipFromTwo) {
  UIKitWebTreeViewTile one({.title = "Car", .count = 1});
  EXPECT_EQ(one.countChip(), nullptr);
  UIKitWebTreeViewTile two({.title = "Car", .count = 2});
  ASSERT_NE(two.countChip(), nullptr);
  EXPECT_EQ(static_cast<UIKitChip*>(two.countChip())->config().label, "2");
}

TEST_F(TreeTest, HiddenEntriesAreFadedAndOfferShow) {
  UIKitWebTreeViewTile hidden({.title = "Car", .visibility = TreeVisibility::hide, .onVisibilityToggle = [] {}});
  EXPECT_DOUBLE_EQ(hidden.rowOpacity(), 0.25);
  ASSERT_NE(hidden.visibilityButton(), nullptr);
  EXPECT_EQ(hidden.visibilityButton()->tooltipText(), "Show");
  EXPECT_EQ(hidden.isolateButton(), nullptr);  // only while hovered
  UIKitWebTreeViewTile none({.title = "Car", .visibility = TreeVisibility::none, .onIsolate = [] {}});
  none.resize(400, 40);
  none.show();
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(none.row(), &enter);
  pumpEvents(0);
  EXPECT_TRUE(none.isHovered());
  EXPECT_EQ(none.visibilityButton(), nullptr);
  EXPECT_EQ(none.isolateButton(), nullptr);
  UIKitWebTreeViewTile shown({.title = "Car", .visibility = TreeVisibility::show, .onIsolate = [] {}});
  QApplication::sendEvent(shown.row(), &enter);
  pumpEvents(0);
  ASSERT_NE(shown.visibilityButton(), nullptr);
  EXPECT_EQ(shown.visibilityButton()->tooltipText(), "Hide");
  EXPECT_NE(shown.isolateButton(), nullptr);
}

TEST_F(TreeTest, ChildrenBuiltOnlyWhenExpandedAfterTheReport) {
  int built = 0;
  std::vector<std::pair<bool, int>> reports;  // new state and children built at that moment
  UIKitWebTreeViewTile tile({.title = "Vehicles",
                             .children = [&] {
                               ++built;
                               return std::vector<QWidget*>{new QLabel("Car 1")};
                             },
                             .onExpansionChanged = [&](bool v) { reports.emplace_back(v, built); }});
  EXPECT_EQ(built, 0);
  QTest::mouseClick(tile.row(), Qt::LeftButton);
  EXPECT_TRUE(tile.isExpanded());
  EXPECT_EQ(tile.childViews().size(), 1u);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], std::make_pair(true, 0));
  tile.setForceExpanded(true);  // already open: nothing
  pumpEvents(0);
  EXPECT_EQ(reports.size(), 1u);
  tile.setForceExpanded(false);
  pumpEvents(0);
  EXPECT_FALSE(tile.isExpanded());
  EXPECT_TRUE(tile.childViews().empty());
}

TEST_F(TreeTest, KeyboardExpandsRowsAndTapsListEntries) {
  UIKitWebTreeViewTile tile({.title = "Vehicles", .children = [] { return std::vector<QWidget*>{new QLabel("Car")}; }});
  EXPECT_EQ(tile.row()->focusPolicy(), Qt::StrongFocus);
  QTest::keyClick(tile.row(), Qt::Key_Space);
  EXPECT_TRUE(tile.isExpanded());
  int taps = 0;
  UIKitWebToggleItemsList list({.items = {{[&] { ++taps; }, "Dataset", nullptr}}, .showMoreText = "m", .showLessText = "l"});
  auto* row = list.findChild<QWidget*>("os-toggle-list-row");
  ASSERT_NE(row, nullptr);
  QTest::keyClick(row, Qt::Key_Return);
  EXPECT_EQ(taps, 1);
}

TEST_F(TreeTest, SnippetCopiesExactlyItsText) {
  QString copied;
  const QString text = "ostrel export --dataset 42 --format coco";
  std::unique_ptr<QWidget> snippet(exportSnippet(text, [&](const QString& t) { copied = t; }));
  auto* button = snippet->findChild<UIKitWebToolbarIconButton*>("os-export-snippet-copy");
  ASSERT_NE(button, nullptr);
  button->config().action();
  EXPECT_EQ(copied, text);
}

TEST_F(TreeTest, ToggleListShowsMoreAndLess) {
  std::vector<UIKitWebToggleItemsListItem> items;
  for (int i = 0; i < 12; ++i) items.push_back({[] {}, QString("Dataset %1").arg(i), nullptr});
  UIKitWebToggleItemsList list({.items = items, .showMoreText = "Show more", .showLessText = "Show less"});
  EXPECT_EQ(list.shownCount(), 5);
  ASSERT_NE(list.toggle(), nullptr);
  EXPECT_EQ(list.toggle()->config().label, "Show more");
  list.show();
  QTest::mouseClick(list.toggle(), Qt::LeftButton, {}, QPoint(2, 2));
  pumpEvents(0);
  EXPECT_EQ(list.shownCount(), 12);
  EXPECT_EQ(list.toggle()->config().label, "Show less");
  items.resize(3);
  UIKitWebToggleItemsList shortList({.items = items, .showMoreText = "Show more", .showLessText = "Show less"});
  EXPECT_EQ(shortList.shownCount(), 3);
  EXPECT_EQ(shortList.toggle(), nullptr);
}

}  // namespace
