#include "ostrel_ui_kit/components/menu/ui_kit_dropdown_menu.h"

#include <QApplication>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWidgetAction>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/buttons/button_status.h"
#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/components/common/os_text_line.h"
#include "ostrel_ui_kit/components/platform_specific/web/icon_button/ui_kit_icon_button.h"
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

void hover(QWidget* w) {
  QEnterEvent enter(QPointF(5, 5), w->mapTo(w->window(), QPointF(5, 5)), w->mapToGlobal(QPointF(5, 5)));
  QApplication::sendEvent(w, &enter);
}

// A window with an open dropdown menu on an 80 x 30 trigger at (100, 50).
struct OpenMenu {
  QWidget window;
  PopupMenuController* controller = new PopupMenuController(&window);
  UIKitDropdownMenu* menu = nullptr;
  OpenMenu(std::vector<UIKitDropdownMenuItem> items, UIKitDropdownMenu::Options options = {}) {
    window.resize(1000, 800);
    auto* trigger = new QWidget;
    trigger->setFixedSize(80, 30);
    menu = new UIKitDropdownMenu(trigger, std::move(items), controller, std::move(options), &window);
    menu->move(100, 50);
    window.show();
    pumpEvents(0);
    controller->showMenu();
  }
  UIKitDropdownMenuBody* body() const { return qobject_cast<UIKitDropdownMenuBody*>(menu->popupMenu()->menuWidget()); }
};

