#pragma once
// Inline glyph buttons: a bare glyph that reacts to hover, press and keyboard focus, and the
// same glyph on a small filled circle that greys out without an action.
#include <QRgb>
#include <QWidget>
#include <functional>
#include <optional>

#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"

namespace ostrel_ui_kit {

class UIKitIconButton : public QWidget {
  Q_OBJECT
 public:
  struct Config {
    UIKitIcon icon;
    std::optional<UIKitIcon> hoverIcon;
    std::optional<QRgb> color;
    std::optional<QRgb> hoverColor;
    std::optional<QRgb> pressedColor;
    double size = 12.8;
    std::function<void()> onPressed;  // none: no focus and no action, though it still reacts
    std::optional<QString> tooltip;
  };
  explicit UIKitIconButton(Config config, QWidget* parent = nullptr);
  bool isHovered() const { return hovered_; }
  bool isPressed() const { return pressed_; }
  bool focusHighlight() const { return focused_; }
  UIKitIcon shownIcon() const;
  QRgb shownColor() const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void focusInEvent(QFocusEvent*) override;
  void focusOutEvent(QFocusEvent*) override;
  void keyPressEvent(QKeyEvent*) override;

 private:
  void run();
  Config config_;
  bool hovered_ = false;
  bool focused_ = false;
  bool pressed_ = false;
};

class UIKitActionButton : public QWidget {
  Q_OBJECT
 public:
  struct Config {
    std::function<void()> onPressed;  // none: drawn disabled
    QString tooltip;
    UIKitIcon icon;
    UIKitIcon hoverIcon;
    std::optional<QRgb> iconColor;
    std::optional<QRgb> backgroundColor;
  };
  explicit UIKitActionButton(Config config, QWidget* parent = nullptr);
  UIKitIconButton* iconButton() const { return button_; }
  QRgb fillColor() const;
  bool isEnabledButton() const { return static_cast<bool>(config_.onPressed); }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  Config config_;
  UIKitIconButton* button_ = nullptr;
};

}  // namespace ostrel_ui_kit
