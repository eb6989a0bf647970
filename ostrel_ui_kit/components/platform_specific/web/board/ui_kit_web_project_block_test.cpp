#include "ostrel_ui_kit/components/platform_specific/web/board/ui_kit_web_project_block.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/common/os_theme_test.h"
#include "ostrel_ui_kit/components/menu/popup_menu.h"
#include "ostrel_ui_kit/components/platform_specific/web/toolbar_button/ui_kit_web_menu_buttons.h"
#include "platform/testing/qt_test_env.h"

using namespace ostrel_ui_kit;
using platform::testing::pumpEvents;

namespace {

using BoardTest = OsThemeTest<true>;

// The offscreen pointer may rest over a fresh window; start each block unhovered.
void leave(UIKitWebProjectBlock& block) {
  pumpEvents(0);
  QEvent e(QEvent::Leave);
  QApplication::sendEvent(block.base(), &e);
}

std::vector<UIKitDropdownMenuItem> menu() { return {UIKitDropdownMenuButtonItem{.label = "Delete", .action = [] {}}}; }

TEST(BoardShapesTest, ShapesFillTheirBox) {
  const QSizeF box(40, 40);
  struct Case {
    UIKitWebProjectBadgeType shape;
    QRectF bounds;  // expected bounding box, to a pixel
  };
  const Case cases[] = {
      {UIKitWebProjectBadgeType::ellipse, QRectF(0.5, 0.5, 39, 39)},
      {UIKitWebProjectBadgeType::rectangle, QRectF(0.5, 0.5, 39, 39)},
      {UIKitWebProjectBadgeType::triangle, QRectF(1.5, 0, 37, 35.5)},  // the top 0.9 of the box
  };
  for (const auto& c : cases) {
    const QRectF b = uiKitProjectBadgePath(c.shape, box).boundingRect();
    EXPECT_NEAR(b.left(), c.bounds.left(), 1.0);
    EXPECT_NEAR(b.top(), c.bounds.top(), 1.0);
    EXPECT_NEAR(b.width(), c.bounds.width(), 1.0);
    EXPECT_NEAR(b.height(), c.bounds.height(), 1.0);
  }
  const QPainterPath diamond = uiKitProjectBadgePath(UIKitWebProjectBadgeType::diamond, box);
  EXPECT_TRUE(diamond.contains(QPointF(20, 20)));
  EXPECT_FALSE(diamond.contains(QPointF(3, 3)));  // corners are cut away
  const QPainterPath hexagon = uiKitProjectBadgePath(UIKitWebProjectBadgeType::hexagon, box);
  EXPECT_TRUE(hexagon.contains(QPointF(20, 2)));
  EXPECT_FALSE(hexagon.contains(QPointF(2, 3)));
  EXPECT_EQ(uiKitProjectHashChipText("a1b2c3d4e5"), "a1b2c3");
  EXPECT_EQ(uiKitWebProjectBlockLook(UIKitWebProjectBlockType::input).label, "Data Source");
  EXPECT_EQ(uiKitWebProjectBlockLook(UIKitWebProjectBlockType::station).shape, UIKitWebProjectBadgeType::rectangle);
}

TEST_F(BoardTest, MenuAndConnectorOnlyWhileActive) {
  UIKitWebProjectBlock block({.type = UIKitWebProjectBlockType::station, .title = "Boxes", .menuItems = menu(),
                              .showAddStation = true, .annotationsCount = new QLabel("12")});
  block.show();
  leave(block);
  ASSERT_NE(block.base()->moreButton(), nullptr);
  EXPECT_FALSE(block.base()->moreButton()->isVisible());
  EXPECT_FALSE(block.base()->connector()->isVisible());
  UIKitWebProjectBlock selected({.type = UIKitWebProjectBlockType::station, .title = "Boxes", .menuItems = menu(),
                                 .showAddStation = true, .isSelected = true, .annotationsCount = new QLabel("12")});
  selected.show();
  pumpEvents(0);
  EXPECT_TRUE(selected.base()->moreButton()->isVisible());
  EXPECT_TRUE(selected.base()->connector()->isVisible());
  UIKitWebProjectBlock withheld({.type = UIKitWebProjectBlockType::station, .title = "Boxes", .menuItems = menu(),
                                 .showAddStation = true, .isMenuEnabled = false, .isSelected = true,
                                 .annotationsCount = new QLabel("12")});
  EXPECT_EQ(withheld.base()->moreButton(), nullptr);
  EXPECT_EQ(withheld.base()->connector(), nullptr);
}

TEST_F(BoardTest, OpeningTheMenuReportsOnceAndKeepsTheBlockActive) {
  int opened = 0;
  UIKitWebProjectBlock block({.type = UIKitWebProjectBlockType::input, .title = "Cameras", .menuItems = menu(),
                              .onMenuOpened = [&] { ++opened; }, .annotationsCount = new QLabel("0")});
  block.show();
  leave(block);
  block.base()->moreButton()->controller()->showMenu();
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(block.base()->isActive());
  block.base()->moreButton()->controller()->hideMenu();
  EXPECT_FALSE(block.base()->isMenuOpen());
  EXPECT_EQ(opened, 1);
}

TEST_F(BoardTest, InvalidBlockShowsTheRedTriangle) {
  UIKitWebProjectBlock block({.type = UIKitWebProjectBlockType::station, .title = "Broken", .status = UIKitStatus::error,
                              .annotationsCount = new QLabel("0")});
  EXPECT_TRUE(block.invalid());
  EXPECT_EQ(block.badge()->shape(), UIKitWebProjectBadgeType::triangle);
  EXPECT_EQ(block.badge()->color(), 0xFFD93636u);
}

TEST_F(BoardTest, ClicksOnTheBlockTapAndAddBlockPresses) {
  int taps = 0;
  UIKitWebProjectBlock block({.type = UIKitWebProjectBlockType::station, .title = "Boxes", .onTap = [&] { ++taps; },
                              .annotationsCount = new QLabel("0")});
  QTest::mouseClick(block.base(), Qt::LeftButton, {}, block.base()->blockRect().center());
  QTest::keyClick(block.base(), Qt::Key_Return);
  EXPECT_EQ(taps, 2);
  int presses = 0;
  UIKitWebProjectAddBlock add({}, [&] { ++presses; });
  EXPECT_EQ(add.base()->moreButton(), nullptr);
  QTest::mouseClick(add.base(), Qt::LeftButton, {}, add.base()->blockRect().center());
  EXPECT_EQ(presses, 1);
}

}  // namespace
