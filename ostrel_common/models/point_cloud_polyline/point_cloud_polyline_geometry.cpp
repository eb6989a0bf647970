#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>

#include "ostrel_common/models/point_cloud_polyline/point_cloud_polyline.h"
#include "ostrel_common/models/support/uuid_util.h"
#include "platform/earcut/earcut.h"

namespace ostrel_common {

// ---- Closed contours ----

const std::optional<std::vector<std::vector<std::int64_t>>>& PointCloudPolyline::getAllClosedContourOrderedIndices() const {
  if (contoursComputed_) return contours_;
  contoursComputed_ = true;
  const auto& c = *connections_;
  if (points_->size() < 3 || c.size() < 6) return contours_;

  // Insertion-ordered adjacency; each neighbour once.
  std::vector<std::int64_t> keys;
  std::unordered_map<std::int64_t, std::vector<std::int64_t>> adjacency;
  auto add = [&](std::int64_t from, std::int64_t to) {
    auto it = adjacency.find(from);
    if (it == adjacency.end()) {
      keys.push_back(from);
      it = adjacency.emplace(from, std::vector<std::int64_t>{}).first;
    }
    if (std::find(it->second.begin(), it->second.end(), to) == it->second.end()) it->second.push_back(to);
  };
  for (std::size_t k = 0; k + 1 < c.size(); k += 2) {
    add(c[k], c[k + 1]);
    add(c[k + 1], c[k]);
  }

  std::vector<std::vector<std::int64_t>> rings;
  std::set<std::int64_t> visited;
  for (std::int64_t key : keys) {
    if (visited.count(key)) continue;
    std::vector<std::int64_t> component;
    bool ring = true;
    std::vector<std::int64_t> stack{key};
    while (!stack.empty()) {
      const std::int64_t i = stack.back();
      stack.pop_back();
      if (visited.count(i)) continue;
      visited.insert(i);
      component.push_back(i);
      const auto& ns = adjacency[i];
      if (ns.size() != 2) ring = false;
      for (std::int64_t n : ns) {
        if (!visited.count(n)) stack.push_back(n);
      }
    }
    if (!ring || component.size() < 3) continue;
    // Walk towards the opening index's first-inserted neighbour.
    std::vector<std::int64_t> ordered;
    std::optional<std::int64_t> previous;
    std::int64_t current = component.front();
    for (std::size_t step = 0; step < component.size(); ++step) {
      ordered.push_back(current);
      std::optional<std::int64_t> next;
      for (std::int64_t n : adjacency[current]) {
        if (!previous || n != *previous) {
          next = n;
          break;
        }
      }
      if (!next) break;
      previous = current;
      current = *next;
    }
    rings.push_back(std::move(ordered));
  }
  if (!rings.empty()) contours_ = std::move(rings);
  return contours_;
}

// ---- Closed-area fill ----

namespace {
double signedArea2D(const std::vector<double>& flat) {
  double sum = 0;
  const std::size_t n = flat.size() / 2;
  for (std::size_t i = 0, prev = n - 1; i < n; prev = i++) {
    sum += (flat[2 * prev] - flat[2 * i]) * (flat[2 * i + 1] + flat[2 * prev + 1]);
  }
  return sum;
}
}  // namespace

const std::optional<std::vector<std::int64_t>>& PointCloudPolyline::getClosedAreaFillTriangleIndices() const {
  if (fillComputed_) return fill_;
  fillComputed_ = true;
  const auto& contours = getAllClosedContourOrderedIndices();
  if (!contours) return fill_;

  double lo[3] = {INFINITY, INFINITY, INFINITY};
  double hi[3] = {-INFINITY, -INFINITY, -INFINITY};
  for (const auto& contour : *contours) {
    for (std::int64_t i : contour) {
      const auto& p = pointAt(i);
      const double v[3] = {p.x(), p.y(), p.z()};
      for (int a = 0; a < 3; ++a) {
        if (std::isnan(v[a])) continue;
        lo[a] = std::min(lo[a], v[a]);
        hi[a] = std::max(hi[a], v[a]);
      }
    }
  }
  const double ex = hi[0] - lo[0], ey = hi[1] - lo[1], ez = hi[2] - lo[2];
  const int dropped = (ex <= ey && ex <= ez) ? 0 : (ey <= ex && ey <= ez) ? 1 : 2;
  auto projectContour = [&](const std::vector<std::int64_t>& contour) {
    std::vector<double> flat;
    flat.reserve(contour.size() * 2);
    for (std::int64_t i : contour) {
      const auto& p = pointAt(i);
      if (dropped == 0) {
        flat.push_back(p.y());
        flat.push_back(p.z());
      } else if (dropped == 1) {
        flat.push_back(p.x());
        flat.push_back(p.z());
      } else {
        flat.push_back(p.x());
        flat.push_back(p.y());
      }
    }
    return flat;
  };

  std::vector<std::int64_t> triangles;
  if (contours->size() == 1) {
    const auto& contour = contours->front();
    if (contour.size() < 3) return fill_;
    for (std::uint32_t v : platform::earcut(projectContour(contour))) triangles.push_back(contour[v]);
  } else {
    std::vector<std::vector<double>> projected;
    std::size_t outer = 0;
    double best = -1;
    for (std::size_t k = 0; k < contours->size(); ++k) {
      projected.push_back(projectContour((*contours)[k]));
      const double a = std::fabs(signedArea2D(projected.back()));
      if (a > best) {
        best = a;
        outer = k;
      }
    }
    std::vector<double> flat = projected[outer];
    std::vector<std::int64_t> indexOf((*contours)[outer]);
    std::vector<std::uint32_t> holes;
    for (std::size_t k = 0; k < contours->size(); ++k) {
      if (k == outer) continue;
      holes.push_back(static_cast<std::uint32_t>(indexOf.size()));
      flat.insert(flat.end(), projected[k].begin(), projected[k].end());
      indexOf.insert(indexOf.end(), (*contours)[k].begin(), (*contours)[k].end());
    }
    for (std::uint32_t v : platform::earcut(flat, holes)) triangles.push_back(indexOf[v]);
  }
  if (!triangles.empty()) fill_ = std::move(triangles);
  return fill_;
}

// ---- Oriented horizontal box ----

const std::optional<OrientedHorizontalBox>& PointCloudPolyline::orientedHorizontalBoundingBox() const {
  if (boxComputed_) return box_;
  boxComputed_ = true;
  const auto& pts = *points_;
  if (pts.empty()) return box_;
  const double n = static_cast<double>(pts.size());
  double mx = 0, my = 0;
  for (const auto& p : pts) {
    mx += p.x();
    my += p.y();
  }
  mx /= n;
  my /= n;
  double sxx = 0, syy = 0, sxy = 0;
  for (const auto& p : pts) {
    const double dx = p.x() - mx, dy = p.y() - my;
    sxx += dx * dx;
    syy += dy * dy;
    sxy += dx * dy;
  }
  const double heading =
      (std::fabs(sxy) < 1e-9 && std::fabs(sxx - syy) < 1e-9) ? 0.0 : 0.5 * std::atan2(2 * sxy, sxx - syy);
  const double c = std::cos(heading), s = std::sin(heading);
  double minU = INFINITY, maxU = -INFINITY, minV = INFINITY, maxV = -INFINITY, minZ = INFINITY, maxZ = -INFINITY;
  for (const auto& p : pts) {
    const double u = p.x() * c + p.y() * s;
    const double v = -p.x() * s + p.y() * c;
    minU = std::min(minU, u);
    maxU = std::max(maxU, u);
    minV = std::min(minV, v);
    maxV = std::max(maxV, v);
    minZ = std::min(minZ, p.z());
    maxZ = std::max(maxZ, p.z());
  }
  const double uc = (minU + maxU) / 2, vc = (minV + maxV) / 2;
  OrientedHorizontalBox box;
  box.length = maxU - minU;
  box.width = maxV - minV;
  box.height = maxZ - minZ;
  box.heading = heading;
  box.center = Eigen::Vector3d(uc * c - vc * s, uc * s + vc * c, (minZ + maxZ) / 2);
  box_ = box;
  return box_;
}

std::optional<PointCloudCuboid> PointCloudPolyline::toPointCloudCuboid(std::optional<QUuid> objectId) const {
  const auto& box = orientedHorizontalBoundingBox();
  if (!box) return std::nullopt;
  auto atLeast2 = [](double v) { return std::isnan(v) ? v : std::max(v, 2.0); };
  PointCloudCuboid::WorldPose pose;
  pose.label = "stub";
  pose.objectId = objectId ? *objectId : newTimeBasedUuid();
  pose.uniqueSize = false;
  pose.dx = atLeast2(box->length);
  pose.dy = atLeast2(box->width);
  pose.dz = atLeast2(box->height);
  pose.worldPx = box->center.x();
  pose.worldPy = box->center.y();
  pose.worldPz = box->center.z();
  pose.worldQx = 0;
  pose.worldQy = 0;
  pose.worldQz = std::sin(box->heading / 2);
  pose.worldQw = std::cos(box->heading / 2);
  return PointCloudCuboid::fromWorldSpacePositionAndRotation(pose);
}

// ---- Distance crop ----

PointCloudPolyline::Ptr PointCloudPolyline::distanceCrop(const Eigen::Vector3d& position) const {
  constexpr double r2 = 40000;  // radius 200, in the unit of the point coordinates
  auto newPoints = std::make_shared<Points>();
  auto newConnections = std::make_shared<Connections>();
  std::map<std::int64_t, std::int64_t> mapped;
  std::set<std::pair<std::int64_t, std::int64_t>> added;
  auto ensureInsidePoint = [&](std::int64_t old) {
    auto it = mapped.find(old);
    if (it != mapped.end()) return it->second;
    const auto& p = pointAt(old);
    const auto index = static_cast<std::int64_t>(newPoints->size());
    newPoints->emplace_back(index, p.x(), p.y(), p.z());
    mapped.emplace(old, index);
    return index;
  };
  auto newPointAt = [&](const Eigen::Vector3d& v) {
    const auto index = static_cast<std::int64_t>(newPoints->size());
    newPoints->emplace_back(index, v.x(), v.y(), v.z());
    return index;
  };
  auto addConnection = [&](std::int64_t i, std::int64_t j) {
    if (i == j) return;
    const auto key = std::minmax(i, j);
    if (!added.insert({key.first, key.second}).second) return;
    newConnections->push_back(key.first);
    newConnections->push_back(key.second);
  };
  auto inside = [&](const Eigen::Vector3d& v) { return (v - position).squaredNorm() <= r2 + 1e-9; };
  auto usable = [](double t) { return t >= -1e-9 && t <= 1 + 1e-9; };

  const auto& c = *connections_;
  for (std::size_t k = 0; k + 1 < c.size(); k += 2) {
    const std::int64_t ia = c[k], ib = c[k + 1];
    const auto& pa = pointAt(ia);
    const auto& pb = pointAt(ib);
    const Eigen::Vector3d a(pa.x(), pa.y(), pa.z()), b(pb.x(), pb.y(), pb.z());
    const Eigen::Vector3d d = b - a;
    const double dd = d.squaredNorm();
    if (dd <= 1e-9) continue;
    const Eigen::Vector3d D = a - position;
    const double kk = 2 * D.dot(d);
    double disc = kk * kk - 4 * dd * (D.squaredNorm() - r2);
    if (disc > -1e-12 && disc < 0) disc = 0;
    const bool aIn = inside(a), bIn = inside(b);
    if (aIn && bIn) {
      const std::int64_t na = ensureInsidePoint(ia);
      const std::int64_t nb = ensureInsidePoint(ib);
      addConnection(na, nb);
    } else if (aIn != bIn) {
      if (!(disc >= 0)) continue;
      const double t1 = (-kk - std::sqrt(disc)) / (2 * dd);
      const double t2 = (-kk + std::sqrt(disc)) / (2 * dd);
      double t;
      if (usable(t1)) {
        t = t1;
      } else if (usable(t2)) {
        t = t2;
      } else {
        continue;
      }
      t = std::clamp(t, 0.0, 1.0);
      if (aIn && t <= 1e-9) continue;
      if (bIn && 1 - t <= 1e-9) continue;
      const std::int64_t in = ensureInsidePoint(aIn ? ia : ib);
      const std::int64_t cut = newPointAt(a + d * t);
      addConnection(in, cut);
    } else if (disc > 0) {
      double lo = (-kk - std::sqrt(disc)) / (2 * dd);
      double hi = (-kk + std::sqrt(disc)) / (2 * dd);
      if (lo > hi) std::swap(lo, hi);
      if (!usable(lo) || !usable(hi)) continue;
      lo = std::clamp(lo, 0.0, 1.0);
      hi = std::clamp(hi, 0.0, 1.0);
      if (hi - lo > 1e-9) {
        const std::int64_t first = newPointAt(a + d * lo);
        const std::int64_t second = newPointAt(a + d * hi);
        addConnection(first, second);
      }
    }
  }

  std::set<std::int64_t> used(newConnections->begin(), newConnections->end());
  if (used.size() != newPoints->size()) {
    std::vector<std::int64_t> renumber(newPoints->size(), -1);
    auto kept = std::make_shared<Points>();
    for (std::size_t i = 0; i < newPoints->size(); ++i) {
      if (!used.count(static_cast<std::int64_t>(i))) continue;
      renumber[i] = static_cast<std::int64_t>(kept->size());
      const auto& p = (*newPoints)[i];
      kept->emplace_back(renumber[i], p.x(), p.y(), p.z());
    }
    for (auto& v : *newConnections) v = renumber[static_cast<std::size_t>(v)];
    newPoints = std::move(kept);
  }
  return create(std::move(newConnections), modelVersion_ + 1, object_, std::move(newPoints), sequenceUid_, trackingUid_,
                qcStatus_, std::nullopt);
}

}  // namespace ostrel_common
