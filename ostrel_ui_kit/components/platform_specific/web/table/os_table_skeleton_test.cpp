#include "ostrel_ui_kit/components/platform_specific/web/table/os_table_skeleton.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/common/os_theme_test.h"
#include "ostrel_ui_kit/components/platform_specific/web/layouts/ui_kit_web_empty_view.h"
#include "platform/testing/qt_test_env.h"

using namespace ostrel_ui_kit;
using platform::testing::pumpEvents;

namespace {

using SkeletonTest = OsThemeTest<true>;

QWidget* row(const OsTableSkeleton& s, int i) {
  return s.findChild<QWidget*>(QStringLiteral("os-table-skeleton-row-%1").arg(i));
}

TEST_F(SkeletonTest, RowsAlternateTheirPlaceholderWidths) {
  OsTableSkeleton skeleton({.rowCount = 3, .rowHeight = 96});
  skeleton.resize(900, 400);
  skeleton.show();
  pumpEvents(0);
  for (int i = 0; i < 3; ++i) {
    QWidget* r = row(skeleton, i);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->height(), 96);
    const auto bars = r->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(bars.size(), 1);
    EXPECT_EQ(bars[0]->size(), QSize(i % 2 == 0 ? 280 : 200, 12));
  }
  EXPECT_EQ(row(skeleton, 3), nullptr);
  EXPECT_EQ(skeleton.sizeHint().height(), 2 + 40 + 3 * 96);
}

TEST_F(SkeletonTest, NoRowsLeavesTheHeaderBar) {
  OsTableSkeleton skeleton({.rowCount = 0});
  EXPECT_EQ(row(skeleton, 0), nullptr);
  EXPECT_NE(skeleton.findChild<QWidget*>("os-table-skeleton-header"), nullptr);
}

TEST_F(SkeletonTest, ScrollsSidewaysBelowTheMinimumWidth) {
  OsTableSkeleton narrow({.rowCount = 2, .minWidth = 1390});
  narrow.resize(1002, 300);
  narrow.show();
  pumpEvents(0);
  EXPECT_TRUE(narrow.scrollsHorizontally());
  EXPECT_EQ(narrow.content()->width(), 1390);
  OsTableSkeleton wide({.rowCount = 2, .minWidth = 1390});
  wide.resize(1602, 300);
  wide.show();
  pumpEvents(0);
  EXPECT_FALSE(wide.scrollsHorizontally());
  EXPECT_EQ(wide.content()->width(), 1600);
}

TEST_F(SkeletonTest, TapsReachNothingInside) {
  int taps = 0;
  OsTableSkeleton skeleton({.rowCount = 1, .rowBuilder = [&](int) {
                              auto* b = new QPushButton("x");
                              QObject::connect(b, &QPushButton::clicked, [&] { ++taps; });
                              return b;
                            }});
  skeleton.resize(400, 200);
  skeleton.show();
  pumpEvents(0);
  auto* button = skeleton.findChild<QPushButton*>();
  ASSERT_NE(button, nullptr);
  const QPoint at = button->mapTo(&skeleton, button->rect().center());
  EXPECT_NE(skeleton.childAt(at), button);
  QTest::mouseClick(skeleton.window()->windowHandle(), Qt::LeftButton, {}, at);
  EXPECT_EQ(taps, 0);
}

using EmptyViewTest = OsThemeTest<false>;

TEST_F(EmptyViewTest, ButtonNeedsLabelAndAction) {
  int runs = 0;
  UIKitWebEmptyView both({.title = "No datasets available",
                          .description = "Please upload your own or fork a public dataset",
                          .actionLabel = "Go to Datasets",
                          .onAction = [&] { ++runs; }});
  ASSERT_NE(both.actionButton(), nullptr);
  both.resize(600, 500);
  both.show();
  pumpEvents(0);
  EXPECT_EQ(both.actionButton()->width(), 150);
  EXPECT_GE(both.actionButton()->height(), 40);  // grows with the text size
  QTest::mouseClick(both.actionButton(), Qt::LeftButton);
  pumpEvents(200);
  EXPECT_EQ(runs, 1);
  UIKitWebEmptyView labelOnly({.title = "T", .actionLabel = "Go"});
  EXPECT_EQ(labelOnly.actionButton(), nullptr);
  UIKitWebEmptyView actionOnly({.title = "T", .onAction = [] {}});
  EXPECT_EQ(actionOnly.actionButton(), nullptr);
}

TEST_F(EmptyViewTest, EmptyDescriptionLeavesNoGap) {
  UIKitWebEmptyView none({.title = "Nothing"});
  UIKitWebEmptyView empty({.title = "Nothing", .description = ""});
  EXPECT_EQ(empty.descriptionLabel(), nullptr);
  EXPECT_EQ(empty.sizeHint(), none.sizeHint());
  UIKitWebEmptyView withText({.title = "Nothing", .description = "More"});
  EXPECT_GT(withText.sizeHint().height(), none.sizeHint().height() + 12);
}

TEST_F(EmptyViewTest, CentredAndBoundedColumn) {
  UIKitWebEmptyView view({.title = QString(200, 'x'), .minHeight = 420});
  view.resize(1000, 300);
  view.show();
  pumpEvents(0);
  EXPECT_GE(view.minimumHeight(), 420);
  EXPECT_LE(view.column()->width(), 420);
  EXPECT_NEAR(view.column()->geometry().center().x(), 500, 2);
}

}  // namespace
