#pragma once
// Guide lines in the 3D scene: the ray through the mouse pointer (white) and the rays the user
// pinned (yellow). The cursor-ray notifier computes the rays; this layer only draws them.
#include <memory>
#include <string>
#include <vector>

#include "annotation_editor/src/editor_3d/utils/three_mesh_manager.h"
#include "platform/scene3d/objects.h"

namespace annotation_editor {

struct PinnedRay {
  platform::scene3d::Vec3 origin = platform::scene3d::Vec3::Zero();
  platform::scene3d::Vec3 direction = platform::scene3d::vec3(0, 0, -1);
  std::string viewName;
};

// What the scene reads of the cursor-ray notifier.
class CursorRaySource {
 public:
  virtual ~CursorRaySource() = default;
  // One ray object, updated in place as the pointer moves.
  virtual std::shared_ptr<const platform::scene3d::Ray> ray() const = 0;
  // The feature is on and some view supplies the ray.
  virtual bool shouldRenderRayIn3d() const = 0;
  virtual std::vector<PinnedRay> persistentRays() const = 0;
  // Grows by one on every pin, removal and clear.
  virtual int persistentRaysVersion() const = 0;
};

// The cursor ray: a group holding a white line from the ray's origin 500 units along it.
class RayObject3d : public platform::scene3d::Object3D {
 public:
  static constexpr float kLength = 500;
  RayObject3d(bool visible, std::shared_ptr<const platform::scene3d::Ray> ray);
  // Shows or hides the line; a shown line is moved onto the ray's current place.
  void onRayChanged(bool visible);
  const std::shared_ptr<platform::scene3d::LineSegments>& line() const { return rayLine_; }

 private:
  platform::scene3d::Vec3 computeEndPoint() const;
  std::shared_ptr<const platform::scene3d::Ray> ray_;
  std::shared_ptr<platform::scene3d::LineSegments> rayLine_;
};

class HelperObjects3dManager : public ThreeMeshManager {
 public:
  void onMouseCursorRayUpdated(const CursorRaySource& notifier);
  Object3DList createInitialScene(const VisualizationSettings&) override;

  const std::shared_ptr<RayObject3d>& cursorRayObject() const { return cursorRayObject_; }
  const Object3DList& persistentRayObjects() const { return persistentRayObjects_; }

 private:
  void syncPersistentRays(const std::vector<PinnedRay>& rays);

  std::shared_ptr<RayObject3d> cursorRayObject_;
  Object3DList persistentRayObjects_;
  int lastPersistentRaysVersion_ = 0;
};

}  // namespace annotation_editor
