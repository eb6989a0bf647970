#include "annotation_editor/src/tools/lidar_cuboid/models/frames_to_cuboids.h"

#include <algorithm>

namespace annotation_editor {

using ostrel_common::LidarFrameCuboidData;
using ostrel_common::LidarFrameKey;

FramesToCuboids::FramesToCuboids() : body_(std::make_shared<Body>()) {}

FramesToCuboids::FramesToCuboids(Entries entries) : body_(std::make_shared<Body>(Body{std::move(entries)})) {}

const LidarFrameCuboidData* FramesToCuboids::find(const LidarFrameKey& key) const {
  for (const auto& entry : body_->entries) {
    if (entry.first == key) return &entry.second;
  }
  return nullptr;
}

void FramesToCuboids::clear() {
  if (body_.use_count() > 1) {
    body_ = std::make_shared<Body>();  // nothing worth copying
  } else {
    body_->entries.clear();
  }
}

void FramesToCuboids::set(const LidarFrameKey& key, LidarFrameCuboidData value) {
  auto& entries = detached();
  for (auto& entry : entries) {
    if (entry.first == key) {
      entry.second = std::move(value);
      return;
    }
  }
  entries.emplace_back(key, std::move(value));
}

bool FramesToCuboids::remove(const LidarFrameKey& key) {
  const auto it = std::find_if(body_->entries.begin(), body_->entries.end(),
                               [&key](const Entry& entry) { return entry.first == key; });
  if (it == body_->entries.end()) return false;
  const auto position = it - body_->entries.begin();
  auto& entries = detached();
  entries.erase(entries.begin() + position);
  return true;
}

FramesToCuboids::Entries& FramesToCuboids::detached() {
  if (body_.use_count() > 1) body_ = std::make_shared<Body>(*body_);
  return body_->entries;
}

}  // namespace annotation_editor
