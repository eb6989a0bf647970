#include "annotation_editor/src/editor_3d/models/camera_pose.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "ostrel_common/models/point_cloud_cuboid/point_cloud_cuboid.h"

namespace annotation_editor {

const Quat& Rotation::asQuaternion() const {
  if (!quaternion_) {
    const double a = yaw / 2, b = pitch / 2, c = roll / 2;
    const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b), cc = std::cos(c),
                 sc = std::sin(c);
    const Quat q = platform::scene3d::quat(cc * sb * ca + sc * cb * sa, cc * cb * sa - sc * sb * ca,
                                           sc * cb * ca - cc * sb * sa, cc * cb * ca + sc * sb * sa);
    quaternion_ = q.normalized();
  }
  return *quaternion_;
}

Eigen::Vector3d forwardVector(double pitch, double yaw) {
  return {std::cos(yaw) * std::cos(pitch), std::sin(yaw) * std::cos(pitch), std::sin(pitch)};
}

Eigen::Vector3d leftVector(const Rotation& r) {
  const Eigen::Vector3d v(-std::sin(r.yaw) * std::cos(r.pitch), std::cos(r.yaw) * std::cos(r.pitch), std::sin(r.pitch));
  const double n = v.norm();
  return n == 0 ? v : Eigen::Vector3d(v / n);
}

Eigen::Vector3d horizontalLeftVector(const Rotation& r) {
  Eigen::Vector3d v = leftVector(r);
  v.z() = 0;
  const double n = v.norm();
  return n == 0 ? v : Eigen::Vector3d(v / n);
}

CameraNavigationProfile::CameraNavigationProfile(const Eigen::Vector3d& target, double sceneRadius)
    : sceneRadius_(sceneRadius), targetX_(target.x()), targetY_(target.y()), targetZ_(target.z()) {
  if (!std::isfinite(sceneRadius) || !(sceneRadius > 0) || !target.allFinite()) {
    throw std::invalid_argument("Navigation requires a finite positive scene radius and finite target.");
  }
}

double CameraNavigationProfile::referenceDistance(const Eigen::Vector3d& position) const {
  const double d = (position - target()).norm();
  if (!std::isfinite(d)) return sceneRadius_;
  return std::clamp(d, 0.05 * sceneRadius_, 20 * sceneRadius_);
}

double CameraNavigationProfile::worldUnitsPerPixel(const Eigen::Vector3d& position, double fovDegrees,
                                                   double viewportHeight) const {
  if (!std::isfinite(viewportHeight) || !(viewportHeight > 0) || !std::isfinite(fovDegrees)) return 0;
  const double angle = std::clamp(fovDegrees, 10.0, 120.0) * M_PI / 180;
  const double k = referenceDistance(position) * 2 * std::tan(angle / 2) / viewportHeight;
  return std::isfinite(k) ? k : 0;
}

double CameraNavigationProfile::scrollFraction(double amount) {
  if (!std::isfinite(amount)) return 0;
  return 1 - std::exp(-0.002 * std::clamp(amount, -120.0, 120.0));
}

CameraState CameraState::copyWith(const CopyArgs& args) const {
  return CameraState(args.position.value_or(position_), args.rotation.value_or(rotation_),
                     args.primaryPerspectiveCameraFOV.value_or(primaryPerspectiveCameraFOV_),
                     args.initialRotation ? args.initialRotation : initialRotation_);
}

std::optional<Rotation> CameraState::worldSpaceRotation() const {
  if (!initialRotation_) return std::nullopt;
  return rotation_ + *initialRotation_;
}

const std::optional<Quat>& CameraState::worldSpaceQuaternion() const {
  if (!worldSpaceQuaternion_) {
    const auto r = worldSpaceRotation();
    worldSpaceQuaternion_ = r ? std::optional<Quat>(r->asQuaternion()) : std::nullopt;
  }
  return *worldSpaceQuaternion_;
}

OrthographicCameraProjectionModeWithPoi OrthographicCameraProjectionModeWithPoi::forCuboid(
    const ostrel_common::PointCloudCuboid& cuboid) {
  return {cuboid.getWorldThreePosition(), cuboid.getWorldThreeQuaternion(), cuboid.biggestDiagonal(), 1};
}

const Vec3f& OrthographicCameraProjectionModeWithPoi::axis(int i) const {
  if (!axes_[i]) {
    Eigen::Vector3d unit = Eigen::Vector3d::Zero();
    unit[i] = 1;
    Eigen::Vector3d turned = orientation_ * unit;
    const double n = turned.norm();
    if (n != 0) turned /= n;
    axes_[i] = turned.cast<float>();
  }
  return *axes_[i];
}

const Vec3f& OrthographicCameraProjectionModeWithPoi::poiForwardVector() const { return axis(0); }
const Vec3f& OrthographicCameraProjectionModeWithPoi::poiLeftVector() const { return axis(1); }
const Vec3f& OrthographicCameraProjectionModeWithPoi::poiUpVector() const { return axis(2); }

}  // namespace annotation_editor
