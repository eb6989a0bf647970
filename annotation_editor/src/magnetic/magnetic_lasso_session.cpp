#include "annotation_editor/src/magnetic/magnetic_lasso_session.h"

#include <cmath>
#include <utility>

namespace annotation_editor {

namespace {

double distance(QPointF a, QPointF b) { return std::hypot(b.x() - a.x(), b.y() - a.y()); }

double perpendicularDistance(QPointF p, QPointF a, QPointF b) {
  if (a == b) return distance(p, a);
  return std::abs((p.x() - a.x()) * (b.y() - a.y()) - (p.y() - a.y()) * (b.x() - a.x())) / distance(a, b);
}

}  // namespace

std::vector<QPointF> simplifyPolyline(const std::vector<QPointF>& points, double tolerance) {
  if (points.size() < 3) return points;
  // The recursive splitting done with a stack of ranges: the kept points are the same.
  std::vector<bool> keep(points.size(), false);
  keep.front() = keep.back() = true;
  std::vector<std::pair<std::size_t, std::size_t>> ranges{{0, points.size() - 1}};
  while (!ranges.empty()) {
    const auto range = ranges.back();
    ranges.pop_back();
    const std::size_t first = range.first;
    const std::size_t last = range.second;
    if (last - first < 2) continue;
    double largest = -1;
    std::size_t farthest = first;
    for (std::size_t i = first + 1; i < last; ++i) {
      const double d = perpendicularDistance(points[i], points[first], points[last]);
      if (d > largest) {
        largest = d;
        farthest = i;
      }
    }
    if (largest <= tolerance) continue;
    keep[farthest] = true;
    ranges.emplace_back(first, farthest);
    ranges.emplace_back(farthest, last);
  }
  std::vector<QPointF> out;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (keep[i]) out.push_back(points[i]);
  }
  return out;
}

MagneticLassoSession::MagneticLassoSession(QPointF start, Settings settings)
    : settings_(settings), points_{start}, anchor_(start), lastSample_(start) {}

void MagneticLassoSession::addSample(QPointF point) {
  const double d = distance(lastSample_, point);
  if (!(d >= settings_.minSampleSpacing)) return;
  lastSample_ = point;
  totalLength_ += d;
  if (!settings_.tracer) {
    points_.push_back(point);
    return;
  }
  travelSinceCommit_ += d;
  if (travelSinceCommit_ >= settings_.commitSpacing) {
    travelSinceCommit_ = 0;
    commitTraceTo(point);
  }
}

void MagneticLassoSession::commitTraceTo(QPointF target, bool snapTarget) {
  if (!settings_.tracer) return;
  const QPointF p = snapTarget ? snapToEdge(target) : target;
  if (distance(p, anchor_) >= 1) {
    const auto path = settings_.tracer->trace(anchor_, MagneticMode::edge, p, incomingDirection());
    points_.insert(points_.end(), path.begin() + 1, path.end());
  }
  anchor_ = p;
}

std::optional<QPointF> MagneticLassoSession::incomingDirection() const {
  if (points_.size() < 2) return std::nullopt;
  const QPointF v = points_.back() - points_[points_.size() - 2];
  if (std::hypot(v.x(), v.y()) < 1e-6) return std::nullopt;
  return v;
}

QPointF MagneticLassoSession::snapToEdge(QPointF point) const {
  if (!settings_.tracer) return point;
  const int radius = static_cast<int>(std::round(settings_.snapRadius));
  if (radius <= 0 || !std::isfinite(point.x()) || !std::isfinite(point.y())) return point;
  const auto& field = settings_.tracer->field();
  const int px = static_cast<int>(std::round(point.x()));
  const int py = static_cast<int>(std::round(point.y()));
  double bestScore = 0;
  double bestMagnitude = 0;
  QPointF best = point;
  for (int dy = -radius; dy <= radius; ++dy) {
    for (int dx = -radius; dx <= radius; ++dx) {
      if (!field.contains(px + dx, py + dy)) continue;
      const double dist = std::sqrt(static_cast<double>(dx * dx + dy * dy));
      if (dist > radius) continue;
      const double magnitude = field.magnitude()[field.index(px + dx, py + dy)];
      const double score = (1 - 0.35 * dist / radius) * magnitude;
      if (score > bestScore) {
        bestScore = score;
        bestMagnitude = magnitude;
        best = QPointF(px + dx, py + dy);
      }
    }
  }
  return bestMagnitude >= kMinSnapMagnitude ? best : point;
}

std::vector<QPointF> MagneticLassoSession::close(QPointF end) {
  const double tail = distance(lastSample_, end);
  if (totalLength_ + tail < settings_.minTotalLength) return {points_.front()};
  if (!settings_.tracer) {
    if (tail >= settings_.minSampleSpacing) points_.push_back(end);
  } else {
    commitTraceTo(end);
    commitTraceTo(points_.front(), false);
    if (points_.size() >= 2 && points_.back() == points_.front()) points_.pop_back();
  }
  return simplifyPolyline(points_, settings_.simplificationTolerance);
}

}  // namespace annotation_editor
