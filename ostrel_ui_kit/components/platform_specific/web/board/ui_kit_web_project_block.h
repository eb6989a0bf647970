#pragma once
// The blocks of the project builder's board: the shared block frame (strip, type label, hover
// and selection looks, "more" menu and the "Add Station" connector), the workflow block's
// content, the shaped type badge and the "+" block.
#include <QPainterPath>
#include <QRgb>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "ostrel_ui_kit/components/menu/ui_kit_dropdown_menu.h"
#include "ostrel_ui_kit/components/platform_specific/web/status_indicator/ui_kit_web_status_indicator.h"
#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"

namespace ostrel_ui_kit {

class OsMenuTrigger;

enum class UIKitWebProjectBlockType { input, station, automation, alert, exportBlock };
enum class UIKitWebProjectBadgeType { hexagon, diamond, rectangle, ellipse, triangle };

struct UIKitWebProjectBlockLook {
  QString label;
  UIKitWebProjectBadgeType shape;
  QRgb color;
  UIKitIcon icon;
};
UIKitWebProjectBlockLook uiKitWebProjectBlockLook(UIKitWebProjectBlockType type);

// The filled outline of a badge shape in a box of `size`.
QPainterPath uiKitProjectBadgePath(UIKitWebProjectBadgeType shape, const QSizeF& size);
// The identifier chip text: its first six characters.
QString uiKitProjectHashChipText(const QString& hash);

class UIKitWebProjectBadge : public QWidget {
  Q_OBJECT
 public:
  UIKitWebProjectBadge(QRgb color, UIKitIcon icon, UIKitWebProjectBadgeType shape, QWidget* parent = nullptr);
  UIKitWebProjectBadgeType shape() const { return shape_; }
  QRgb color() const { return color_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QRgb color_;
  UIKitIcon icon_;
  UIKitWebProjectBadgeType shape_;
};

class UIKitWebProjectBaseBlock : public QWidget {
  Q_OBJECT
 public:
  struct Config {
    QWidget* child = nullptr;
    std::optional<std::vector<UIKitDropdownMenuItem>> menuItems;
    std::optional<std::vector<UIKitDropdownMenuItem>> addItems;
    QRgb color = 0xFFA422E1;
    bool showAddStation = false;
    bool isSelected = false;
    bool forwardArrow = true;
    bool isInteractive = true;
    QString label;
    std::function<void()> onTap;
    std::function<void()> onMenuOpened;
  };
  static constexpr int kWidth = 550;
  static constexpr int kHeight = 500;
  static constexpr int kConnectorWidth = 225;

  explicit UIKitWebProjectBaseBlock(Config config, QWidget* parent = nullptr);
  bool isActive() const { return hovered_ || config_.isSelected || menuOpen_; }
  bool isHovered() const { return hovered_; }
  bool isMenuOpen() const { return menuOpen_; }
  OsMenuTrigger* moreButton() const { return more_; }
  QWidget* connector() const { return connector_; }
  QRect blockRect() const;  // the 550 × 500 block inside the view (label and menu button stick out)

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void keyPressEvent(QKeyEvent*) override;
  void focusInEvent(QFocusEvent*) override;
  void focusOutEvent(QFocusEvent*) override;

 private:
  void menuChanged(bool open);
  void refresh();
  Config config_;
  QWidget* card_ = nullptr;
  OsMenuTrigger* more_ = nullptr;
  QWidget* connector_ = nullptr;
  bool hovered_ = false;
  bool menuOpen_ = false;
  bool keyboardFocus_ = false;
};

class UIKitWebProjectBlock : public QWidget {
  Q_OBJECT
 public:
  struct Config {
    UIKitWebProjectBlockType type = UIKitWebProjectBlockType::station;
    QString title;
    QString description;
    bool isInteractive = true;
    std::optional<UIKitStatus> status;
    std::vector<UIKitDropdownMenuItem> menuItems;
    std::vector<UIKitDropdownMenuItem> addItems;
    bool showAddStation = false;
    bool isMenuEnabled = true;
    bool isSelected = false;
    bool forwardArrow = true;
    std::function<void()> onTap, onMenuOpened;
    QWidget* annotationsCount = nullptr;
    QWidget* priceEstimation = nullptr;
    std::optional<QString> hash, secondaryHash;
    QWidget* metrics = nullptr;
  };
  explicit UIKitWebProjectBlock(Config config, QWidget* parent = nullptr);
  UIKitWebProjectBaseBlock* base() const { return base_; }
  UIKitWebProjectBadge* badge() const { return badge_; }
  bool invalid() const { return config_.status == UIKitStatus::error; }

 protected:
  void resizeEvent(QResizeEvent*) override;

 private:
  Config config_;
  UIKitWebProjectBaseBlock* base_ = nullptr;
  UIKitWebProjectBadge* badge_ = nullptr;
};

class UIKitWebProjectAddBlock : public QWidget {
  Q_OBJECT
 public:
  UIKitWebProjectAddBlock(std::vector<UIKitDropdownMenuItem> items, std::function<void()> onPressed, QWidget* parent = nullptr);
  UIKitWebProjectBaseBlock* base() const { return base_; }

 protected:
  void resizeEvent(QResizeEvent*) override;

 private:
  UIKitWebProjectBaseBlock* base_ = nullptr;
};

}  // namespace ostrel_ui_kit
