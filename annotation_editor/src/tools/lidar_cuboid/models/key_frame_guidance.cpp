#include "annotation_editor/src/tools/lidar_cuboid/models/key_frame_guidance.h"

#include <algorithm>

#include "annotation_editor/src/tools/lidar_cuboid/utils/key_frame_interpolation_engine.h"

namespace annotation_editor {

using ostrel_common::LidarFrameKey;
using Engine = KeyFrameInterpolationEngine;

namespace {

const char* const kCheckAutoFilled = "Check the auto-filled cuboids. Adjust any cuboid that does not fit.";

bool covers(const std::optional<KeyFrameWorkflowGuidance>& guidance, std::int64_t frameIndex) {
  if (!guidance) return false;
  const auto& gap = std::get<CheckAutoFilledGuidance>(*guidance).gap;
  return gap.firstFrameIndex <= frameIndex && frameIndex <= gap.lastFrameIndex;
}

// Whether derived cuboids lie between the key frame and its linked neighbour in that direction.
bool autoFilledBeside(const FramesToCuboids& frames, const LidarFrameKey& keyFrame, bool forward) {
  const auto& cuboid = frames.find(keyFrame)->cuboid();
  if (!(forward ? cuboid.continuesForward() : cuboid.continuesBackward())) return false;
  const auto neighbour = Engine::neighbourKeyFrame(forward, frames, keyFrame);
  return neighbour && !Engine::derivedFramesBetween(frames, keyFrame, *neighbour).empty();
}

}  // namespace

std::vector<Value<KeyFrameGapCuboidToolAction>> keyFrameGapActions(const LidarCuboidInstanceFigureData& track) {
  std::vector<Value<KeyFrameGapCuboidToolAction>> out;
  const auto keyFrames = track.keyFrames();
  if (keyFrames.size() < 2) return out;
  std::vector<std::int64_t> derived;
  for (const auto& [key, entry] : track.framesToCuboids) {
    if (!entry.cuboid().isKeyFrame()) derived.push_back(key.index);
  }
  std::sort(derived.begin(), derived.end());
  auto cursor = derived.begin();
  for (std::size_t k = 0; k + 1 < keyFrames.size(); ++k) {
    const auto& a = keyFrames[k];
    const auto& b = keyFrames[k + 1];
    while (cursor != derived.end() && *cursor <= a.index) ++cursor;
    std::int64_t count = 0;
    while (cursor != derived.end() && *cursor < b.index) ++cursor, ++count;
    if (b.index - a.index <= 1) continue;
    const bool linked = track.framesToCuboids.find(a)->cuboid().continuesForward() &&
                        track.framesToCuboids.find(b)->cuboid().continuesBackward();
    if (linked) {
      out.push_back(makeValue<EmptyKeyFrameGapCuboidToolAction>(a, b, count));
    } else {
      out.push_back(makeValue<FillKeyFrameGapCuboidToolAction>(a, b));
    }
  }
  return out;
}

std::shared_ptr<const StatusExtraInfo> keyFrameStatus(const LidarFrameKey& frame,
                                                      const LidarCuboidInstanceFigureData& track,
                                                      const std::optional<KeyFrameWorkflowGuidance>& guidance) {
  const auto* entry = track.framesToCuboids.find(frame);
  if (!entry || !track.isKeyFrameTrack()) return nullptr;
  const bool covered = covers(guidance, frame.index);
  if (!entry->cuboid().isKeyFrame()) {
    return std::make_shared<const StatusExtraInfo>(
        "Auto-filled frame", "Ostrel positioned this cuboid. Adjust it if it does not fit.",
        covered ? std::optional<std::string>(kCheckAutoFilled) : std::nullopt, std::vector<StatusExtraInfoAction>{});
  }
  const bool updatesNeighbours = autoFilledBeside(track.framesToCuboids, frame, false) ||
                                 autoFilledBeside(track.framesToCuboids, frame, true);
  std::optional<std::string> notice;
  if (track.framesToCuboids.size() == 1) {
    notice = "Move to another frame and place the cuboid again.";
  } else if (covered) {
    notice = kCheckAutoFilled;
  }
  return std::make_shared<const StatusExtraInfo>(
      "Key frame",
      updatesNeighbours ? "You positioned this cuboid. Changes update nearby auto-filled cuboids."
                        : "You positioned this cuboid. Changes affect only this frame.",
      std::move(notice), std::vector<StatusExtraInfoAction>{});
}

std::optional<KeyFrameWorkflowGuidance> guidanceAfterPlacement(const FramesToCuboids& track,
                                                               const LidarFrameKey& placed) {
  const auto* entry = track.find(placed);
  if (!entry || !entry->cuboid().isKeyFrame() ||
      LidarCuboidInstanceFigureData::editingModeOf(track) != ostrel_common::CuboidTrackEditingMode::keyFrames) {
    return std::nullopt;
  }
  KeyFrameGapRef range{placed.index, placed.index};
  for (const bool forward : {false, true}) {
    const auto neighbour = Engine::neighbourKeyFrame(forward, track, placed);
    if (!neighbour || Engine::derivedFramesBetween(track, placed, *neighbour).empty()) continue;
    (forward ? range.lastFrameIndex : range.firstFrameIndex) = neighbour->index;
  }
  if (range.firstFrameIndex == range.lastFrameIndex) return std::nullopt;
  return CheckAutoFilledGuidance{range};
}

}  // namespace annotation_editor
