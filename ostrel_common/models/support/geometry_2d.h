#pragma once
// Plain 2D geometry values shared with the drawing code. Positions compare exactly (Qt's point
// types compare fuzzily, which would merge vertices that the graph keeps apart).
#include <QPointF>
#include <QRectF>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <vector>

namespace ostrel_common {

struct Offset {
  double x = 0;
  double y = 0;

  bool operator==(const Offset&) const = default;
  Offset operator+(const Offset& o) const { return {x + o.x, y + o.y}; }
  Offset operator-(const Offset& o) const { return {x - o.x, y - o.y}; }
  Offset operator*(double f) const { return {x * f, y * f}; }
  QPointF toQPointF() const { return {x, y}; }
};

// Left, top, right and bottom edges. Kept as four edges so that the empty rectangle
// (left and top +inf, right and bottom -inf) survives; QRectF stores a size and cannot.
struct Rect {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;

  static Rect fromLTRB(double l, double t, double r, double b) { return {l, t, r, b}; }
  static Rect fromLTWH(double l, double t, double w, double h) { return {l, t, l + w, t + h}; }
  double width() const { return right - left; }
  double height() const { return bottom - top; }
  bool isEmpty() const { return !(left < right) || !(top < bottom); }
  QRectF toQRectF() const { return QRectF(QPointF(left, top), QPointF(right, bottom)); }

  bool operator==(const Rect&) const = default;
};

// Smallest rectangle around the points; NaN coordinates are ignored; no point gives the
// empty rectangle (+inf, +inf, -inf, -inf).
inline Rect getWrappingRect(const std::vector<Offset>& points) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  Rect r{inf, inf, -inf, -inf};
  for (const Offset& p : points) {
    if (!std::isnan(p.x)) {
      if (p.x < r.left) r.left = p.x;
      if (p.x > r.right) r.right = p.x;
    }
    if (!std::isnan(p.y)) {
      if (p.y < r.top) r.top = p.y;
      if (p.y > r.bottom) r.bottom = p.y;
    }
  }
  return r;
}

}  // namespace ostrel_common
