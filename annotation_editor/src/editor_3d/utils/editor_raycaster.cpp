#include "annotation_editor/src/editor_3d/utils/editor_raycaster.h"

#include <algorithm>
#include <stdexcept>

namespace annotation_editor {

using platform::scene3d::vec3;

EditorRaycaster::EditorRaycaster() { raycaster_.params.linesThreshold = kLinesThreshold; }

void EditorRaycaster::prepareForRaycasting(const QPointF& point) {
  const auto info = cameraProvider_ ? cameraProvider_->getCameraThatContainsScreenPoint(point) : nullptr;
  if (info) {
    info->setupRaycaster(point, raycaster_);
    return;
  }
  // No camera under the point: a ray that normally misses everything.
  raycaster_.ray.origin = vec3(0, 0, 0);
  raycaster_.ray.direction = vec3(0, 0, -1);
}

const Ray& EditorRaycaster::getRay(const QPointF& point) {
  prepareForRaycasting(point);
  return raycaster_.ray;
}

Raycaster& EditorRaycaster::getRaycaster(const QPointF& point) {
  prepareForRaycasting(point);
  return raycaster_;
}

std::vector<Intersection> EditorRaycaster::getIntersections(const QPointF& point,
                                                            const std::vector<std::shared_ptr<Object3D>>& objects) {
  prepareForRaycasting(point);
  return raycaster_.intersectObjects(objects);
}

bool EditorRaycaster::intersectsAny(const QPointF& point, const std::vector<std::shared_ptr<Object3D>>& objects) {
  prepareForRaycasting(point);
  intersections_.clear();
  for (const auto& object : objects) {
    raycaster_.collect(*object, true, intersections_);
    if (!intersections_.empty()) return true;
  }
  return false;
}

std::optional<platform::scene3d::Vec3> EditorRaycaster::findIntersectionWithPlane(const QPointF& point, const Plane& plane) {
  prepareForRaycasting(point);
  return raycaster_.ray.intersectPlane(plane);
}

std::optional<platform::scene3d::Vec3> EditorRaycaster::findIntersectionWithXY(const QPointF& point, float z) {
  return findIntersectionWithPlane(point, Plane{vec3(0, 0, 1), z});
}

bool EditorRaycaster::pointIsInAnyCameraViewport(const QPointF& point) const {
  return cameraProvider_ && cameraProvider_->getCameraThatContainsScreenPoint(point) != nullptr;
}

bool EditorRaycaster::pointIsInPrimaryCameraViewport(const QPointF& point) const {
  return cameraProvider_ && cameraProvider_->pointIsInPrimaryCameraViewport(point);
}

PolygonScreenArea::PolygonScreenArea(std::vector<QPointF> vertices) : vertices_(std::move(vertices)) {
  if (vertices_.empty()) throw std::invalid_argument("A screen polygon needs at least one vertex");
  minX_ = maxX_ = vertices_[0].x();
  minY_ = maxY_ = vertices_[0].y();
  for (const auto& v : vertices_) {
    minX_ = std::min(minX_, v.x());
    maxX_ = std::max(maxX_, v.x());
    minY_ = std::min(minY_, v.y());
    maxY_ = std::max(maxY_, v.y());
  }
}

bool PolygonScreenArea::containsPoint(const platform::scene3d::Vec3& v) const {
  const double x = v.x(), y = v.y();
  if (x < minX_ || x > maxX_ || y < minY_ || y > maxY_) return false;
  bool inside = false;
  const std::size_t n = vertices_.size();
  for (std::size_t i = 1; i <= n; ++i) {
    const QPointF& p1 = vertices_[i - 1];
    const QPointF& p2 = vertices_[i % n];
    if ((p1.y() > y) != (p2.y() > y) && x <= std::max(p1.x(), p2.x()) &&
        (p1.x() == p2.x() || x <= (y - p1.y()) * (p2.x() - p1.x()) / (p2.y() - p1.y()) + p1.x())) {
      inside = !inside;
    }
  }
  return inside;
}

bool PointInScreenAreaChecker::isPointInArea(platform::scene3d::Vec3& point, std::int64_t seriesKey,
                                             const ScreenArea& area) {
  if (!camerasManager_) throw std::logic_error("PointInScreenAreaChecker used before its cameras manager was set");
  const auto cameras = camerasManager_->getActiveCameras();
  const auto& info = *cameras.front();
  const Camera& camera = *info.camera;
  auto frustum = frustums_.find(seriesKey);
  if (frustum == frustums_.end()) {
    frustum = frustums_
                  .emplace(seriesKey, platform::scene3d::Frustum::fromProjectionMatrix(
                                          platform::scene3d::Mat4(camera.projectionMatrix * camera.matrixWorldInverse)))
                  .first;
  }
  if (!frustum->second.containsPoint(point)) return false;
  if (!viewportMatrix_) {
    const double w = camerasManager_->getPrimaryViewCameraInfo()->viewport->width;
    const double h = camerasManager_->getPrimaryViewCameraInfo()->viewport->height;
    platform::scene3d::Mat4 m = platform::scene3d::Mat4::Identity();
    m(0, 0) = w / 2;
    m(0, 3) = w / 2;
    m(1, 1) = -h / 2;
    m(1, 3) = h / 2;
    m(2, 2) = 0.5;
    m(2, 3) = 0.5;
    viewportMatrix_ = m;
  }
  point = platform::scene3d::applyMatrix4(platform::scene3d::project(point, camera), *viewportMatrix_);
  return area.containsPoint(point);
}

void PointInScreenAreaChecker::onPointInAreaCheckSeriesFinished(std::int64_t seriesKey) {
  frustums_.erase(seriesKey);
  viewportMatrix_.reset();
}

}  // namespace annotation_editor
