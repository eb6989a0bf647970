#pragma once
// The reference objects of a lidar-to-lidar calibration (planes given per frame), staged per
// frame like the other annotations of the scene.
#include <vector>

#include "annotation_editor/src/editor_3d/utils/three_mesh_manager.h"
#include "annotation_editor/src/lidar/utils/lidar_to_lidar_calibration_data.h"

namespace annotation_editor {

using ostrel_common::LidarFrameKey;

class LidarLidarCalibrationReferenceObjectsAnnotationsManager : public SupportsFramesBasedVisibility {
 public:
  // Every displayable frame starts staged.
  LidarLidarCalibrationReferenceObjectsAnnotationsManager(std::vector<LidarFrameKey> displayableSequenceFrames,
                                                         ostrel_common::IndicesInclusiveRange sequenceFrameRange);

  Object3DList createInitialScene(const VisualizationSettings& settings) override;
  // Draws the planes of every figure in the frames that have plane data.
  void replaceReferenceObjects(const std::vector<std::shared_ptr<const LidarToLidarReferenceFigure>>& figures);
  // Whether a new list of reference figures needs new objects: another length, or a figure at
  // some position with another uid or version.
  static bool referenceFiguresChanged(const std::vector<std::shared_ptr<const LidarToLidarReferenceFigure>>& before,
                                      const std::vector<std::shared_ptr<const LidarToLidarReferenceFigure>>& after);
  // The objects of a frame; empty outside the sequence's range.
  Object3DList objectsOfFrame(std::int64_t frameIndex) const;

 protected:
  const std::vector<LidarFrameKey>& displayableSequenceFrames() const override { return displayable_; }
  const std::vector<LidarFrameKey>& initiallyStagedFrames() const override { return displayable_; }
  void doShowStagedObjects(const std::vector<LidarFrameKey>& keys) override;
  void doHideStagedObjects(const std::vector<LidarFrameKey>& keys) override;

 private:
  Object3DList objectsOfFrames(const std::vector<LidarFrameKey>& keys) const;

  std::vector<LidarFrameKey> displayable_;
  ostrel_common::FrameIndexInSequenceBasedList<Object3DList> frameObjects_;
};

}  // namespace annotation_editor
