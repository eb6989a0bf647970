#pragma once
// Navigation surfaces of the desktop pages: the expanded navigation panel and its expanding
// rows, page header tabs and action buttons, and the vertical menu of settings pages.
#include <QRgb>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "ostrel_ui_kit/components/toolbar/ui_kit_web_toolbar_buttons.h"
#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"

namespace ostrel_ui_kit {

class UIKitSectionTile;

// A simple row, or an expanding row when the item has children (to any depth).
QWidget* uiKitWebNavRow(const NavItem& item, double textScale = 1.0);

class UIKitWebExpandingNavTile : public QWidget {
  Q_OBJECT
 public:
  explicit UIKitWebExpandingNavTile(NavItem item, double textScale = 1.0, QWidget* parent = nullptr);
  UIKitSectionTile* tile() const { return tile_; }

 private:
  UIKitSectionTile* tile_ = nullptr;
};

// The fixed legal line under the navigation's footer rows.
QString uiKitWebNavLegalLine();

class UIKitWebNavExpanded : public QWidget {
  Q_OBJECT
 public:
  struct Config {
    std::vector<QWidget*> header;
    std::vector<NavItem> items;
    std::vector<NavItem> footerItems;
    std::optional<QString> versionText;
    double textScale = 1.0;
  };
  explicit UIKitWebNavExpanded(Config config, QWidget* parent = nullptr);
  QWidget* footer() const { return footer_; }
  QSize sizeHint() const override { return QSize(250, 600); }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QWidget* footer_ = nullptr;
};

// Height of a header tab's button.
double uiWebHeaderTabHeight(bool fitToText, bool compact, double textScale, const std::optional<QString>& badge);
bool uiWebHeaderTabShowsBadge(const std::optional<QString>& badge);

class UIWebHeaderTab : public QWidget {
  Q_OBJECT
 public:
  struct Config {
    QString title;
    double width = 160;
    std::function<void()> onTap;
    bool isSelected = false;
    UIKitIcon icon;
    UIKitIcon selectedIcon;
    std::optional<QString> badge;
    QRgb selectedColor = 0xFFA422E1;
    bool fitToText = false;
    bool compact = false;
    double textScale = 1.0;
  };
  explicit UIWebHeaderTab(Config config, QWidget* parent = nullptr);
  UIKitWebBaseToolbarButton* button() const { return button_; }
  QWidget* underline() const { return underline_; }
  bool showsBadge() const { return uiWebHeaderTabShowsBadge(config_.badge); }

 private:
  Config config_;
  UIKitWebBaseToolbarButton* button_ = nullptr;
  QWidget* underline_ = nullptr;
};

class UIWebHeaderActionButton : public QWidget {
  Q_OBJECT
 public:
  UIWebHeaderActionButton(const QString& text, double width, std::function<void()> onPressed, QWidget* parent = nullptr);
  QWidget* button() const { return button_; }

 private:
  QWidget* button_ = nullptr;
};

// Height of a vertical menu row at a text scale.
double verticalMenuItemHeight(double textScale);

class VerticalMenuItem : public QWidget {
  Q_OBJECT
 public:
  struct Config {
    QString title;
    bool isSelected = false;
    std::function<void()> onTap;
    UIKitIcon selectedIcon;
    UIKitIcon icon;
    double textScale = 1.0;
  };
  explicit VerticalMenuItem(Config config, QWidget* parent = nullptr);
  UIKitWebBaseToolbarButton* button() const { return button_; }

 private:
  UIKitWebBaseToolbarButton* button_ = nullptr;
};

class VerticalMenuContainer : public QWidget {
  Q_OBJECT
 public:
  explicit VerticalMenuContainer(std::vector<QWidget*> items, QWidget* parent = nullptr);
};

}  // namespace ostrel_ui_kit
