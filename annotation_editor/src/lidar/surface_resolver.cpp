#include "annotation_editor/src/lidar/surface_resolver.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace annotation_editor {

namespace {

const Eigen::Vector3d kWorldDown(0, 0, -1);
const Eigen::Vector3d kWorldUpShift(0, 0, 100);
constexpr int kMaxSamples = 8192;
constexpr int kHalvings = 24;

std::optional<Eigen::Vector3d> bisectGroundCrossing(const GroundRay& ray, const GroundSurface& surface, double above,
                                                    double below) {
  for (int i = 0; i < kHalvings; ++i) {
    const double c = (above + below) / 2;
    const auto p = ray.at(c);
    const auto g = surface.groundHeightAt(p.x(), p.y());
    if (!g) return std::nullopt;
    if (p.z() - *g > 0) {
      above = c;
    } else {
      below = c;
    }
  }
  const auto p = ray.at((above + below) / 2);
  const auto g = surface.groundHeightAt(p.x(), p.y());
  if (!g) return std::nullopt;
  return Eigen::Vector3d(p.x(), p.y(), *g);
}

std::optional<Eigen::Vector3d> newellNormal(const std::vector<Eigen::Vector3d>& points) {
  if (points.size() < 3) return std::nullopt;
  Eigen::Vector3d n(0, 0, 0);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const auto& a = points[i];
    const auto& b = points[(i + 1) % points.size()];
    n.x() += (a.y() - b.y()) * (a.z() + b.z());
    n.y() += (a.z() - b.z()) * (a.x() + b.x());
    n.z() += (a.x() - b.x()) * (a.y() + b.y());
  }
  if (n.norm() < 1e-9) return std::nullopt;
  return n;
}

GroundPlane planeThrough(const Eigen::Vector3d& normal, const Eigen::Vector3d& point) {
  const Eigen::Vector3d n = normal.normalized();
  return {n, -point.dot(n)};
}

}  // namespace

std::optional<double> GroundSurface::groundHeightAt(double x, double y) const {
  if (isEmpty()) return std::nullopt;
  const double u = (x - originX) / cellSize - 0.5;
  const double v = (y - originY) / cellSize - 0.5;
  if (!std::isfinite(u) || !std::isfinite(v)) return std::nullopt;
  const double fi = std::floor(u);
  const double fj = std::floor(v);
  if (fi < -1 || fi > static_cast<double>(columns - 1) || fj < -1 || fj > static_cast<double>(rows - 1)) return std::nullopt;
  const auto i = static_cast<std::int64_t>(fi);
  const auto j = static_cast<std::int64_t>(fj);
  const double fu = u - fi;
  const double fv = v - fj;
  double sum = 0;
  double weights = 0;
  auto add = [&](std::int64_t c, std::int64_t r, double w) {
    if (c < 0 || r < 0 || c >= columns || r >= rows) return;
    const auto index = static_cast<std::size_t>(c + r * columns);
    if (index >= heights.size() || std::isnan(heights[index])) return;
    sum += w * heights[index];
    weights += w;
  };
  add(i, j, (1 - fu) * (1 - fv));
  add(i + 1, j, fu * (1 - fv));
  add(i, j + 1, (1 - fu) * fv);
  add(i + 1, j + 1, fu * fv);
  if (!(weights > 0)) return std::nullopt;
  return sum / weights;
}

