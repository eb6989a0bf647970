#include "ostrel_ui_kit/components/platform_specific/web/cards/ui_kit_web_list_card.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/common/os_theme_test.h"
#include "platform/testing/qt_test_env.h"

using namespace ostrel_ui_kit;
using platform::testing::pumpEvents;

namespace {

using ListCardTest = OsThemeTest<false>;

TEST(ListCardLayoutTest, StretchAndMinimumWidths) {
  const std::vector<double> widths{240, 320, 280, 360, 40};
  // Minimum: 1240 + 16 × 5 + 31 = 1351.
  const UIKitListCardLayout narrow = uiKitListCardLayout(900, widths, 5, {{4}});
  EXPECT_DOUBLE_EQ(narrow.minWidth, 1351);
  EXPECT_DOUBLE_EQ(narrow.rowWidth, 1351);
  EXPECT_TRUE(narrow.scrolls);
  const UIKitListCardLayout wide = uiKitListCardLayout(1600, widths, 5, {{4}});
  EXPECT_FALSE(wide.scrolls);
  EXPECT_DOUBLE_EQ(wide.rowWidth, 1600);
  // The fifth cell takes the surplus: 1600 − 28 − 8 − 80 − 1200.
  EXPECT_DOUBLE_EQ(wide.cellWidths[4], 284);
  EXPECT_DOUBLE_EQ(wide.cellWidths[0], 240);
}

TEST_F(ListCardTest, RowsScrollTogether) {
  UIKitWebListCardScrollGroup group;
  QWidget list;
  const auto cells = [] {
    std::vector<QWidget*> out;
    for (int i = 0; i < 5; ++i) out.push_back(new QLabel(QString("cell %1").arg(i)));
    return out;
  };
  auto* a = new UIKitWebListCard({.cells = cells(), .onOpen = [] {}, .stretchConfig = {{4}}, .scrollGroup = &group}, &list);
  auto* b = new UIKitWebListCard({.cells = cells(), .stretchConfig = {{4}}, .scrollGroup = &group}, &list);
  a->setGeometry(0, 0, 900, 40);
  b->setGeometry(0, 41, 900, 40);
  list.show();
  pumpEvents(0);
  group.setOffset(200);
  EXPECT_EQ(a->content()->x(), -200);
  EXPECT_EQ(b->content()->x(), -200);
  group.setOffset(5000);  // clamped to the overflow
  EXPECT_EQ(a->content()->x(), -(1351 - 900));
}

TEST_F(ListCardTest, OnlyInteractiveRowsReact) {
  int opened = 0;
  UIKitWebListCard open({.cells = {new QLabel("x")}, .onOpen = [&] { ++opened; }});
  UIKitWebListCard inert({.cells = {new QLabel("x")}});
  EXPECT_EQ(inert.focusPolicy(), Qt::NoFocus);
  QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
  QApplication::sendEvent(&inert, &enter);
  EXPECT_FALSE(inert.highlighted());
  QTest::keyClick(&inert, Qt::Key_Return);
  QTest::keyClick(&open, Qt::Key_Space);
  QTest::mouseClick(&open, Qt::LeftButton);
  EXPECT_EQ(opened, 2);
}

}  // namespace
