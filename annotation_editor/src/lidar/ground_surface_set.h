#pragma once
// Ground surfaces by scope: one for the whole sequence and one per lidar frame.
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "annotation_editor/src/lidar/surface_resolver.h"
#include "ostrel_common/models/lidar_frame_key/lidar_frame_key.h"

namespace annotation_editor {

// The scope of a ground surface: the whole sequence, or one frame.
class GroundScopeKey {
 public:
  static GroundScopeKey sequence() { return GroundScopeKey(std::nullopt); }
  static GroundScopeKey frame(ostrel_common::LidarFrameKey key) { return GroundScopeKey(std::move(key)); }
  // The frame of a frame scope; none for the sequence.
  const std::optional<ostrel_common::LidarFrameKey>& frameKey() const { return frame_; }
  bool operator==(const GroundScopeKey&) const = default;

 private:
  explicit GroundScopeKey(std::optional<ostrel_common::LidarFrameKey> frame) : frame_(std::move(frame)) {}
  std::optional<ostrel_common::LidarFrameKey> frame_;
};

// An immutable set of surfaces, scopes in insertion order. Surfaces are shared, so an unchanged
// surface is the very same object in the next set.
class GroundSurfaceSet {
 public:
  using Entry = std::pair<GroundScopeKey, std::shared_ptr<const GroundSurface>>;

  GroundSurfaceSet() = default;
  // A later entry of a scope replaces the earlier one in its place.
  explicit GroundSurfaceSet(std::vector<Entry> entries) {
    for (auto& e : entries) put(std::move(e));
  }

  const std::vector<Entry>& entries() const { return entries_; }
  bool empty() const { return entries_.empty(); }
  std::shared_ptr<const GroundSurface> surfaceOf(const GroundScopeKey& scope) const {
    for (const auto& [key, surface] : entries_) {
      if (key == scope) return surface;
    }
    return nullptr;
  }
  // The other set's surfaces replace those of the same scope; its new scopes follow in order.
  GroundSurfaceSet mergedWith(const GroundSurfaceSet& other) const {
    if (other.empty()) return *this;
    if (empty()) return other;
    GroundSurfaceSet merged = *this;
    for (const auto& e : other.entries_) merged.put(e);
    return merged;
  }

 private:
  void put(Entry entry) {
    for (auto& e : entries_) {
      if (e.first == entry.first) {
        e.second = std::move(entry.second);
        return;
      }
    }
    entries_.push_back(std::move(entry));
  }
  std::vector<Entry> entries_;
};

}  // namespace annotation_editor
