#include "annotation_editor/src/tools/lidar_cuboid/models/lidar_cuboid_instance_figure_data.h"

#include <algorithm>

namespace annotation_editor {

using ostrel_common::LidarFrameCuboidData;
using ostrel_common::LidarFrameKey;

std::vector<LidarFrameKey> framesInIndexOrder(const FramesToCuboids& frames) {
  std::vector<LidarFrameKey> keys;
  keys.reserve(frames.size());
  for (const auto& entry : frames) keys.push_back(entry.first);
  std::stable_sort(keys.begin(), keys.end(),
                   [](const LidarFrameKey& a, const LidarFrameKey& b) { return a.index < b.index; });
  return keys;
}

std::vector<const FramesToCuboids::Entry*> entriesInIndexOrder(const FramesToCuboids& frames) {
  std::vector<const FramesToCuboids::Entry*> entries;
  entries.reserve(frames.size());
  for (const auto& entry : frames) entries.push_back(&entry);
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto* a, const auto* b) { return a->first.index < b->first.index; });
  return entries;
}

std::vector<LidarFrameKey> sortedKeyFrames(const FramesToCuboids& frames) {
  std::vector<LidarFrameKey> keys;
  for (const auto& entry : frames) {
    if (entry.second.cuboid().isKeyFrame()) keys.push_back(entry.first);
  }
  std::stable_sort(keys.begin(), keys.end(),
                   [](const LidarFrameKey& a, const LidarFrameKey& b) { return a.index < b.index; });
  return keys;
}

LidarCuboidInstanceFigureData LidarCuboidInstanceFigureData::copyWith(const CopyArgs& args) const {
  LidarCuboidInstanceFigureData out = *this;
  out.annotationObject = ostrel_common::applyNullable(args.annotationObject, annotationObject);
  if (args.framesToCuboids) out.framesToCuboids = *args.framesToCuboids;
  return out;
}

CuboidTrackEditingMode LidarCuboidInstanceFigureData::editingModeOf(const FramesToCuboids& frames) {
  for (const auto& entry : frames) {
    const auto& cuboid = entry.second.cuboid();
    if (cuboid.editingMode() == CuboidTrackEditingMode::legacy || !cuboid.keyFrameSchemaVersion()) {
      return CuboidTrackEditingMode::legacy;
    }
  }
  return CuboidTrackEditingMode::keyFrames;
}

LidarCuboidInstanceFigureData LidarCuboidInstanceFigureData::withAllFramesAsKeyFrames(CuboidTrackEditingMode mode) const {
  const auto sorted = entriesInIndexOrder(framesToCuboids);
  FramesToCuboids::Entries entries;
  entries.reserve(sorted.size());
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    const auto& [key, entry] = *sorted[i];
    const bool back = i > 0 && key.index == sorted[i - 1]->first.index + 1;
    const bool fwd = i + 1 < sorted.size() && sorted[i + 1]->first.index == key.index + 1;
    entries.emplace_back(key, entry.copyWithKeyFrameFlag(true, back, fwd).copyWithEditingMode(mode));
  }
  return copyWith({.framesToCuboids = FramesToCuboids(std::move(entries))});
}

bool LidarCuboidInstanceFigureData::isLegacyKeyFrameTrack() const {
  if (framesToCuboids.empty()) return false;
  return std::all_of(framesToCuboids.begin(), framesToCuboids.end(),
                     [](const auto& entry) { return !entry.second.cuboid().keyFrameSchemaVersion(); });
}

bool LidarCuboidInstanceFigureData::hasMixedKeyFrameSchemaVersions() const {
  bool sawNull = false;
  bool sawVersion = false;
  for (const auto& entry : framesToCuboids) {
    (entry.second.cuboid().keyFrameSchemaVersion() ? sawVersion : sawNull) = true;
    if (sawNull && sawVersion) return true;
  }
  return false;
}

std::vector<std::vector<LidarFrameKey>> LidarCuboidInstanceFigureData::runs() const {
  std::vector<std::vector<LidarFrameKey>> out;
  const LidarFrameCuboidData* lastKeyFrame = nullptr;
  for (const auto* sorted : entriesInIndexOrder(framesToCuboids)) {
    const auto& [key, entry] = *sorted;
    const auto& cuboid = entry.cuboid();
    const bool linkedBack =
        cuboid.continuesBackward() && lastKeyFrame && lastKeyFrame->cuboid().continuesForward();
    if (out.empty() || (cuboid.isKeyFrame() && !linkedBack)) out.emplace_back();
    out.back().push_back(key);
    if (cuboid.isKeyFrame()) lastKeyFrame = &entry;
  }
  return out;
}

std::unordered_map<LidarFrameKey, RunLink> LidarCuboidInstanceFigureData::runLinks() const {
  std::unordered_map<LidarFrameKey, RunLink> out;
  if (!isKeyFrameTrack()) return out;
  for (const auto& run : runs()) {
    for (std::size_t j = 0; j < run.size(); ++j) {
      const bool backward = j > 0 && run[j - 1].index + 1 == run[j].index;
      const bool forward = j + 1 < run.size() && run[j + 1].index == run[j].index + 1;
      out[run[j]] = RunLink{backward, forward};
    }
  }
  return out;
}

KeyFrameBounds LidarCuboidInstanceFigureData::keyFrameBoundsAround(std::int64_t frameIndex) const {
  KeyFrameBounds bounds;
  const LidarFrameCuboidData* atIndex = nullptr;
  for (const auto& key : keyFrames()) {
    if (key.index < frameIndex) {
      bounds.previous = key;
    } else if (key.index > frameIndex) {
      if (!bounds.next) bounds.next = key;
    } else if (!atIndex) {
      atIndex = framesToCuboids.find(key);
    }
  }
  const bool backOpen = atIndex ? atIndex->cuboid().continuesBackward() : true;
  const bool fwdOpen = atIndex ? atIndex->cuboid().continuesForward() : true;
  if (bounds.previous && !(backOpen && framesToCuboids.find(*bounds.previous)->cuboid().continuesForward())) {
    bounds.previous.reset();
  }
  if (bounds.next && !(fwdOpen && framesToCuboids.find(*bounds.next)->cuboid().continuesBackward())) {
    bounds.next.reset();
  }
  return bounds;
}

std::optional<FrameIndexSpan> LidarCuboidInstanceFigureData::spanRangeAround(std::int64_t frameIndex) const {
  if (!isKeyFrameTrack()) return std::nullopt;
  const bool held = std::any_of(framesToCuboids.begin(), framesToCuboids.end(),
                                [frameIndex](const auto& entry) { return entry.first.index == frameIndex; });
  if (!held) return std::nullopt;
  const auto bounds = keyFrameBoundsAround(frameIndex);
  if (!bounds.previous && !bounds.next) return std::nullopt;
  return FrameIndexSpan{bounds.previous ? bounds.previous->index : frameIndex,
                        bounds.next ? bounds.next->index : frameIndex};
}

bool LidarCuboidInstanceFigureData::isTerminalKeyFrame(const LidarFrameKey& frame) const {
  const auto* entry = framesToCuboids.find(frame);
  if (!entry || !entry->cuboid().isKeyFrame()) return false;
  return !(entry->cuboid().continuesBackward() && entry->cuboid().continuesForward());
}

}  // namespace annotation_editor
