#pragma once
// The rings of the distance-from-ego ruler: for every ring a translucent vertical tube of its
// radius and a flat band just outside it, around the lidar sensor of every staged frame. One
// pair of instanced meshes per ring covers all frames; staging a frame only rewrites that
// frame's instance scale.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "annotation_editor/src/editor_3d/point_cloud/distance_from_ego_ruler_cubit.h"
#include "annotation_editor/src/editor_3d/point_cloud/frames_repository.h"
#include "annotation_editor/src/lidar/utils/frame_staged_mesh_manager.h"
#include "platform/scene3d/objects.h"

namespace annotation_editor {

struct BarrierMeshPair {
  std::shared_ptr<platform::scene3d::InstancedMesh> wallMesh;
  std::shared_ptr<platform::scene3d::InstancedMesh> ringMesh;
  double distance = 0;
  std::uint32_t color = 0;
};

class DistanceFromEgoBarriersObject3d : public platform::scene3d::Object3D, public FrameStagedMeshManager {
 public:
  static constexpr double kBandWidth = 0.5;

  DistanceFromEgoBarriersObject3d(std::vector<ostrel_common::LidarFrameKey> displayableSequenceFrames,
                                  DistanceFromEgoRulerCubitState rulerState, ostrel_common::IndicesInclusiveRange range,
                                  std::vector<ostrel_common::LidarFrameKey> initiallyStagedFrames);

  void onDistanceFromEgoRulerCubitStateChanged(const DistanceFromEgoRulerCubitState& state);
  void onFramesLoaded(const std::vector<LidarFrame>& frames);
  Object3DList createInitialScene(const VisualizationSettings&) override { return {}; }

  const std::map<std::string, BarrierMeshPair>& barrierMeshPairs() const { return barrierMeshPairs_; }

 protected:
  void doShowStagedObjects(const std::vector<ostrel_common::LidarFrameKey>& keys) override;
  void doHideStagedObjects(const std::vector<ostrel_common::LidarFrameKey>& keys) override;

 private:
  bool ringVisible(const DistanceBarrier& ring) const { return rulerState_.globalBarriersEnabled && ring.enabled; }
  // Slot of a frame in the instance lists; none outside the sequence's range.
  std::optional<int> slotOf(std::int64_t frameIndex) const;
  void syncBarrierMeshes();
  void refreshAllBarrierVisibility();
  void initializeMeshPositions(const BarrierMeshPair& pair);
  void writeInstance(const BarrierMeshPair& pair, int slot, const Eigen::Vector3d& position, bool visible);
  void changeBarrierVisibilityAtListIndex(int slot, const BarrierMeshPair& pair, bool visible);
  void removePair(const BarrierMeshPair& pair);
  static void flag(const BarrierMeshPair& pair);
  void flagAll();

  ostrel_common::FrameIndexInSequenceBasedList<LidarFrame> framesByIndex_;
  DistanceFromEgoRulerCubitState rulerState_;
  std::map<std::string, BarrierMeshPair> barrierMeshPairs_;
};

class DistanceFromEgoBarrierAnnotationsManager : public ThreeMeshManager, public ReactsToStagedFramesChange {
 public:
  DistanceFromEgoBarrierAnnotationsManager(std::vector<ostrel_common::LidarFrameKey> displayableSequenceFrames,
                                           DistanceFromEgoRulerCubitState rulerState,
                                           ostrel_common::IndicesInclusiveRange range,
                                           std::vector<ostrel_common::LidarFrameKey> initiallyStagedFrames);

  Object3DList createInitialScene(const VisualizationSettings&) override { return {barriers_}; }
  void onDistanceFromEgoRulerCubitStateChanged(const DistanceFromEgoRulerCubitState& state) {
    barriers_->onDistanceFromEgoRulerCubitStateChanged(state);
  }
  void onFramesLoaded(const std::vector<LidarFrame>& frames) { barriers_->onFramesLoaded(frames); }
  void onFramesVisibilityChanged(
      const ostrel_common::FrameIndexInSequenceBasedList<ostrel_common::FrameVisibility>& visibility) override {
    barriers_->onFramesVisibilityChanged(visibility);
  }
  const std::shared_ptr<DistanceFromEgoBarriersObject3d>& barriers() const { return barriers_; }

 private:
  std::shared_ptr<DistanceFromEgoBarriersObject3d> barriers_;
};

}  // namespace annotation_editor
