#include <QHash>
#include <QSet>
#include <algorithm>
#include <deque>
#include <set>

#include "ostrel_common/models/point_cloud_polyline/point_cloud_polyline.h"
#include "ostrel_common/models/support/model_errors.h"
#include "ostrel_common/models/support/uuid_util.h"

namespace ostrel_common {

PointCloudPolyline::Ptr PointCloudPolyline::edited() const { return copyWith({.modelVersion = modelVersion_ + 1}); }

std::pair<PointCloudPolylinePoint, PointCloudPolyline::Ptr> PointCloudPolyline::addPoint(
    const PointCloudPolylinePoint* connectTo, double x, double y, double z, std::optional<QUuid> newPointUid) const {
  const auto index = static_cast<std::int64_t>(points_->size());
  PointCloudPolylinePoint point(index, x, y, z, newPointUid);
  points_->push_back(point);
  if (connectTo) {
    connections_->push_back(connectTo->pointIndexInPolyline());
    connections_->push_back(index);
  }
  return {point, edited()};
}

PointCloudPolyline::Ptr PointCloudPolyline::connectPoints(const PointCloudPolylinePoint& first,
                                                          const PointCloudPolylinePoint& second, bool force) const {
  const std::int64_t a = first.pointIndexInPolyline(), b = second.pointIndexInPolyline();
  if (!force) {
    for (std::size_t k = 0; k + 1 < connections_->size(); k += 2) {
      const std::int64_t p = (*connections_)[k], q = (*connections_)[k + 1];
      if ((p == a && q == b) || (p == b && q == a)) return shared_from_this();
    }
  }
  connections_->push_back(std::min(a, b));
  connections_->push_back(std::max(a, b));
  return edited();
}

PointCloudPolyline::Ptr PointCloudPolyline::disconnectPoints(const PointCloudPolylinePoint& first,
                                                             const PointCloudPolylinePoint& second) const {
  const std::int64_t a = first.pointIndexInPolyline(), b = second.pointIndexInPolyline();
  Connections kept;
  for (std::size_t k = 0; k + 1 < connections_->size(); k += 2) {
    const std::int64_t p = (*connections_)[k], q = (*connections_)[k + 1];
    if ((p == a && q == b) || (p == b && q == a)) continue;
    kept.push_back(p);
    kept.push_back(q);
  }
  *connections_ = std::move(kept);
  return edited();
}

std::pair<PointCloudPolylinePoint, PointCloudPolyline::Ptr> PointCloudPolyline::insertPointBetweenOthers(
    const PointCloudPolylinePoint& first, const three::Vec3& position, const PointCloudPolylinePoint& second,
    std::optional<QUuid> insertedPointUid) const {
  const std::int64_t f = first.pointIndexInPolyline(), s = second.pointIndexInPolyline();
  std::optional<std::size_t> found;
  for (std::size_t k = 0; k + 1 < connections_->size(); k += 2) {
    const std::int64_t p = (*connections_)[k], q = (*connections_)[k + 1];
    if ((p == f && q == s) || (p == s && q == f)) {
      found = k;
      break;
    }
  }
  if (!found) throw StateError("First to Second connection was not found");
  const auto index = static_cast<std::int64_t>(points_->size());
  PointCloudPolylinePoint point(index, position.x(), position.y(), position.z(), insertedPointUid);
  points_->push_back(point);
  // The pair keeps its first entry and now ends at the new point; the other end joins it too.
  const std::int64_t storedSecond = (*connections_)[*found + 1];
  (*connections_)[*found + 1] = index;
  connections_->push_back(storedSecond);
  connections_->push_back(index);
  return {point, edited()};
}

std::pair<PointCloudPolyline::Ptr, PointCloudPolylinePoint> PointCloudPolyline::updatePointPosition(
    const PointCloudPolylinePoint& point, std::optional<double> x, std::optional<double> y,
    std::optional<double> z) const {
  const auto i = point.pointIndexInPolyline();
  PointCloudPolylinePoint moved = pointAt(i).copyWith({.x = x, .y = y, .z = z});
  (*points_)[static_cast<std::size_t>(i)] = moved;
  return {edited(), moved};
}

PointCloudPolyline::Ptr PointCloudPolyline::updatePointPositionsBulk(const std::vector<PointCloudPolylinePoint>& moved) const {
  for (const auto& m : moved) {
    const auto i = m.pointIndexInPolyline();
    const auto& stored = pointAt(i);
    (*points_)[static_cast<std::size_t>(i)] = PointCloudPolylinePoint(i, m.x(), m.y(), m.z(), stored.uid());
  }
  return edited();
}

std::pair<PointCloudPolyline::Ptr, std::vector<PointCloudPolylinePoint>> PointCloudPolyline::deletePoint(
    bool removeOrphanedNeighbours, const QUuid& uid) const {
  const auto it = std::find_if(points_->begin(), points_->end(), [&](const auto& p) { return p.uid() == uid; });
  if (it == points_->end()) throw StateError("No element");
  const std::int64_t p = it - points_->begin();
  for (std::size_t k = 0; k < connections_->size(); ++k) pointAt((*connections_)[k]);  // all pairs must resolve

  // Pairs that stay, and P's neighbours (old indices, ascending).
  std::vector<std::pair<std::int64_t, std::int64_t>> remaining;
  std::set<std::int64_t> neighbours;
  for (std::size_t k = connections_->size(); k >= 2; k -= 2) {
    const std::int64_t a = (*connections_)[k - 2], b = (*connections_)[k - 1];
    if (a == p || b == p) {
      if (a != p) neighbours.insert(a);
      if (b != p) neighbours.insert(b);
    } else {
      remaining.emplace_back(a, b);
    }
  }
  std::reverse(remaining.begin(), remaining.end());

  std::set<std::int64_t> removed{p};
  std::vector<PointCloudPolylinePoint> orphans;
  if (removeOrphanedNeighbours) {
    for (std::int64_t n : neighbours) {
      const bool used = std::any_of(remaining.begin(), remaining.end(),
                                    [&](const auto& pair) { return pair.first == n || pair.second == n; });
      if (!used) {
        removed.insert(n);
        orphans.push_back(pointAt(n));
      }
    }
  }

  std::vector<std::int64_t> newIndex(points_->size(), -1);
  Points kept;
  std::int64_t removedBefore = 0;
  for (std::size_t i = 0; i < points_->size(); ++i) {
    const auto old = static_cast<std::int64_t>(i);
    if (removed.count(old)) {
      ++removedBefore;
      continue;
    }
    const std::int64_t renumbered = old - removedBefore;
    newIndex[i] = renumbered;
    const auto& point = (*points_)[i];
    point.setRenumberedIndex(renumbered);
    kept.push_back(renumbered == old ? point : point.copyWith({.pointIndexInPolyline = renumbered}));
  }
  *points_ = std::move(kept);
  connections_->clear();
  for (const auto& [a, b] : remaining) {
    connections_->push_back(newIndex[static_cast<std::size_t>(a)]);
    connections_->push_back(newIndex[static_cast<std::size_t>(b)]);
  }
  return {edited(), std::move(orphans)};
}

// ---- Graph queries ----

std::vector<PointCloudPolylinePoint> PointCloudPolyline::neighborsOf(const PointCloudPolylinePoint& point) const {
  const std::int64_t i = point.pointIndexInPolyline();
  std::vector<PointCloudPolylinePoint> out;
  for (std::size_t k = 0; k + 1 < connections_->size(); k += 2) {
    const std::int64_t a = (*connections_)[k], b = (*connections_)[k + 1];
    if (a == i) {
      out.push_back(pointAt(b));
    } else if (b == i) {
      out.push_back(pointAt(a));
    }
  }
  return out;
}

std::vector<std::vector<PointCloudPolylinePoint>> PointCloudPolyline::allSimplePathsBetween(
    const PointCloudPolylinePoint& start, const PointCloudPolylinePoint& end) const {
  std::vector<std::vector<PointCloudPolylinePoint>> result;
  // An unreachable end has no path; checking first spares the search of every simple path.
  if (!isGraphReachable(start, end)) return result;
  struct Entry {
    PointCloudPolylinePoint node;
    std::vector<PointCloudPolylinePoint> path;
    QSet<QUuid> visited;
  };
  std::vector<Entry> stack;
  stack.push_back({start, {start}, {start.uid()}});
  while (!stack.empty() && result.size() < 64) {
    Entry entry = std::move(stack.back());
    stack.pop_back();
    if (entry.node.uid() == end.uid()) {
      result.push_back(std::move(entry.path));
      continue;
    }
    for (const auto& n : neighborsOf(entry.node)) {
      if (entry.visited.contains(n.uid())) continue;
      Entry next{n, entry.path, entry.visited};
      next.path.push_back(n);
      next.visited.insert(n.uid());
      stack.push_back(std::move(next));
    }
  }
  return result;
}

std::vector<PointUidEdge> PointCloudPolyline::edgesOnSimplePathsBetween(const PointCloudPolylinePoint& a,
                                                                        const PointCloudPolylinePoint& b) const {
  std::vector<PointUidEdge> out;
  for (const auto& path : allSimplePathsBetween(a, b)) {
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
      QUuid u = path[i].uid(), v = path[i + 1].uid();
      if (uuidToText(v) < uuidToText(u)) std::swap(u, v);
      const PointUidEdge e{u, v};
      if (std::find(out.begin(), out.end(), e) == out.end()) out.push_back(e);
    }
  }
  return out;
}

