#include "ostrel_ui_kit/components/menu/ui_kit_dropdown_menu.h"

#include <QHBoxLayout>
#include <QTest>
#include <QWidgetAction>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/common/os_text_line.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include "ostrel_ui_kit/components/common/os_theme_test.h"
#include "platform/testing/qt_test_env.h"

using namespace ostrel_ui_kit;
using platform::testing::pumpEvents;

namespace {

using DropdownMenuTest = OsThemeTest<false>;

// Child widgets of a row in layout order, skipping spacers.
std::vector<QWidget*> rowParts(QWidget* row) {
  std::vector<QWidget*> out;
  auto* layout = row->layout();
  for (int i = 0; i < layout->count(); ++i) {
    if (QWidget* w = layout->itemAt(i)->widget()) out.push_back(w);
  }
  return out;
}

}  // namespace

TEST_F(DropdownMenuTest, CheckBoxRowPlacesTheGlyphAndColoursItByTheme) {
  UIKitDropdownCheckBoxItem left{.label = "Cars", .action = [] {}, .selected = true};
  std::unique_ptr<QWidget> l(left.build());
  auto parts = rowParts(l.get());
  ASSERT_EQ(parts.size(), 2u);
  auto* glyph = qobject_cast<OsIconView*>(parts[0]);
  ASSERT_NE(glyph, nullptr);
  EXPECT_EQ(glyph->icon().codePoint, 0xF14Au);
  EXPECT_EQ(glyph->color(), 0xFF000000u);
  EXPECT_EQ(l->layout()->count(), 3);  // glyph, 10 px gap, label

  UIKitDropdownCheckBoxItem right{.label = "Cars", .action = [] {},
                                  .iconPosition = UIKitDropdownCheckBoxItemIconPosition::right};
  QWidget darkHost;
  UIKitTheme::setDarkSubtree(&darkHost, true);
  std::unique_ptr<QWidget> r(right.build(&darkHost));
  parts = rowParts(r.get());
  EXPECT_NE(qobject_cast<OsTextLine*>(parts[0]), nullptr);
  glyph = qobject_cast<OsIconView*>(parts[1]);
  ASSERT_NE(glyph, nullptr);
  EXPECT_EQ(r->layout()->count(), 2);  // no gap after the label
  EXPECT_EQ(glyph->icon().codePoint, 0xF0C8u);
  EXPECT_EQ(glyph->color(), 0xFFFFFFFFu);
}

TEST_F(DropdownMenuTest, ButtonEntryRunsClosesAndWithoutActionIsDisabled) {
  const UIKitDropdownMenuButtonItem plain{.label = "Rename"};
  EXPECT_FALSE(plain.selected);
  EXPECT_FALSE(plain.icon.has_value());

  PopupMenuController controller;
  controller.showMenu();
  int runs = 0;
  UIKitDropdownMenuBody body(200, {UIKitDropdownMenuButtonItem{.label = "Open", .action = [&] { ++runs; }},
                                   UIKitDropdownMenuDivider{}, plain},
                             &controller);
  EXPECT_EQ(body.fillColor(), 0xFFF5F5F5u);
  EXPECT_EQ(body.width(), 200);
  ASSERT_EQ(body.rows().size(), 3u);
  EXPECT_FALSE(body.rows()[2]->isEnabled());
  body.show();
  QTest::mouseClick(body.rows()[0], Qt::LeftButton, {}, QPoint(20, 10));
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(controller.menuIsShowing());
  QTest::mouseClick(body.rows()[2], Qt::LeftButton, {}, QPoint(20, 10));
  EXPECT_EQ(runs, 1);
}

TEST_F(DropdownMenuTest, ContextMenuOpensOnClickAndFollowsAGivenController) {
  QWidget window;
  window.resize(800, 600);
  auto* child = new QWidget;
  child->setFixedSize(80, 30);
  auto* external = new PopupMenuController(&window);
  auto* menu = new OsContextMenu({UIKitDropdownMenuButtonItem{.label = "Delete", .action = [] {}}}, child, 260,
                                 external, &window);
  EXPECT_EQ(menu->controller(), external);
  window.show();
  pumpEvents(0);
  external->showMenu();
  ASSERT_TRUE(menu->popupMenu()->isMenuShown());
  EXPECT_EQ(menu->popupMenu()->menuWidget()->width(), 260);
  external->hideMenu();
  EXPECT_FALSE(menu->popupMenu()->isMenuShown());
  delete menu;
  pumpEvents(0);
  external->showMenu();  // the caller's controller outlives the view
  EXPECT_TRUE(external->menuIsShowing());

  auto* child2 = new QWidget;
  child2->setFixedSize(80, 30);
  auto* own = new OsContextMenu({UIKitDropdownMenuButtonItem{.label = "Copy", .action = [] {}}}, child2, 200,
                                nullptr, &window);
  own->move(10, 10);
  own->show();
  pumpEvents(0);
  QTest::mouseClick(child2, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(own->controller()->menuIsShowing());
  EXPECT_TRUE(own->popupMenu()->isMenuShown());
}

TEST_F(DropdownMenuTest, MixinOpensItsMenuAfterTheCurrentUpdate) {
  struct Owner : PopupMenuMixin {};
  Owner owner;
  owner.showPopupMenu();
  EXPECT_FALSE(owner.popupController->menuIsShowing());
  pumpEvents(0);
  EXPECT_TRUE(owner.popupController->menuIsShowing());
  std::unique_ptr<UIKitDropdownMenu> menu(owner.wrapWithDropdownMenu(new QWidget, {}));
  EXPECT_EQ(menu->popupMenu()->controller(), owner.popupController);
}

TEST_F(DropdownMenuTest, MenuItemViewRightTextAndQtEntry) {
  UIKitMenuItemView plain(UIKitIconFromString::get(QString("lightTrash")), "Delete");
  EXPECT_FALSE(plain.hasRightText());
  EXPECT_EQ(plain.layout()->count(), 3);  // icon, gap, label: no trailing gap
  UIKitMenuItemView withShortcut(UIKitIconFromString::get(QString("lightTrash")), "Delete", QString("Del"));
  EXPECT_EQ(withShortcut.layout()->count(), 5);
  EXPECT_GE(withShortcut.minimumWidth(), 249);

  int taps = 0;
  std::unique_ptr<QWidgetAction> action(
      UIKitMenuItemView::createPopupMenuItem(UIKitIconFromString::get(QString("lightTrash")), "Delete", [&] {
        ++taps;
        throw std::runtime_error("caller failed");  // reported, never let through
      }));
  EXPECT_EQ(action->defaultWidget()->height(), 28);
  action->trigger();
  EXPECT_EQ(taps, 1);
}
