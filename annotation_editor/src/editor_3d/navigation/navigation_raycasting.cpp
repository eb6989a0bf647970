#include "annotation_editor/src/editor_3d/navigation/navigation_raycasting.h"

namespace annotation_editor {

std::optional<platform::scene3d::Vec3> XYPlaneNavigationRaycasting::raycast(EditorRaycaster& raycaster,
                                                                          const QPointF& screenPosition) {
  return raycaster.getRaycaster(screenPosition).ray.intersectPlane(plane_);
}

std::optional<platform::scene3d::Vec3> SceneBoundsNavigationRaycasting::raycast(EditorRaycaster& raycaster,
                                                                              const QPointF& screenPosition) {
  if (!centre_) return std::nullopt;
  const Ray& ray = raycaster.getRaycaster(screenPosition).ray;
  const double t = (centre_->cast<double>() - ray.origin.cast<double>()).dot(ray.direction.cast<double>());
  if (!(t > 0)) return std::nullopt;
  return (ray.origin.cast<double>() + ray.direction.cast<double>() * t).cast<float>();
}

}  // namespace annotation_editor
