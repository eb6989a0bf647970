#include "annotation_editor/src/tools/lidar_cuboid/utils/key_frame_interpolation_engine.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>

#include "annotation_editor/src/tools/lidar_cuboid/models/lidar_cuboid_instance_figure_data.h"
#include "annotation_editor/src/tools/lidar_cuboid/utils/track_edit.h"

namespace annotation_editor {

using ostrel_common::LidarFrameCuboidData;
using ostrel_common::LidarFrameKey;
using ostrel_common::PointCloudCuboid;

namespace {

// Positions of the key frames in frame order, by key.
std::unordered_map<LidarFrameKey, std::size_t> positionsOf(const std::vector<LidarFrameKey>& keyFrames) {
  std::unordered_map<LidarFrameKey, std::size_t> out;
  out.reserve(keyFrames.size());
  for (std::size_t i = 0; i < keyFrames.size(); ++i) out.try_emplace(keyFrames[i], i);
  return out;
}

std::optional<std::size_t> positionIn(const std::vector<LidarFrameKey>& keyFrames, const LidarFrameKey& key) {
  const auto it = std::find(keyFrames.begin(), keyFrames.end(), key);
  if (it == keyFrames.end()) return std::nullopt;
  return static_cast<std::size_t>(it - keyFrames.begin());
}

// A difference larger than the tolerance; a value that is not a number always differs.
bool beyond(double a, double b, double tolerance) { return !(std::abs(a - b) <= tolerance); }

void deriveSpan(const AllFramesSensorData& sensorData, const KeyFrameSpan& span, TrackEdit& track,
                FrameKeySet& written) {
  const auto* from = track.find(span.from);
  const auto* to = track.find(span.to);
  if (!from || !to || span.to.index - span.from.index <= 1) return;
  // Derivation never writes key frames, so the two ends stay where they are while the span is
  // written; copies keep them valid across the writes below.
  const PointCloudCuboid fromCuboid = from->cuboid();
  const PointCloudCuboid toCuboid = to->cuboid();
  const double length = static_cast<double>(span.to.index - span.from.index);
  for (auto it = sensorData.upper_bound(span.from.index); it != sensorData.end() && it->first < span.to.index; ++it) {
    if (!it->second.frameKey) continue;
    const auto& key = *it->second.frameKey;
    const auto* existing = track.find(key);
    if (existing && existing->cuboid().isKeyFrame()) continue;
    const bool uniqueSize = existing ? existing->cuboid().uniqueSize() : fromCuboid.uniqueSize();
    const double t = static_cast<double>(it->first - span.from.index) / length;
    auto cuboid = SampledFrameInterpolator::interpolateCuboid(fromCuboid, it->second.sensor, toCuboid, t, uniqueSize,
                                                              existing ? existing->cuboid().uid() : std::nullopt);
    if (existing && !KeyFrameInterpolationEngine::geometryDiffers(existing->cuboid(), cuboid)) continue;
    auto geometry = cuboid;
    track.set(key, LidarFrameCuboidData(std::move(cuboid), ostrel_common::DatasetObjectEditionOrigin::interpolated,
                                        std::move(geometry)));
    written.insert(key);
  }
}

}  // namespace

EnclosingKeyFrames KeyFrameInterpolationEngine::enclosingKeyFrames(std::int64_t frameIndex,
                                                                   const FramesToCuboids& track) {
  EnclosingKeyFrames out;
  for (const auto& key : sortedKeyFrames(track)) {
    if (key.index < frameIndex) {
      out.previous = key;
    } else if (key.index > frameIndex) {
      out.next = key;
      break;
    }
  }
  return out;
}

bool KeyFrameInterpolationEngine::spanIsLive(const LidarFrameCuboidData* from, const LidarFrameCuboidData* to) {
  if (!from || !to || !from->cuboid().continuesForward()) return false;
  return to->cuboid().continuesBackward();
}

std::vector<KeyFrameSpan> KeyFrameInterpolationEngine::liveSpans(const FramesToCuboids& track) {
  std::vector<KeyFrameSpan> out;
  const auto keyFrames = sortedKeyFrames(track);
  const TrackEdit lookup(track);
  for (std::size_t i = 0; i + 1 < keyFrames.size(); ++i) {
    if (spanIsLive(lookup.find(keyFrames[i]), lookup.find(keyFrames[i + 1]))) {
      out.push_back({keyFrames[i], keyFrames[i + 1]});
    }
  }
  return out;
}

FramesToCuboids KeyFrameInterpolationEngine::setSpanConnected(bool connected, const FramesToCuboids& track,
                                                              const LidarFrameKey& a, const LidarFrameKey& b) {
  const auto& from = a.index <= b.index ? a : b;
  const auto& to = a.index <= b.index ? b : a;
  const auto* fromEntry = track.find(from);
  const auto* toEntry = track.find(to);
  if (!fromEntry || !toEntry || !fromEntry->cuboid().isKeyFrame() || !toEntry->cuboid().isKeyFrame()) return track;
  const bool fromChanges = fromEntry->cuboid().continuesForward() != connected;
  const bool toChanges = toEntry->cuboid().continuesBackward() != connected;
  if (!fromChanges && !toChanges) return track;
  FramesToCuboids out = track;
  if (fromChanges) out.set(from, fromEntry->copyWithKeyFrameFlag(true, std::nullopt, connected));
  if (toChanges) out.set(to, toEntry->copyWithKeyFrameFlag(true, connected, std::nullopt));
  return out;
}

std::vector<LidarFrameKey> KeyFrameInterpolationEngine::derivedFramesBetween(const FramesToCuboids& track,
                                                                             const LidarFrameKey& a,
                                                                             const LidarFrameKey& b,
                                                                             const AllFramesSensorData* sensorData) {
  const auto lo = std::min(a.index, b.index);
  const auto hi = std::max(a.index, b.index);
  std::vector<LidarFrameKey> out;
  if (!sensorData) {
    for (const auto* entry : entriesInIndexOrder(track)) {
      const auto index = entry->first.index;
      if (index > lo && index < hi && !entry->second.cuboid().isKeyFrame()) out.push_back(entry->first);
    }
    return out;
  }
  const TrackEdit lookup(track);
  for (auto it = sensorData->upper_bound(lo); it != sensorData->end() && it->first < hi; ++it) {
    if (!it->second.frameKey) continue;
    const auto* entry = lookup.find(*it->second.frameKey);
    if (entry && entry->cuboid().isKeyFrame()) continue;
    out.push_back(*it->second.frameKey);
  }
  return out;
}

std::optional<LidarFrameKey> KeyFrameInterpolationEngine::neighbourKeyFrame(bool forward, const FramesToCuboids& track,
                                                                           const LidarFrameKey& keyFrame) {
  const auto keyFrames = sortedKeyFrames(track);
  const auto position = positionIn(keyFrames, keyFrame);
  if (!position) return std::nullopt;
  if (forward) {
    if (*position + 1 >= keyFrames.size()) return std::nullopt;
    return keyFrames[*position + 1];
  }
  if (*position == 0) return std::nullopt;
  return keyFrames[*position - 1];
}

std::vector<LidarFrameKey> KeyFrameInterpolationEngine::framesAffectedBy(const AllFramesSensorData& sensorData,
                                                                         const FramesToCuboids& track,
                                                                         const LidarFrameKey& keyFrame) {
  std::vector<LidarFrameKey> out;
  const auto keyFrames = sortedKeyFrames(track);
  const auto position = positionIn(keyFrames, keyFrame);
  if (!position) return out;
  const auto* entry = track.find(keyFrame);
  if (*position > 0 && spanIsLive(track.find(keyFrames[*position - 1]), entry)) {
    const auto frames = derivedFramesBetween(track, keyFrames[*position - 1], keyFrame, &sensorData);
    out.insert(out.end(), frames.begin(), frames.end());
  }
  if (*position + 1 < keyFrames.size() && spanIsLive(entry, track.find(keyFrames[*position + 1]))) {
    const auto frames = derivedFramesBetween(track, keyFrame, keyFrames[*position + 1], &sensorData);
    out.insert(out.end(), frames.begin(), frames.end());
  }
  return out;
}

DerivedTrack KeyFrameInterpolationEngine::deriveSpansAround(const AllFramesSensorData& sensorData,
                                                            const std::vector<LidarFrameKey>& changed,
                                                            const FramesToCuboids& track) {
  const auto keyFrames = sortedKeyFrames(track);
  if (keyFrames.size() < 2) return {{}, track};
  const auto positions = positionsOf(keyFrames);
  TrackEdit edit(track);
  std::vector<KeyFrameSpan> spans;
  std::set<std::size_t> collected;  // spans by the position of their `from` key frame
  auto collect = [&](std::size_t fromPosition) {
    const auto& from = keyFrames[fromPosition];
    const auto& to = keyFrames[fromPosition + 1];
    if (spanIsLive(edit.find(from), edit.find(to)) && collected.insert(fromPosition).second) spans.push_back({from, to});
  };
  for (const auto& key : changed) {
    const auto it = positions.find(key);
    if (it == positions.end()) continue;
    if (it->second > 0) collect(it->second - 1);
    if (it->second + 1 < keyFrames.size()) collect(it->second);
  }
  if (spans.empty()) return {{}, track};
  // Only frames the sequence knows are written, however far apart the key frames lie.
  std::size_t between = 0;
  for (const auto& span : spans) {
    between += static_cast<std::size_t>(std::max<std::int64_t>(0, span.to.index - span.from.index - 1));
  }
  between = std::min(between, sensorData.size());
  edit.reserve(track.size() + between);
  DerivedTrack out;
  out.derived.reserve(between);
  for (const auto& span : spans) deriveSpan(sensorData, span, edit, out.derived);
  out.frames = edit.result();
  return out;
}

FramesToCuboids KeyFrameInterpolationEngine::removeOrphanedDerivedFrames(const FramesToCuboids& track) {
  if (track.empty()) return track;
  const auto spans = liveSpans(track);  // in frame order, interiors never overlap
  auto covered = [&spans](std::int64_t index) {
    const auto it = std::lower_bound(spans.begin(), spans.end(), index,
                                     [](const KeyFrameSpan& span, std::int64_t i) { return span.to.index <= i; });
    return it != spans.end() && it->from.index < index && index < it->to.index;
  };
  FramesToCuboids::Entries kept;
  bool removed = false;
  for (const auto& entry : track) {
    if (!entry.second.cuboid().isKeyFrame() && !covered(entry.first.index)) {
      removed = true;
      continue;
    }
    kept.push_back(entry);
  }
  if (!removed) return track;
  return FramesToCuboids(std::move(kept));
}

SealedTrack KeyFrameInterpolationEngine::sealHoleAroundRemovedFrame(
    const FramesToCuboids& track, std::int64_t removedIndex, const std::optional<SampledStepNeighbours>& steps) {
  for (const auto& entry : track) {
    if (entry.first.index == removedIndex) return {track, {}};
  }
  const std::optional<std::int64_t> previousStep = steps ? steps->previous : std::nullopt;
  const std::optional<std::int64_t> nextStep = steps ? steps->next : std::nullopt;
  const FramesToCuboids::Entry* below = nullptr;
  const FramesToCuboids::Entry* above = nullptr;
  for (const auto& entry : track) {
    const auto index = entry.first.index;
    const bool keyFrame = entry.second.cuboid().isKeyFrame();
    if (index < removedIndex && (keyFrame || !previousStep || index <= *previousStep)) {
      if (!below || index > below->first.index) below = &entry;
    } else if (index > removedIndex && (keyFrame || !nextStep || index >= *nextStep)) {
      if (!above || index < above->first.index) above = &entry;
    }
  }
  SealedTrack out{track, {}};
  auto touch = [&out](const LidarFrameKey& key) {
    if (std::find(out.touched.begin(), out.touched.end(), key) == out.touched.end()) out.touched.push_back(key);
  };
  // The frame next to the hole stops linking across it: a key frame drops that link, a derived
  // frame still linked on its far side becomes the key frame that ends the chain there.
  auto seal = [&](const FramesToCuboids::Entry* side, bool belowHole) {
    if (!side) return;
    const auto& [key, entry] = *side;
    const auto& cuboid = entry.cuboid();
    if (!cuboid.isKeyFrame()) {
      const auto enclosing = enclosingKeyFrames(key.index, track);
      const auto& keyFrame = belowHole ? enclosing.previous : enclosing.next;
      const auto* keyEntry = keyFrame ? track.find(*keyFrame) : nullptr;
      if (keyEntry && (belowHole ? keyEntry->cuboid().continuesForward() : keyEntry->cuboid().continuesBackward())) {
        out.frames.set(key, entry.copyWithKeyFrameFlag(true, belowHole, !belowHole));
        touch(key);
        touch(*keyFrame);
      }
    } else if (belowHole ? cuboid.continuesForward() : cuboid.continuesBackward()) {
      out.frames.set(key, belowHole ? entry.copyWithKeyFrameFlag(true, std::nullopt, false)
                                        : entry.copyWithKeyFrameFlag(true, false, std::nullopt));
      touch(key);
    }
  };
  seal(below, true);
  seal(above, false);
  if (out.touched.empty()) return {track, {}};
  return out;
}

bool KeyFrameInterpolationEngine::geometryDiffers(const PointCloudCuboid& a, const PointCloudCuboid& b) {
  const auto& pa = a.worldPositionCached();
  const auto& pb = b.worldPositionCached();
  for (int axis = 0; axis < 3; ++axis) {
    if (beyond(pa[axis], pb[axis], 0.001)) return true;
  }
  if (beyond(a.dx(), b.dx(), 0.001) || beyond(a.dy(), b.dy(), 0.001) || beyond(a.dz(), b.dz(), 0.001)) return true;
  const auto& qa = a.worldRotationCached();
  const auto& qb = b.worldRotationCached();
  const double dot = qa.x() * qb.x() + qa.y() * qb.y() + qa.z() * qb.z() + qa.w() * qb.w();
  return !(1 - std::abs(dot) <= 1.5e-7);
}

}  // namespace annotation_editor
