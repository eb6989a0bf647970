#pragma once
// Two buttons with their own behaviour: the circular icon button with a hover halo, and the
// full-width selectable row.
#include <QPointer>
#include <QRgb>
#include <QWidget>
#include <functional>

namespace ostrel_ui_kit {

}  // namespace ostrel_ui_kit
#include "ostrel_ui_kit/components/tooltip/ui_kit_tooltip.h"
namespace ostrel_ui_kit {

class UIKitButtonTypeIcon : public QWidget {
  Q_OBJECT
 public:
  struct Config {
    QWidget* icon = nullptr;  // taken over
    QString tooltip;
    std::function<void()> action;
    double width = 40, height = 40;
  };
  static constexpr double kHaloRadius = 35;

  explicit UIKitButtonTypeIcon(Config config, QWidget* parent = nullptr);
  ~UIKitButtonTypeIcon() override;
  // 0 without an action, 1 while hovered, 2 otherwise.
  int iconKey() const;
  bool isHovered() const { return hovered_; }
  // The halo colour now: the theme's hover or focus colour, or transparent.
  QRgb haloColor() const;
  UIKitTooltip* tooltip() const { return tooltip_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void keyPressEvent(QKeyEvent*) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;
  void focusInEvent(QFocusEvent*) override;
  void focusOutEvent(QFocusEvent*) override;

 private:
  Config config_;
  QPointer<UIKitTooltip> tooltip_;
  bool hovered_ = false, focused_ = false, pressing_ = false;
};

class UIKitButtonTypeToggle : public QWidget {
  Q_OBJECT
 public:
  struct Config {
    std::function<void()> action;
    QString label;
    QWidget* child = nullptr;  // used without a label
    bool selected = false;
  };
  explicit UIKitButtonTypeToggle(Config config, QWidget* parent = nullptr);
  bool isPressed() const { return pressed_; }
  bool isSelected() const { return config_.selected; }
  QRgb outlineColor() const;
  QRgb indicatorColor() const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;

 private:
  void setPressed(bool pressed);
  Config config_;
  QWidget* indicator_ = nullptr;
  bool pressed_ = false;
};

}  // namespace ostrel_ui_kit
