#pragma once
// A frame-staged scene manager that holds its sequence's frame lists and hands objects to the
// scene link only while bound.
#include <utility>
#include <vector>

#include "annotation_editor/src/editor_3d/utils/three_mesh_manager.h"

namespace annotation_editor {

class FrameStagedMeshManager : public SupportsFramesBasedVisibility {
 protected:
  FrameStagedMeshManager(std::vector<ostrel_common::LidarFrameKey> displayableSequenceFrames,
                         std::vector<ostrel_common::LidarFrameKey> initiallyStagedFrames)
      : displayableSequenceFrames_(std::move(displayableSequenceFrames)),
        initiallyStagedFrames_(std::move(initiallyStagedFrames)) {}

  const std::vector<ostrel_common::LidarFrameKey>& displayableSequenceFrames() const override {
    return displayableSequenceFrames_;
  }
  const std::vector<ostrel_common::LidarFrameKey>& initiallyStagedFrames() const override {
    return initiallyStagedFrames_;
  }
  void addObjectsToScene(const Object3DList& objects) {
    if (isBoundToScene() && !objects.empty()) sceneInteractionsProvider()->addToScene(objects);
  }
  void removeObjectsFromScene(const Object3DList& objects) {
    if (isBoundToScene() && !objects.empty()) sceneInteractionsProvider()->removeFromScene(objects);
  }

 private:
  std::vector<ostrel_common::LidarFrameKey> displayableSequenceFrames_;
  std::vector<ostrel_common::LidarFrameKey> initiallyStagedFrames_;
};

}  // namespace annotation_editor