UIKitDropdownMenuButtonItem button(const QString& label, std::function<void()> action = [] {}) {
  return {.label = label, .action = std::move(action)};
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

TEST_F(DropdownMenuTest, CommandRowsKeepACheckColumnShownOnlyWhenSelectedAndDrawDisabledRowsInDisabledColours) {
  PopupMenuController controller;
  const UIKitIcon pen = UIKitIcon::fromCodePoint(0xF303, UIKitIconFamily::solid);
  UIKitDropdownMenuBody body(240,
                             {UIKitDropdownMenuButtonItem{.label = "Grid", .action = [] {}, .selected = true},
                              UIKitDropdownMenuButtonItem{.label = "List", .action = [] {}},
                              UIKitDropdownMenuButtonItem{.label = "Locked", .icon = pen, .iconColor = 0xFF3366CCu,
                                                          .selected = true}},
                             &controller);
  ASSERT_EQ(body.rows().size(), 3u);
  auto check = [](QWidget* row) { return row->findChild<OsIconView*>("menu-row-check"); };
  auto label = [](QWidget* row) { return row->findChild<OsTextLine*>(); };
  for (QWidget* row : body.rows()) ASSERT_TRUE(check(row));
  EXPECT_EQ(check(body.rows()[0])->color(), defaultButtonIconColor(body.rows()[0], ButtonStatus::idle));
  EXPECT_EQ(qAlpha(check(body.rows()[1])->color()), 0) << "unselected rows keep the column, invisible";
  EXPECT_EQ(check(body.rows()[0])->x(), check(body.rows()[1])->x());
  EXPECT_EQ(label(body.rows()[0])->color(), defaultButtonTextColor(body.rows()[0], ButtonStatus::idle));
  // No action: disabled colours, and the given icon colour at a quarter.
  QWidget* locked = body.rows()[2];
  EXPECT_EQ(check(locked)->color(), defaultButtonIconColor(locked, ButtonStatus::disabled));
  EXPECT_EQ(label(locked)->color(), defaultButtonTextColor(locked, ButtonStatus::disabled));
  const auto parts = rowParts(locked);
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(static_cast<OsIconView*>(parts[1])->color(), osWithAlpha(0xFF3366CCu, 0.25));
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

TEST_F(DropdownMenuTest, PanelHeightComesFromRowKindsAndScrollsBeyondTheMaximum) {
  const std::vector<UIKitDropdownMenuItem> items{button("A"), button("B"), button("C"), UIKitDropdownMenuDividerItem{},
                                                 UIKitDropdownMenuTitleItem{.text = "Layers"}};
  EXPECT_EQ(UIKitDropdownMenuBody::calcSubmenuSizeByItemsList(items), 16 + 3 * 35 + 12 + 35);
  EXPECT_EQ(UIKitDropdownMenuBody::itemsListHeight(items, std::nullopt), 170);
  EXPECT_EQ(UIKitDropdownMenuBody::itemsListHeight(items, 120.0), 120);
  const std::vector<UIKitDropdownMenuItem> free{
      UIKitDropdownMenuWidgetItem{.build = [] { return new QWidget; }, .height = 60},
      UIKitDropdownMenuSubmenuItem{.label = "More"}, UIKitDropdownCheckBoxItem{.label = "Cars"}};
  EXPECT_EQ(UIKitDropdownMenuBody::calcSubmenuSizeByItemsList(free), 16 + 60 + 35 + 35);

  UIKitDropdownMenuBody full(250, items, nullptr);
  full.show();
  pumpEvents(0);
  EXPECT_EQ(full.height(), 170);
  EXPECT_EQ(full.scrollArea()->verticalScrollBar()->maximum(), 0);
  std::vector<int> heights;
  for (QWidget* row : full.rows()) heights.push_back(row->height());
  EXPECT_EQ(heights, (std::vector<int>{35, 35, 35, 12, 35}));
  EXPECT_EQ(full.rows()[0]->mapTo(&full, QPoint(0, 0)), QPoint(1, 1 + 8));  // inside border and padding

  UIKitDropdownMenuBody limited(250, items, nullptr, {.maxHeight = 120});
  limited.show();
  pumpEvents(0);
  EXPECT_EQ(limited.height(), 120);
  auto* bar = limited.scrollArea()->verticalScrollBar();
  EXPECT_EQ(bar->maximum(), 170 - 120);
  bar->setValue(bar->maximum());
  EXPECT_EQ(limited.rows().back()->mapTo(&limited, QPoint(0, 35)).y(), 120 - 1 - 8);
}

TEST_F(DropdownMenuTest, TitleDividerAndFreeViewRows) {
  int closes = 0;
  auto* freeView = new QWidget;
  UIKitDropdownMenuBody body(
      250,
      {UIKitDropdownMenuTitleItem{.text = "Add window", .emphasised = true, .centered = true, .upperCase = true},
       UIKitDropdownMenuTitleItemWithAction{.text = "Filters", .action = [&] { ++closes; }},
       UIKitDropdownMenuDividerItem{}, UIKitDropdownMenuWidgetItem{.build = [&] { return freeView; }, .height = 48}},
      nullptr);
  body.show();
  pumpEvents(0);
  auto* title = body.rows()[0]->findChild<OsTextLine*>("menu-title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), "ADD WINDOW");
  EXPECT_EQ(title->style().fontWeight, 500);
  EXPECT_NEAR(title->geometry().center().x(), body.rows()[0]->width() / 2.0, 2);  // centred
  auto* plainTitle = body.rows()[1]->findChild<OsTextLine*>("menu-title");
  EXPECT_EQ(plainTitle->color(), 0xFFB8BABFu);
  EXPECT_EQ(plainTitle->x(), 10);
  auto* close = body.rows()[1]->findChild<UIKitIconButton*>();
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->shownIcon().codePoint, 0xF00Du);
  QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(body.rows()[2]->height(), 12);
  EXPECT_EQ(body.rows()[3], freeView);
  EXPECT_EQ(freeView->height(), 48);
  EXPECT_EQ(body.height(), 16 + 35 + 35 + 12 + 48 + 2);
}

TEST(DropdownSubmenuPlacement, OpensBesideTheRowAndStaysOnScreen) {
  struct Case {
    QPointF row;
    QSizeF screen;
    double height;
    QPointF expected;
  };
  const Case cases[] = {
      {{100, 10}, {1000, 800}, 100, {347, 10}},   // room on the right
      {{300, 10}, {500, 800}, 100, {53, 10}},     // flips to the left
      {{200, 10}, {500, 800}, 100, {200, 10}},    // room on neither side
      {{100, 700}, {1000, 800}, 300, {347, 497}},  // moved up to fit
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UIKitDropdownMenuBody::submenuPosition(c.row, c.screen, 250, c.height), c.expected) << c.row.x();
  }
}

TEST_F(DropdownMenuTest, SubmenuOpensOnHoverOnlyAndClosesOnAPlainRowOrEscape) {
  QWidget window;
  window.resize(1000, 800);
  int presses = 0;
  auto* body = new UIKitDropdownMenuBody(
      250,
      {button("Copy"),
       UIKitDropdownMenuSubmenuItem{.label = "Colour", .items = {button("Red"), button("Blue")},
                                    .onPressed = [&] { ++presses; }}},
      nullptr, {.keyboardScope = true, .closeOnEnter = true}, &window);
  body->move(100, 100);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QWidget* submenuRow = body->rows()[1];
  EXPECT_NE(submenuRow->findChild<OsIconView*>("submenu-caret"), nullptr);

  // Keyboard activation runs the callback but opens nothing.
  submenuRow->setFocus();
  QTest::keyClick(submenuRow, Qt::Key_Return);
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(body->openSubmenu(), nullptr);

  hover(submenuRow);
  UIKitDropdownMenuBody* sub = body->openSubmenu();
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->parentWidget(), &window);
  const QPoint rowAt = submenuRow->mapTo(&window, QPoint(0, 0));
  EXPECT_EQ(sub->pos(), QPoint(rowAt.x() + 250 - 3, rowAt.y()));
  EXPECT_EQ(sub->rows().size(), 2u);
  hover(submenuRow);
  EXPECT_EQ(body->openSubmenu(), sub);  // same place: not rebuilt

  hover(body->rows()[0]);
  EXPECT_EQ(body->openSubmenu(), nullptr);

  hover(submenuRow);
  sub = body->openSubmenu();
  ASSERT_NE(sub, nullptr);
  sub->rows()[0]->setFocus();
  QTest::keyClick(sub->rows()[0], Qt::Key_Escape);
  EXPECT_EQ(body->openSubmenu(), nullptr);
  EXPECT_TRUE(body->isVisible());  // the outer panel stays

  hover(submenuRow);
  ASSERT_NE(body->openSubmenu(), nullptr);
  body->rows()[0]->setFocus(Qt::TabFocusReason);  // focus onto a plain row closes it too
  EXPECT_EQ(body->openSubmenu(), nullptr);

  hover(submenuRow);
  QPointer<UIKitDropdownMenuBody> last = body->openSubmenu();
  delete body;  // a closed panel takes its submenu with it
  EXPECT_TRUE(last.isNull());
}

