#pragma once
// Toolbar controls that open dropdown menus (icon buttons, the account button) and the
// segmented single-choice icon group of layout switchers.
#include <QRgb>
#include <QWidget>
#include <functional>
#include <optional>
#include <tuple>
#include <vector>

#include "ostrel_ui_kit/components/menu/ui_kit_dropdown_menu.h"
#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"

namespace ostrel_ui_kit {

class PopupMenuController;
class UIKitWebBaseToolbarButton;
class UIKitWebToolbarIconButton;

// A toolbar button as the trigger of a dropdown menu: the pointer opens the menu through the
// popup, Enter and Space through the controller.
class OsMenuTrigger : public QWidget {
  Q_OBJECT
 public:
  OsMenuTrigger(QWidget* button, std::vector<UIKitDropdownMenuItem> items, double menuWidth,
                std::function<void(bool)> onMenuChange = nullptr, QWidget* parent = nullptr);
  PopupMenuController* controller() const { return controller_; }
  QWidget* button() const { return button_; }

 protected:
  bool eventFilter(QObject*, QEvent*) override;

 private:
  PopupMenuController* controller_ = nullptr;
  QWidget* button_ = nullptr;
};

class UIKitWebToolbarIconButtonWithMenu : public OsMenuTrigger {
  Q_OBJECT
 public:
  struct Config {
    std::vector<UIKitDropdownMenuItem> items;
    UIKitIcon icon;
    std::optional<double> iconSize;
    double width = 36, height = 36;
    double menuWidth = 250;
    bool flat = true;
    bool pressOffset = true;
    std::optional<QRgb> backgroundColor;
    QString tooltip;
    double radius = 4;
    std::function<void(bool)> onMenuChange;
  };
  explicit UIKitWebToolbarIconButtonWithMenu(Config config, QWidget* parent = nullptr);
};

// A 51 × 51 transparent toolbar icon button opening a 250-wide menu.
class UIKitWebDropdownIconButton : public OsMenuTrigger {
  Q_OBJECT
 public:
  UIKitWebDropdownIconButton(std::vector<UIKitDropdownMenuItem> items, const UIKitIcon& icon, const QString& tooltip,
                             bool showChevron, QWidget* parent = nullptr);
};
UIKitWebDropdownIconButton* makeUIKitWebToolbarEditButton(std::vector<UIKitDropdownMenuItem> items);
UIKitWebDropdownIconButton* makeUIKitWebToolbarHelpButton(std::vector<UIKitDropdownMenuItem> items);

// The account button: the signed-in user's avatar and a small chevron.
class UIKitWebToolbarProfileButton : public OsMenuTrigger {
  Q_OBJECT
 public:
  UIKitWebToolbarProfileButton(std::vector<UIKitDropdownMenuItem> items, QWidget* avatar, QWidget* parent = nullptr);
};

class UIKitWebToggleButtons : public QWidget {
  Q_OBJECT
 public:
  struct Item {
    UIKitIcon icon;
    UIKitIcon selectedIcon;
    QString tooltip;
  };
  struct Config {
    std::vector<Item> items;
    std::function<void(int)> onPressed;
    double minWidth = 36;
    double height = 36;
    int selectedIndex = -1;
  };
  explicit UIKitWebToggleButtons(Config config, QWidget* parent = nullptr);
  // New values from the owner; the flags follow the selected index.
  void setSelectedIndex(int index);
  const std::vector<bool>& selection() const { return selected_; }
  UIKitWebBaseToolbarButton* segment(int index) const;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  void resetFlags();
  void rebuild();
  Config config_;
  std::vector<bool> selected_;
  std::vector<UIKitWebBaseToolbarButton*> segments_;
};

}  // namespace ostrel_ui_kit
