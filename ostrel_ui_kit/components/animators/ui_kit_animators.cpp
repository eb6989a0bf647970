#include "ostrel_ui_kit/components/animators/ui_kit_animators.h"

#include <QEasingCurve>
#include <QGraphicsEffect>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>

#include "ostrel_ui_kit/components/common/os_motion.h"
#include "ostrel_ui_kit/components/tooltip/ui_kit_tooltip.h"

namespace ostrel_ui_kit {

// Draws its widget scaled about the centre; untouched at scale 1.
class OsScaleEffect : public QGraphicsEffect {
 public:
  using QGraphicsEffect::QGraphicsEffect;
  void setScale(double s) {
    if (s == scale_) return;
    scale_ = s;
    update();
  }

 protected:
  void draw(QPainter* painter) override {
    if (scale_ == 1.0) {
      drawSource(painter);
      return;
    }
    QPoint offset;
    const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    const QRectF box = sourceBoundingRect(Qt::LogicalCoordinates);
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->translate(box.center());
    painter->scale(scale_, scale_);
    painter->translate(-box.center());
    painter->drawPixmap(offset, pixmap);
    painter->restore();
  }

 private:
  double scale_ = 1.0;
};

UIKitZoomAnimator::UIKitZoomAnimator(QWidget* child, std::function<void()> onTap, const QString& tooltip,
                                     QWidget* parent)
    : QWidget(parent), child_(child), onTap_(std::move(onTap)) {
  setFocusPolicy(onTap_ ? Qt::TabFocus : Qt::NoFocus);
  if (child_) {
    child_->setParent(this);
    child_->installEventFilter(this);
    for (auto* w : child_->findChildren<QWidget*>()) w->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  if (onTap_) setCursor(Qt::PointingHandCursor);
  animation_ = new QVariantAnimation(this);
  animation_->setEasingCurve(QEasingCurve::Linear);
  connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { setValue(v.toDouble()); });
  if (!tooltip.isEmpty()) {
    tooltip_ = UIKitTooltip::attach(this, {.message = tooltip, .preferBelow = true, .waitMs = 400,
                                          .verticalOffset = 32});
  }
}

QSize UIKitZoomAnimator::sizeHint() const { return child_ ? child_->sizeHint() : QSize(); }
QSize UIKitZoomAnimator::minimumSizeHint() const { return child_ ? child_->minimumSizeHint() : QSize(); }

void UIKitZoomAnimator::resizeEvent(QResizeEvent*) {
  if (child_) child_->setGeometry(rect());
}

void UIKitZoomAnimator::setValue(double v) {
  value_ = v;
  if (!child_) return;
  // The scaling effect exists only while the tile is not at rest: at rest it paints directly.
  if (v > 0 && !effect_) {
    effect_ = new OsScaleEffect(child_);
    child_->setGraphicsEffect(effect_);
  } else if (v <= 0 && effect_) {
    child_->setGraphicsEffect(nullptr);  // deletes it
    effect_ = nullptr;
    return;
  }
  if (effect_) effect_->setScale(1.0 - v);
}

void UIKitZoomAnimator::animateTo(double target) {
  animation_->stop();
  if (OsMotion::reduced()) {
    setValue(target);
    return;
  }
  // The full travel takes 150 ms; a partial one its share of it.
  const double span = std::abs(target - value_) / kPressedDepth;
  animation_->setDuration(qMax(1, qRound(kPressMs * span)));
  animation_->setStartValue(value_);
  animation_->setEndValue(target);
  animation_->start();
}

bool UIKitZoomAnimator::eventFilter(QObject* watched, QEvent* event) {
  if (watched != child_ || !onTap_) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        pressing_ = true;
        animateTo(kPressedDepth);
        return true;
      }
      break;
    case QEvent::MouseMove:
      // Sliding off the tile cancels the tap.
      if (pressing_ && !child_->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        pressing_ = false;
        animateTo(0);
      }
      break;
    case QEvent::MouseButtonRelease:
      if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && pressing_) {
        pressing_ = false;
        animateTo(0);
        osCallSafely(onTap_);
        return true;
      }
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

