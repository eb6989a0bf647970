#pragma once
// Edits of a track with constant-time lookups: the entries are copied on the first write only,
// so an edit that writes nothing hands back the very map it started from.
#include <cstddef>
#include <optional>
#include <unordered_map>

#include "annotation_editor/src/tools/lidar_cuboid/models/frames_to_cuboids.h"

namespace annotation_editor {

class TrackEdit {
 public:
  explicit TrackEdit(FramesToCuboids track);

  // The current entry of the frame, or none.
  const ostrel_common::LidarFrameCuboidData* find(const ostrel_common::LidarFrameKey& key) const;
  // Replaces the frame's entry in place, or appends it.
  void set(const ostrel_common::LidarFrameKey& key, ostrel_common::LidarFrameCuboidData value);
  bool changed() const { return entries_.has_value(); }
  // Room for this many entries once the first write copies the track.
  void reserve(std::size_t entries) { reserve_ = entries; }
  // The edited track, or the original map when nothing was written. The edit goes on from it.
  FramesToCuboids result();

 private:
  FramesToCuboids original_;
  std::optional<FramesToCuboids::Entries> entries_;
  std::size_t reserve_ = 0;
  std::unordered_map<ostrel_common::LidarFrameKey, std::size_t> positions_;
};

}  // namespace annotation_editor
