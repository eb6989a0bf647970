#include "annotation_editor/src/tools/lidar_cuboid/models/cuboid_transform_change.h"

#include <algorithm>

namespace annotation_editor {

namespace {

using Entries = CuboidTransformChange::Entries;

const std::optional<ostrel_common::LidarFrameCuboidData>* find(const Entries& entries, const LidarFrameKey& key);
bool has(const Entries& entries, const LidarFrameKey& key) { return find(entries, key) != nullptr; }

// `side` followed by every frame only `other` has, as none.
Entries coveringBoth(const Entries& side, const Entries& other) {
  Entries out = side;
  for (const auto& [key, value] : other) {
    if (!has(side, key)) out.emplace_back(key, std::nullopt);
  }
  return out;
}

Entries entriesOf(const FramesToCuboids& frames) {
  Entries out;
  out.reserve(frames.size());
  for (const auto& [key, value] : frames) out.emplace_back(key, value);
  return out;
}

const std::optional<ostrel_common::LidarFrameCuboidData>* find(const Entries& entries, const LidarFrameKey& key) {
  const auto it = std::find_if(entries.begin(), entries.end(), [&key](const auto& entry) { return entry.first == key; });
  return it == entries.end() ? nullptr : &it->second;
}

}  // namespace

CuboidTransformChange::CuboidTransformChange(const Entries& after, const Entries& before)
    : before_(coveringBoth(before, after)), after_(coveringBoth(after, before)) {}

CuboidTransformChange::CuboidTransformChange(const FramesToCuboids& after, const FramesToCuboids& before)
    : CuboidTransformChange(entriesOf(after), entriesOf(before)) {}

bool CuboidTransformChange::isNoOp() const {
  if (before_.size() != after_.size()) return false;
  return std::all_of(before_.begin(), before_.end(), [this](const auto& entry) {
    const auto* other = find(after_, entry.first);
    return other && *other == entry.second;
  });
}

std::vector<LidarFrameKey> CuboidTransformChange::affectedFrameKeys() const {
  std::vector<LidarFrameKey> keys;
  for (const auto& side : {&before_, &after_}) {
    for (const auto& [key, value] : *side) {
      if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
    }
  }
  return keys;
}

CuboidTrack CuboidTransformChange::apply(const CuboidTrack& figure, const Entries& entries) {
  auto frames = figure->data().framesToCuboids;
  for (const auto& [key, value] : entries) {
    if (value) {
      frames.set(key, *value);
    } else {
      frames.remove(key);
    }
  }
  return figure->copyWith(figure->data().copyWith({.framesToCuboids = std::move(frames)}));
}

}  // namespace annotation_editor
