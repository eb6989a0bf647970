#pragma once
// Dropdown menus: the entry kinds (button, submenu, check box, title, free view, divider), the
// panel that lists them, the dropdown menu around a trigger, the context menu, the entry view of plain Qt menus and a
// helper that gives an owner its own menu controller.
#include <QPointer>
#include <QRgb>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "ostrel_ui_kit/components/menu/popup_menu.h"
#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"
#include "ostrel_ui_kit/foundation/tokens/os_text_style.h"

class QScrollArea;
class QWidgetAction;

namespace ostrel_ui_kit {

struct UIKitDropdownMenuButtonItem {
  QString label;
  std::function<void()> action;  // none: drawn disabled
  std::optional<UIKitIcon> icon;
  std::optional<QRgb> iconColor;
  std::optional<double> iconSize;
  std::optional<QRgb> labelColor;
  std::optional<double> labelSize;
  std::optional<OsTextStyle> labelStyle;
  bool selected = false;
};

enum class UIKitDropdownCheckBoxItemIconPosition { left, right };

struct UIKitDropdownCheckBoxItem {
  QString label;
  std::optional<QRgb> iconColor;
  std::function<void()> action;
  UIKitDropdownCheckBoxItemIconPosition iconPosition = UIKitDropdownCheckBoxItemIconPosition::left;
  bool selected = false;

  // The entry row; the caller rebuilds the menu with a new `selected` after the action.
  QWidget* build(QWidget* parent = nullptr) const;
};

struct UIKitDropdownMenuDivider {};
using UIKitDropdownMenuDividerItem = UIKitDropdownMenuDivider;

struct UIKitDropdownMenuItem;

// A row that opens a nested panel of `items` when the pointer rests on it.
struct UIKitDropdownMenuSubmenuItem {
  QString label;
  std::optional<UIKitIcon> icon;
  std::vector<UIKitDropdownMenuItem> items;
  std::function<void()> onPressed;  // a press runs it and leaves the menu open
  bool selected = false;
};

struct UIKitDropdownMenuTitleItem {
  QString text;
  bool emphasised = false;
  bool centered = false;
  bool upperCase = false;
};

// A title with a close (x mark) button on its right.
struct UIKitDropdownMenuTitleItemWithAction {
  QString text;
  bool emphasised = false;
  bool centered = false;
  bool upperCase = false;
  std::function<void()> action;
};

// A free view; the panel measures it by `height` alone.
struct UIKitDropdownMenuWidgetItem {
  std::function<QWidget*()> build;  // called each time the panel is built
  double height = 0;
};

struct UIKitDropdownMenuItem
    : std::variant<UIKitDropdownMenuButtonItem, UIKitDropdownCheckBoxItem, UIKitDropdownMenuDivider,
                   UIKitDropdownMenuSubmenuItem, UIKitDropdownMenuTitleItem, UIKitDropdownMenuTitleItemWithAction,
                   UIKitDropdownMenuWidgetItem> {
  using variant::variant;
  // The selected flag of the kinds that carry one.
  std::optional<bool> selectedFlag() const;
};

// The panel: a scrolling list of the entries in a rounded, bordered box of the given width.
class UIKitDropdownMenuBody : public QWidget {
  Q_OBJECT
 public:
  struct Options {
    std::optional<double> maxHeight;
    bool keepOpen = false;     // a row press leaves the menu open
    bool keyboardScope = false;  // Escape inside an open submenu closes that submenu only
    bool closeOnEnter = false;   // focus moving onto a plain row also closes the open submenu
  };
  static constexpr double verticalMenuPadding = 8.0;

  UIKitDropdownMenuBody(double width, std::vector<UIKitDropdownMenuItem> entries,
                        PopupMenuController* controller, QWidget* parent = nullptr);
  UIKitDropdownMenuBody(double width, std::vector<UIKitDropdownMenuItem> entries,
                        PopupMenuController* controller, Options options, QWidget* parent = nullptr);
  ~UIKitDropdownMenuBody() override;

  // The content height of a row list: both paddings plus each row's height.
  static double calcSubmenuSizeByItemsList(const std::vector<UIKitDropdownMenuItem>& items);
  // The panel height: the content plus both borders, limited to the maximum height.
  static double itemsListHeight(const std::vector<UIKitDropdownMenuItem>& items, std::optional<double> maxHeight);
  // Where a submenu opens for a row whose top-left is `row` in a window of size `screen`.
  static QPointF submenuPosition(QPointF row, QSizeF screen, double width, double submenuHeight);

