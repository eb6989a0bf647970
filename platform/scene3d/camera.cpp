#include "platform/scene3d/camera.h"

#include <cmath>
#include <numbers>

namespace platform::scene3d {

Vec3 Camera::getWorldDirection() {
  updateWorldMatrix(true, false);
  const Eigen::Vector3d z = matrixWorld.block<3, 1>(0, 2);
  return (-z.normalized()).cast<float>();
}

void PerspectiveCamera::updateProjectionMatrix() {
  double top = near * std::tan(std::numbers::pi / 180 * 0.5 * fov) / zoom;
  double height = 2 * top;
  double width = aspect * height;
  double left = -0.5 * width;
  if (view_) {
    left += view_->offsetX * width / view_->fullWidth;
    top -= view_->offsetY * height / view_->fullHeight;
    width *= view_->width / view_->fullWidth;
    height *= view_->height / view_->fullHeight;
  }
  setProjection(makePerspective(left, left + width, top, top - height, near, far));
}

void OrthographicCamera::updateProjectionMatrix() {
  const double dx = (right - left) / (2 * zoom);
  const double dy = (top - bottom) / (2 * zoom);
  const double cx = (right + left) / 2;
  const double cy = (top + bottom) / 2;
  double l = cx - dx, r = cx + dx, t = cy + dy, b = cy - dy;
  if (view_) {
    const double scaleW = (right - left) / view_->fullWidth / zoom;
    const double scaleH = (top - bottom) / view_->fullHeight / zoom;
    l += scaleW * view_->offsetX;
    r = l + scaleW * view_->width;
    t -= scaleH * view_->offsetY;
    b = t - scaleH * view_->height;
  }
  setProjection(makeOrthographic(l, r, t, b, near, far));
}

Vec3 project(const Vec3& world, const Camera& camera) {
  return applyMatrix4(world, Mat4(camera.projectionMatrix * camera.matrixWorldInverse));
}

Vec3 unproject(const Vec3& ndc, const Camera& camera) {
  return applyMatrix4(ndc, Mat4(camera.matrixWorld * camera.projectionMatrixInverse));
}

}  // namespace platform::scene3d
