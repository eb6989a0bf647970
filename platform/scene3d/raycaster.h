#pragma once
// CPU ray casting through the scene tree: a ray aimed from a camera through normalized device
// coordinates, tested against every object (and its descendants) that shares a render layer.
#include <limits>
#include <memory>
#include <vector>

#include "platform/scene3d/camera.h"
#include "platform/scene3d/object3d.h"

namespace platform::scene3d {

class Raycaster {
 public:
  Ray ray;
  float near = 0;
  float far = std::numeric_limits<float>::infinity();
  Layers layers;
  struct Params {
    float linesThreshold = 1;   // world units
    float pointsThreshold = 1;  // world units
  } params;

  // Perspective: from the camera through the point. Orthographic: from the near plane under the
  // point along the view axis.
  void setFromCamera(const Vec2& ndc, const Camera& camera);
  // Hits of the object (and, when recursive, its descendants) sorted by distance.
  std::vector<Intersection> intersectObject(const Object3D& object, bool recursive = true) const;
  std::vector<Intersection> intersectObjects(const std::vector<std::shared_ptr<Object3D>>& objects,
                                             bool recursive = true) const;
  // Appends hits without sorting.
  void collect(const Object3D& object, bool recursive, std::vector<Intersection>& out) const;
  static void sortByDistance(std::vector<Intersection>& hits);
};

}  // namespace platform::scene3d
