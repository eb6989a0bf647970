#include "annotation_editor/src/tools/lidar_cuboid/utils/key_frame_derivation.h"

#include <algorithm>

#include "annotation_editor/src/tools/lidar_cuboid/models/lidar_cuboid_instance_figure_data.h"
#include "annotation_editor/src/tools/lidar_cuboid/utils/track_edit.h"

namespace annotation_editor {

using ostrel_common::CuboidTrackEditingMode;
using ostrel_common::LidarFrameCuboidData;
using ostrel_common::LidarFrameKey;
using ostrel_common::LidarSensor;
using Engine = KeyFrameInterpolationEngine;

namespace {

bool hasMode(const LidarFrameCuboidData& entry, CuboidTrackEditingMode mode) {
  return entry.cuboid().editingMode() == mode && entry.cuboid().keyFrameSchemaVersion();
}

FramesToCuboids inMode(const FramesToCuboids& track, CuboidTrackEditingMode mode) {
  TrackEdit edit(track);
  for (const auto& [key, entry] : track) {
    if (!hasMode(entry, mode)) edit.set(key, entry.copyWithEditingMode(mode));
  }
  return edit.result();
}

// Whether the derived frame lies inside a live span: promoting it then links it on both sides.
bool insideLiveSpan(const FramesToCuboids& track, const LidarFrameKey& frame) {
  const auto enclosing = Engine::enclosingKeyFrames(frame.index, track);
  return enclosing.previous && enclosing.next &&
         Engine::spanIsLive(track.find(*enclosing.previous), track.find(*enclosing.next));
}

}  // namespace

MissingFrameSensorData::MissingFrameSensorData(const LidarFrameKey& frame)
    : std::runtime_error("No sensor data found for frame " + frame.key + " (index: " + std::to_string(frame.index) +
                         ")") {}

const LidarSensor& sensorForFrame(const CuboidSequenceData& sequence, const LidarFrameKey& frame) {
  for (const auto& loaded : sequence.loadedFrames) {
    if (loaded.frameKey == frame) return loaded.sensor;
  }
  const auto it = sequence.allFramesSensorData.find(frame.index);
  if (it == sequence.allFramesSensorData.end()) throw MissingFrameSensorData(frame);
  return it->second.sensor;
}

AllFramesSensorData derivableSensorData(const CuboidSequenceData& sequence) {
  auto out = sequence.allFramesSensorData;
  for (const auto& loaded : sequence.loadedFrames) {
    out.insert_or_assign(loaded.frameKey.index, FrameSensorRecord{loaded.frameKey, loaded.sensor});
  }
  return out;
}

const AllFramesSensorData& DerivableSensorDataCache::get(const std::shared_ptr<const CuboidSequenceData>& sequence) {
  if (sequence != sequence_) {
    data_ = sequence ? derivableSensorData(*sequence) : AllFramesSensorData{};
    sequence_ = sequence;
  }
  return data_;
}

std::optional<CuboidTransformChange> buildTransformChange(const FramesToCuboids& after, const FramesToCuboids& before) {
  if (after.sameAs(before)) return std::nullopt;
  const TrackEdit afterLookup(after);
  const TrackEdit beforeLookup(before);
  CuboidTransformChange::Entries beforeEntries;
  CuboidTransformChange::Entries afterEntries;
  auto compare = [&](const LidarFrameKey& key) {
    const auto* b = beforeLookup.find(key);
    const auto* a = afterLookup.find(key);
    if (a == b || (a && b && *a == *b)) return;
    if (b) beforeEntries.emplace_back(key, *b);
    if (a) afterEntries.emplace_back(key, *a);
  };
  for (const auto& [key, entry] : before) compare(key);
  for (const auto& [key, entry] : after) {
    if (!beforeLookup.find(key)) compare(key);
  }
  if (beforeEntries.empty() && afterEntries.empty()) return std::nullopt;
  return CuboidTransformChange(afterEntries, beforeEntries);
}

FramesToCuboids legacyTrackHeldFullyKeyed(const FramesToCuboids& track) {
  const auto sorted = entriesInIndexOrder(track);
  TrackEdit edit(track);
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    const auto& [key, entry] = *sorted[i];
    const bool back = i > 0 && sorted[i - 1]->first.index == key.index - 1;
    const bool fwd = i + 1 < sorted.size() && sorted[i + 1]->first.index == key.index + 1;
    const auto& cuboid = entry.cuboid();
    if (cuboid.isKeyFrame() && cuboid.continuesBackward() == back && cuboid.continuesForward() == fwd) continue;
    edit.set(key, entry.copyWithKeyFrameFlag(true, back, fwd));
  }
  return edit.result();
}

