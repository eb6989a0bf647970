#include "ostrel_common/paint/polygon_mask_clipping.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/number_text.h"

namespace ostrel_common {

namespace {

constexpr double kRingEps = 1e-12;
constexpr double kBoxEps = 1e-9;

struct Box {
  double minX, minY, maxX, maxY;
};

enum class HitType { none, point, overlap };
struct Intersection {
  HitType type = HitType::none;
  double t0 = 0;
  double t1 = 0;
};

double cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

bool samePoint(const P& a, const P& b) { return std::abs(a.x - b.x) < kRingEps && std::abs(a.y - b.y) < kRingEps; }

std::optional<Box> boundsOf(const std::vector<P>& ring) {
  if (ring.empty()) return std::nullopt;
  Box b{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  for (const P& p : ring) {
    b.minX = std::min(b.minX, p.x);
    b.minY = std::min(b.minY, p.y);
    b.maxX = std::max(b.maxX, p.x);
    b.maxY = std::max(b.maxY, p.y);
  }
  return b;
}

// Any ring whose points all touch its bounding box counts as that box.
std::optional<Box> asAxisAlignedRect(const std::vector<P>& ring) {
  if (ring.size() < 3) return std::nullopt;
  const Box b = *boundsOf(ring);
  for (const P& p : ring) {
    const bool onVertical = std::abs(p.x - b.minX) < kBoxEps || std::abs(p.x - b.maxX) < kBoxEps;
    const bool onHorizontal = std::abs(p.y - b.minY) < kBoxEps || std::abs(p.y - b.maxY) < kBoxEps;
    if (!onVertical && !onHorizontal) return std::nullopt;
  }
  return b;
}

double roundTo(double v, double factor) { return std::round(v * factor) / factor; }

P roundXYZ(const P& p) {
  P out{roundTo(p.x, 100), roundTo(p.y, 100), std::nullopt};
  if (p.z) out.z = roundTo(*p.z, 10);
  return out;
}

// Liang–Barsky against the box, boundaries inclusive.
std::optional<PSegment> clipSegmentWithAabb(const PSegment& s, const Box& b) {
  const double dx = s.second.x - s.first.x, dy = s.second.y - s.first.y;
  double t0 = 0, t1 = 1;
  const double ps[4] = {-dx, dx, -dy, dy};
  const double qs[4] = {s.first.x - b.minX, b.maxX - s.first.x, s.first.y - b.minY, b.maxY - s.first.y};
  for (int i = 0; i < 4; ++i) {
    const double p = ps[i], q = qs[i];
    if (p == 0) {
      if (q < 0) return std::nullopt;
      continue;
    }
    const double r = q / p;
    if (p < 0) {
      if (r > t1) return std::nullopt;
      t0 = std::max(t0, r);
    } else {
      if (r < t0) return std::nullopt;
      t1 = std::min(t1, r);
    }
  }
  if (t0 > t1) return std::nullopt;
  return PSegment{s.first.lerp(s.second, t0), s.first.lerp(s.second, t1)};
}

Intersection segmentSegmentIntersection2D(const P& p, const P& q, const P& c, const P& d, double eps) {
  const double rx = q.x - p.x, ry = q.y - p.y;
  const double sx = d.x - c.x, sy = d.y - c.y;
  const double denom = cross(rx, ry, sx, sy);
  const double cpx = c.x - p.x, cpy = c.y - p.y;
  if (std::abs(denom) > eps) {
    const double t = cross(cpx, cpy, sx, sy) / denom;
    const double u = cross(cpx, cpy, rx, ry) / denom;
    if (t < -eps || t > 1 + eps || u < -eps || u > 1 + eps) return {};
    return {HitType::point, t, t};
  }
  const double rr = rx * rx + ry * ry;
  if (std::abs(cross(cpx, cpy, rx, ry)) > eps || rr <= eps) return {};
  const double tc = (cpx * rx + cpy * ry) / rr;
  const double td = ((d.x - p.x) * rx + (d.y - p.y) * ry) / rr;
  const double t0 = std::max(std::min(tc, td), 0.0);
  const double t1 = std::min(std::max(tc, td), 1.0);
  if (t1 < -eps || t0 > 1 + eps || t1 - t0 <= eps) return {};
  return {HitType::overlap, t0, t1};
}

std::vector<P> openRing(const std::vector<P>& ring) {
  if (ring.size() > 1 && samePoint(ring.back(), ring.front())) return {ring.begin(), ring.end() - 1};
  return ring;
}

std::vector<P> normalizeRing(const std::vector<P>& ring) {
  if (ring.empty()) return ring;
  std::vector<P> out;
  for (const P& p : openRing(ring)) {
    if (!out.empty() && std::abs(p.x - out.back().x) <= kRingEps && std::abs(p.y - out.back().y) <= kRingEps) continue;
    out.push_back(p);
  }
  if (out.size() > 1 && samePoint(out.back(), out.front())) out.pop_back();
  return out;
}

std::vector<P> ensureClosed(const std::vector<P>& ring) {
  if (ring.empty() || samePoint(ring.back(), ring.front())) return ring;
  std::vector<P> out = ring;
  out.push_back(ring.front());
  return out;
}

// The winding test on a ring already normalised.
bool pointInNormalizedRing(const P& point, const std::vector<P>& ring, bool includeBoundary) {
  if (ring.size() < 3) return false;
  const Box b = *boundsOf(ring);
  if (point.x < b.minX - kBoxEps || point.x > b.maxX + kBoxEps || point.y < b.minY - kBoxEps ||
      point.y > b.maxY + kBoxEps) {
    return false;
  }
  const std::size_t n = ring.size();
  if (includeBoundary) {
    for (std::size_t i = 0; i < n; ++i) {
      const P& a = ring[(i + n - 1) % n];
      const P& c = ring[i];
      const double ex = c.x - a.x, ey = c.y - a.y, px = point.x - a.x, py = point.y - a.y;
      const double dot = px * ex + py * ey;
      if (std::abs(cross(ex, ey, px, py)) <= kBoxEps && dot >= -kBoxEps && dot - (ex * ex + ey * ey) <= kBoxEps) {
        return true;
      }
    }
  }
  int winding = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const P& a = ring[(i + n - 1) % n];
    const P& c = ring[i];
    const double isLeft = (c.x - a.x) * (point.y - a.y) - (c.y - a.y) * (point.x - a.x);
    if (a.y <= point.y) {
      if (c.y > point.y && isLeft > 0) ++winding;
    } else if (c.y <= point.y && isLeft < 0) {
      --winding;
    }
  }
  return winding != 0;
}

bool pointInRingWinding(const P& point, const std::vector<P>& ring, bool includeBoundary = true) {
  return pointInNormalizedRing(point, normalizeRing(ring), includeBoundary);
}

std::vector<PSegment> clipSegmentWithGeneralPolygon(const PSegment& s, const std::vector<P>& ring) {
  const double len = std::hypot(s.second.x - s.first.x, s.second.y - s.first.y);
  const double eps = len == 0 ? kRingEps : std::max(kRingEps, kRingEps * len);
  const double lenSafe = len == 0 ? 1 : len;
  if (len <= eps) {
    if (pointInRingWinding(s.first, ring)) return {s};
    return {};
  }
  const std::vector<P> normalized = normalizeRing(ring);
  const std::vector<P> closed = ensureClosed(normalized);
  std::vector<double> ts{0, 1};
  for (std::size_t i = 0; i + 1 < closed.size(); ++i) {
    const Intersection hit = segmentSegmentIntersection2D(s.first, s.second, closed[i], closed[i + 1], eps);
    if (hit.type == HitType::point) {
      ts.push_back(std::clamp(hit.t0, 0.0, 1.0));
    } else if (hit.type == HitType::overlap) {
      ts.push_back(std::clamp(hit.t0, 0.0, 1.0));
      ts.push_back(std::clamp(hit.t1, 0.0, 1.0));
    }
  }
  std::sort(ts.begin(), ts.end());
  const double tol = 20 * eps / lenSafe;
  std::vector<double> kept;
  for (double t : ts) {
    if (kept.empty() || t - kept.back() > tol) kept.push_back(t);
  }
  std::vector<PSegment> out;
  for (std::size_t i = 0; i + 1 < kept.size(); ++i) {
    const double ta = kept[i], tb = kept[i + 1];
    if (tb - ta <= tol) continue;
    const P mid = s.first.lerp(s.second, (ta + tb) / 2);
    if (pointInNormalizedRing(mid, normalized, true)) {
      out.emplace_back(roundXYZ(s.first.lerp(s.second, ta)), roundXYZ(s.first.lerp(s.second, tb)));
    }
  }
  return out;
}

}  // namespace

P P::lerp(const P& other, double t) const {
  P out{x + (other.x - x) * t, y + (other.y - y) * t, std::nullopt};
  if (z && other.z) out.z = *z + (*other.z - *z) * t;
  return out;
}

std::string P::toString() const {
  std::string out = "(" + platform::doubleToText(x) + ", " + platform::doubleToText(y);
  if (z) out += ", " + platform::doubleToText(*z);
  return out + ")";
}

std::vector<PSegment> clipSegmentWithPolygonMask(const PSegment& segment, const std::vector<P>& ring) {
  if (const auto box = asAxisAlignedRect(ring)) {
    const auto clipped = clipSegmentWithAabb(segment, *box);
    if (!clipped) return {};
    return {PSegment{roundXYZ(clipped->first), roundXYZ(clipped->second)}};
  }
  return clipSegmentWithGeneralPolygon(segment, ring);
}

bool pointInPolygonMask(const P& point, const std::vector<P>& ring, bool includeBoundary) {
  if (const auto b = asAxisAlignedRect(ring)) {
    if (includeBoundary) {
      return b->minX - kBoxEps <= point.x && point.x <= b->maxX + kBoxEps && b->minY - kBoxEps <= point.y &&
             point.y <= b->maxY + kBoxEps;
    }
    return b->minX + kBoxEps < point.x && point.x < b->maxX - kBoxEps && b->minY + kBoxEps < point.y &&
           point.y < b->maxY - kBoxEps;
  }
  return pointInRingWinding(point, ring, includeBoundary);
}

}  // namespace ostrel_common
