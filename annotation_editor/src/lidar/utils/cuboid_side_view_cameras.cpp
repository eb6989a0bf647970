#include "annotation_editor/src/lidar/utils/cuboid_side_view_cameras.h"

#include <numbers>

namespace annotation_editor {

namespace s3d = platform::scene3d;

namespace {

Eigen::Quaterniond turn(double angle, const Eigen::Vector3d& axis) {
  return Eigen::Quaterniond(Eigen::AngleAxisd(angle, axis));
}

}  // namespace

void CuboidSideViewCameras::positionCuboidSideView(s3d::OrthographicCamera& camera, double aspect,
                                                   const ostrel_common::PointCloudCuboid& cuboid, SideViewType view) {
  if (!(aspect > 0)) return;
  constexpr double pi = std::numbers::pi;
  const Eigen::Vector3d centre = cuboid.worldPositionCached().cast<double>();
  const Eigen::Quaterniond rotation = cuboid.worldRotationCached();
  Eigen::Vector3d offset;
  Eigen::Quaterniond localTurns;
  double horizontal = 0, vertical = 0, depth = 0;
  switch (view) {
    case SideViewType::left:  // looks towards the box's right side, top up
      offset = cuboid.worldLeftVector().cast<double>() * kCameraDistance;
      localTurns = turn(pi / 2, Eigen::Vector3d::UnitX()) * turn(pi, Eigen::Vector3d::UnitY());
      horizontal = cuboid.dx(), vertical = cuboid.dz(), depth = cuboid.dy();
      break;
    case SideViewType::front:  // from behind, looking along forward, top up
      offset = -cuboid.worldForwardVector().cast<double>() * kCameraDistance;
      localTurns = turn(-pi / 2, Eigen::Vector3d::UnitY()) * turn(-pi / 2, Eigen::Vector3d::UnitZ());
      horizontal = cuboid.dy(), vertical = cuboid.dz(), depth = cuboid.dx();
      break;
    case SideViewType::top:  // straight down, the box's right side up on screen
      offset = cuboid.worldTopVector().cast<double>() * kCameraDistance;
      localTurns = turn(pi, Eigen::Vector3d::UnitZ());
      horizontal = cuboid.dx(), vertical = cuboid.dy(), depth = cuboid.dz();
      break;
  }
  camera.position = (centre + offset).cast<float>();
  camera.setQuaternion(rotation * localTurns);
  applyFrustumBounds(camera, aspect, horizontal, vertical, depth);
  camera.updateMatrixWorld();
}

void CuboidSideViewCameras::positionCuboidCuboidSideView(CameraRenderingInfo& info,
                                                         const ostrel_common::PointCloudCuboid& cuboid, SideViewType view) {
  auto* camera = dynamic_cast<s3d::OrthographicCamera*>(info.camera.get());
  if (!camera || !info.viewport) return;
  positionCuboidSideView(*camera, info.viewport->aspect(), cuboid, view);
}

void CuboidSideViewCameras::applyFrustumBounds(s3d::OrthographicCamera& camera, double aspect, double horizontalSize,
                                               double verticalSize, double depth) {
  double h = verticalSize * kFrustumMargin;
  double w = horizontalSize * kFrustumMargin;
  if (h * aspect >= w) {
    w = h * aspect;
  } else {
    h = w / aspect;
  }
  camera.top = h / 2;
  camera.bottom = -h / 2;
  camera.left = -w / 2;
  camera.right = w / 2;
  camera.near = kCameraDistance - depth / 2 - kDepthSlack;
  camera.far = kCameraDistance + depth / 2 + kDepthSlack;
  camera.zoom = 1;
  camera.updateProjectionMatrix();
}

}  // namespace annotation_editor