DerivedTrack applyKeyFrameDerivation(const AllFramesSensorData& derivable, const std::vector<LidarFrameKey>& editedFrames,
                                     const FramesToCuboids& input, const KeyFrameDerivationOptions& options) {
  const auto mode = LidarCuboidInstanceFigureData::editingModeOf(input);
  const auto track = inMode(input, mode);
  if (mode == CuboidTrackEditingMode::legacy) return {{}, legacyTrackHeldFullyKeyed(track)};

  auto working = track;
  if (options.promoteEditedFrames) {
    TrackEdit edit(track);
    for (const auto& frame : editedFrames) {
      const auto* entry = track.find(frame);
      if (!entry || entry->cuboid().isKeyFrame()) continue;
      const bool live = insideLiveSpan(track, frame);  // judged before any promotion
      edit.set(frame, entry->copyWithKeyFrameFlag(true, live, live));
    }
    working = edit.result();
  }
  for (const auto& frame : options.fillGapsAround) {
    const auto* entry = working.find(frame);
    if (!entry || !entry->cuboid().isKeyFrame()) continue;
    if (const auto previous = Engine::neighbourKeyFrame(false, working, frame)) {
      working = Engine::setSpanConnected(true, working, *previous, frame);
    }
    if (const auto next = Engine::neighbourKeyFrame(true, working, frame)) {
      working = Engine::setSpanConnected(true, working, frame, *next);
    }
  }
  auto derived = Engine::deriveSpansAround(derivable, editedFrames, working);
  return {std::move(derived.derived), Engine::removeOrphanedDerivedFrames(derived.frames)};
}

FramesToCuboids applyAutoInterpolation(const CuboidSequenceData& sequence, const AllFramesSensorData& derivable,
                                       const FramesToCuboids& input, const LidarFrameKey& activeFrame,
                                       const std::vector<LidarFrameKey>& allFramesInOrder,
                                       const AutoInterpolationOptions& options) {
  const auto edited = options.modifiedKeyframes.value_or(std::vector<LidarFrameKey>{activeFrame});
  auto track = input;
  if (sequence.frameLoadSpec &&
      LidarCuboidInstanceFigureData::editingModeOf(track) == CuboidTrackEditingMode::legacy) {
    for (const auto& frame : edited) {
      if (std::find(allFramesInOrder.begin(), allFramesInOrder.end(), frame) == allFramesInOrder.end()) continue;
      if (auto filled =
              SampledFrameInterpolator::interpolate(frame, derivable, track, *sequence.frameLoadSpec, allFramesInOrder)) {
        track = std::move(filled->frames);
      }
    }
  }
  KeyFrameDerivationOptions derivation;
  if (options.placedActiveFrame) derivation.fillGapsAround.push_back(activeFrame);
  return applyKeyFrameDerivation(derivable, edited, track, derivation).frames;
}

FrameKeySet collateralFramesFor(const CuboidSequenceData& sequence, const AllFramesSensorData& derivable,
                                const std::vector<LidarFrameKey>& editedFrames, const FramesToCuboids& track) {
  FrameKeySet out;
  for (const auto& frame : editedFrames) {
    if (sequence.frameLoadSpec) {
      const auto between =
          SampledFrameInterpolator::getIntermediateFrameKeys(frame, sequence.allFramesSensorData, *sequence.frameLoadSpec);
      out.insert(between.begin(), between.end());
    }
    auto promoted = track;
    if (const auto* entry = track.find(frame); entry && !entry->cuboid().isKeyFrame()) {
      const bool live = insideLiveSpan(track, frame);
      promoted.set(frame, entry->copyWithKeyFrameFlag(true, live, live));
    }
    for (const auto& key : Engine::framesAffectedBy(derivable, promoted, frame)) out.insert(key);
  }
  return out;
}