std::optional<Eigen::Vector3d> raycastGroundHeightfield(const GroundRay& ray, const GroundSurface& surface) {
  if (surface.isEmpty()) return std::nullopt;
  const auto& o = ray.origin;
  const auto& d = ray.direction;
  const double minX = surface.originX;
  const double maxX = static_cast<double>(surface.columns) * surface.cellSize + surface.originX;
  const double minY = surface.originY;
  const double maxY = static_cast<double>(surface.rows) * surface.cellSize + surface.originY;
  const double h = std::sqrt(d.x() * d.x() + d.y() * d.y());

  if (h < 1e-9) {
    const auto g = surface.groundHeightAt(o.x(), o.y());
    if (!g || d.z() >= 0) return std::nullopt;
    const double t = (*g - o.z()) / d.z();
    if (t >= 0) return Eigen::Vector3d(o.x(), o.y(), *g);
    return std::nullopt;
  }

  double enter = 0;
  double exit = std::numeric_limits<double>::infinity();
  if (std::abs(d.x()) >= 1e-12) {
    const double t1 = (minX - o.x()) / d.x();
    const double t2 = (maxX - o.x()) / d.x();
    enter = std::max(std::min(t1, t2), 0.0);
    exit = std::max(t1, t2);
  } else if (o.x() < minX || o.x() > maxX) {
    return std::nullopt;
  }
  if (std::abs(d.y()) >= 1e-12) {
    const double u1 = (minY - o.y()) / d.y();
    const double u2 = (maxY - o.y()) / d.y();
    enter = std::max(enter, std::min(u1, u2));
    exit = std::min(exit, std::max(u1, u2));
  } else if (o.y() < minY || o.y() > maxY) {
    return std::nullopt;
  }
  if (enter > exit || std::isinf(exit)) return std::nullopt;
  enter = std::max(enter, 0.0);

  const double step = surface.cellSize * 0.5 / h;
  struct Sample {
    double t;
    double diff;
  };
  std::optional<Sample> previous;
  double t = enter;
  for (int samples = 0; samples < kMaxSamples && t <= exit + step; ++samples) {
    const double tc = std::min(t, exit);
    const auto p = ray.at(tc);
    const auto g = surface.groundHeightAt(p.x(), p.y());
    t += step;
    if (!g) {
      previous.reset();
    } else {
      const double diff = p.z() - *g;
      if (previous && previous->diff >= 0 && diff <= 0) {
        if (auto hit = bisectGroundCrossing(ray, surface, previous->t, tc)) return hit;
        previous.reset();
      } else {
        previous = Sample{tc, diff};
      }
    }
    if (tc == exit) break;
  }
  return std::nullopt;
}

std::optional<GroundSurface> SurfaceResolver::surfaceFor(const std::optional<LidarFrameKey>& frame) const {
  if (!groundSurfaceProvider_) return std::nullopt;
  return groundSurfaceProvider_(frame);
}

std::optional<Eigen::Vector3d> SurfaceResolver::raycastGround(const GroundRay& ray) const {
  const auto surface = surfaceFor(std::nullopt);
  if (!surface || surface->isEmpty()) return std::nullopt;
  return raycastGroundHeightfield(ray, *surface);
}

std::optional<double> SurfaceResolver::reconstructedGroundHeightAt(double x, double y,
                                                                   const std::optional<LidarFrameKey>& frame) const {
  const auto surface = surfaceFor(frame);
  if (!surface) return std::nullopt;
  return surface->groundHeightAt(x, y);
}

std::optional<GroundPlane> SurfaceResolver::reconstructedGroundPlaneForFootprint(const Eigen::Vector3d& center,
                                                                                 const std::optional<LidarFrameKey>& frame,
                                                                                 const Eigen::Quaterniond& orientation,
                                                                                 double length, double width) const {
  const auto surface = surfaceFor(frame);
  if (!surface || surface->isEmpty()) return std::nullopt;
  const Eigen::Vector3d ax = orientation * Eigen::Vector3d::UnitX() * (length / 4);
  const Eigen::Vector3d ay = orientation * Eigen::Vector3d::UnitY() * (width / 4);
  std::vector<Eigen::Vector3d> samples;
  for (const Eigen::Vector3d& corner : {Eigen::Vector3d(center + ax + ay), Eigen::Vector3d(center + ax - ay),
                                        Eigen::Vector3d(center - ax - ay), Eigen::Vector3d(center - ax + ay)}) {
    if (const auto g = surface->groundHeightAt(corner.x(), corner.y())) samples.emplace_back(corner.x(), corner.y(), *g);
  }
  if (samples.size() >= 3) {
    if (auto normal = newellNormal(samples)) {
      if (normal->z() < 0) *normal = -*normal;
      Eigen::Vector3d mean(0, 0, 0);
      for (const auto& s : samples) mean += s;
      mean /= static_cast<double>(samples.size());
      return planeThrough(*normal, mean);
    }
  }
  const auto g0 = surface->groundHeightAt(center.x(), center.y());
  if (!g0) return std::nullopt;
  const double k = surface->cellSize;
  auto slope = [&](std::optional<double> before, std::optional<double> after) {
    if (before && after) return (*after - *before) / (2 * k);
    if (after) return (*after - *g0) / k;
    if (before) return (*g0 - *before) / k;
    return 0.0;
  };
  const double sx = slope(surface->groundHeightAt(center.x() - k, center.y()), surface->groundHeightAt(center.x() + k, center.y()));
  const double sy = slope(surface->groundHeightAt(center.x(), center.y() - k), surface->groundHeightAt(center.x(), center.y() + k));
  return planeThrough(Eigen::Vector3d(-sx, -sy, 1), Eigen::Vector3d(center.x(), center.y(), *g0));
}