  QRgb fillColor() const;
  // The row widgets, one per entry, in order.
  const std::vector<QWidget*>& rows() const { return rows_; }
  QScrollArea* scrollArea() const { return scroll_; }
  // The nested panel opened from a submenu row, when one is open.
  UIKitDropdownMenuBody* openSubmenu() const { return submenu_; }
  // Opens the submenu of the row at `index` as a hover over it does.
  void hoverSubmenuRow(int index);
  void closeSubmenu();
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;
  bool eventFilter(QObject*, QEvent*) override;

 private:
  QWidget* buildRow(const UIKitDropdownMenuItem& entry);
  double width_;
  std::vector<UIKitDropdownMenuItem> entries_;
  QPointer<PopupMenuController> controller_;
  Options options_;
  std::vector<QWidget*> rows_;
  QScrollArea* scroll_ = nullptr;
  QPointer<UIKitDropdownMenuBody> submenu_;
  QPointF lastSubmenuPos_;
};

// A trigger that opens a dropdown menu body in a popup menu.
class UIKitDropdownMenu : public QWidget {
  Q_OBJECT
 public:
  struct Options {
    double menuWidth = 250;
    bool showArrow = false;
    double verticalMargin = 16;
    double horizontalMargin = 16;
    std::optional<double> maxHeight;
    bool keepOpen = false;
    std::function<void(bool)> menuOnChange;  // told after every open and close
  };
  UIKitDropdownMenu(QWidget* trigger, std::vector<UIKitDropdownMenuItem> entries, PopupMenuController* controller,
                    Options options, QWidget* parent = nullptr);
  PopupMenu* popupMenu() const { return popup_; }
  // New rows for the next opening; with keep open, a change of a selected flag re-opens an open
  // menu so that it shows the new marks.
  void setItems(std::vector<UIKitDropdownMenuItem> entries);
  // True when at a position present in both lists both rows carry a selected flag and they differ.
  static bool isSelectedChanged(const std::vector<UIKitDropdownMenuItem>& before,
                                const std::vector<UIKitDropdownMenuItem>& after);

 private:
  PopupMenu* popup_ = nullptr;
  QPointer<PopupMenuController> controller_;
  bool keepOpen_ = false;
  std::shared_ptr<std::vector<UIKitDropdownMenuItem>> entries_;
};

// Gives its owner one menu controller for its lifetime and wraps triggers in dropdown menus.
class PopupMenuMixin {
 public:
  PopupMenuMixin() : popupController(new PopupMenuController) {}
  virtual ~PopupMenuMixin() { delete popupController; }
  PopupMenuMixin(const PopupMenuMixin&) = delete;
  PopupMenuMixin& operator=(const PopupMenuMixin&) = delete;

  UIKitDropdownMenu* wrapWithDropdownMenu(QWidget* trigger, std::vector<UIKitDropdownMenuItem> entries,
                                          QWidget* parent = nullptr);
  // Opens the menu once the owner's pending updates are through.
  void showPopupMenu();

  PopupMenuController* const popupController;
};

// A view that opens a dropdown menu body when its child is clicked.
class OsContextMenu : public QWidget {
  Q_OBJECT
 public:
  OsContextMenu(std::vector<UIKitDropdownMenuItem> entries, QWidget* child, double menuWidth = 200,
                PopupMenuController* controller = nullptr, QWidget* parent = nullptr);
  PopupMenuController* controller() const { return controller_; }
  PopupMenu* popupMenu() const { return popup_; }

 private:
  PopupMenuController* internal_ = nullptr;  // owned through the QObject tree
  QPointer<PopupMenuController> controller_;
  PopupMenu* popup_ = nullptr;
};

// The entry view of plain Qt menus: icon, label and an optional right-hand text.
class UIKitMenuItemView : public QWidget {
  Q_OBJECT
 public:
  UIKitMenuItemView(const UIKitIcon& icon, const QString& label, std::optional<QString> rightText = std::nullopt,
                    QWidget* parent = nullptr);
  bool hasRightText() const { return hasRightText_; }
  // A Qt menu entry 28 high that runs `onTap` and shows this view.
  static QWidgetAction* createPopupMenuItem(const UIKitIcon& icon, const QString& label,
                                            std::function<void()> onTap,
                                            std::optional<QString> rightText = std::nullopt,
                                            QObject* parent = nullptr);

 private:
  bool hasRightText_ = false;
};

}  // namespace ostrel_ui_kit
