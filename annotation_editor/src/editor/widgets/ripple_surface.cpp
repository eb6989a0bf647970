#include "annotation_editor/src/editor/widgets/ripple_surface.h"

#include <QMouseEvent>
#include <QPainter>

#include "ostrel_common/paint/paint_utils.h"

namespace annotation_editor {

RippleSurface::RippleSurface(QRgb color, std::function<void()> action, double radius, QWidget* parent)
    : QWidget(parent), color_(color), action_(std::move(action)), radius_(radius) {
  setAttribute(Qt::WA_Hover);
  setCursor(action_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

QColor RippleSurface::currentFill() const {
  const QColor fill = QColor::fromRgba(color_);
  if (action_ && pressed_) return ostrel_common::ColorExtension::getRippleColor(fill);
  if (action_ && underMouse()) return ostrel_common::ColorExtension::getHoverColor(fill);
  return fill;
}

void RippleSurface::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(currentFill());
  p.drawRoundedRect(rect(), radius_, radius_);
}

void RippleSurface::mousePressEvent(QMouseEvent* e) {
  pressed_ = e->button() == Qt::LeftButton;
  update();
}

void RippleSurface::mouseReleaseEvent(QMouseEvent* e) {
  const bool click = pressed_ && rect().contains(e->position().toPoint());
  pressed_ = false;
  update();
  if (click && action_) action_();
}

}  // namespace annotation_editor
