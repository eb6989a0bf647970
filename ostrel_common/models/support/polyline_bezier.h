#pragma once
// Cubic Bezier helpers for curved polyline sides: a curve from p0 to p3 with control points p1, p2.
#include <vector>

#include "ostrel_common/models/support/geometry_2d.h"

namespace ostrel_common {

struct BezierControlPoints {
  Offset cp1;
  Offset cp2;
  bool operator==(const BezierControlPoints&) const = default;
};

struct BezierSplit {
  BezierControlPoints first;   // p0 → split point
  BezierControlPoints second;  // split point → p3
  Offset point;
};

struct PolylineBezier {
  static Offset evaluate(Offset p0, Offset p1, Offset p2, Offset p3, double t);
  // The derivative at t (not normalised).
  static Offset tangent(Offset p0, Offset p1, Offset p2, Offset p3, double t);
  // The curve point at t = 0.5.
  static Offset midpoint(Offset p0, const BezierControlPoints& curve, Offset p3);
  // Curve points at parameters strictly inside (0, 1) where x (first) or y (then) is stationary.
  static std::vector<Offset> extremaInside(Offset p0, Offset p1, Offset p2, Offset p3);
  static BezierSplit split(Offset p0, Offset p1, Offset p2, Offset p3, double t);
  // Parameter of the curve point closest to `point`: 33 samples, then 6 halving refinements.
  static double closestT(Offset p0, Offset p1, Offset p2, Offset p3, Offset point);
};

}  // namespace ostrel_common
