#pragma once
// The record of an edit of some frames of one track: their entries before and after (none where
// the frame had, or has, no cuboid). Undo writes the before entries back, redo the after ones.
#include <optional>
#include <utility>
#include <vector>

#include "annotation_editor/src/lidar/cuboid_document_contracts.h"

namespace annotation_editor {

class CuboidTransformChange : public UndoRedoLidarCuboidChange {
 public:
  using Entries = std::vector<std::pair<LidarFrameKey, std::optional<ostrel_common::LidarFrameCuboidData>>>;

  // Frames present on one side only are recorded as none on the other, so both sides cover
  // the same frames.
  CuboidTransformChange(const Entries& after, const Entries& before);
  CuboidTransformChange(const FramesToCuboids& after, const FramesToCuboids& before);

  const Entries& cuboidsBefore() const { return before_; }
  const Entries& cuboidsAfter() const { return after_; }

  CuboidTrack undo(const CuboidTrack& figure) const override { return apply(figure, before_); }
  CuboidTrack redo(const CuboidTrack& figure) const override { return apply(figure, after_); }
  std::vector<LidarFrameKey> affectedFrameKeys() const override;
  // Both sides hold the same frames, perhaps in another order.
  bool isNoOp() const override;

 private:
  static CuboidTrack apply(const CuboidTrack& figure, const Entries& entries);

  Entries before_;
  Entries after_;
};

}  // namespace annotation_editor