QCoro::Task<std::optional<Eigen::Vector3d>> SurfaceResolver::closestGroundPointCloudPoint(
    std::optional<LidarFrameKey> frameFilter, Eigen::Vector3d point, double radius) const {
  if (!finder_) co_return std::nullopt;
  auto query = finder_->lowestPointNearRay(std::move(frameFilter), GroundRay{point + kWorldUpShift, kWorldDown}, radius);
  auto found = co_await std::move(query);
  co_return found;
}

QCoro::Task<std::optional<Eigen::Vector3d>> SurfaceResolver::projectToGroundSurface(std::optional<LidarFrameKey> frameFilter,
                                                                                    Eigen::Vector3d point) const {
  if (const auto height = reconstructedGroundHeightAt(point.x(), point.y())) {
    co_return Eigen::Vector3d(point.x(), point.y(), *height);
  }
  auto query = closestGroundPointCloudPoint(std::move(frameFilter), point, 1);
  const auto found = co_await std::move(query);
  if (!found) co_return std::nullopt;
  co_return Eigen::Vector3d(point.x(), point.y(), found->z());
}

QCoro::Task<std::optional<GroundPlane>> SurfaceResolver::getPlaneUnderCuboid(ostrel_common::PointCloudCuboid cuboid,
                                                                             LidarFrameKey frameKey) const {
  const auto& p = cuboid.worldPositionCached();
  const Eigen::Vector3d position(p.x(), p.y(), p.z());
  const Eigen::Quaterniond orientation = cuboid.worldRotationCached();
  if (auto plane = reconstructedGroundPlaneForFootprint(position, frameKey, orientation, cuboid.dx(), cuboid.dy())) {
    co_return plane;
  }
  const double longSide = std::max(cuboid.dx(), cuboid.dy());
  const double shortSide = std::min(cuboid.dx(), cuboid.dy());
  const Eigen::Vector3d ax = orientation * Eigen::Vector3d::UnitX() * (longSide / 4);
  const Eigen::Vector3d ay = orientation * Eigen::Vector3d::UnitY() * (shortSide / 2);
  // The four queries start together and are awaited together.
  std::vector<QCoro::Task<std::optional<Eigen::Vector3d>>> queries;
  for (const Eigen::Vector3d& corner : {Eigen::Vector3d(position + ax + ay), Eigen::Vector3d(position + ax - ay),
                                        Eigen::Vector3d(position - ax - ay), Eigen::Vector3d(position - ax + ay)}) {
    queries.push_back(closestGroundPointCloudPoint(std::nullopt, corner, shortSide / 4));
  }
  std::vector<Eigen::Vector3d> found;
  for (auto& query : queries) {
    auto point = co_await std::move(query);
    if (point) found.push_back(*point);
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.z() < b.z(); });
  if (found.size() < 3) co_return std::nullopt;
  // Through the lowest, the third lowest and the second lowest point, in that order.
  const Eigen::Vector3d& a = found[0];
  const Eigen::Vector3d& b = found[2];
  const Eigen::Vector3d& c = found[1];
  Eigen::Vector3d normal = (c - b).cross(a - b);
  if (normal.norm() < 1e-12) co_return std::nullopt;
  normal.normalize();
  GroundPlane plane{normal, -a.dot(normal)};
  if (plane.normal.z() < 0) plane = {-plane.normal, -plane.constant};
  co_return plane;
}

std::pair<Eigen::Vector3d, Eigen::Quaterniond> SurfaceResolver::seatBoxOnPlane(const Eigen::Quaterniond& orientation,
                                                                               const GroundPlane& plane, double x, double y,
                                                                               double height) {
  Eigen::Vector3d n = plane.normal.normalized();
  const Eigen::Vector3d base(x, y, -(n.x() * x + n.y() * y + plane.constant) / n.z());
  if (n.z() < 0) n = -n;
  return {base + n * (height / 2), orientationAlignedToNormalPreservingYaw(n, orientation)};
}

Eigen::Quaterniond SurfaceResolver::orientationAlignedToNormalPreservingYaw(const Eigen::Vector3d& normal,
                                                                            const Eigen::Quaterniond& orientation) {
  const Eigen::Quaterniond tilt = Eigen::Quaterniond::FromTwoVectors(Eigen::Vector3d::UnitZ(), normal.normalized());
  const Eigen::Vector3d heading = orientation * Eigen::Vector3d::UnitX();
  Eigen::Vector3d horizontal(heading.x(), heading.y(), 0);
  if (horizontal.norm() > 0) horizontal.normalize();
  const double yaw = std::atan2(horizontal.y(), horizontal.x());
  return tilt * Eigen::Quaterniond(Eigen::AngleAxisd(yaw, Eigen::Vector3d::UnitZ()));
}

}  // namespace annotation_editor
