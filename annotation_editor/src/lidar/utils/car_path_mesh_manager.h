#pragma once
// Marks where the recording vehicle (the ego) was in every lidar frame: one object per frame at
// the calibrated sensor pose, drawn as a screen-constant heading arrow, a sphere with a direction
// cone, or the car model. Staged frames together draw the ego's path.
#include <memory>
#include <utility>
#include <vector>

#include "annotation_editor/src/editor_3d/point_cloud/frames_repository.h"
#include "annotation_editor/src/editor_3d/user_settings/viewer3d_settings_repository.h"
#include "annotation_editor/src/lidar/utils/frame_staged_mesh_manager.h"
#include "annotation_editor/src/lidar/utils/ego_vehicle_model_library.h"
#include "platform/scene3d/material.h"
#include "platform/scene3d/objects.h"

namespace annotation_editor {

enum class EgoRepresentation { heading, sphere, model };

struct EgoPose {
  platform::scene3d::Vec3 position = platform::scene3d::Vec3::Zero();
  platform::scene3d::Quat quaternion = platform::scene3d::Quat::Identity();
  double groundOffset = 2;
};

// The world length of the heading gizmo's unit, as its vertex shader computes it: `targetNdc`
// of the viewport height at the origin's depth, at most `maxWorldUnit`.
double headingGizmoWorldUnit(const platform::scene3d::Mat4& projection, const platform::scene3d::Mat4& modelView,
                             double targetNdc = 0.08, double maxWorldUnit = 1.0);

// The mode a viewer starts with: the saved one, where a saved car model needs an available
// model; without a saved mode, the car model when one is available, else the sphere.
EgoVisualizationMode initialEgoVisualizationMode(std::optional<EgoVisualizationMode> saved, bool carModelAvailable);

class CarPathMeshManager : public FrameStagedMeshManager {
 public:
  using EgoObjectsByFrame =
      std::vector<std::pair<ostrel_common::LidarFrameKey, std::vector<std::shared_ptr<platform::scene3d::Object3D>>>>;

  CarPathMeshManager(std::vector<ostrel_common::LidarFrameKey> displayableSequenceFrames, EgoVisualizationMode mode,
                     bool enabled, std::vector<ostrel_common::LidarFrameKey> initiallyStagedFrames);

  // Adds one ego object per frame (a frame given twice gets a second object).
  void loadCarPath(const std::vector<LidarFrame>& frames, EgoVehicleModel model);
  // hidden disables the manager and keeps the representation; the others enable it and
  // rebuild when the representation changes.
  void setMode(EgoVisualizationMode mode);
  // Changes the staging flag only when it differs.
  void setEnabled(bool enabled);
  Object3DList createInitialScene(const VisualizationSettings&) override;
  void dispose() override;

  const EgoObjectsByFrame& egoObjectsByFrame() const { return egoObjectsByFrame_; }
  EgoRepresentation representation() const { return representation_; }
  int meshGeneration() const { return *meshGeneration_; }
  const platform::scene3d::Vec3& egoColor() const { return egoColor_; }

 protected:
  void doShowStagedObjects(const std::vector<ostrel_common::LidarFrameKey>& keys) override;
  void doHideStagedObjects(const std::vector<ostrel_common::LidarFrameKey>& keys) override;

 private:
  Object3DList objectsForFrames(const std::vector<ostrel_common::LidarFrameKey>& keys) const;
  std::shared_ptr<platform::scene3d::Object3D> buildEgoObject(const EgoPose& pose);
  void addHeadingGizmo(platform::scene3d::Object3D& group);
  void addSphereMarker(platform::scene3d::Object3D& group);
  void addEgo(const std::shared_ptr<platform::scene3d::Object3D>& group, EgoVehicleModel model, double groundOffset);
  void rebuildMeshes();

  EgoObjectsByFrame egoObjectsByFrame_;
  std::vector<std::pair<ostrel_common::LidarFrameKey, std::vector<EgoPose>>> egoPosesByFrame_;
  platform::scene3d::Vec3 egoColor_ = platform::scene3d::Vec3::Ones();
  EgoVehicleModel vehicleModel_ = EgoVehicleModel::ostrel1024;
  EgoRepresentation representation_;
  // Shared with pending car-model loads, which drop themselves once it has moved on.
  std::shared_ptr<int> meshGeneration_ = std::make_shared<int>(0);
  std::shared_ptr<platform::scene3d::BufferGeometry> markerSphereGeometry_;
  std::shared_ptr<platform::scene3d::Material> markerSphereMaterial_;
  std::shared_ptr<platform::scene3d::BufferGeometry> markerConeGeometry_;
  std::shared_ptr<platform::scene3d::Material> markerConeMaterial_;
  std::shared_ptr<platform::scene3d::BufferGeometry> headingGizmoGeometry_;
  std::shared_ptr<platform::scene3d::ShaderMaterial> headingGizmoMaterial_;
};

}  // namespace annotation_editor