void UIKitZoomAnimator::keyPressEvent(QKeyEvent* event) {
  if (onTap_ && event->modifiers() == Qt::NoModifier &&
      (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)) {
    osCallSafely(onTap_);
    return;
  }
  QWidget::keyPressEvent(event);
}

void UIKitZoomAnimator::hideEvent(QHideEvent*) {
  animation_->stop();
  pressing_ = false;
  setValue(0);
}

UIKitWebFadeAnimator::UIKitWebFadeAnimator(QWidget* child, int delayMs, bool fast, bool fromAbove, QWidget* parent)
    : QWidget(parent), child_(child), delayMs_(qMax(0, delayMs)), fast_(fast), fromAbove_(fromAbove) {
  if (child_) child_->setParent(this);
  slide_ = fromAbove_ ? -kSlide : kSlide;
  delay_ = new QTimer(this);
  delay_->setSingleShot(true);
  connect(delay_, &QTimer::timeout, this, &UIKitWebFadeAnimator::start);
  const QEasingCurve curve = [] {
    QEasingCurve c(QEasingCurve::BezierSpline);
    c.addCubicBezierSegment(QPointF(0.4, 0.0), QPointF(0.2, 1.0), QPointF(1, 1));
    return c;
  }();
  const auto timings = uiKitFadeTimings(fast_);
  fade_ = new QVariantAnimation(this);
  fade_->setDuration(timings.fadeMs);
  fade_->setEasingCurve(curve);
  fade_->setStartValue(0.0);
  fade_->setEndValue(1.0);
  connect(fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    opacity_ = v.toDouble();
    apply();
  });
  slideAnim_ = new QVariantAnimation(this);
  slideAnim_->setDuration(timings.slideMs);
  slideAnim_->setEasingCurve(curve);
  slideAnim_->setStartValue(slide_);
  slideAnim_->setEndValue(0.0);
  connect(slideAnim_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    slide_ = v.toDouble();
    apply();
  });
  if (child_) {
    auto* effect = new QGraphicsOpacityEffect(child_);
    effect->setOpacity(0);
    child_->setGraphicsEffect(effect);
  }
}

QSize UIKitWebFadeAnimator::sizeHint() const { return child_ ? child_->sizeHint() : QSize(); }
QSize UIKitWebFadeAnimator::minimumSizeHint() const { return child_ ? child_->minimumSizeHint() : QSize(); }

void UIKitWebFadeAnimator::showEvent(QShowEvent*) {
  if (played_) return;
  played_ = true;
  if (OsMotion::reduced()) {
    finish();
    return;
  }
  delay_->start(delayMs_);
}

void UIKitWebFadeAnimator::hideEvent(QHideEvent*) {
  // Nothing keeps running out of sight: a hidden entrance is shown complete.
  if (played_ && (delay_->isActive() || fade_->state() == QAbstractAnimation::Running ||
                  slideAnim_->state() == QAbstractAnimation::Running)) {
    finish();
  }
}

void UIKitWebFadeAnimator::start() {
  started_ = true;
  fade_->start();
  slideAnim_->start();
}

void UIKitWebFadeAnimator::finish() {
  delay_->stop();
  fade_->stop();
  slideAnim_->stop();
  started_ = true;
  opacity_ = 1;
  slide_ = 0;
  apply();
}

void UIKitWebFadeAnimator::apply() {
  if (!child_) return;
  if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(child_->graphicsEffect())) {
    if (opacity_ >= 1.0) {
      child_->setGraphicsEffect(nullptr);
    } else {
      effect->setOpacity(opacity_);
    }
  }
  child_->setGeometry(0, qRound(slide_ * height()), width(), height());
}

void UIKitWebFadeAnimator::resizeEvent(QResizeEvent*) { apply(); }

}  // namespace ostrel_ui_kit