bool PointCloudPolyline::isGraphReachable(const PointCloudPolylinePoint& a, const PointCloudPolylinePoint& b) const {
  if (a.uid() == b.uid()) return true;
  QSet<QUuid> visited{a.uid()};
  std::deque<PointCloudPolylinePoint> queue{a};
  while (!queue.empty()) {
    const PointCloudPolylinePoint current = queue.front();
    queue.pop_front();
    for (const auto& n : neighborsOf(current)) {
      if (n.uid() == b.uid()) return true;
      if (!visited.contains(n.uid())) {
        visited.insert(n.uid());
        queue.push_back(n);
      }
    }
  }
  return false;
}

std::vector<std::int64_t> PointCloudPolyline::getConnectedPointIndices(const PointCloudPolylinePoint& point) const {
  const std::int64_t i = point.pointIndexInPolyline();
  std::vector<std::int64_t> out;
  for (std::size_t k = 0; k + 1 < connections_->size(); k += 2) {
    const std::int64_t a = (*connections_)[k], b = (*connections_)[k + 1];
    std::optional<std::int64_t> other;
    if (a == i) {
      other = b;
    } else if (b == i) {
      other = a;
    }
    if (other && std::find(out.begin(), out.end(), *other) == out.end()) out.push_back(*other);
  }
  return out;
}

}  // namespace ostrel_common
