#pragma once
// Dropdown menus: the entry kinds (button, check box, divider), the panel that lists them, the
// dropdown menu around a trigger, the context menu, the entry view of plain Qt menus and a
// helper that gives an owner its own menu controller.
#include <QPointer>
#include <QRgb>
#include <QWidget>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include "ostrel_ui_kit/components/menu/popup_menu.h"
#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"
#include "ostrel_ui_kit/foundation/tokens/os_text_style.h"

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

using UIKitDropdownMenuItem =
    std::variant<UIKitDropdownMenuButtonItem, UIKitDropdownCheckBoxItem, UIKitDropdownMenuDivider>;

// The panel: a scrolling list of the entries in a rounded, bordered box of the given width.
class UIKitDropdownMenuBody : public QWidget {
  Q_OBJECT
 public:
  UIKitDropdownMenuBody(double width, std::vector<UIKitDropdownMenuItem> entries,
                        PopupMenuController* controller, QWidget* parent = nullptr);
  QRgb fillColor() const;
  // The row widgets, one per entry, in order.
  const std::vector<QWidget*>& rows() const { return rows_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  double width_;
  std::vector<QWidget*> rows_;
  QWidget* list_ = nullptr;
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
  };
  UIKitDropdownMenu(QWidget* trigger, std::vector<UIKitDropdownMenuItem> entries, PopupMenuController* controller,
                    Options options, QWidget* parent = nullptr);
  PopupMenu* popupMenu() const { return popup_; }

 private:
  PopupMenu* popup_ = nullptr;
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
