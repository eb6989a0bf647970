#pragma once
// The toolbar and navigation buttons: each picks content, fills and size for the base
// toolbar button from the button status colours.
#include <QRgb>
#include <functional>
#include <vector>
#include <optional>

#include "ostrel_ui_kit/components/toolbar/ui_kit_web_base_toolbar_button.h"
#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"
#include "ostrel_ui_kit/foundation/tokens/os_text_style.h"

namespace ostrel_ui_kit {

class UIKitWebToolbarIconButton : public UIKitWebBaseToolbarButton {
  Q_OBJECT
 public:
  struct Config {
    UIKitIcon icon;
    std::function<void()> action, holdAction;
    std::optional<double> iconSize;
    double radius = 4;
    double width = 36, height = 36;
    bool showChevron = false;
    bool pressOffset = true;
    std::optional<QRgb> backgroundColor;
    QString tooltip;
    std::optional<QRgb> iconColor, pressedColor;
  };
  explicit UIKitWebToolbarIconButton(Config config, QWidget* parent = nullptr);
  void setConfig(Config config);
  const Config& config() const { return config_; }
  QRgb shownIconColor() const;

 protected:
  void rebuild() override;

 private:
  Config config_;
};

class UIKitWebToolbarIconLabelButton : public UIKitWebBaseToolbarButton {
  Q_OBJECT
 public:
  struct Config {
    std::optional<UIKitIcon> icon;
    QString label;
    std::function<void()> onPressed;
    double width = 0;
    double radius = 4;
    double iconSize = 16;
    double height = 36;
    bool pressOffset = true;
    bool showChevron = false;
    bool automaticWidth = false;
    std::optional<QRgb> backgroundColor;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool emphasised = false;
    std::optional<QRgb> hoverColor;
  };
  explicit UIKitWebToolbarIconLabelButton(Config config, QWidget* parent = nullptr);
  const Config& config() const { return config_; }
  OsTextStyle labelStyle() const;
  // One-line width of the label in the label style plus 20.
  double automaticWidth() const;

 protected:
  void rebuild() override;

 private:
  Config config_;
};

class UIKitWebToolbarMarkButton : public UIKitWebBaseToolbarButton {
  Q_OBJECT
 public:
  struct Config {
    std::function<void()> action;
    bool showChevron = false;
    bool wide = false;
    bool pressOffset = true;
    QString tooltip;
  };
  explicit UIKitWebToolbarMarkButton(Config config, QWidget* parent = nullptr);
  const Config& config() const { return config_; }
  QString markAsset() const;

 protected:
  void rebuild() override;

 private:
  Config config_;
};

class UIKitWebToolbarIconToggleButton : public UIKitWebBaseToolbarButton {
  Q_OBJECT
 public:
  struct Config {
    UIKitIcon activeIcon, inactiveIcon;
    std::function<void()> action;
    double radius = 4;
    double width = 36, height = 36;
    bool pressOffset = true;
    std::optional<QRgb> backgroundColor, iconColor;
    bool active = false;
    QString tooltip;
  };
  explicit UIKitWebToolbarIconToggleButton(Config config, QWidget* parent = nullptr);
  void setConfig(Config config);
  const Config& config() const { return config_; }
  UIKitIcon shownIcon() const { return config_.active ? config_.activeIcon : config_.inactiveIcon; }

 protected:
  void rebuild() override;

 private:
  Config config_;
};

class UIKitWebToolbarToggleButton : public UIKitWebBaseToolbarButton {
  Q_OBJECT
 public:
  struct Config {
    // Builds the content from the active flag and the status icon colour.
    std::function<QWidget*(bool active, QRgb iconColor)> contentBuilder;
    std::function<void()> action;
    double width = 51;
    bool active = false;
  };
  explicit UIKitWebToolbarToggleButton(Config config, QWidget* parent = nullptr);
  const Config& config() const { return config_; }

 protected:
  void rebuild() override;

 private:
  Config config_;
};

// One entry of the left navigation.
struct NavItem {
  UIKitIcon icon;
  std::optional<UIKitIcon> selectedIcon;
  QString label;
  std::function<void()> action;
  bool selected = false;
  QMargins padding;
  bool enabled = true;
  // Rows with children expand to show them (the expanded navigation panel).
  std::vector<NavItem> children;
  bool showAdminLabel = false;
  bool initiallyExpanded = false;
  std::optional<QRgb> color;
};

class UIKitWebSimpleNavTile : public QWidget {
  Q_OBJECT
 public:
  explicit UIKitWebSimpleNavTile(NavItem item, double textScale = 1.0, QWidget* parent = nullptr);
  const NavItem& item() const { return item_; }
  UIKitWebBaseToolbarButton* button() const { return button_; }
  // The larger of the compact row height and the scaled label line plus 16.
  static double tileHeight(const OsTextStyle& labelStyle, double textScale);
  OsTextStyle labelStyle() const;
  QRgb iconColor() const;

 protected:
  void changeEvent(QEvent*) override;

 private:
  void rebuild();
  NavItem item_;
  double textScale_;
  UIKitWebBaseToolbarButton* button_ = nullptr;
};

}  // namespace ostrel_ui_kit