TEST_F(DropdownMenuTest, SubmenuRowPressRunsAndClosesTheWholeMenu) {
  int reds = 0;
  OpenMenu open({UIKitDropdownMenuSubmenuItem{.label = "Colour", .items = {button("Red", [&] { ++reds; })}}});
  auto* controller = open.controller;
  auto* body = open.body();
  ASSERT_NE(body, nullptr);
  hover(body->rows()[0]);
  ASSERT_NE(body->openSubmenu(), nullptr);
  body->openSubmenu()->rows()[0]->setFocus();
  QTest::keyClick(body->openSubmenu()->rows()[0], Qt::Key_Escape);  // the submenu goes, the menu stays
  EXPECT_EQ(body->openSubmenu(), nullptr);
  EXPECT_TRUE(controller->menuIsShowing());
  hover(body->rows()[0]);
  QPointer<UIKitDropdownMenuBody> sub = body->openSubmenu();
  ASSERT_NE(sub, nullptr);
  // Beside the panel, yet inside the menu: the press is no outside press.
  QTest::mousePress(sub->rows()[0], Qt::LeftButton, {}, QPoint(120, 10));
  EXPECT_TRUE(controller->menuIsShowing());
  QTest::mouseRelease(sub->rows()[0], Qt::LeftButton, {}, QPoint(120, 10));
  EXPECT_EQ(reds, 1);
  EXPECT_FALSE(controller->menuIsShowing());
  pumpEvents(0);
  EXPECT_TRUE(sub.isNull());
}

TEST_F(DropdownMenuTest, KeepOpenLeavesTheMenuAndReopensOnANewSelection) {
  int runs = 0;
  std::vector<bool> changes;
  auto items = [&](bool cars) {
    return std::vector<UIKitDropdownMenuItem>{UIKitDropdownCheckBoxItem{.label = "Cars", .action = [&] { ++runs; },
                                                                        .selected = cars},
                                              button("Trucks", [&] { ++runs; })};
  };
  OpenMenu open(items(false), {.keepOpen = true, .menuOnChange = [&](bool shown) { changes.push_back(shown); }});
  auto* controller = open.controller;
  auto* menu = open.menu;
  auto* body = open.body();
  ASSERT_NE(body, nullptr);
  QTest::mouseClick(body->rows()[1], Qt::LeftButton, {}, QPoint(20, 10));
  QTest::mouseClick(body->rows()[0], Qt::LeftButton, {}, QPoint(20, 10));
  EXPECT_EQ(runs, 2);
  EXPECT_TRUE(controller->menuIsShowing());
  EXPECT_EQ(menu->popupMenu()->menuWidget(), body);

  menu->setItems(items(false));  // nothing flipped: left as it is
  EXPECT_EQ(menu->popupMenu()->menuWidget(), body);
  changes.clear();
  menu->setItems(items(true));
  pumpEvents(0);
  EXPECT_TRUE(controller->menuIsShowing());
  auto* reopened = qobject_cast<UIKitDropdownMenuBody*>(menu->popupMenu()->menuWidget());
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->rows()[0]->findChild<OsIconView*>("check-box-glyph")->icon().codePoint, 0xF14Au);
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

TEST(DropdownMenuSelection, ChangeIsSeenOnlyWhereBothRowsCarryAFlag) {
  using L = std::vector<UIKitDropdownMenuItem>;
  const UIKitDropdownMenuButtonItem on{.label = "A", .selected = true};
  const UIKitDropdownMenuButtonItem off{.label = "A"};
  EXPECT_TRUE(UIKitDropdownMenu::isSelectedChanged(L{on}, L{off}));
  EXPECT_FALSE(UIKitDropdownMenu::isSelectedChanged(L{on}, L{on, off}));
  EXPECT_FALSE(UIKitDropdownMenu::isSelectedChanged(L{on}, L{UIKitDropdownMenuTitleItem{.text = "A"}}));
  EXPECT_TRUE(UIKitDropdownMenu::isSelectedChanged(L{UIKitDropdownMenuDivider{}, UIKitDropdownCheckBoxItem{}},
                                                   L{UIKitDropdownMenuDivider{},
                                                     UIKitDropdownMenuSubmenuItem{.selected = true}}));
}
