#pragma once
// Where a 3D view's camera is and how it is turned, how far scene-scaled navigation reaches, and
// which projection the view uses. World axes are right-handed with +z up; angles are radians
// unless a name says degrees. Yaw turns about +z from +x toward +y, pitch is the elevation of the
// viewing direction (positive up), roll turns about the viewing direction.
#include <Eigen/Core>
#include <Eigen/Geometry>
#include <optional>
#include <variant>

#include "platform/scene3d/math.h"

namespace ostrel_common {
class PointCloudCuboid;
}

namespace annotation_editor {

class ActiveCamerasProvider;
using platform::scene3d::Quat;
using Vec3f = platform::scene3d::Vec3;

struct Rotation {
  double pitch = 0;
  double yaw = 0;
  double roll = 0;

  Rotation() = default;
  Rotation(double pitch, double yaw, double roll) : pitch(pitch), yaw(yaw), roll(roll) {}

  Rotation operator+(const Rotation& o) const { return {pitch + o.pitch, yaw + o.yaw, roll + o.roll}; }
  Rotation operator-(const Rotation& o) const { return {pitch - o.pitch, yaw - o.yaw, roll - o.roll}; }
  bool operator==(const Rotation& o) const { return yaw == o.yaw && pitch == o.pitch && roll == o.roll; }
  Rotation copyWith(double newPitch, std::optional<double> newYaw = {}, std::optional<double> newRoll = {}) const {
    return {newPitch, newYaw.value_or(yaw), newRoll.value_or(roll)};
  }
  // Unit quaternion with yaw about the quaternion's y axis and roll about its z axis; computed on
  // first read.
  const Quat& asQuaternion() const;

 private:
  mutable std::optional<Quat> quaternion_;
};

// Unit forward vector of a pitch and yaw: (cos y cos p, sin y cos p, sin p).
Eigen::Vector3d forwardVector(double pitch, double yaw);
// The forward vector turned by +pi/2 about +z, normalised (its z kept).
Eigen::Vector3d leftVector(const Rotation& rotation);
// The left vector with z = 0, normalised: (-sin y, cos y, 0).
Eigen::Vector3d horizontalLeftVector(const Rotation& rotation);

class CameraNavigationProfile {
 public:
  // Throws std::invalid_argument unless the radius is finite and positive and the target finite.
  CameraNavigationProfile(const Eigen::Vector3d& target, double sceneRadius);

  double sceneRadius() const { return sceneRadius_; }
  Eigen::Vector3d target() const { return {targetX_, targetY_, targetZ_}; }
  // Distance to the target clamped to [0.05, 20] scene radii; the radius when not finite.
  double referenceDistance(const Eigen::Vector3d& position) const;
  double worldUnitsPerPixel(const Eigen::Vector3d& position, double fovDegrees, double viewportHeight) const;
  // 1 - e^(-0.002 a) for a clamped to [-120, 120]; 0 for a non-finite amount.
  static double scrollFraction(double amount);

 private:
  double sceneRadius_;
  double targetX_, targetY_, targetZ_;
};

class CameraState {
 public:
  CameraState(Eigen::Vector3d position, Rotation rotation, double primaryPerspectiveCameraFOV,
              std::optional<Rotation> initialRotation = std::nullopt)
      : position_(std::move(position)),
        rotation_(rotation),
        primaryPerspectiveCameraFOV_(primaryPerspectiveCameraFOV),
        initialRotation_(initialRotation) {}

  const Eigen::Vector3d& position() const { return position_; }
  const Rotation& rotation() const { return rotation_; }
  double primaryPerspectiveCameraFOV() const { return primaryPerspectiveCameraFOV_; }
  const std::optional<Rotation>& initialRotation() const { return initialRotation_; }

