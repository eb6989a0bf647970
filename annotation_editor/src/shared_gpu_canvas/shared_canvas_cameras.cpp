#include "annotation_editor/src/shared_gpu_canvas/shared_canvas_cameras.h"

#include <cmath>

namespace annotation_editor::shared_gpu_canvas {

PerspectiveCamera::PerspectiveCamera() { updateProjectionMatrix(); }

void PerspectiveCamera::setPosition(const QVector3D& position) {
  position_ = position;
  updateViewMatrix();
  updateCombinedMatrix();
}

void PerspectiveCamera::setTarget(const QVector3D& target) {
  target_ = target;
  updateViewMatrix();
  updateCombinedMatrix();
}

void PerspectiveCamera::updateAspect(double aspect) {
  aspect_ = aspect;
  updateProjectionMatrix();
  updateCombinedMatrix();
}

void PerspectiveCamera::updateViewMatrix() {
  const QVector3D f = (target_ - position_).normalized();
  const QVector3D s = QVector3D::crossProduct(f, up_).normalized();
  const QVector3D u = QVector3D::crossProduct(s, f);
  view_ = QMatrix4x4(s.x(), s.y(), s.z(), -QVector3D::dotProduct(s, position_),  //
                     u.x(), u.y(), u.z(), -QVector3D::dotProduct(u, position_),  //
                     -f.x(), -f.y(), -f.z(), QVector3D::dotProduct(f, position_),  //
                     0, 0, 0, 1);
}

void PerspectiveCamera::updateProjectionMatrix() {
  const double t = std::tan(kFov / 2.0);
  const double n = kNear, f = kFar;
  projection_ = QMatrix4x4(static_cast<float>(1 / (t * aspect_)), 0, 0, 0,  //
                           0, static_cast<float>(1 / t), 0, 0,  //
                           0, 0, static_cast<float>((f + n) / (n - f)), static_cast<float>(2 * f * n / (n - f)),  //
                           0, 0, -1, 0);
}

void OrthographicCamera::updateViewport(int width, int height) {
  if (width <= 0 || height <= 0) return;
  left_ = -kViewWidth / 2;
  right_ = kViewWidth / 2;
  const double h = kViewWidth / (static_cast<double>(width) / height);
  top_ = static_cast<float>(h / 2);
  bottom_ = static_cast<float>(-h / 2);

  view_.setToIdentity();
  view_.translate(-position_);
  projection_ = QMatrix4x4(2 / (right_ - left_), 0, 0, -(right_ + left_) / (right_ - left_),  //
                           0, 2 / (top_ - bottom_), 0, -(top_ + bottom_) / (top_ - bottom_),  //
                           0, 0, -2 / (kFar - near_), -(kFar + near_) / (kFar - near_),  //
                           0, 0, 0, 1);
  combined_ = projection_ * view_;
}

}  // namespace annotation_editor::shared_gpu_canvas
