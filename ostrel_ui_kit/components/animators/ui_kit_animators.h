#pragma once
// Motion wrappers for ordinary content: the press zoom of tappable tiles and the one-time
// entrance fade with a short slide.
#include <QPointer>
#include <QWidget>
#include <functional>

#include "ostrel_ui_kit/components/tooltip/ui_kit_tooltip.h"

class QVariantAnimation;
class QTimer;

namespace ostrel_ui_kit {

class OsScaleEffect;


class UIKitZoomAnimator : public QWidget {
  Q_OBJECT
 public:
  static constexpr double kPressedDepth = 0.071;  // the child shrinks to 1 - 0.071 while pressed
  static constexpr int kPressMs = 150;

  // Takes over `child`; without `onTap` the content never shrinks and keeps its own cursor.
  UIKitZoomAnimator(QWidget* child, std::function<void()> onTap, const QString& tooltip = {},
                    QWidget* parent = nullptr);
  QWidget* child() const { return child_; }
  double controllerValue() const { return value_; }
  double scale() const { return 1.0 - value_; }
  UIKitTooltip* tooltip() const { return tooltip_; }
  bool hasAction() const { return static_cast<bool>(onTap_); }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  bool eventFilter(QObject*, QEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void keyPressEvent(QKeyEvent*) override;
  void hideEvent(QHideEvent*) override;

 private:
  void animateTo(double target);
  void setValue(double v);
  QPointer<QWidget> child_;
  std::function<void()> onTap_;
  OsScaleEffect* effect_ = nullptr;
  QVariantAnimation* animation_ = nullptr;
  QPointer<UIKitTooltip> tooltip_;
  double value_ = 0;
  bool pressing_ = false;
};

// Durations of the entrance: fade and slide, normal or fast.
struct UIKitFadeTimings {
  int fadeMs, slideMs;
};
constexpr UIKitFadeTimings uiKitFadeTimings(bool fast) {
  return fast ? UIKitFadeTimings{300, 350} : UIKitFadeTimings{600, 700};
}

class UIKitWebFadeAnimator : public QWidget {
  Q_OBJECT
 public:
  static constexpr double kSlide = 0.2;  // of the child's own height

  UIKitWebFadeAnimator(QWidget* child, int delayMs = 0, bool fast = false, bool fromAbove = false,
                       QWidget* parent = nullptr);
  QWidget* child() const { return child_; }
  bool hasStarted() const { return started_; }
  double opacity() const { return opacity_; }
  // Vertical offset now, as a fraction of the child's height (+ below, - above).
  double slideFraction() const { return slide_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void showEvent(QShowEvent*) override;
  void hideEvent(QHideEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  void start();
  void finish();
  void apply();
  QPointer<QWidget> child_;
  int delayMs_;
  bool fast_, fromAbove_;
  bool played_ = false, started_ = false;
  double opacity_ = 0, slide_ = 0;
  QTimer* delay_ = nullptr;
  QVariantAnimation* fade_ = nullptr;
  QVariantAnimation* slideAnim_ = nullptr;
};

}  // namespace ostrel_ui_kit
