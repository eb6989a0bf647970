#pragma once
// The base of every toolbar button: a rounded fill that follows hover and press, content that
// sits 2 px low and dips while pressed, a keyboard focus outline, a tooltip and hold-to-repeat.
#include <QPointer>
#include <QRgb>
#include <QWidget>
#include <functional>

class QTimer;
class QVariantAnimation;

namespace ostrel_ui_kit {

}  // namespace ostrel_ui_kit
#include "ostrel_ui_kit/components/tooltip/ui_kit_tooltip.h"
namespace ostrel_ui_kit {

class UIKitWebBaseToolbarButton : public QWidget {
  Q_OBJECT
 public:
  struct Options {
    QRgb idleFill = 0, pressedFill = 0, hoverFill = 0;
    double width = 0;  // 0: the width the layout gives
    double height = 36;
    QString tooltip;
    std::function<void()> action;
    std::function<void()> holdAction;
    std::function<void(bool)> onHover;
    double radius = 4;
    int pressDurationMs = 160;
    bool pressOffset = true;
    int holdDelayMs = 400;
    int holdRepeatMs = 100;
  };
  // Content sits this much lower than centre.
  static constexpr double kTopInset = 2;

  explicit UIKitWebBaseToolbarButton(Options options, QWidget* content = nullptr, QWidget* parent = nullptr);
  ~UIKitWebBaseToolbarButton() override;

  void setOptions(Options options);
  const Options& options() const { return options_; }
  void setContent(QWidget* content);
  QWidget* content() const { return content_; }

  bool isEnabledButton() const { return options_.action || options_.holdAction; }
  bool isHovered() const { return hovered_; }
  bool isPressed() const { return pressed_; }
  bool focusHighlight() const { return focusHighlight_; }
  QRgb currentFill() const;
  double contentOffset() const;  // -2 at rest with press offset, 0 pressed
  UIKitTooltip* tooltip() const { return tooltip_; }

  QSize sizeHint() const override;

 protected:
  // Buttons that choose their content and fills from the theme redo it here; called on a theme
  // change and when the button moves under another parent (which may bring another theme).
  virtual void rebuild() {}
  void changeEvent(QEvent*) override;
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void keyPressEvent(QKeyEvent*) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;
  void focusInEvent(QFocusEvent*) override;
  void focusOutEvent(QFocusEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void hideEvent(QHideEvent*) override;

 private:
  void apply();
  void placeContent();
  void setHovered(bool hovered);
  void animateTo(double target, std::function<void()> then = nullptr);
  void stopHold();
  Options options_;
  QPointer<QWidget> content_;
  QPointer<UIKitTooltip> tooltip_;
  QVariantAnimation* animation_ = nullptr;
  QTimer* holdDelay_ = nullptr;
  QTimer* holdRepeat_ = nullptr;
  double value_ = 0;
  bool hovered_ = false, pressed_ = false, focusHighlight_ = false, held_ = false;
};

}  // namespace ostrel_ui_kit
