#include "annotation_editor/src/editor_3d/utils/cursor_ray_change_notifier.h"

#include "annotation_editor/src/editor_3d/navigation/octree_navigation_raycasting.h"
#include "annotation_editor/src/editor_3d/view/cameras_manager.h"
#include "platform/scene3d/objects.h"

namespace annotation_editor {

using platform::scene3d::Vec3;

CursorRayChangeNotifier::CursorRayChangeNotifier() = default;

void CursorRayChangeNotifier::onMouseHoversCamera(CameraRenderingInfo& camera, const QPointF& globalPosition,
                                                  const std::string& source) {
  camera.setupRaycaster(globalPosition, raycaster_);
  raySource_ = source;
  intersection_.reset();
  if (approximation_) {
    const auto staged = approximation_->stagedFrames();
    intersection_ = approximation_->intersectPrimaryContent(raycaster_, staged);
    if (!intersection_) intersection_ = approximation_->intersectExtendedContent(raycaster_, staged);
  }
  notify();
}

void CursorRayChangeNotifier::removeRay() {
  raySource_.reset();
  notify();
}

bool CursorRayChangeNotifier::persistCurrentRay() {
  if (!raySource_) return false;
  persistentRays_.push_back({raycaster_.ray.origin, raycaster_.ray.direction, *raySource_});
  ++revision_;
  notify();
  return true;
}

bool CursorRayChangeNotifier::removePersistentRayAt(int index) {
  if (index < 0 || index >= static_cast<int>(persistentRays_.size())) return false;
  persistentRays_.erase(persistentRays_.begin() + index);
  ++revision_;
  notify();
  return true;
}

void CursorRayChangeNotifier::clearAllPersistentRays() {
  if (persistentRays_.empty()) return;
  persistentRays_.clear();
  ++revision_;
  notify();
}

void CursorRayChangeNotifier::changeFeatureEnabled(bool enabled) {
  featureConfig_.featureEnabled = enabled;
  notify();
}

void CursorRayChangeNotifier::changeShowIntersectionOnlyOnImages(bool value) {
  featureConfig_.showIntersectionOnlyOnImages = value;
  notify();
}

platform::Subscription CursorRayChangeNotifier::listen(std::function<void()> onChange) const {
  return changes_.listen([onChange = std::move(onChange)](int) { onChange(); });
}

PersistentRayObject3d::PersistentRayObject3d(PersistentRay ray) : ray_(std::move(ray)) {
  Vec3 direction = ray_.direction;
  if (direction.norm() > 0) direction.normalize();
  const Vec3 end = ray_.origin + direction * kLength;
  auto geometry = std::make_shared<platform::scene3d::BufferGeometry>();
  geometry->setAttribute("position", std::make_shared<platform::scene3d::BufferAttribute>(
                                         std::vector<float>{ray_.origin.x(), ray_.origin.y(), ray_.origin.z(),
                                                            end.x(), end.y(), end.z()},
                                         3));
  auto material = std::make_shared<platform::scene3d::BasicMaterial>();
  material->color = platform::scene3d::vec3(1, 1, 0);
  add(std::make_shared<platform::scene3d::LineSegments>(geometry, material));
}

std::shared_ptr<platform::scene3d::Object3D> SceneObjectFactory::getPointObject3D(const Vec3& point, QRgb color) {
  auto material = std::make_shared<platform::scene3d::BasicMaterial>();
  material->color = platform::scene3d::vec3(qRed(color) / 255.0f, qGreen(color) / 255.0f, qBlue(color) / 255.0f);
  material->opacity = qAlpha(color) / 255.0f;
  material->transparent = qAlpha(color) < 255;
  auto mesh = std::make_shared<platform::scene3d::Mesh>(platform::scene3d::BufferGeometry::box(0.2f, 0.2f, 0.2f),
                                                         material);
  mesh->position = point;
  return mesh;
}

}  // namespace annotation_editor
