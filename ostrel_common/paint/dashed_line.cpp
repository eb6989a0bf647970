#include "ostrel_common/paint/dashed_line.h"

#include <QPainter>
#include <cmath>
#include <optional>

namespace ostrel_common {

namespace {

struct Dashing {
  Offset start;
  Offset unit;
  double length;
  double period;
  long long count;
};

// None when the period or the distance is not a positive finite number.
std::optional<Dashing> dashing(Offset from, Offset to, double gap, double dash) {
  const double period = gap + dash;
  if (!std::isfinite(period) || !(period > 0)) return std::nullopt;
  const double length = std::hypot(to.x - from.x, to.y - from.y);
  if (!std::isfinite(length) || length == 0) return std::nullopt;
  const Offset unit{(to.x - from.x) / length, (to.y - from.y) / length};
  return Dashing{from, unit, length, period, static_cast<long long>(std::floor(length / period))};
}

}  // namespace

void drawDashedLineCommon(QPainter& canvas, Offset from, Offset to, const QPen& paint, double gap, double dash) {
  const auto d = dashing(from, to, gap, dash);
  if (!d) return;
  canvas.save();
  canvas.setPen(paint);
  for (long long i = 0; i < d->count; ++i) {
    const Offset a = d->start + d->unit * (d->period * double(i));
    canvas.drawLine(a.toQPointF(), (a + d->unit * dash).toQPointF());
  }
  canvas.restore();
}

void drawDashedRect(QPainter& canvas, const QPen& paint, const Rect& r, double gap, double dash) {
  drawDashedLineCommon(canvas, {r.left, r.top}, {r.right, r.top}, paint, gap, dash);
  drawDashedLineCommon(canvas, {r.right, r.top}, {r.right, r.bottom}, paint, gap, dash);
  drawDashedLineCommon(canvas, {r.right, r.bottom}, {r.left, r.bottom}, paint, gap, dash);
  drawDashedLineCommon(canvas, {r.left, r.bottom}, {r.left, r.top}, paint, gap, dash);
}

void dashedLine(QPainterPath& path, double gap, double dash, double x1, double y1, double x2, double y2) {
  const auto d = dashing({x1, y1}, {x2, y2}, gap, dash);
  if (!d) return;
  for (long long i = 0; i < d->count; ++i) {
    const Offset a = d->start + d->unit * (d->period * double(i));
    path.moveTo(a.toQPointF());
    path.lineTo((a + d->unit * dash).toQPointF());
  }
  const Offset last = d->start + d->unit * (d->period * double(d->count));
  const double remainder = d->length - double(d->count) * d->period;
  path.moveTo(last.toQPointF());
  path.lineTo((last + d->unit * std::min(remainder, dash)).toQPointF());
}

}  // namespace ostrel_common
