#pragma once
// Picking for a 3D view: the camera under a global screen point aims one reusable ray caster;
// queries return hits on objects or planes. And the other direction: whether a 3D point, seen
// through the primary camera, falls inside a polygon drawn on the screen.
#include <QPointF>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "annotation_editor/src/editor_3d/view/cameras_manager.h"
#include "platform/scene3d/raycaster.h"

namespace annotation_editor {

using platform::scene3d::Intersection;
using platform::scene3d::Object3D;
using platform::scene3d::Plane;
using platform::scene3d::Raycaster;
using platform::scene3d::Ray;

class EditorRaycaster {
 public:
  static constexpr float kLinesThreshold = 0.3f;
  EditorRaycaster();

  // Set when the view's scene is initialised, before any pointer input reaches the view.
  void setCameraProvider(const ActiveCamerasProvider* provider) { cameraProvider_ = provider; }

  // The same ray object every time: copy what you keep.
  const Ray& getRay(const QPointF& point);
  Raycaster& getRaycaster(const QPointF& point);
  std::vector<Intersection> getIntersections(const QPointF& point, const std::vector<std::shared_ptr<Object3D>>& objects);
  // Stops at the first object (with its descendants) that is hit.
  bool intersectsAny(const QPointF& point, const std::vector<std::shared_ptr<Object3D>>& objects);
  std::optional<platform::scene3d::Vec3> findIntersectionWithPlane(const QPointF& point, const Plane& plane);
  // The plane with normal +z and constant z, that is the points with p.z + z = 0.
  std::optional<platform::scene3d::Vec3> findIntersectionWithXY(const QPointF& point, float z = 0);
  bool pointIsInAnyCameraViewport(const QPointF& point) const;
  bool pointIsInPrimaryCameraViewport(const QPointF& point) const;

 private:
  void prepareForRaycasting(const QPointF& point);
  Raycaster raycaster_;
  const ActiveCamerasProvider* cameraProvider_ = nullptr;
  std::vector<Intersection> intersections_;
};

class ScreenArea {
 public:
  virtual ~ScreenArea() = default;
  // Looks at x and y only.
  virtual bool containsPoint(const platform::scene3d::Vec3& v) const = 0;
  bool containsXY(double x, double y) {
    scratch_ = platform::scene3d::vec3(x, y, 0);
    return containsPoint(scratch_);
  }

 private:
  platform::scene3d::Vec3 scratch_ = platform::scene3d::Vec3::Zero();
};

// Even-odd rule over the implicitly closed polygon, after a bounding-box test.
class PolygonScreenArea final : public ScreenArea {
 public:
  // Throws std::invalid_argument for an empty vertex list.
  explicit PolygonScreenArea(std::vector<QPointF> vertices);
  bool containsPoint(const platform::scene3d::Vec3& v) const override;

 private:
  std::vector<QPointF> vertices_;
  double minX_, maxX_, minY_, maxY_;
};

class PointInScreenAreaChecker {
 public:
  void setCamerasManager(const CamerasManager* manager) { camerasManager_ = manager; }
  // Overwrites `point` with its position in the primary viewport's own pixels (origin at its
  // top-left corner, y down). Points outside the camera's frustum are never in the area.
  bool isPointInArea(platform::scene3d::Vec3& point, std::int64_t seriesKey, const ScreenArea& area);
  void onPointInAreaCheckSeriesFinished(std::int64_t seriesKey);

 private:
  const CamerasManager* camerasManager_ = nullptr;
  std::optional<platform::scene3d::Mat4> viewportMatrix_;
  std::map<std::int64_t, platform::scene3d::Frustum> frustums_;
};

}  // namespace annotation_editor
