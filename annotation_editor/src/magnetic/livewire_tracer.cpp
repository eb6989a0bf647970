#include "annotation_editor/src/magnetic/livewire_tracer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "annotation_editor/src/magnetic/magnetic_lasso_session.h"

namespace annotation_editor {

namespace {

constexpr double kBaseCost = 0.04;
constexpr double kDiagonal = 1.4142135623730951;
constexpr double kPolarityWeight = 1.5;
constexpr double kCorridorWeight = 2.0;
constexpr double kTurnWeight = 0.25;
constexpr double kBalanceWeight = 0.7;
constexpr double kDarknessWeight = 0.3;
constexpr double kNoBorderPenalty = 0.25;

int roundHalfAway(double v) { return static_cast<int>(std::round(v)); }

// A min-heap of (cost, node) with four children per entry: shallower than a binary heap, so
// fewer cache misses per pop. Entries pop in (cost, node) order, ties by the smaller node.
class QuaternaryHeap {
 public:
  using Entry = std::pair<double, std::int32_t>;
  bool empty() const { return entries_.empty(); }
  const Entry& top() const { return entries_.front(); }
  void push(Entry entry) {
    std::size_t i = entries_.size();
    entries_.push_back(entry);
    while (i > 0) {
      const std::size_t parent = (i - 1) / 4;
      if (!(entry < entries_[parent])) break;
      entries_[i] = entries_[parent];
      i = parent;
    }
    entries_[i] = entry;
  }
  void pop() {
    const Entry last = entries_.back();
    entries_.pop_back();
    if (entries_.empty()) return;
    std::size_t i = 0;
    const std::size_t n = entries_.size();
    for (;;) {
      const std::size_t first = 4 * i + 1;
      if (first >= n) break;
      std::size_t best = first;
      const std::size_t end = std::min(first + 4, n);
      for (std::size_t c = first + 1; c < end; ++c) {
        if (entries_[c] < entries_[best]) best = c;
      }
      if (!(entries_[best] < last)) break;
      entries_[i] = entries_[best];
      i = best;
    }
    entries_[i] = last;
  }

