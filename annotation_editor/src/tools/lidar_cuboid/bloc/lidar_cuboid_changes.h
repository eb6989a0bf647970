#pragma once
// The recorded edits of a cuboid track: moved or resized cuboids, a cuboid placed on or removed
// from a frame, and a new category or new answers. Each sets absolute values on undo and redo,
// so the tool's history and the editor's document replay them the same way.
#include <optional>
#include <variant>
#include <vector>

#include "annotation_editor/src/lidar/cuboid_document_contracts.h"
#include "annotation_editor/src/tools/lidar_cuboid/models/cuboid_transform_change.h"

namespace annotation_editor {

using ostrel_common::LidarFrameCuboidData;
// Frame entries of one side of a change; none means the frame has no cuboid.
using CuboidFrameStates = CuboidTransformChange::Entries;

// A cuboid placed on (or removed from) one frame, with the track's answers around it.
class FrameCuboidAdditionRemovalChange : public UndoRedoLidarCuboidChange {
 public:
  FrameCuboidAdditionRemovalChange(LidarFrameKey frameKey, std::optional<LidarFrameCuboidData> cuboidBefore,
                                   std::optional<LidarFrameCuboidData> cuboidAfter, ClassificationList classificationsBefore,
                                   ClassificationList classificationsAfter);

  const LidarFrameKey& frameKey() const { return frameKey_; }
  const std::optional<LidarFrameCuboidData>& cuboidBefore() const { return cuboidBefore_; }
  const std::optional<LidarFrameCuboidData>& cuboidAfter() const { return cuboidAfter_; }
  const ClassificationList& classificationsBefore() const { return classificationsBefore_; }
  const ClassificationList& classificationsAfter() const { return classificationsAfter_; }

  CuboidTrack undo(const CuboidTrack& figure) const override;
  CuboidTrack redo(const CuboidTrack& figure) const override;
  std::vector<LidarFrameKey> affectedFrameKeys() const override { return {frameKey_}; }
  bool isNoOp() const override;

 private:
  LidarFrameKey frameKey_;
  std::optional<LidarFrameCuboidData> cuboidBefore_;
  std::optional<LidarFrameCuboidData> cuboidAfter_;
  ClassificationList classificationsBefore_;
  ClassificationList classificationsAfter_;
};

// A new category (every cuboid relabelled) or new answers of the track.
class ObjectAndClassificationsChange : public UndoRedoLidarCuboidChange {
 public:
  ObjectAndClassificationsChange(std::optional<AnnotationObject> objectBefore, std::optional<AnnotationObject> objectAfter,
                                 ClassificationList classificationsBefore, ClassificationList classificationsAfter,
                                 std::vector<LidarFrameKey> affectedFrameKeys, bool objectWideChange);

  CuboidTrack undo(const CuboidTrack& figure) const override {
    return apply(figure, objectBefore_, classificationsBefore_);
  }
  CuboidTrack redo(const CuboidTrack& figure) const override { return apply(figure, objectAfter_, classificationsAfter_); }
  std::vector<LidarFrameKey> affectedFrameKeys() const override { return affectedFrameKeys_; }
  bool objectWideChange() const override { return objectWideChange_; }
  bool isNoOp() const override;

 private:
  static CuboidTrack apply(const CuboidTrack& figure, const std::optional<AnnotationObject>& object,
                           const ClassificationList& classifications);
  std::optional<AnnotationObject> objectBefore_;
  std::optional<AnnotationObject> objectAfter_;
  ClassificationList classificationsBefore_;
  ClassificationList classificationsAfter_;
  std::vector<LidarFrameKey> affectedFrameKeys_;
  bool objectWideChange_;
};

// The first frame placement or removal among a compound's children, or nullptr.
const FrameCuboidAdditionRemovalChange* frameAdditionRemovalChange(const CompoundChange& change);

// Which frames of a track a move or rotation reaches.
struct CurrentFrameChangesScope {
  bool operator==(const CurrentFrameChangesScope&) const = default;
};
struct AllFramesChangesScope {
  bool operator==(const AllFramesChangesScope&) const = default;
};
struct SpecifiedFramesChangesScope {
  // Frame indices.
  std::vector<std::int64_t> frames;
  bool operator==(const SpecifiedFramesChangesScope&) const = default;
};
using CuboidToolChangesScope = std::variant<CurrentFrameChangesScope, AllFramesChangesScope, SpecifiedFramesChangesScope>;

// The frames an edit at `activeFrame` reaches, in order and without repeats. The active frame
// counts even when the track has no cuboid there (except for the all-frames scope).
std::vector<LidarFrameKey> getAffectedFrames(const LidarFrameKey& activeFrame, const CuboidToolChangesScope& scope,
                                             const LidarCuboidInstanceFigure& track);

// Whether two cuboids sit at exactly the same world pose with exactly the same size (no
// tolerance; a not-a-number value never matches).
bool sameCuboidPlacement(const ostrel_common::PointCloudCuboid& a, const ostrel_common::PointCloudCuboid& b);

// A snapshot of some frames taken when an edit starts, turned into one transform change when it
// ends.
class CuboidChangeBuilder {
 public:
  void captureInitialState(const CuboidFrames& frames, const std::vector<LidarFrameKey>& affectedFrames);
  // The change from the snapshot to `current`; none without a snapshot or when nothing moved.
  // The snapshot is used up either way.
  std::shared_ptr<const CuboidTransformChange> createChange(const CuboidFrames& current);
  void clear();
  bool hasCapture() const { return hasCapture_; }

 private:
  CuboidFrames initialCuboids_;
  std::vector<LidarFrameKey> capturedFrames_;
  bool hasCapture_ = false;
};

}  // namespace annotation_editor
