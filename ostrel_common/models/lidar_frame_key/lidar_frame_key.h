#pragma once
// Addresses of lidar frames: a frame's key, the index range of a sequence, a fixed per-frame
// array over that range, and the ranges of frames that playback keeps around the playhead.
#include <cstdint>
#include <functional>
#include <optional>
#include <ranges>
#include <string>
#include <vector>

#include "ostrel_common/models/support/model_errors.h"
#include "ostrel_common/models/support/playback_direction.h"

namespace ostrel_common {

struct LidarFrameKey {
  std::string key;      // the frame's storage key
  std::int64_t index = 0;  // the frame's index in its sequence

  bool operator==(const LidarFrameKey&) const = default;
  std::size_t hash() const {
    return std::hash<std::int64_t>{}(index) * 31 + std::hash<std::string>{}(key);
  }
};

struct LidarFrameKeyHash {
  std::size_t operator()(const LidarFrameKey& k) const { return k.hash(); }
};

class IndicesInclusiveRange {
 public:
  IndicesInclusiveRange(std::int64_t start, std::int64_t end) : start_(start), end_(end), count_(end - start + 1) {}
  std::int64_t start() const { return start_; }
  std::int64_t end() const { return end_; }
  std::int64_t count() const { return count_; }
  bool operator==(const IndicesInclusiveRange&) const = default;

 private:
  std::int64_t start_;
  std::int64_t end_;
  std::int64_t count_;
};

// One slot per frame index of a range; slots are written in place, the array never resizes.
template <class T>
class FrameIndexInSequenceBasedList {
 public:
  explicit FrameIndexInSequenceBasedList(IndicesInclusiveRange range, std::optional<T> initial = std::nullopt)
      : range_(range), slots_(static_cast<std::size_t>(range.count() > 0 ? range.count() : 0), initial) {}

  const IndicesInclusiveRange& indicesRangeInSequence() const { return range_; }
  std::int64_t count() const { return range_.count(); }
  std::int64_t optimisedListIndex(std::int64_t frameIndex) const { return frameIndex - range_.start(); }

  const std::optional<T>& getAtFrameIndex(std::int64_t frameIndex) const { return slots_[slot(frameIndex)]; }
  template <class Key>
  const std::optional<T>& getAtFrameKey(const Key& key) const { return getAtFrameIndex(key.index); }
  void setAtFrameIndex(std::int64_t frameIndex, std::optional<T> value) { slots_[slot(frameIndex)] = std::move(value); }
  template <class Key>
  void setAtFrameKey(const Key& key, std::optional<T> value) { setAtFrameIndex(key.index, std::move(value)); }

  void forEach(const std::function<void(std::int64_t, const std::optional<T>&)>& action) const {
    for (std::size_t i = 0; i < slots_.size(); ++i) action(range_.start() + static_cast<std::int64_t>(i), slots_[i]);
  }
  // Lazy: the test runs as the result is iterated, and again on every iteration.
  auto where(std::function<bool(const std::optional<T>&)> test) const {
    return slots_ | std::views::filter([test = std::move(test)](const std::optional<T>& v) { return test(v); });
  }
  auto sequenceIndicesWhere(std::function<bool(const std::optional<T>&)> test) const {
    const std::int64_t start = range_.start();
    return std::views::iota(std::size_t{0}, slots_.size()) |
           std::views::filter([this, test = std::move(test)](std::size_t i) { return test(slots_[i]); }) |
           std::views::transform([start](std::size_t i) { return start + static_cast<std::int64_t>(i); });
  }
  bool any(const std::function<bool(const std::optional<T>&)>& test) const {
    for (const auto& v : slots_) {
      if (test(v)) return true;
    }
    return false;
  }
  bool every(const std::function<bool(const std::optional<T>&)>& test) const {
    for (const auto& v : slots_) {
      if (!test(v)) return false;
    }
    return true;
  }
  std::optional<T> firstWhereOrNull(const std::function<bool(std::int64_t, const std::optional<T>&)>& test) const {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
      if (test(range_.start() + static_cast<std::int64_t>(i), slots_[i])) return slots_[i];
    }
    return std::nullopt;
  }
  // Slot by slot over this list's count; meant for two lists over the same range.
  bool equals(const FrameIndexInSequenceBasedList& other) const {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
      if (i >= other.slots_.size()) throw IndexError("Index out of range");
      if (!(slots_[i] == other.slots_[i])) return false;
    }
    return true;
  }
  void setAll(const std::optional<T>& value) { std::fill(slots_.begin(), slots_.end(), value); }
  FrameIndexInSequenceBasedList clone() const { return *this; }

 protected:
  std::size_t slot(std::int64_t frameIndex) const {
    const std::int64_t i = frameIndex - range_.start();
    if (i < 0 || i >= static_cast<std::int64_t>(slots_.size())) throw IndexError("Frame index out of range");
    return static_cast<std::size_t>(i);
  }

 private:
  IndicesInclusiveRange range_;
  std::vector<std::optional<T>> slots_;
};

struct BufferIndicesRawRange {
  std::int64_t start = 0;
  std::int64_t end = 0;

  bool contains(std::int64_t i) const { return start <= i && i <= end; }
  std::vector<BufferIndicesRawRange> subtract(const BufferIndicesRawRange& other) const;
  bool operator==(const BufferIndicesRawRange&) const = default;
};

class BufferIndicesRangeSet {
 public:
  BufferIndicesRangeSet() = default;
  explicit BufferIndicesRangeSet(std::vector<BufferIndicesRawRange> ranges) : ranges_(std::move(ranges)) {}

  // The frames to hold around current frame c: `ahead` from c in the playback direction, then
  // up to bufferSize - 1 behind it, wrapping at both ends; never more than frameCount frames.
  static BufferIndicesRangeSet create(PlaybackDirection direction, std::int64_t bufferSize, std::int64_t currentFrame,
                                      std::int64_t frameCount);

  const std::vector<BufferIndicesRawRange>& ranges() const { return ranges_; }
  BufferIndicesRangeSet subtract(const BufferIndicesRangeSet& other) const;
  BufferIndicesRangeSet removeIndex(std::int64_t i) const;
  bool contains(std::int64_t i) const;
  void forEachValueInRange(const std::function<void(std::int64_t)>& action, PlaybackDirection direction) const;
  bool operator==(const BufferIndicesRangeSet&) const = default;

 private:
  std::vector<BufferIndicesRawRange> ranges_;
};

}  // namespace ostrel_common

template <>
struct std::hash<ostrel_common::LidarFrameKey> {
  std::size_t operator()(const ostrel_common::LidarFrameKey& k) const { return k.hash(); }
};