 private:
  std::vector<Entry> entries_;
};

double clampTo(double v, double lo, double hi) { return std::min(std::max(v, lo), hi); }

}  // namespace

std::pair<double, double> LivewireConfig::edgeThresholds(int filterLevel) {
  if (filterLevel == 1) return {0.30, 0.15};
  if (filterLevel < 2) return {0.18, 0.0};
  return {0.45, 0.25};
}

LivewireConfig LivewireConfig::forImage(int width, int height, int filterLevel) {
  const double m = std::max(width, height);
  LivewireConfig config;
  config.searchMargin = static_cast<int>(std::round(clampTo(0.025 * m, 20, 160)));
  config.maxSearchArea = static_cast<int>(std::round(clampTo(0.5 * width * height, 300000, 2000000)));
  config.simplifyTolerance = clampTo(0.001 * m, 1, 4);
  config.borderProbeLength = static_cast<int>(std::round(clampTo(0.02 * m, 8, 60)));
  std::tie(config.borderThreshold, config.edgeNoiseFloor) = edgeThresholds(filterLevel);
  return config;
}

std::optional<int> LivewireTracer::distanceToBorder(int px, int py, double ux, double uy) const {
  for (int i = 1; i <= config_.borderProbeLength; ++i) {
    const int qx = roundHalfAway(px + ux * i);
    const int qy = roundHalfAway(py + uy * i);
    if (!field_.contains(qx, qy)) return std::nullopt;
    if (field_.magnitude()[field_.index(qx, qy)] >= config_.borderThreshold) return i;
  }
  return std::nullopt;
}

std::vector<QPointF> LivewireTracer::movingAverage(const std::vector<QPointF>& points, int radius) {
  if (radius < 1 || points.size() < 3) return points;
  const int count = static_cast<int>(points.size());
  std::vector<QPointF> out(points);
  for (int i = 1; i < count - 1; ++i) {
    const int from = std::max(i - radius, 0);
    const int to = std::min(i + radius, count - 1);
    double sx = 0;
    double sy = 0;
    for (int j = from; j <= to; ++j) {
      sx += points[j].x();
      sy += points[j].y();
    }
    const int n = to - from + 1;
    out[i] = QPointF(sx / n, sy / n);
  }
  return out;
}

std::vector<QPointF> LivewireTracer::trace(QPointF start, MagneticMode mode, QPointF end,
                                           std::optional<QPointF> incomingDirection) const {
  const std::vector<QPointF> straight{start, end};
  const int w = field_.width();
  const int h = field_.height();
  if (w <= 0 || h <= 0 || !std::isfinite(start.x()) || !std::isfinite(start.y()) || !std::isfinite(end.x()) ||
      !std::isfinite(end.y())) {
    return straight;
  }
  const auto clampX = [w](double v) { return static_cast<int>(clampTo(std::round(v), 0, w - 1)); };
  const auto clampY = [h](double v) { return static_cast<int>(clampTo(std::round(v), 0, h - 1)); };
  const int sx = clampX(start.x()), sy = clampY(start.y());
  const int ex = clampX(end.x()), ey = clampY(end.y());
  if (sx == ex && sy == ey) return straight;

  const int margin = config_.searchMargin;
  const int x0 = std::max(std::min(sx, ex) - margin, 0);
  const int x1 = std::min(std::max(sx, ex) + margin, w - 1);
  const int y0 = std::max(std::min(sy, ey) - margin, 0);
  const int y1 = std::min(std::max(sy, ey) + margin, h - 1);
  const std::int64_t ww = x1 - x0 + 1;
  const std::int64_t area = ww * (y1 - y0 + 1);
  if (area > config_.maxSearchArea) return straight;

  const auto size = static_cast<std::size_t>(area);
  // Per window pixel, kept together so that a step touches one cache line: accumulated cost,
  // the pixel cost (computed once, kept at float precision), the corridor factor (once), the
  // predecessor and whether the node is settled.
  constexpr double kOutside = -1.0;
  constexpr double kUnknown = -2.0;
  struct Node {
    double cost = std::numeric_limits<double>::infinity();
    double corridor = kUnknown;  // clamp(distance / margin, 0, 1), or kOutside
    float cache = -1.0f;
    std::int32_t predecessor = -1;
    bool settled = false;
  };
  std::vector<Node> nodes(size);
  const auto node = [x0, y0, ww](int x, int y) { return static_cast<std::int32_t>((x - x0) + (y - y0) * ww); };
  const std::int32_t startNode = node(sx, sy);
  const std::int32_t endNode = node(ex, ey);
  nodes[startNode].cost = 0;

  const double vx = ex - sx;
  const double vy = ey - sy;
  const double v2 = vx * vx + vy * vy;
  const double vLength = std::sqrt(v2);
  const double nx = vLength == 0 ? 1.0 : -vy / vLength;
  const double ny = vLength == 0 ? 0.0 : vx / vLength;

  std::optional<double> halfWidth;
  if (mode == MagneticMode::centerline) {
    const auto a = distanceToBorder(sx, sy, nx, ny);
    const auto b = distanceToBorder(sx, sy, -nx, -ny);
    if (a && b) halfWidth = (*a + *b) / 2.0;
  }
  double refX = 0;
  double refY = 0;
  if (mode == MagneticMode::edge) {
    double best = 0;
    for (int dy = -3; dy <= 3; ++dy) {
      for (int dx = -3; dx <= 3; ++dx) {
        if (!field_.contains(sx + dx, sy + dy)) continue;
        const auto i = field_.index(sx + dx, sy + dy);
        if (field_.magnitude()[i] > best) {
          best = field_.magnitude()[i];
          refX = field_.directionX()[i];
          refY = field_.directionY()[i];
        }
      }
    }
  }
  const double corridorWeight = mode == MagneticMode::edge ? kCorridorWeight : 0.0;

  const auto edgeCost = [this, refX, refY](std::size_t i) {
    double m = field_.magnitude()[i];
    if (m < config_.edgeNoiseFloor) m = 0;
    double c = 1 - m + kBaseCost;
    const double dx = field_.directionX()[i];
    const double dy = field_.directionY()[i];
    if ((refX != 0 || refY != 0) && (dx != 0 || dy != 0)) {
      const double dot = dx * refX + dy * refY;
      if (dot < 0) c += -dot * kPolarityWeight;
    }
    return c;
  };
  const auto centerlineCost = [this, nx, ny, halfWidth](int x, int y, std::size_t i) {
    const auto a = distanceToBorder(x, y, nx, ny);
    const auto b = distanceToBorder(x, y, -nx, -ny);
    const double dark = 1 - field_.luminance()[i];
    if (a && b) return std::abs(*a - *b) / static_cast<double>(*a + *b) * kBalanceWeight + kDarknessWeight * dark + kBaseCost;
    if ((a || b) && halfWidth && *halfWidth > 0) {
      const double d = a ? *a : *b;
      return std::min(std::abs(d - *halfWidth) / *halfWidth, 1.0) * kBalanceWeight + kDarknessWeight * dark + kBaseCost;
    }
    return dark + kNoBorderPenalty + kBaseCost;
  };

  std::optional<std::pair<double, double>> incoming;
  if (incomingDirection) {
    const double len = std::hypot(incomingDirection->x(), incomingDirection->y());
    if (len > 0) incoming = std::make_pair(incomingDirection->x() / len, incomingDirection->y() / len);
  }
  constexpr int kSteps[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
  double turn[8] = {};
  for (int k = 0; k < 8; ++k) {
    if (!incoming) continue;
    const double len = std::hypot(kSteps[k][0], kSteps[k][1]);
    const double cosTheta = (kSteps[k][0] * incoming->first + kSteps[k][1] * incoming->second) / len;
    turn[k] = (1 - cosTheta) * kTurnWeight;
  }
  const double m2 = static_cast<double>(margin) * margin;

  QuaternaryHeap heap;
  heap.push({0.0, startNode});
  while (!heap.empty()) {
    const auto [entryCost, current] = heap.top();
    heap.pop();
    if (nodes[current].settled || entryCost != nodes[current].cost) continue;
    nodes[current].settled = true;
    if (current == endNode) break;
    const int cx = x0 + static_cast<int>(current % ww);
    const int cy = y0 + static_cast<int>(current / ww);
    for (int k = 0; k < 8; ++k) {
      const int qx = cx + kSteps[k][0];
      const int qy = cy + kSteps[k][1];
      if (qx < x0 || qx > x1 || qy < y0 || qy > y1) continue;
      const std::int32_t q = node(qx, qy);
      Node& n = nodes[q];
      if (n.settled) continue;
      if (n.corridor == kUnknown) {
        const double kx = qx - sx;
        const double ky = qy - sy;
        const double t = v2 == 0 ? 0.0 : clampTo((kx * vx + ky * vy) / v2, 0, 1);
        const double ox = kx - t * vx;
        const double oy = ky - t * vy;
        const double d2 = ox * ox + oy * oy;
        n.corridor = d2 > m2 ? kOutside : margin >= 1 ? clampTo(std::sqrt(d2) / margin, 0, 1) : 0.0;
      }
      if (n.corridor == kOutside) continue;
      const double lambda = k >= 4 ? kDiagonal : 1.0;
      if (n.cache < 0) {
        const auto i = field_.index(qx, qy);
        n.cache = static_cast<float>(mode == MagneticMode::edge ? edgeCost(i) : centerlineCost(qx, qy, i));
      }
      double step = n.cache * lambda;
      if (corridorWeight > 0) step += n.corridor * corridorWeight * lambda;
      step += turn[k];
      const double next = nodes[current].cost + step;
      if (next < n.cost) {
        n.cost = next;
        n.predecessor = current;
        heap.push({next, q});
      }
    }
  }
  if (nodes[endNode].predecessor < 0) return straight;
  std::vector<QPointF> path;
  for (std::int32_t at = endNode; at >= 0; at = at == startNode ? -1 : nodes[at].predecessor) {
    path.emplace_back(x0 + static_cast<double>(at % ww), y0 + static_cast<double>(at / ww));
  }
  std::reverse(path.begin(), path.end());
  if (path.size() < 2) return straight;
  auto result = simplifyPolyline(movingAverage(path, mode == MagneticMode::centerline ? 6 : 4), config_.simplifyTolerance);
  result.front() = start;
  result.back() = end;
  return result;
}

}  // namespace annotation_editor
