#include "annotation_editor/src/tools/lidar_cuboid/utils/image_rays_cuboid_fitter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <set>

namespace annotation_editor {

namespace {

using Eigen::Matrix3d;
using Eigen::Vector3d;

constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180;

struct NormalizedRay {
  std::string landmarkId;
  Vector3d local;
  Vector3d origin;
  Vector3d direction;  // unit length

  static std::optional<NormalizedRay> from(const ImageRayObservation& observation) {
    const double n = observation.direction.norm();
    if (!std::isfinite(n) || n < 1e-9) return std::nullopt;
    if (!observation.origin.allFinite() || !observation.localOffset.allFinite()) return std::nullopt;
    return NormalizedRay{observation.landmarkId, observation.localOffset, observation.origin,
                         observation.direction / n};
  }
};

struct Solution {
  Vector3d position;
  double residualSum = 0;
  bool allLandmarksInFront = true;
};

// The local offset turned by θ about the vertical axis.
Vector3d rotated(const Vector3d& l, double theta) {
  const double c = std::cos(theta);
  const double s = std::sin(theta);
  return {l.x() * c - l.y() * s, l.x() * s + l.y() * c, l.z()};
}

// The box centre whose landmarks lie closest to their rays for a fixed yaw: the least-squares
// point of the rays each shifted back by its turned landmark offset.
std::optional<Solution> solvePositionForYaw(const std::vector<NormalizedRay>& rays, std::optional<double> fixedZ,
                                            double theta) {
  Matrix3d m = Matrix3d::Zero();
  Vector3d b = Vector3d::Zero();
  for (const auto& ray : rays) {
    const Matrix3d q = Matrix3d::Identity() - ray.direction * ray.direction.transpose();
    m += q;
    b += q * (ray.origin - rotated(ray.local, theta));
  }
  Vector3d p;
  if (!fixedZ) {
    const double c00 = m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1);
    const double c01 = m(1, 2) * m(2, 0) - m(1, 0) * m(2, 2);
    const double c02 = m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0);
    const double det = m(0, 0) * c00 + m(0, 1) * c01 + m(0, 2) * c02;
    const double trace = m.trace();
    if (std::abs(det) < 1e-6 * trace * trace * trace) return std::nullopt;
    Matrix3d adjugate;
    adjugate << c00, m(0, 2) * m(2, 1) - m(0, 1) * m(2, 2), m(0, 1) * m(1, 2) - m(0, 2) * m(1, 1),  //
        c01, m(0, 0) * m(2, 2) - m(0, 2) * m(2, 0), m(0, 2) * m(1, 0) - m(0, 0) * m(1, 2),          //
        c02, m(0, 1) * m(2, 0) - m(0, 0) * m(2, 1), m(0, 0) * m(1, 1) - m(0, 1) * m(1, 0);
    p = adjugate * b / det;
  } else {
    const double z = *fixedZ;
    const double det = m(0, 0) * m(1, 1) - m(0, 1) * m(0, 1);
    const double sum = m(0, 0) + m(1, 1);
    if (std::abs(det) < 1e-6 * sum * sum) return std::nullopt;
    const double rx = b.x() - m(0, 2) * z;
    const double ry = b.y() - m(1, 2) * z;
    p = Vector3d((rx * m(1, 1) - m(0, 1) * ry) / det, (m(0, 0) * ry - m(0, 1) * rx) / det, z);
  }
  if (!p.allFinite()) return std::nullopt;
  Solution solution{p, 0, true};
  for (const auto& ray : rays) {
    const Vector3d w = p + rotated(ray.local, theta) - ray.origin;
    const double t = ray.direction.dot(w);
    if (t <= 0) solution.allLandmarksInFront = false;
    solution.residualSum += std::max(0.0, w.squaredNorm() - t * t);
  }
  return solution;
}

double cost(const std::optional<Solution>& solution) {
  if (!solution) return std::numeric_limits<double>::infinity();
  return solution->residualSum + (solution->allLandmarksInFront ? 0 : 1e9);
}

struct YawFit {
  Solution solution;
  double yaw = 0;
};

