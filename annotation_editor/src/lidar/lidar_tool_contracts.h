#pragma once
// What the lidar editor asks of the 3D tools it hosts (cuboid tracks, point-cloud and 3D
// polylines, lidar-to-lidar calibration) and of the loaded sequence. The tools implement these
// next to their own contracts; the editor finds them among its figure tools by figure type.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "annotation_editor/src/common/models/tool_action.h"
#include "annotation_editor/src/lidar/cuboid_document_contracts.h"
#include "annotation_editor/src/tools/bloc/tool_cubit_state.h"
#include "platform/state/stream.h"

namespace annotation_editor {

// The loaded lidar sequence: its frames in order, each with its key and coordinate count.
struct LidarSequenceFrame {
  LidarFrameKey frameKey;
  std::int64_t coordinateCount = 0;
  bool operator==(const LidarSequenceFrame&) const = default;
};

struct LidarSequence {
  std::vector<LidarSequenceFrame> frames;
  std::vector<LidarFrameKey> framesOrder;
  bool operator==(const LidarSequence&) const = default;
};

// One batch the cuboid tool publishes right after an emission that recorded document mutations.
struct PendingCuboidDocumentMutationBatch {
  // The tool state just emitted.
  Value<FigureToolCubitState> toolState;
  // The track after the mutations, restricted to the frames they touch.
  CuboidTrack figure;
  // Frames of the whole track after the mutations.
  std::int64_t appliedDocumentFrameCount = 0;
  // The tracking uid of the whole track after the mutations; none for an empty track.
  std::optional<QUuid> appliedDocumentTrackingUid;
  std::vector<PendingCuboidDocumentMutation> mutations;
};

// The cuboid track tool as the editor's document keeper sees it.
class CuboidDocumentTool {
 public:
  virtual ~CuboidDocumentTool() = default;
  virtual platform::Stream<PendingCuboidDocumentMutationBatch> documentMutationBatches() const = 0;
  // The document mutations pending in the tool's history, in recording order; empties them.
  virtual std::vector<PendingCuboidDocumentMutation> takePendingDocumentMutations() = 0;
  // Publishes keyboard edits still waiting; true when no document mutation is left pending.
  virtual bool prepareForCuboidDocumentTransaction() = 0;
  virtual void updateLidarSequence(const LidarSequence& sequence) = 0;
};

// The multi-frame 3D polyline tool's sequence input.
class Polyline3dSequenceTool {
 public:
  virtual ~Polyline3dSequenceTool() = default;
  virtual void updateLidarSequence(const LidarSequence& sequence) = 0;
};

// The point-cloud polyline tool's frame move.
class PointCloudPolylineFrameTool {
 public:
  virtual ~PointCloudPolylineFrameTool() = default;
  virtual void replaceFrameIndex(std::int64_t frameIndex) = 0;
};

// Tools whose figure carries a classification pipeline of its annotation object.
class ToolMaintainsFigureWithDownstreamClassifications {
 public:
  virtual ~ToolMaintainsFigureWithDownstreamClassifications() = default;
  virtual void replaceObjectAndClearClassifications(const AnnotationObject& annotationObject) = 0;
  virtual void replaceClassifications(const ClassificationForest& results) = 0;
  virtual std::vector<LidarFrameKey> allFramesWithData() const = 0;
};

// The lidar-to-lidar calibration tool's edits from outside the canvas. Its figure data is the
// calibration tool's own type.
struct LidarToLidarCalibrationFigureData;
class LidarToLidarCalibrationTool {
 public:
  virtual ~LidarToLidarCalibrationTool() = default;
  virtual void updateEntireData(const std::shared_ptr<const LidarToLidarCalibrationFigureData>& data) = 0;
  virtual void resetActiveFrameParams() = 0;
  virtual void updateParams(std::optional<double> qw, std::optional<double> qx, std::optional<double> qy,
                            std::optional<double> qz, std::optional<double> x, std::optional<double> y,
                            std::optional<double> z) = 0;
};

// Frame changes the cuboid tool and the 3D polyline tool offer; the option is a LidarFrameKey.
class ChangeActiveFrameLidarCuboidToolAction : public ToolAction {};
class ChangeActiveFramePolyline3dToolAction : public ToolAction {};

}  // namespace annotation_editor
