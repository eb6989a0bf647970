#pragma once
// Cameras: a world-to-view matrix kept in step with the world matrix, and a projection matrix
// rebuilt by updateProjectionMatrix after any change of the projection's fields.
#include <optional>

#include "platform/scene3d/object3d.h"

namespace platform::scene3d {

// Renders only a window of a larger image (tiled or partly hidden viewports).
struct ViewOffset {
  double fullWidth = 1, fullHeight = 1;
  double offsetX = 0, offsetY = 0;
  double width = 1, height = 1;
  bool operator==(const ViewOffset&) const = default;
};

class Camera : public Object3D {
 public:
  Camera() { layers = Layers{}; }
  bool isCamera() const override { return true; }

  Mat4 matrixWorldInverse = Mat4::Identity();
  Mat4 projectionMatrix = Mat4::Identity();
  Mat4 projectionMatrixInverse = Mat4::Identity();

  virtual void updateProjectionMatrix() = 0;
  void setViewOffset(const ViewOffset& view) {
    view_ = view;
    updateProjectionMatrix();
  }
  void clearViewOffset() {
    view_.reset();
    updateProjectionMatrix();
  }
  const std::optional<ViewOffset>& view() const { return view_; }
  // The direction the camera looks in, in world space.
  Vec3 getWorldDirection();

 protected:
  void onMatrixWorldUpdated() override { matrixWorldInverse = matrixWorld.inverse(); }
  void setProjection(const Mat4& m) {
    projectionMatrix = m;
    projectionMatrixInverse = m.inverse();
  }
  std::optional<ViewOffset> view_;
};

class PerspectiveCamera : public Camera {
 public:
  PerspectiveCamera(double fov = 50, double aspect = 1, double near = 0.1, double far = 2000)
      : fov(fov), aspect(aspect), near(near), far(far) {
    updateProjectionMatrix();
  }
  double fov;  // vertical, degrees
  double aspect;
  double near;
  double far;
  double zoom = 1;
  void updateProjectionMatrix() override;
};

class OrthographicCamera : public Camera {
 public:
  OrthographicCamera(double left = -1, double right = 1, double top = 1, double bottom = -1, double near = 0.1,
                     double far = 2000)
      : left(left), right(right), top(top), bottom(bottom), near(near), far(far) {
    updateProjectionMatrix();
  }
  double left, right, top, bottom, near, far;
  double zoom = 1;
  void updateProjectionMatrix() override;
};

// World point to normalized device coordinates of the camera, and back (z in -1..1).
Vec3 project(const Vec3& world, const Camera& camera);
Vec3 unproject(const Vec3& ndc, const Camera& camera);

}  // namespace platform::scene3d
