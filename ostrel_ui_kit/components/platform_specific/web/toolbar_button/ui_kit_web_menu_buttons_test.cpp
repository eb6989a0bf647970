#include "ostrel_ui_kit/components/platform_specific/web/toolbar_button/ui_kit_web_menu_buttons.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/common/os_theme_test.h"
#include "ostrel_ui_kit/components/menu/popup_menu.h"
#include "ostrel_ui_kit/components/toolbar/ui_kit_web_base_toolbar_button.h"
#include "ostrel_ui_kit/components/toolbar/ui_kit_web_toolbar_buttons.h"
#include "platform/testing/qt_test_env.h"

using namespace ostrel_ui_kit;
using platform::testing::pumpEvents;

namespace {

using MenuButtonsTest = OsThemeTest<true>;

std::vector<UIKitDropdownMenuItem> items() {
  return {UIKitDropdownMenuButtonItem{.label = "Docs", .action = [] {}}};
}

TEST_F(MenuButtonsTest, KeysAndPointerOpenTheMenu) {
  QWidget window;
  window.resize(600, 400);
  auto* help = makeUIKitWebToolbarHelpButton(items());
  help->setParent(&window);
  window.show();
  pumpEvents(0);
  auto* button = static_cast<UIKitWebToolbarIconButton*>(help->button());
  EXPECT_EQ(button->config().tooltip, "Docs, support, sales, and\nkeyboard shortcuts");
  EXPECT_TRUE(button->config().showChevron);
  EXPECT_EQ(help->size(), QSize(51, 51));
  QTest::keyClick(button, Qt::Key_Return);
  pumpEvents(0);
  EXPECT_TRUE(help->controller()->menuIsShowing());
  help->controller()->hideMenu();
  pumpEvents(0);
  QTest::mouseClick(button, Qt::LeftButton);
  pumpEvents(0);
  EXPECT_TRUE(help->controller()->menuIsShowing());
  auto* edit = makeUIKitWebToolbarEditButton(items());
  EXPECT_FALSE(static_cast<UIKitWebToolbarIconButton*>(edit->button())->config().showChevron);
  delete edit;
}

TEST_F(MenuButtonsTest, MenuChangeIsReported) {
  std::vector<bool> changes;
  UIKitWebToolbarIconButtonWithMenu b({.items = items(), .icon = UIKitIcon::fromCodePoint(0xF141, UIKitIconFamily::light),
                                       .onMenuChange = [&](bool open) { changes.push_back(open); }});
  b.controller()->showMenu();
  b.controller()->hideMenu();
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(MenuButtonsTest, ToggleGroupFollowsPressesAndOwner) {
  std::vector<int> pressed;
  const UIKitIcon grid = UIKitIcon::fromCodePoint(0xF00A, UIKitIconFamily::light);
  UIKitWebToggleButtons group({.items = {{grid, grid, "Grid"}, {grid, grid, "List"}, {grid, grid, "Table"}},
                               .onPressed = [&](int i) { pressed.push_back(i); },
                               .selectedIndex = 0});
  EXPECT_EQ(group.selection(), (std::vector<bool>{true, false, false}));
  group.show();
  pumpEvents(0);
  group.segment(2)->options().action();
  EXPECT_EQ(group.selection(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(pressed, (std::vector<int>{2}));
  group.setSelectedIndex(7);  // out of range: nothing selected
  EXPECT_EQ(group.selection(), (std::vector<bool>{false, false, false}));
  pumpEvents(0);
}

TEST_F(MenuButtonsTest, ProfileButtonShape) {
  UIKitWebToolbarProfileButton profile(items(), new QLabel("A"));
  EXPECT_EQ(profile.size(), QSize(60, 51));
}

}  // namespace
