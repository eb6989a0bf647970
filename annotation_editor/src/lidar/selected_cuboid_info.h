#pragma once
// What the selected-cuboid bar of the lidar editor shows and checks: the size text, the frame
// span of a track, and which frames block moving cuboids onto another track.
#include <optional>
#include <string>
#include <vector>

#include "annotation_editor/src/common/models/tool_action.h"
#include "annotation_editor/src/lidar/lidar_figures.h"

namespace annotation_editor {

// Sent with the re-track action: move the edited track's cuboids (all frames, or the active one)
// onto the track with this tracking uid.
class EditCuboidTrackingUidConfig : public ToolActionConfig {
 public:
  EditCuboidTrackingUidConfig(QUuid trackingUid, bool allFrames) : trackingUid_(trackingUid), allFrames_(allFrames) {}
  const QUuid& trackingUid() const { return trackingUid_; }
  bool allFrames() const { return allFrames_; }

 protected:
  bool sameFields(const ValueObject& other) const override {
    const auto& o = sameClass<EditCuboidTrackingUidConfig>(other);
    return trackingUid_ == o.trackingUid_ && allFrames_ == o.allFrames_;
  }

 private:
  QUuid trackingUid_;
  bool allFrames_;
};

// Sent with the dimensions action: the new dimensions of the active frame's cuboid.
class EditCuboidDimensionsConfig : public ToolActionConfig {
 public:
  EditCuboidDimensionsConfig(double dx, double dy, double dz) : dx_(dx), dy_(dy), dz_(dz) {}
  double dx() const { return dx_; }
  double dy() const { return dy_; }
  double dz() const { return dz_; }

 protected:
  bool sameFields(const ValueObject& other) const override {
    const auto& o = sameClass<EditCuboidDimensionsConfig>(other);
    return dx_ == o.dx_ && dy_ == o.dy_ && dz_ == o.dz_;
  }

 private:
  double dx_, dy_, dz_;
};

// A track offered as re-track target.
struct CuboidUidSuggestion {
  QUuid trackingUid;
  std::string objectName;
  std::optional<std::string> frameSpan;
  bool operator==(const CuboidUidSuggestion&) const = default;
};

// The other tracks among the editor's figures, as targets; tracks without frames have no
// tracking uid and are not offered.
std::vector<CuboidUidSuggestion> retrackSuggestions(const std::vector<Value<Figure>>& figures,
                                                    const LidarCuboidInstanceFigure& edited);

// What a re-track onto `trackingUid` does: a configuration to send, or the frames that block it
// (empty when there is no such track).
struct RetrackDecision {
  std::optional<Value<ToolActionConfig>> config;
  std::vector<LidarFrameKey> conflicts;
};
RetrackDecision decideRetrack(const std::vector<Value<Figure>>& figures, const LidarCuboidInstanceFigure& edited,
                              const LidarFrameKey& activeFrame, const QUuid& trackingUid, bool allFrames);

// "LxWxH: 4.5 x 1.9 x 1.6"
std::string cuboidSizeText(const ostrel_common::PointCloudCuboid& cuboid);

// "frame 7", "frames 3–9", none for a track without frames.
std::optional<std::string> frameSpanLabel(const LidarCuboidInstanceFigure& track);

// The frames of `frames` on which `target` already has a cuboid, in the order of `frames`.
std::vector<LidarFrameKey> retrackConflicts(const LidarCuboidInstanceFigure& target, const std::vector<LidarFrameKey>& frames);

// The message of the dialog that refuses a re-track onto occupied frames.
std::string retrackBlockedMessage(const std::vector<LidarFrameKey>& conflicts);

}  // namespace annotation_editor
