#include "annotation_editor/src/lidar/selected_cuboid_info.h"

#include <QString>
#include <algorithm>

namespace annotation_editor {

namespace {

std::string oneDecimal(double value) { return QString::number(value, 'f', 1).toStdString(); }

std::vector<std::int64_t> sortedIndices(const std::vector<LidarFrameKey>& frames) {
  std::vector<std::int64_t> indices;
  for (const auto& frame : frames) indices.push_back(frame.index);
  std::sort(indices.begin(), indices.end());
  return indices;
}

}  // namespace

std::string cuboidSizeText(const ostrel_common::PointCloudCuboid& cuboid) {
  return "LxWxH: " + oneDecimal(cuboid.dx()) + " x " + oneDecimal(cuboid.dy()) + " x " + oneDecimal(cuboid.dz());
}

std::optional<std::string> frameSpanLabel(const LidarCuboidInstanceFigure& track) {
  std::vector<LidarFrameKey> frames;
  for (const auto& entry : track.data().framesToCuboids) frames.push_back(entry.first);
  const auto indices = sortedIndices(frames);
  if (indices.empty()) return std::nullopt;
  if (indices.size() == 1) return "frame " + std::to_string(indices.front());
  return "frames " + std::to_string(indices.front()) + "\u2013" + std::to_string(indices.back());
}

std::vector<LidarFrameKey> retrackConflicts(const LidarCuboidInstanceFigure& target, const std::vector<LidarFrameKey>& frames) {
  std::vector<LidarFrameKey> conflicts;
  for (const auto& frame : frames) {
    if (findFrame(target.data().framesToCuboids, frame)) conflicts.push_back(frame);
  }
  return conflicts;
}

namespace {

// The tracks of `figures` other than `edited` (by tracking uid), in order.
std::vector<const LidarCuboidInstanceFigure*> otherTracks(const std::vector<Value<Figure>>& figures,
                                                          const LidarCuboidInstanceFigure& edited) {
  std::vector<const LidarCuboidInstanceFigure*> tracks;
  for (const auto& figure : figures) {
    const auto* track = figure.as<LidarCuboidInstanceFigure>();
    if (track && track->data().trackingUid() != edited.data().trackingUid()) tracks.push_back(track);
  }
  return tracks;
}

}  // namespace

std::vector<CuboidUidSuggestion> retrackSuggestions(const std::vector<Value<Figure>>& figures,
                                                    const LidarCuboidInstanceFigure& edited) {
  std::vector<CuboidUidSuggestion> suggestions;
  for (const auto* track : otherTracks(figures, edited)) {
    const auto uid = track->data().trackingUid();
    if (!uid) continue;
    const auto& object = track->data().annotationObject;
    suggestions.push_back({*uid, object ? object->objectName : "", frameSpanLabel(*track)});
  }
  return suggestions;
}

RetrackDecision decideRetrack(const std::vector<Value<Figure>>& figures, const LidarCuboidInstanceFigure& edited,
                              const LidarFrameKey& activeFrame, const QUuid& trackingUid, bool allFrames) {
  const LidarCuboidInstanceFigure* target = nullptr;
  for (const auto* track : otherTracks(figures, edited)) {
    if (track->data().trackingUid() == trackingUid) {
      target = track;
      break;
    }
  }
  if (!target) return {};
  std::vector<LidarFrameKey> frames;
  if (allFrames) {
    for (const auto& entry : edited.data().framesToCuboids) frames.push_back(entry.first);
  } else {
    frames.push_back(activeFrame);
  }
  auto conflicts = retrackConflicts(*target, frames);
  if (!conflicts.empty()) return {std::nullopt, std::move(conflicts)};
  return {Value<ToolActionConfig>(makeValue<EditCuboidTrackingUidConfig>(trackingUid, allFrames)), {}};
}

std::string retrackBlockedMessage(const std::vector<LidarFrameKey>& conflicts) {
  std::string joined;
  for (const auto index : sortedIndices(conflicts)) {
    if (!joined.empty()) joined += ", ";
    joined += std::to_string(index);
  }
  return "The target track already has a cuboid on frame(s) " + joined +
         ". Remove the conflicting cuboid(s) first, or re-track a different frame.";
}

}  // namespace annotation_editor
