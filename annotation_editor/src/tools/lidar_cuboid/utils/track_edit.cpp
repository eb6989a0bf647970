#include "annotation_editor/src/tools/lidar_cuboid/utils/track_edit.h"

#include <algorithm>

namespace annotation_editor {

using ostrel_common::LidarFrameCuboidData;
using ostrel_common::LidarFrameKey;

TrackEdit::TrackEdit(FramesToCuboids track) : original_(std::move(track)) {
  positions_.reserve(original_.size());
  for (std::size_t i = 0; i < original_.size(); ++i) positions_.try_emplace(original_[i].first, i);
}

const LidarFrameCuboidData* TrackEdit::find(const LidarFrameKey& key) const {
  const auto it = positions_.find(key);
  if (it == positions_.end()) return nullptr;
  return entries_ ? &(*entries_)[it->second].second : &original_[it->second].second;
}

void TrackEdit::set(const LidarFrameKey& key, LidarFrameCuboidData value) {
  if (!entries_) {
    entries_.emplace();
    entries_->reserve(std::max(reserve_, original_.size()));
    entries_->insert(entries_->end(), original_.begin(), original_.end());
  }
  const auto [it, added] = positions_.try_emplace(key, entries_->size());
  if (added) {
    entries_->emplace_back(key, std::move(value));
  } else {
    (*entries_)[it->second].second = std::move(value);
  }
}

FramesToCuboids TrackEdit::result() {
  if (entries_) {
    // Hand the entries over instead of copying them; positions stay valid in the new map.
    original_ = FramesToCuboids(std::move(*entries_));
    entries_.reset();
  }
  return original_;
}

}  // namespace annotation_editor
