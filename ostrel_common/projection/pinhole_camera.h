#pragma once
// A renderer camera whose projection comes from a real camera's intrinsics (focal lengths and
// principal point in image pixels) instead of a field of view, so that a scene drawn through it
// lines up pixel for pixel with the camera's image. Camera space looks along +z, x right, y
// down; pixels count from the image's top-left corner. A view offset renders only a
// sub-rectangle of the image (zoomed camera views) with that rectangle filling the viewport.
#include <Eigen/Core>
#include <Eigen/Geometry>
#include <array>
#include <cstdint>
#include <optional>

#include "ostrel_common/models/support/geometry_2d.h"
#include "ostrel_common/models/support/three_math.h"

namespace ostrel_common {

class PinholeCamera {
 public:
  using Matrix4 = Eigen::Matrix4f;  // the renderer keeps its matrices in single precision

  PinholeCamera(double imageWidth, double imageHeight, double cx, double cy, double fx, double fy);

  // The renderer camera's own state.
  three::Vec3 position = three::vec3(0, 0, 0);
  three::Quat quaternion = three::identityQuat();
  Matrix4 matrixWorld = Matrix4::Identity();
  Matrix4 matrixWorldInverse = Matrix4::Identity();
  Matrix4 projectionMatrix = Matrix4::Identity();
  Matrix4 projectionMatrixInverse = Matrix4::Identity();
  double near = 0.1;
  double far = 2000;
  double aspect = 1;
  double fov = 0;  // not used: the intrinsics define the projection

  double imageWidth() const { return imageWidth_; }
  double imageHeight() const { return imageHeight_; }
  double fx = 0, fy = 0, cx = 0, cy = 0;
  double skew = 0;  // not part of the matrices

  // The rectangle (0, 0) to the image size.
  const Rect& projectionSizeAsRect() const;

  // Position and camera-to-world rotation; callers then update the world matrix and call
  // setIntrinsicParameters.
  void setExtrinsicParameters(const three::Vec3& position, const three::Quat& rotation);
  // The world matrix from position and rotation, and its inverse.
  void updateMatrixWorld();
  // Rebuilds the projection matrix and its inverse.
  void setIntrinsicParameters();
  void updateProjectionMatrix() { setIntrinsicParameters(); }

  // The rectangle (x, y, width, height) of a full size in any unit, converted to image pixels.
  void setViewOffset(double fullWidth, double fullHeight, double x, double y, double width, double height);
  void clearViewOffset();
  bool viewOffsetEnabled() const { return viewOffsetEnabled_; }

  // Orthographic image matrix times intrinsic matrix for the whole image, ignoring any view
  // offset.
  Matrix4 getEntireViewportProjectionMatrix() const;
  // Normalised device coordinates of the whole image to a world-space point; modifies `ndc`.
  Eigen::Vector3f& unproject(Eigen::Vector3f& ndc) const;
  // (x, y, width, height) of the rendered part of the image in pixels.
  std::array<double, 4> getViewportPixelRegion() const;
  // (scale x, scale y, offset x, offset y) that shaders doing their own projection apply.
  std::array<double, 4> getViewportTransformParams() const;

  // Counts projection rebuilds; lets callers see whether a change had any effect.
  std::int64_t projectionRevision() const { return projectionRevision_; }

 private:
  void applyNewOffsetParams(bool enabled, double x, double y, double width, double height);
  Eigen::Matrix4d entireMatrix(double width, double height) const;

  double imageWidth_;
  double imageHeight_;
  mutable std::optional<Rect> projectionSizeAsRect_;
  double fullWidth_, fullHeight_;
  double viewOffsetX_ = 0, viewOffsetY_ = 0;
  double viewWidth_, viewHeight_;
  bool viewOffsetEnabled_ = false;
  std::int64_t projectionRevision_ = 0;
};

}  // namespace ostrel_common
