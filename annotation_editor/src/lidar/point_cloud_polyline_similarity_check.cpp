#include "annotation_editor/src/lidar/point_cloud_polyline_similarity_check.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <stdexcept>

namespace annotation_editor {

namespace {

using ostrel_common::PointCloudPolyline;
using ostrel_common::PointCloudPolylinePoint;

double squaredDistance(const PointCloudPolylinePoint& a, const PointCloudPolylinePoint& b) {
  const double dx = a.x() - b.x(), dy = a.y() - b.y(), dz = a.z() - b.z();
  return dx * dx + dy * dy + dz * dz;
}

double distanceSquaredFromPointToLine3D(const PointCloudPolylinePoint& a, const PointCloudPolylinePoint& b,
                                        const PointCloudPolylinePoint& p) {
  const double vx = b.x() - a.x(), vy = b.y() - a.y(), vz = b.z() - a.z();
  const double lengthSquared = vx * vx + vy * vy + vz * vz;
  if (lengthSquared == 0) return squaredDistance(p, a);
  const double s = std::clamp(((p.x() - a.x()) * vx + (p.y() - a.y()) * vy + (p.z() - a.z()) * vz) / lengthSquared, 0.0, 1.0);
  const double cx = a.x() + s * vx - p.x(), cy = a.y() + s * vy - p.y(), cz = a.z() + s * vz - p.z();
  return cx * cx + cy * cy + cz * cz;
}

double distanceSquaredFromPointToPolyline3D(const PointCloudPolylinePoint& p, const PointCloudPolyline& polyline) {
  std::optional<double> best;
  const auto& points = polyline.points();
  const auto& edges = polyline.connections();
  for (std::size_t k = 0; k + 1 < edges.size(); k += 2) {
    const auto from = static_cast<std::size_t>(edges[k]);
    const auto to = static_cast<std::size_t>(edges[k + 1]);
    if (from >= points.size() || to >= points.size()) continue;
    const double d = distanceSquaredFromPointToLine3D(points[from], points[to], p);
    if (!best || d < *best) best = d;
  }
  if (!best) throw std::runtime_error("Distance was not computed correctly");
  return *best;
}

double longestSide(const PointCloudPolyline& polyline) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  double minX = inf, minY = inf, minZ = inf, maxX = -inf, maxY = -inf, maxZ = -inf;
  for (const auto& p : polyline.points()) {
    minX = std::min(minX, p.x()), maxX = std::max(maxX, p.x());
    minY = std::min(minY, p.y()), maxY = std::max(maxY, p.y());
    minZ = std::min(minZ, p.z()), maxZ = std::max(maxZ, p.z());
  }
  return std::max({maxX - minX, maxY - minY, maxZ - minZ});
}

bool targetPolylineTouchesContourPolyline(const PointCloudPolyline& polyline, const PointCloudPolyline& other,
                                          double tolerance) {
  const double limit = longestSide(polyline) * tolerance;
  for (const auto& q : other.points()) {
    if (!(distanceSquaredFromPointToPolyline3D(q, polyline) < limit * limit)) return false;
  }
  return true;
}

double similarityScoreForDirection(const PointCloudPolyline& from, const PointCloudPolyline& to, double tolerance) {
  const double limit = longestSide(from) * tolerance;
  double sum = 0;
  for (const auto& q : to.points()) {
    // A point on the line adds nothing, also against a polyline of zero size (where any other
    // point adds an infinite term and brings the score to 0).
    const double d2 = distanceSquaredFromPointToPolyline3D(q, from);
    if (d2 > 0) sum += d2 / (limit * limit);
  }
  return std::clamp(1 - sum / static_cast<double>(to.points().size()), 0.0, 1.0);
}

}  // namespace

double PointCloudPolylineSimilarityCheck::similarityScore(const PointCloudPolyline& a, const PointCloudPolyline& b,
                                                          double tolerance) {
  return std::clamp((similarityScoreForDirection(a, b, tolerance) + similarityScoreForDirection(b, a, tolerance)) / 2, 0.0, 1.0);
}

PointCloiudPolylineSimilarityResult PointCloudPolylineSimilarityCheck::isSimilar(const PointCloudPolyline& a,
                                                                                 const PointCloudPolyline& b,
                                                                                 double tolerance) {
  const auto& pa = a.points();
  const auto& pb = b.points();
  if (pa.empty() != pb.empty()) return {false, 0};
  if (pa.empty()) return {true, 1};
  if (pa.size() == 1 || pb.size() == 1) {
    const auto& single = pa.size() == 1 ? pa.front() : pb.front();
    const auto& others = pa.size() == 1 ? pb : pa;
    bool allClose = true;
    double sum = 0;
    for (const auto& o : others) {
      const double d2 = squaredDistance(o, single);
      allClose = allClose && d2 < 625;
      sum += std::clamp(d2 / 25, 0.0, 1.0);
    }
    return {allClose, std::clamp(1 - sum / static_cast<double>(others.size()), 0.0, 1.0)};
  }
  const bool similar = targetPolylineTouchesContourPolyline(a, b, tolerance) && targetPolylineTouchesContourPolyline(b, a, tolerance);
  return {similar, similarityScore(a, b, tolerance)};
}

}  // namespace annotation_editor
