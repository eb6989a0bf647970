#include "annotation_editor/src/lidar/utils/plane_annotations_mesh_manager.h"

#include "annotation_editor/src/lidar/utils/scene_object_math.h"
#include "platform/scene3d/shape_geometries.h"

namespace annotation_editor {

namespace s3 = platform::scene3d;

PlaneObject3d::PlaneObject3d(const s3::Vec3& color, const s3::Vec3& point, const s3::Vec3& normal) {
  name = "Group";
  auto material = std::make_shared<s3::BasicMaterial>();
  material->color = color;
  material->side = s3::Side::Double;
  material->transparent = true;
  material->opacity = 0.7f;
  disc_ = std::make_shared<s3::Mesh>(s3::circleGeometry(3, 8), material);
  disc_->setQuaternion(quaternionTurningZTowards(normal));
  disc_->position = point;
  add(disc_);
}

void PlaneAnnotationsMeshManager::replaceFrameIndependentPlanes(const std::vector<FrameIndependentPlane>& planes) {
  const auto asList = [this] { return Object3DList(planeObjects_.begin(), planeObjects_.end()); };
  if (!planeObjects_.empty()) {
    removeObjectsFromScene(asList());
    planeObjects_.clear();
  }
  if (planes.empty()) return;
  // #FF5C00
  const s3::Vec3 orange = s3::vec3(1.0, 0x5C / 255.0, 0.0);
  for (const auto& record : planes) planeObjects_.push_back(std::make_shared<PlaneObject3d>(orange, record.plane));
  addObjectsToScene(asList());
}

}  // namespace annotation_editor
