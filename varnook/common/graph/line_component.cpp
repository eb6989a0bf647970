#include "varnook/common/graph/line_component.h"

#include <QFontMetricsF>
#include <QPainter>

#include "varnook/env/env.h"

namespace varnook::common {

namespace {

constexpr double kEndInset = 30;
constexpr double kChevronLength = 15;
constexpr double kChevronHalfWidth = 7.5;
constexpr double kLabelGap = 8;
constexpr double kIconSize = 14;

void addChevron(QPainterPath& path, QPointF tip) {
  path.moveTo(tip.x() - kChevronLength, tip.y() - kChevronHalfWidth);
  path.lineTo(tip);
  path.lineTo(tip.x() - kChevronLength, tip.y() + kChevronHalfWidth);
}

}  // namespace

bool LineComponent::equals(const BoardComponent& other) const {
  const auto* o = dynamic_cast<const LineComponent*>(&other);
  return o && o->layer() == layer() && o->start_ == start_ && o->end_ == end_ && o->labels_ == labels_;
}

bool LineComponent::shouldRepaint(const LineComponent& previous) const {
  return previous.start_ != start_ || previous.end_ != end_ || previous.color_ != color_;
}

QPainterPath LineComponent::path(std::optional<double> curveControlFraction) const {
  QPainterPath path;
  if (linePathType_ == LinePathType::squared) {
    const QPointF inset = horizontal_ ? QPointF(kEndInset, 0) : QPointF(0, kEndInset);
    const QPointF s = start_ + inset;
    const QPointF e = end_ - inset;
    QPointF bend1;
    QPointF bend2;
    if (horizontal_) {
      const double midX = s.x() + (e.x() - s.x()) / 2;
      bend1 = {midX, s.y()};
      bend2 = {midX, e.y()};
    } else {
      const double midY = s.y() + (e.y() - s.y()) / 2;
      bend1 = {s.x(), midY};
      bend2 = {e.x(), midY};
    }
    path.moveTo(s);
    path.lineTo(bend1);
    path.lineTo(bend2);
    path.lineTo(e);
    addChevron(path, e);
    return path;
  }
  const double f = curveControlFraction.value_or(varnook::Settings::graphRendering().curveFactor);
  const QPointF d = end_ - start_;
  const QPointF c1 = horizontal_ ? QPointF(start_.x() + d.x() * f, start_.y()) : QPointF(start_.x(), start_.y() + d.y() * f);
  const QPointF c2 = horizontal_ ? QPointF(end_.x() - d.x() * f, end_.y()) : QPointF(end_.x(), end_.y() - d.y() * f);
  path.moveTo(start_);
  path.cubicTo(c1, c2, end_);
  // Curved lines end without a chevron: the direction is clear from the layer order.
  return path;
}

std::optional<QPointF> LineComponent::labelRowOrigin() const {
  if (labels_.empty() && !icon_.icon) return std::nullopt;
  return (start_ + end_) / 2;
}

std::string LineComponent::labelText() const {
  std::string out;
  for (const auto& l : labels_) {
    if (!out.empty()) out += ", ";
    out += l;
  }
  return out;
}

void LineComponent::paint(QPainter& painter) const {
  painter.save();
  const QPen textPen = painter.pen();
  QPen pen(QColor::fromRgba(color_), 2.0);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(path());
  if (auto origin = labelRowOrigin()) {
    double x = origin->x() + kLabelGap;
    const QFontMetricsF metrics(painter.font());
    if (icon_.icon) {
      const QRectF iconRect(x, origin->y(), kIconSize, kIconSize);
      ostrel_ui_kit::paintUIKitIcon(painter, iconRect, *icon_.icon, icon_.color.value_or(color_));
      x += kIconSize + kLabelGap;
    }
    if (!labels_.empty()) {
      painter.setPen(textPen);
      painter.drawText(QPointF(x, origin->y() + metrics.ascent()), QString::fromStdString(labelText()));
    }
  }
  painter.restore();
}

}  // namespace varnook::common
