#include "platform/scene3d/raycaster.h"

#include <algorithm>

namespace platform::scene3d {

void Raycaster::setFromCamera(const Vec2& ndc, const Camera& camera) {
  if (const auto* ortho = dynamic_cast<const OrthographicCamera*>(&camera)) {
    const double z = (ortho->near + ortho->far) / (ortho->near - ortho->far);
    ray.origin = unproject(vec3(ndc.x(), ndc.y(), z), camera);
    ray.direction = transformDirection(vec3(0, 0, -1), camera.matrixWorld);
    return;
  }
  ray.origin = vec3(camera.matrixWorld(0, 3), camera.matrixWorld(1, 3), camera.matrixWorld(2, 3));
  const Vec3 through = unproject(vec3(ndc.x(), ndc.y(), 0.5), camera);
  ray.direction = (through.cast<double>() - ray.origin.cast<double>()).normalized().cast<float>();
}

void Raycaster::collect(const Object3D& object, bool recursive, std::vector<Intersection>& out) const {
  if (object.layers.test(layers)) object.raycast(*this, out);
  if (!recursive) return;
  for (const auto& child : object.children()) collect(*child, true, out);
}

void Raycaster::sortByDistance(std::vector<Intersection>& hits) {
  std::stable_sort(hits.begin(), hits.end(),
                   [](const Intersection& a, const Intersection& b) { return a.distance < b.distance; });
}

std::vector<Intersection> Raycaster::intersectObject(const Object3D& object, bool recursive) const {
  std::vector<Intersection> hits;
  collect(object, recursive, hits);
  sortByDistance(hits);
  return hits;
}

std::vector<Intersection> Raycaster::intersectObjects(const std::vector<std::shared_ptr<Object3D>>& objects,
                                                      bool recursive) const {
  std::vector<Intersection> hits;
  for (const auto& object : objects) collect(*object, recursive, hits);
  sortByDistance(hits);
  return hits;
}

}  // namespace platform::scene3d
