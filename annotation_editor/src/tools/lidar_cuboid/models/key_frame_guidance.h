#pragma once
// What the cuboid tool tells the annotator about key frames: the status note of the active
// frame, the actions that fill or empty the gap between two key frames, and the request to
// check the cuboids Ostrel filled in after a placement or a filled gap.
#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "annotation_editor/src/common/models/extra_info.h"
#include "annotation_editor/src/common/models/tool_action.h"
#include "annotation_editor/src/tools/lidar_cuboid/models/lidar_cuboid_instance_figure_data.h"

namespace annotation_editor {

// A stretch of frames (first <= last) whose auto-filled cuboids the annotator should check.
struct KeyFrameGapRef {
  std::int64_t firstFrameIndex = 0;
  std::int64_t lastFrameIndex = 0;
  friend bool operator==(const KeyFrameGapRef&, const KeyFrameGapRef&) = default;
};

struct CheckAutoFilledGuidance {
  KeyFrameGapRef gap;
  friend bool operator==(const CheckAutoFilledGuidance&, const CheckAutoFilledGuidance&) = default;
};

// The key-frame workflow guidance an editing state carries.
using KeyFrameWorkflowGuidance = std::variant<CheckAutoFilledGuidance>;

// Two consecutive key frames with at least one frame between them.
class KeyFrameGapCuboidToolAction : public ToolAction {
 public:
  const ostrel_common::LidarFrameKey& startKeyFrame() const { return start_; }
  const ostrel_common::LidarFrameKey& endKeyFrame() const { return end_; }
  // Strictly between the two key frames.
  bool contains(std::int64_t frameIndex) const { return start_.index < frameIndex && frameIndex < end_.index; }

 protected:
  KeyFrameGapCuboidToolAction(ostrel_common::LidarFrameKey start, ostrel_common::LidarFrameKey end)
      : start_(std::move(start)), end_(std::move(end)) {}
  bool sameFields(const ValueObject& other) const override {
    const auto& o = sameClass<KeyFrameGapCuboidToolAction>(other);
    return start_ == o.start_ && end_ == o.end_;
  }

 private:
  ostrel_common::LidarFrameKey start_;
  ostrel_common::LidarFrameKey end_;
};

// The two key frames are not linked: link them and fill the frames between.
class FillKeyFrameGapCuboidToolAction : public KeyFrameGapCuboidToolAction {
 public:
  FillKeyFrameGapCuboidToolAction(ostrel_common::LidarFrameKey start, ostrel_common::LidarFrameKey end)
      : KeyFrameGapCuboidToolAction(std::move(start), std::move(end)) {}
};

// The two key frames are linked: unlink them and remove the derived cuboids between.
class EmptyKeyFrameGapCuboidToolAction : public KeyFrameGapCuboidToolAction {
 public:
  EmptyKeyFrameGapCuboidToolAction(ostrel_common::LidarFrameKey start, ostrel_common::LidarFrameKey end,
                                   std::int64_t derivedFrameCount)
      : KeyFrameGapCuboidToolAction(std::move(start), std::move(end)), derivedFrameCount_(derivedFrameCount) {}
  std::int64_t derivedFrameCount() const { return derivedFrameCount_; }

 protected:
  bool sameFields(const ValueObject& other) const override {
    return KeyFrameGapCuboidToolAction::sameFields(other) &&
           derivedFrameCount_ == sameClass<EmptyKeyFrameGapCuboidToolAction>(other).derivedFrameCount_;
  }

 private:
  std::int64_t derivedFrameCount_;
};

// The fill or empty action of every gap between consecutive key frames, in frame order.
std::vector<Value<KeyFrameGapCuboidToolAction>> keyFrameGapActions(const LidarCuboidInstanceFigureData& track);

// The note shown for the frame of a key-frame track: a key frame or an auto-filled frame.
std::shared_ptr<const StatusExtraInfo> keyFrameStatus(const ostrel_common::LidarFrameKey& frame,
                                                      const LidarCuboidInstanceFigureData& track,
                                                      const std::optional<KeyFrameWorkflowGuidance>& guidance);

// After a cuboid is placed at the frame: the stretch of auto-filled cuboids beside it to check.
std::optional<KeyFrameWorkflowGuidance> guidanceAfterPlacement(const FramesToCuboids& track,
                                                               const ostrel_common::LidarFrameKey& placed);

}  // namespace annotation_editor