// Golden-section search for the cheapest yaw in [a, b].
std::pair<double, std::optional<Solution>> refineYaw(const std::vector<NormalizedRay>& rays,
                                                     std::optional<double> fixedZ, double a, double b) {
  constexpr double r = 0.6180339887498949;
  auto at = [&](double theta) { return cost(solvePositionForYaw(rays, fixedZ, theta)); };
  double x1 = b - (b - a) * r;
  double x2 = a + (b - a) * r;
  double f1 = at(x1);
  double f2 = at(x2);
  for (int step = 0; step < 60 && b - a > 1e-7; ++step) {
    if (f1 < f2) {
      b = x2;
      x2 = x1;
      f2 = f1;
      x1 = b - (b - a) * r;
      f1 = at(x1);
    } else {
      a = x1;
      x1 = x2;
      f1 = f2;
      x2 = a + (b - a) * r;
      f2 = at(x2);
    }
  }
  const double theta = (a + b) / 2;
  return {theta, solvePositionForYaw(rays, fixedZ, theta)};
}

// A whole-degree sweep of the yaw, then a refinement around the best degree.
std::optional<YawFit> sweepAndRefineYaw(const std::vector<NormalizedRay>& rays, std::optional<double> fixedZ) {
  std::optional<YawFit> best;
  double bestCost = std::numeric_limits<double>::infinity();
  for (int k = 0; k < 360; ++k) {
    const double theta = k * kDegree;
    const auto solution = solvePositionForYaw(rays, fixedZ, theta);
    if (!solution) continue;
    const double c = cost(solution);
    if (!best || c < bestCost) {
      best = YawFit{*solution, theta};
      bestCost = c;
    }
  }
  if (!best) return std::nullopt;
  const auto [theta, refined] = refineYaw(rays, fixedZ, best->yaw - kDegree, best->yaw + kDegree);
  const double refinedCost = cost(refined);
  if (refined && !(refinedCost >= bestCost)) return YawFit{*refined, theta};
  return best;
}

double normalizeAngle(double theta) {
  double out = std::fmod(theta, 2 * kPi);
  if (out < 0) out += 2 * kPi;
  return out >= 2 * kPi ? 0 : out;
}

std::string quoted(const std::string& id) { return "\"" + id + "\""; }

// Distances and angles of each landmark of a posed box to its ray.
struct Residuals {
  double sumSquaredDistance = 0;
  double largestDistance = 0;
  double sumSquaredAngle = 0;
  double sumRange = 0;
  void add(const Vector3d& toLandmark, double depth) {
    const double e = std::sqrt(std::max(0.0, toLandmark.squaredNorm() - depth * depth));
    const double angle = std::atan2(e, depth);
    sumSquaredDistance += e * e;
    largestDistance = std::max(largestDistance, e);
    sumSquaredAngle += angle * angle;
    sumRange += toLandmark.norm();
  }
  // None when a figure is not a finite number.
  std::optional<ImageRayFitQuality> quality(std::size_t n) const {
    const double count = static_cast<double>(n);
    const ImageRayFitQuality q{std::sqrt(sumSquaredDistance / count), sumRange / count,
                               std::sqrt(sumSquaredAngle / count) * 180 / kPi};
    if (!std::isfinite(q.rmsDistance) || !std::isfinite(largestDistance) || !std::isfinite(q.rmsAngleDegrees) ||
        !std::isfinite(q.meanRange)) {
      return std::nullopt;
    }
    return q;
  }
};

}  // namespace

Eigen::Quaterniond ImageRaysCuboidFitSuccess::quaternion() const {
  return Eigen::Quaterniond(std::cos(yaw / 2), 0, 0, std::sin(yaw / 2));
}