  struct CopyArgs {
    std::optional<Eigen::Vector3d> position;
    std::optional<Rotation> rotation;
    std::optional<double> primaryPerspectiveCameraFOV;
    std::optional<Rotation> initialRotation;  // absent keeps: the initial rotation cannot be cleared
  };
  CameraState copyWith(const CopyArgs& args) const;

  // rotation + initial rotation, per component; none before the scene set the initial rotation.
  std::optional<Rotation> worldSpaceRotation() const;
  // Of the world-space rotation; computed on first read.
  const std::optional<Quat>& worldSpaceQuaternion() const;

  bool operator==(const CameraState& o) const {
    return position_ == o.position_ && rotation_ == o.rotation_ && initialRotation_ == o.initialRotation_ &&
           primaryPerspectiveCameraFOV_ == o.primaryPerspectiveCameraFOV_;
  }

 private:
  Eigen::Vector3d position_;
  Rotation rotation_;
  double primaryPerspectiveCameraFOV_;
  std::optional<Rotation> initialRotation_;
  mutable std::optional<std::optional<Quat>> worldSpaceQuaternion_;
};

struct PerspectiveCameraProjectionMode {
  bool operator==(const PerspectiveCameraProjectionMode&) const = default;
};

// Orthographic view locked onto a point of interest (a cuboid being edited).
class OrthographicCameraProjectionModeWithPoi {
 public:
  OrthographicCameraProjectionModeWithPoi(Vec3f position, Quat orientation, double size, double zoom = 1)
      : position_(position), orientation_(orientation), size_(size), zoom_(zoom) {}
  static OrthographicCameraProjectionModeWithPoi forCuboid(const ostrel_common::PointCloudCuboid& cuboid);

  const Vec3f& position() const { return position_; }
  const Quat& orientation() const { return orientation_; }
  double size() const { return size_; }
  double zoom() const { return zoom_; }
  OrthographicCameraProjectionModeWithPoi copyWith(double zoom) const {
    return {position_, orientation_, size_, zoom};
  }
  // (1,0,0), (0,1,0), (0,0,1) turned by the orientation and normalised; computed on first read.
  const Vec3f& poiForwardVector() const;
  const Vec3f& poiLeftVector() const;
  const Vec3f& poiUpVector() const;

  bool operator==(const OrthographicCameraProjectionModeWithPoi& o) const {
    return position_ == o.position_ && orientation_.coeffs() == o.orientation_.coeffs() && size_ == o.size_ &&
           zoom_ == o.zoom_;
  }

 private:
  const Vec3f& axis(int i) const;
  Vec3f position_;
  Quat orientation_;
  double size_;
  double zoom_;
  mutable std::optional<Vec3f> axes_[3];
};

// Top-down map view; the distance between the two ground points is the framed height at zoom 1.
class TopDownOrthographicCameraProjectionMode {
 public:
  TopDownOrthographicCameraProjectionMode(double zoom, Vec3f top, Vec3f bottom)
      : zoom_(zoom), top_(top), bottom_(bottom) {}
  // Frames the ground plane z = groundHeight as the first active camera sees it (the height of the
  // first point layer of the point cloud, 0 without one). Throws std::runtime_error
  // "Bottom and Top poi not found" when the centre meets the ground but neither edge does.
  static TopDownOrthographicCameraProjectionMode fromActiveCamera(const ActiveCamerasProvider& cameras, double groundHeight);
  double zoom() const { return zoom_; }
  const Vec3f& top() const { return top_; }
  const Vec3f& bottom() const { return bottom_; }
  TopDownOrthographicCameraProjectionMode copyWith(double zoom) const { return {zoom, top_, bottom_}; }
  bool operator==(const TopDownOrthographicCameraProjectionMode&) const = default;

 private:
  double zoom_;
  Vec3f top_;
  Vec3f bottom_;
};

using CameraProjectionMode = std::variant<PerspectiveCameraProjectionMode, OrthographicCameraProjectionModeWithPoi,
                                          TopDownOrthographicCameraProjectionMode>;

}  // namespace annotation_editor
