#pragma once
// Plane figures that belong to no frame, drawn as translucent orange discs. They stay in the
// scene whatever frames are staged.
#include <memory>
#include <vector>

#include "annotation_editor/src/lidar/utils/frame_staged_mesh_manager.h"
#include "ostrel_common/models/lidar_camera_image/lidar_camera_image.h"
#include "platform/scene3d/objects.h"

namespace annotation_editor {

struct FrameIndependentPlane {
  ostrel_common::Plane3dData plane;
  bool selectableForEdition = false;
  bool operator==(const FrameIndependentPlane&) const = default;
};

// A plane drawn as a group holding one translucent disc of radius 3, centred on the plane's
// point and facing along its normal (which need not be of unit length).
class PlaneObject3d : public platform::scene3d::Object3D {
 public:
  PlaneObject3d(const platform::scene3d::Vec3& color, const platform::scene3d::Vec3& point,
                const platform::scene3d::Vec3& normal);
  PlaneObject3d(const platform::scene3d::Vec3& color, const ostrel_common::Plane3dData& plane)
      : PlaneObject3d(color, plane.centroid(), plane.normal()) {}
  const std::shared_ptr<platform::scene3d::Mesh>& disc() const { return disc_; }

 private:
  std::shared_ptr<platform::scene3d::Mesh> disc_;
};

class PlaneAnnotationsMeshManager : public FrameStagedMeshManager {
 public:
  PlaneAnnotationsMeshManager(std::vector<ostrel_common::LidarFrameKey> displayableSequenceFrames,
                              std::vector<ostrel_common::LidarFrameKey> initiallyStagedFrames)
      : FrameStagedMeshManager(std::move(displayableSequenceFrames), std::move(initiallyStagedFrames)) {}

  // Rebuilds every disc; the manager hands them to the scene itself.
  void replaceFrameIndependentPlanes(const std::vector<FrameIndependentPlane>& planes);
  Object3DList createInitialScene(const VisualizationSettings&) override { return {}; }
  const std::vector<std::shared_ptr<PlaneObject3d>>& planeObjects() const { return planeObjects_; }

 protected:
  void doShowStagedObjects(const std::vector<ostrel_common::LidarFrameKey>&) override {}
  void doHideStagedObjects(const std::vector<ostrel_common::LidarFrameKey>&) override {}

 private:
  std::vector<std::shared_ptr<PlaneObject3d>> planeObjects_;
};

}  // namespace annotation_editor