ImageRaysCuboidFitOutcome ImageRaysCuboidFitter::fit(const GroundHeightAt& groundHeightAt,
                                                     const std::vector<ImageRayObservation>& observations,
                                                     double boxHeight) {
  const auto n = observations.size();
  if (n < static_cast<std::size_t>(kMinimumRays)) {
    return ImageRaysCuboidFitFailure{"Need at least " + std::to_string(kMinimumRays) + " rays, got " +
                                     std::to_string(n) + "."};
  }
  std::set<std::string> seen;
  for (const auto& observation : observations) {
    if (!seen.insert(observation.landmarkId).second) {
      return ImageRaysCuboidFitFailure{"Landmark " + quoted(observation.landmarkId) + " was marked more than once."};
    }
  }
  std::vector<NormalizedRay> rays;
  rays.reserve(n);
  for (const auto& observation : observations) {
    auto ray = NormalizedRay::from(observation);
    if (!ray) {
      return ImageRaysCuboidFitFailure{"Ray for " + quoted(observation.landmarkId) +
                                       " has zero length or non-finite values."};
    }
    rays.push_back(std::move(*ray));
  }
  const auto free = sweepAndRefineYaw(rays, std::nullopt);
  if (!free) {
    return ImageRaysCuboidFitFailure{
        "The marked rays are too close to parallel to determine a position. Mark points further apart on the object."};
  }

  YawFit current = *free;
  bool grounded = false;
  if (groundHeightAt) {
    for (int pass = 0; pass < 4; ++pass) {
      const auto ground = groundHeightAt(current.solution.position.x(), current.solution.position.y());
      if (!ground || !std::isfinite(*ground)) break;
      const auto next = sweepAndRefineYaw(rays, *ground + boxHeight / 2);
      if (!next || !next->solution.allLandmarksInFront) break;
      const double shift = std::abs(next->solution.position.x() - current.solution.position.x()) +
                           std::abs(next->solution.position.y() - current.solution.position.y());
      if (!std::isfinite(shift)) break;
      current = *next;
      grounded = true;
      if (shift < 0.01) break;
    }
    if (grounded) {
      const auto ground = groundHeightAt(current.solution.position.x(), current.solution.position.y());
      if (!ground || !std::isfinite(*ground) ||
          std::abs(current.solution.position.z() - (*ground + boxHeight / 2)) > 0.05) {
        grounded = false;
      }
    }
    if (!grounded) current = *free;
  }

  const Vector3d& p = current.solution.position;
  Residuals residuals;
  for (const auto& ray : rays) {
    const Vector3d v = p + rotated(ray.local, current.yaw) - ray.origin;
    const double t = ray.direction.dot(v);
    if (t <= 0) {
      return ImageRaysCuboidFitFailure{"The best fit puts " + quoted(ray.landmarkId) +
                                       " behind the camera that marked it. Check that every ray was marked on the "
                                       "same object."};
    }
    residuals.add(v, t);
  }
  const auto quality = residuals.quality(n);
  if (!quality || !std::isfinite(p.x())) {
    return ImageRaysCuboidFitFailure{
        "The marked rays do not produce a finite solution. Mark points further apart on the object."};
  }

  std::optional<double> yawSensitivity;
  const auto turned =
      solvePositionForYaw(rays, grounded ? std::optional<double>(p.z()) : std::nullopt, current.yaw + kPi / 18);
  if (turned && turned->allLandmarksInFront) {
    yawSensitivity = std::max(0.0, std::sqrt(turned->residualSum / static_cast<double>(n)) - quality->rmsDistance);
  }
  return ImageRaysCuboidFitSuccess{p,
                                   normalizeAngle(current.yaw),
                                   quality->rmsDistance,
                                   quality->meanRange,
                                   quality->rmsAngleDegrees,
                                   yawSensitivity};
}

std::optional<ImageRayFitQuality> ImageRaysCuboidFitter::qualityForPose(
    const std::vector<ImageRayObservation>& observations, const Eigen::Vector3d& position,
    const Eigen::Quaterniond& rotation) {
  if (observations.empty() || !position.allFinite()) return std::nullopt;
  Residuals residuals;
  for (const auto& observation : observations) {
    const auto ray = NormalizedRay::from(observation);
    if (!ray) return std::nullopt;
    const Vector3d v = position + rotation.normalized() * ray->local - ray->origin;
    const double t = ray->direction.dot(v);
    if (!(t > 0)) return std::nullopt;
    residuals.add(v, t);
  }
  return residuals.quality(observations.size());
}

}  // namespace annotation_editor