std::optional<FramesToCuboids> copyToFrames(CopyToFramesKind kind, const CuboidSequenceData& sequence,
                                            const AllFramesSensorData& derivable, const FramesToCuboids& track,
                                            const LidarFrameKey& activeFrame,
                                            const std::vector<LidarFrameKey>& allFramesInOrder) {
  const auto mode = LidarCuboidInstanceFigureData::editingModeOf(track);
  const auto* activeEntry = track.find(activeFrame);
  if (mode == CuboidTrackEditingMode::keyFrames || !activeEntry) return std::nullopt;
  const auto found = std::find(allFramesInOrder.begin(), allFramesInOrder.end(), activeFrame);
  if (found == allFramesInOrder.end()) return std::nullopt;
  const LidarFrameCuboidData start = *activeEntry;
  const auto n = static_cast<std::int64_t>(allFramesInOrder.size());
  const auto a = static_cast<std::int64_t>(found - allFramesInOrder.begin());
  const bool forward = kind == CopyToFramesKind::nextFrame || kind == CopyToFramesKind::allNextFrames;
  const std::int64_t step = forward ? 1 : -1;

  // The next cuboid in that direction ends the copy; without one the walk runs off the end.
  std::int64_t b = a + step;
  while (b >= 0 && b < n && !track.find(allFramesInOrder[b])) b += step;
  const bool endFound = b >= 0 && b < n;
  const LidarFrameCuboidData end = endFound ? *track.find(allFramesInOrder[b]) : start;

  std::vector<std::int64_t> targets;
  switch (kind) {
    case CopyToFramesKind::nextFrame:
    case CopyToFramesKind::previousFrame:
      targets.push_back(a + step);
      break;
    case CopyToFramesKind::allNextFrames:
    case CopyToFramesKind::allPreviousFrames:
      for (auto p = a + step; p != b; p += step) targets.push_back(p);
      break;
  }
  std::erase_if(targets, [n](std::int64_t p) { return p < 0 || p >= n; });

  TrackEdit working(track);
  std::vector<LidarFrameKey> targetKeys;
  for (const auto p : targets) {
    const auto& key = allFramesInOrder[p];
    const auto& sensor = sensorForFrame(sequence, key);
    const auto* current = working.find(key);
    const bool uniqueSize = current && current->cuboid().uniqueSize();
    const auto copied =
        SampledFrameInterpolator::interpolateBetweenFrames(start, a, p, sensor, end, b, uniqueSize)
            .copyWith({.creationOrigin = ostrel_common::DatasetObjectEditionOrigin::copiedFromFrame})
            .copyWithKeyFrameFlag(true)
            .copyWithEditingMode(mode);
    working.set(key, copied);
    targetKeys.push_back(key);
  }

  bool wroteAnchors = false;
  if (sequence.frameLoadSpec) {
    std::vector<std::int64_t> positions{a};
    positions.insert(positions.end(), targets.begin(), targets.end());
    if (endFound) positions.push_back(b);
    std::sort(positions.begin(), positions.end());
    std::vector<LidarFrameKey> anchors;
    for (const auto p : positions) anchors.push_back(allFramesInOrder[p]);
    const auto current = working.result();
    if (const auto filled = SampledFrameInterpolator::interpolateBetweenAnchors(sequence.allFramesSensorData, anchors,
                                                                                current, *sequence.frameLoadSpec)) {
      for (const auto& key : filled->written) {
        working.set(key, filled->frames.find(key)->copyWithKeyFrameFlag(true).copyWithEditingMode(mode));
      }
      wroteAnchors = !filled->written.empty();
    }
  }
  if (targets.empty() && !wroteAnchors) return std::nullopt;
  return applyKeyFrameDerivation(derivable, targetKeys, working.result(), {.promoteEditedFrames = false}).frames;
}

}  // namespace annotation_editor
