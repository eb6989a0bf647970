#pragma once
// The cuboids of one track, frame by frame, in insertion order. Copies share one body until one
// of them is written, so a routine that changes nothing hands back the very same map and callers
// can skip work with `sameAs` instead of comparing every cuboid.
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "ostrel_common/models/lidar_frame_key/lidar_frame_key.h"
#include "ostrel_common/models/point_cloud_cuboid/lidar_frame_cuboid_data.h"

namespace annotation_editor {

class FramesToCuboids {
 public:
  using Entry = std::pair<ostrel_common::LidarFrameKey, ostrel_common::LidarFrameCuboidData>;
  using Entries = std::vector<Entry>;
  using const_iterator = Entries::const_iterator;
  using iterator = Entries::iterator;
  using value_type = Entry;

  FramesToCuboids();
  FramesToCuboids(Entries entries);  // NOLINT: a plain list of entries is a track
  FramesToCuboids(std::initializer_list<Entry> entries) : FramesToCuboids(Entries(entries)) {}

  // Reading never copies.
  const Entries& entries() const { return body_->entries; }
  std::size_t size() const { return body_->entries.size(); }
  bool empty() const { return body_->entries.empty(); }
  const_iterator begin() const { return body_->entries.begin(); }
  const_iterator end() const { return body_->entries.end(); }
  const_iterator cbegin() const { return begin(); }
  const_iterator cend() const { return end(); }
  const Entry& front() const { return body_->entries.front(); }
  const Entry& operator[](std::size_t i) const { return body_->entries[i]; }
  // The entry of the frame, or none (a linear scan: tracks are searched through an index built
  // by the routine that needs many lookups).
  const ostrel_common::LidarFrameCuboidData* find(const ostrel_common::LidarFrameKey& key) const;
  bool contains(const ostrel_common::LidarFrameKey& key) const { return find(key) != nullptr; }

  // Writing detaches this map from every copy first. Iterating a map that is not const counts
  // as writing: read through a const reference to keep sharing.
  iterator begin() { return detached().begin(); }
  iterator end() { return detached().end(); }
  void clear();
  template <typename... Args>
  Entry& emplace_back(Args&&... args) {
    return detached().emplace_back(std::forward<Args>(args)...);
  }
  void push_back(Entry entry) { detached().push_back(std::move(entry)); }
  iterator erase(iterator it) { return detached().erase(it); }
  // Replaces the frame's entry in place, or appends it.
  void set(const ostrel_common::LidarFrameKey& key, ostrel_common::LidarFrameCuboidData value);
  // Removes the frame's entry; false when there was none.
  bool remove(const ostrel_common::LidarFrameKey& key);

  // Whether both are the same map object, not merely equal maps.
  bool sameAs(const FramesToCuboids& other) const { return body_ == other.body_; }

  friend bool operator==(const FramesToCuboids& a, const FramesToCuboids& b) {
    return a.sameAs(b) || a.entries() == b.entries();
  }

 private:
  struct Body {
    Entries entries;
  };
  Entries& detached();

  std::shared_ptr<Body> body_;
};

// The frames of a track as the cuboid tool's edits and changes hold them.
using CuboidFrames = FramesToCuboids;

}  // namespace annotation_editor
