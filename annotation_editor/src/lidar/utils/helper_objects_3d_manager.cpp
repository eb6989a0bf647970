#include "annotation_editor/src/lidar/utils/helper_objects_3d_manager.h"

#include "platform/scene3d/shape_geometries.h"

namespace annotation_editor {

namespace s3 = platform::scene3d;

namespace {

s3::Vec3 pointAlong(const s3::Vec3& origin, const s3::Vec3& direction, double length) {
  const Eigen::Vector3d d = direction.cast<double>();
  const double norm = d.norm();
  if (norm == 0) return origin;
  return (origin.cast<double>() + d / norm * length).cast<float>();
}

std::shared_ptr<s3::LineSegments> lineOf(const s3::Vec3& from, const s3::Vec3& to, const s3::Vec3& color) {
  auto material = std::make_shared<s3::BasicMaterial>();
  material->color = color;
  return std::make_shared<s3::LineSegments>(s3::pointsGeometry({from, to}), material);
}

// A pinned ray: a yellow line from its origin 500 units along it.
std::shared_ptr<s3::Object3D> pinnedRayObject(const PinnedRay& ray) {
  auto group = std::make_shared<s3::Object3D>();
  group->name = "Group";
  group->add(lineOf(ray.origin, pointAlong(ray.origin, ray.direction, RayObject3d::kLength), s3::vec3(1, 1, 0)));
  return group;
}

}  // namespace

RayObject3d::RayObject3d(bool visible, std::shared_ptr<const s3::Ray> ray) : ray_(std::move(ray)) {
  name = "Group";
  this->visible = visible;
  rayLine_ = lineOf(ray_->origin, computeEndPoint(), s3::vec3(1, 1, 1));
  add(rayLine_);
}

s3::Vec3 RayObject3d::computeEndPoint() const { return pointAlong(ray_->origin, ray_->direction, kLength); }

void RayObject3d::onRayChanged(bool visible) {
  this->visible = visible;
  if (!visible) return;
  const s3::Vec3 end = computeEndPoint();
  const auto position = rayLine_->geometry->attribute("position");
  for (int c = 0; c < 3; ++c) {
    position->set(0, c, ray_->origin[c]);
    position->set(1, c, end[c]);
  }
  position->markNeedsUpdate();
  rayLine_->geometry->computeBoundingSphere();
}

void HelperObjects3dManager::onMouseCursorRayUpdated(const CursorRaySource& notifier) {
  const bool show = notifier.shouldRenderRayIn3d();
  if (!cursorRayObject_) {
    cursorRayObject_ = std::make_shared<RayObject3d>(show, notifier.ray());
    if (isBoundToScene()) sceneInteractionsProvider()->addToScene({cursorRayObject_});
  } else {
    cursorRayObject_->onRayChanged(show);
  }
  if (notifier.persistentRaysVersion() != lastPersistentRaysVersion_) {
    lastPersistentRaysVersion_ = notifier.persistentRaysVersion();
    syncPersistentRays(notifier.persistentRays());
  }
}

void HelperObjects3dManager::syncPersistentRays(const std::vector<PinnedRay>& rays) {
  if (!persistentRayObjects_.empty()) {
    if (isBoundToScene()) sceneInteractionsProvider()->removeFromScene(persistentRayObjects_);
    persistentRayObjects_.clear();
  }
  for (const auto& ray : rays) persistentRayObjects_.push_back(pinnedRayObject(ray));
  if (!persistentRayObjects_.empty() && isBoundToScene()) sceneInteractionsProvider()->addToScene(persistentRayObjects_);
}

Object3DList HelperObjects3dManager::createInitialScene(const VisualizationSettings&) {
  Object3DList out;
  if (cursorRayObject_) out.push_back(cursorRayObject_);
  out.insert(out.end(), persistentRayObjects_.begin(), persistentRayObjects_.end());
  return out;
}

}  // namespace annotation_editor
