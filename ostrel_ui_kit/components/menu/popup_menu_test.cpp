#include "ostrel_ui_kit/components/menu/popup_menu.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/tooltip/ui_kit_tooltip.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include "platform/testing/qt_test_env.h"

using namespace ostrel_ui_kit;
using platform::testing::pumpEvents;

TEST(PopupMenuLayout, SideFollowsTheAnchorUnlessForced) {
  PopupMenuLayoutInput in{.area = {780, 600}, .anchor = {100, 400, 40, 20}, .content = {200, 100}, .arrow = {10, 10}};
  auto l = layoutPopupMenu(in);
  EXPECT_TRUE(l.above);  // bottom edge below the middle
  EXPECT_EQ(l.content.bottom(), 400 - 10 - 10);
  in.position = PreferredPosition::bottom;
  l = layoutPopupMenu(in);
  EXPECT_FALSE(l.above);
  EXPECT_EQ(l.content.top(), 420 + 10 + 10);
  EXPECT_EQ(l.position, MenuPosition::bottomCenter);
  EXPECT_DOUBLE_EQ(l.arrow.y(), 430.1);
}

TEST(PopupMenuLayout, WideMenusAlignToAnEdgeWithTheArrowUnderTheTrigger) {
  PopupMenuLayoutInput in{.area = {780, 600}, .anchor = {20, 50, 40, 20}, .content = {300, 100}, .arrow = {10, 10}};
  auto l = layoutPopupMenu(in);
  EXPECT_EQ(l.content.left(), 0);
  EXPECT_EQ(l.position, MenuPosition::bottomLeft);
  EXPECT_EQ(l.arrow.x(), 40 - 5);
  in.anchor = QRectF(740, 50, 40, 20);
  l = layoutPopupMenu(in);
  EXPECT_EQ(l.content.left(), 780 - 300);
  EXPECT_EQ(l.position, MenuPosition::bottomRight);
}

TEST(PopupMenuLayout, ViewportConstraintFlipsAndLimitsTheHeight) {
  PopupMenuLayoutInput in{.area = {780, 600}, .anchor = {100, 0, 40, 20}, .content = {200, 900},
                          .arrow = {10, 10}, .position = PreferredPosition::top, .constrainToViewport = true};
  const auto l = layoutPopupMenu(in);
  EXPECT_FALSE(l.above);  // no room above
  EXPECT_EQ(l.content.height(), 600 - 20 - 10 - 10);
  EXPECT_EQ(l.content.top(), 40);
}

TEST(PopupMenuController, TriggerToggleNeedsAnAttachedMenu) {
  PopupMenuController c;
  EXPECT_FALSE(c.toggleFromTrigger());
  EXPECT_FALSE(c.menuIsShowing());
  const int id = c.addActivationCheck([] { return true; });
  EXPECT_TRUE(c.toggleFromTrigger());
  EXPECT_TRUE(c.menuIsShowing());
  c.addActivationCheck([] { return false; });
  EXPECT_FALSE(c.toggleFromTrigger());
  EXPECT_TRUE(c.menuIsShowing());
  c.removeActivationCheck(id);
}

TEST(PopupMenu, OutsidePressClosesAndTheTriggerWaitsBeforeReopening) {
  QWidget window;
  window.resize(800, 600);
  auto* trigger = new QWidget;
  trigger->setFixedSize(60, 24);
  PopupMenuController controller;
  std::vector<bool> changes;
  auto* menu = new PopupMenu(trigger, &controller, [] {
    auto* w = new QWidget;
    w->setMinimumSize(200, 120);
    return w;
  }, {.menuOnChange = [&](bool s) { changes.push_back(s); }, .keyboardDismissible = true}, &window);
  menu->move(100, 50);
  window.show();
  pumpEvents(0);
  QTest::mouseClick(trigger, Qt::LeftButton, {}, QPoint(10, 10));
  ASSERT_TRUE(menu->isMenuShown());
  EXPECT_EQ(menu->lastMenuRect().top(), 50 + 24 + 10 + 10);
  QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(700, 500));
  EXPECT_FALSE(menu->isMenuShown());
  EXPECT_FALSE(controller.menuIsShowing());
  QTest::mouseClick(trigger, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_FALSE(menu->isMenuShown());  // within 300 ms of the dismissal
  EXPECT_FALSE(controller.toggleFromTrigger());
  pumpEvents(350);
  EXPECT_TRUE(controller.toggleFromTrigger());
  ASSERT_TRUE(menu->isMenuShown());
  QTest::keyClick(menu->menuWidget(), Qt::Key_Escape);
  EXPECT_FALSE(menu->isMenuShown());
  EXPECT_EQ(changes, (std::vector<bool>{true, false, true, false}));
  pumpEvents(0);
}

TEST(UIKitTooltip, NothingWithoutAMessageAndAnInvertedBoxOtherwise) {
  applyOstrelAppTheme(false);
  QWidget w;
  w.resize(40, 20);
  EXPECT_EQ(UIKitTooltip::attach(&w, {}), nullptr);
  auto* tip = UIKitTooltip::attach(&w, {.message = "Zoom in", .waitMs = 20});
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->backgroundColor(), 0xFF000000u);  // the text colour of the light theme
  EXPECT_EQ(tip->textColor(), 0xFFF5F5F5u);        // the card colour
  w.show();
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(&w, &enter);
  ASSERT_TRUE(platform::testing::waitUntil([&] { return tip->isShowing(); }, 1000));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&w, &leave);
  EXPECT_FALSE(tip->isShowing());
  OstrelTokenTheme::instance().resetForTesting();
  pumpEvents(0);
}
