#include "ostrel_ui_kit/components/joystick/ui_kit_joystick_controller.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <cmath>

#include "ostrel_ui_kit/components/common/os_motion.h"

namespace ostrel_ui_kit {

QPointF joystickKnobPosition(QPointF pointer, double radius) {
  const QPointF centre(radius, radius);
  const QPointF d = pointer - centre;
  const double length = std::hypot(d.x(), d.y());
  if (length == 0) return centre;
  const double distance = std::min(length, radius);
  return centre + d * (distance / length);
}

UIKitJoystickController::UIKitJoystickController(double size, OnMove onMove, QRgb baseColor, QRgb knobColor,
                                                 int intervalMs, QWidget* parent)
    : QWidget(parent), size_(size), radius_(size / 2), onMove_(std::move(onMove)), baseColor_(baseColor),
      knobColor_(knobColor), knob_(radius_, radius_) {
  setFixedSize(qCeil(size), qCeil(size));
  timer_ = new QTimer(this);
  timer_->setInterval(qMax(1, intervalMs));
  connect(timer_, &QTimer::timeout, this, [this] {
    ++ticks_;
    if (onMove_ && direction_) osCallSafely([this] { onMove_(*direction_, ticks_); });
  });
}

bool UIKitJoystickController::isHeld() const { return timer_->isActive(); }

void JoystickPainter::paint(QPainter& p) const {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor::fromRgba(baseColor));
  p.drawEllipse(QPointF(radius, radius), radius, radius);
  p.setBrush(QColor::fromRgba(knobColor));
  p.drawEllipse(knobPosition, radius / 2, radius / 2);
  p.restore();
}

void UIKitJoystickController::paintEvent(QPaintEvent*) {
  QPainter p(this);
  JoystickPainter{knob_, radius_, baseColor_, knobColor_}.paint(p);
}

void UIKitJoystickController::updatePosition(QPointF pointer) {
  knob_ = joystickKnobPosition(pointer, radius_);
  update();
  const QPointF direction = joystickDirection(knob_, radius_);
  if (!direction_ || *direction_ != direction) ticks_ = 0;
  direction_ = direction;
  if (!timer_->isActive()) {
    if (onMove_) osCallSafely([this] { onMove_(*direction_, ticks_); });
    timer_->start();
  }
}

void UIKitJoystickController::stop() {
  timer_->stop();
  direction_.reset();
}

void UIKitJoystickController::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) updatePosition(e->position());
}

void UIKitJoystickController::mouseMoveEvent(QMouseEvent* e) {
  if (e->buttons() & Qt::LeftButton) updatePosition(e->position());
}

void UIKitJoystickController::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  knob_ = QPointF(radius_, radius_);
  update();
  stop();
}

void UIKitJoystickController::hideEvent(QHideEvent*) {
  knob_ = QPointF(radius_, radius_);
  stop();
}

}  // namespace ostrel_ui_kit
