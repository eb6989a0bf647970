#include "ostrel_common/models/support/polyline_bezier.h"

#include <algorithm>
#include <cmath>

namespace ostrel_common {

namespace {
Offset lerp(Offset a, Offset b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
double dist2(Offset a, Offset b) {
  const double dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy;
}
void roots(double p0, double p1, double p2, double p3, std::vector<double>& out) {
  const double a = p3 - 3 * p2 + 3 * p1 - p0;
  const double b = 2 * (p0 - 2 * p1 + p2);
  const double c = p1 - p0;
  if (std::fabs(a) < 1e-9) {
    if (std::fabs(b) < 1e-9) return;
    out.push_back(-c / b);
    return;
  }
  const double disc = b * b - 4 * a * c;
  if (disc < 0) return;
  const double s = std::sqrt(disc);
  out.push_back((-b + s) / (2 * a));
  out.push_back((-b - s) / (2 * a));
}
}  // namespace

Offset PolylineBezier::evaluate(Offset p0, Offset p1, Offset p2, Offset p3, double t) {
  const double u = 1 - t;
  const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
  return {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y};
}

Offset PolylineBezier::tangent(Offset p0, Offset p1, Offset p2, Offset p3, double t) {
  const double u = 1 - t;
  const double a = 3 * u * u, b = 6 * u * t, c = 3 * t * t;
  return {a * (p1.x - p0.x) + b * (p2.x - p1.x) + c * (p3.x - p2.x), a * (p1.y - p0.y) + b * (p2.y - p1.y) + c * (p3.y - p2.y)};
}

Offset PolylineBezier::midpoint(Offset p0, const BezierControlPoints& curve, Offset p3) {
  return evaluate(p0, curve.cp1, curve.cp2, p3, 0.5);
}

std::vector<Offset> PolylineBezier::extremaInside(Offset p0, Offset p1, Offset p2, Offset p3) {
  std::vector<double> ts;
  roots(p0.x, p1.x, p2.x, p3.x, ts);
  roots(p0.y, p1.y, p2.y, p3.y, ts);
  std::vector<Offset> points;
  for (double t : ts) {
    if (t > 0 && t < 1) points.push_back(evaluate(p0, p1, p2, p3, t));
  }
  return points;
}

BezierSplit PolylineBezier::split(Offset p0, Offset p1, Offset p2, Offset p3, double t) {
  const Offset a = lerp(p0, p1, t), b = lerp(p1, p2, t), c = lerp(p2, p3, t);
  const Offset d = lerp(a, b, t), e = lerp(b, c, t);
  const Offset p = lerp(d, e, t);
  return {{a, d}, {e, c}, p};
}

double PolylineBezier::closestT(Offset p0, Offset p1, Offset p2, Offset p3, Offset point) {
  double bestT = 0;
  double best = dist2(evaluate(p0, p1, p2, p3, 0), point);
  for (int i = 1; i <= 32; ++i) {
    const double t = i / 32.0;
    const double d = dist2(evaluate(p0, p1, p2, p3, t), point);
    if (d < best) {
      best = d;
      bestT = t;
    }
  }
  double step = 1 / 32.0;
  for (int round = 0; round < 6; ++round) {
    step /= 2;
    for (double candidate : {std::clamp(bestT - step, 0.0, 1.0), std::clamp(bestT + step, 0.0, 1.0)}) {
      const double d = dist2(evaluate(p0, p1, p2, p3, candidate), point);
      if (d < best) {
        best = d;
        bestT = candidate;
      }
    }
  }
  return bestT;
}

}  // namespace ostrel_common
