#pragma once
// The shared GPU canvas's own cameras: small parameter and matrix holders for the viewports it
// draws with its own backend, independent of the scene-graph renderer. Column vectors; combined
// = projection × view.
#include <QMatrix4x4>
#include <QVector3D>

namespace annotation_editor::shared_gpu_canvas {

class PerspectiveCamera {
 public:
  static constexpr float kFov = 0.8f;  // vertical, radians
  static constexpr float kNear = 0.1f;
  static constexpr float kFar = 100.0f;

  // View and combined matrices stay identity until the first setPosition, setTarget or
  // updateAspect.
  PerspectiveCamera();

  void setPosition(const QVector3D& position);
  void setTarget(const QVector3D& target);
  void updateAspect(double aspect);

  const QMatrix4x4& viewMatrix() const { return view_; }
  const QMatrix4x4& projectionMatrix() const { return projection_; }
  const QMatrix4x4& combinedMatrix() const { return combined_; }
  const QVector3D& position() const { return position_; }
  const QVector3D& target() const { return target_; }
  const QVector3D& up() const { return up_; }
  double aspect() const { return aspect_; }

 private:
  void updateViewMatrix();
  void updateProjectionMatrix();
  void updateCombinedMatrix() { combined_ = projection_ * view_; }

  QMatrix4x4 view_;
  QMatrix4x4 projection_;
  QMatrix4x4 combined_;
  QVector3D position_{0, 0, 10};
  QVector3D target_{0, 0, 0};
  QVector3D up_{0, 1, 0};
  double aspect_ = 1;
};

// Always looks along −z; four world units wide, its height following the viewport's aspect.
class OrthographicCamera {
 public:
  static constexpr float kViewWidth = 4.0f;
  static constexpr float kFar = 10.0f;

  // Matrices stay identity until updateViewport.
  explicit OrthographicCamera(float nearPlane) : near_(nearPlane) {}

  // Physical pixels; sizes that are not positive are ignored (they have no aspect).
  void updateViewport(int width, int height);

  const QMatrix4x4& viewMatrix() const { return view_; }
  const QMatrix4x4& projectionMatrix() const { return projection_; }
  const QMatrix4x4& combinedMatrix() const { return combined_; }
  const QVector3D& position() const { return position_; }
  float nearPlane() const { return near_; }
  float farPlane() const { return kFar; }
  float left() const { return left_; }
  float right() const { return right_; }
  float top() const { return top_; }
  float bottom() const { return bottom_; }

 private:
  QMatrix4x4 view_;
  QMatrix4x4 projection_;
  QMatrix4x4 combined_;
  QVector3D position_{0, 0, 10};
  float near_;
  float left_ = -2;
  float right_ = 2;
  float top_ = 1.5f;
  float bottom_ = -1.5f;
};

}  // namespace annotation_editor::shared_gpu_canvas
