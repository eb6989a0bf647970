#pragma once
// The chunk box drawn in the 3D scene: translucent green walls seen from inside or from both
// sides, or edges only, or nothing; the chosen mode in a small state holder that drives the
// content manager.
#include <memory>
#include <optional>

#include "annotation_editor/src/editor_3d/utils/three_mesh_manager.h"
#include "ostrel_common/models/box3/box3.h"
#include "platform/state/cubit.h"

namespace annotation_editor {

enum class PointsChunkBoxVisualizationMode { innerFaces, outerFaces, edgesOnly, hidden };
// "Inner faces", "All faces", "Edges only", "Hide".
const char* pointsChunkBoxVisualizationModeLabel(PointsChunkBoxVisualizationMode mode);

class PointsChunkBox3dContentManager final : public ThreeMeshManager {
 public:
  explicit PointsChunkBox3dContentManager(std::optional<ostrel_common::Box3> chunkBox) : chunkBox_(std::move(chunkBox)) {}
  Object3DList createInitialScene(const VisualizationSettings& settings) override;
  void changeVisualizationMode(PointsChunkBoxVisualizationMode mode);
  PointsChunkBoxVisualizationMode mode() const { return mode_; }
  const std::shared_ptr<platform::scene3d::Object3D>& object() const { return object_; }

 private:
  std::shared_ptr<platform::scene3d::Object3D> createObject3d() const;
  std::optional<ostrel_common::Box3> chunkBox_;
  PointsChunkBoxVisualizationMode mode_ = PointsChunkBoxVisualizationMode::edgesOnly;
  std::shared_ptr<platform::scene3d::Object3D> object_;
};

struct PointsChunkVisualizationCubitState {
  PointsChunkBoxVisualizationMode mode = PointsChunkBoxVisualizationMode::edgesOnly;
  std::optional<ostrel_common::Box3> chunkBox;
  PointsChunkVisualizationCubitState copyWith(PointsChunkBoxVisualizationMode newMode) const { return {newMode, chunkBox}; }
  bool operator==(const PointsChunkVisualizationCubitState& o) const;
};

class PointsChunkVisualizationCubit : public platform::Cubit<PointsChunkVisualizationCubitState> {
 public:
  explicit PointsChunkVisualizationCubit(std::optional<ostrel_common::Box3> chunkBox)
      : Cubit({PointsChunkBoxVisualizationMode::edgesOnly, std::move(chunkBox)}) {}
  void onVisualizationModeChanged(PointsChunkBoxVisualizationMode mode) { emit(state().copyWith(mode)); }
};

// Passes every change of the chosen mode to the content manager.
class PointsChunkBoxVisualizationIntegration {
 public:
  PointsChunkBoxVisualizationIntegration(PointsChunkVisualizationCubit& cubit, PointsChunkBox3dContentManager& manager);

 private:
  PointsChunkBoxVisualizationMode previous_;
  platform::Subscription subscription_;
};

}  // namespace annotation_editor
