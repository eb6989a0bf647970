#pragma once
// Per-frame media played in lockstep: what a source knows of its content, how well its buffer
// around the current frame is filled, and the windowed memory buffer of sequenced sources.
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ostrel_common/models/lidar_frame_key/lidar_frame_key.h"
#include "ostrel_common/models/support/playback_direction.h"
#include "platform/state/value_notifier.h"

namespace ostrel_common {

enum class BufferReadinessStatus { empty, starving, readyToPlay };
QString label(BufferReadinessStatus status);
constexpr bool isReadyToPlay(BufferReadinessStatus status) { return status == BufferReadinessStatus::readyToPlay; }

struct BufferStatus {
  BufferReadinessStatus readiness = BufferReadinessStatus::empty;
  int windowSize = 0;
  int cachedFramesCount = 0;
  // Every update is news, even with equal fields.
  bool operator==(const BufferStatus&) const { return false; }
};

struct MediaSourceStatusInitialized {
  int frameCount = 0;
  std::chrono::milliseconds duration{0};
  // Sources that are not video play 25 frames per second.
  static MediaSourceStatusInitialized withDefaultNonVideoSourceFps(int frameCount) {
    return {frameCount, std::chrono::milliseconds(static_cast<std::int64_t>(frameCount) * 40)};
  }
  bool operator==(const MediaSourceStatusInitialized&) const = default;
};
// None while the source does not know its content yet.
using MediaSourceStatus = std::optional<MediaSourceStatusInitialized>;

class MediaSource {
 public:
  MediaSource(MediaSourceStatus status, BufferStatus buffer)
      : mediaStatusNotifier(std::move(status)), bufferStatusNotifier(buffer) {}
  virtual ~MediaSource() = default;
  MediaSource(const MediaSource&) = delete;
  MediaSource& operator=(const MediaSource&) = delete;

  virtual void onCurrentFrameChanged(int frameIndex, PlaybackDirection direction) = 0;
  virtual void dispose() {}

  platform::ValueNotifier<MediaSourceStatus> mediaStatusNotifier;
  platform::ValueNotifier<BufferStatus> bufferStatusNotifier;
};

// Only a frame count and a duration; always ready.
class DummyMediaSource final : public MediaSource {
 public:
  DummyMediaSource(std::chrono::milliseconds duration, int frameCount)
      : MediaSource(MediaSourceStatusInitialized{frameCount, duration},
                    {BufferReadinessStatus::readyToPlay, frameCount, frameCount}) {}
  static std::unique_ptr<DummyMediaSource> withDefaultNonVideoSourceFps(int frameCount) {
    return std::make_unique<DummyMediaSource>(MediaSourceStatusInitialized::withDefaultNonVideoSourceFps(frameCount).duration,
                                              frameCount);
  }
  void onCurrentFrameChanged(int, PlaybackDirection) override {}
};

enum class CacheEntryLoadStatus { notRequested, loading, success, error };

template <class Data>
struct CacheEntryStatus {
  std::optional<Data> data;
  CacheEntryLoadStatus loadStatus = CacheEntryLoadStatus::notRequested;
  int generation = 0;  // raised on every eviction, so late results are known to be stale
};

// The owner's loader: calls exactly one of `done` and `failed`, now or later (on the UI thread).
template <class Item, class Data>
using MediaLoader = std::function<void(const Item& item, std::function<void(Data)> done, std::function<void()> failed)>;

template <class Item, class Data>
class MediaBuffer {
 public:
  MediaBuffer(int frameCount, MediaLoader<Item, Data> load, std::function<void(Data&)> dispose,
              std::function<void()> onUpdated)
      : state_(std::make_shared<Shared>()) {
    state_->entries.resize(static_cast<std::size_t>(std::max(0, frameCount)));
    state_->load = std::move(load);
    state_->dispose = std::move(dispose);
    state_->onUpdated = std::move(onUpdated);
  }
  ~MediaBuffer() { state_->alive = false; }
  MediaBuffer(const MediaBuffer&) = delete;
  MediaBuffer& operator=(const MediaBuffer&) = delete;

  int frameCount() const { return static_cast<int>(state_->entries.size()); }
  std::optional<int> lastFrameIndex;
  std::optional<PlaybackDirection> lastDirection;

  void loadToMemory(int index, const Item& item) {
    if (index < 0 || index >= frameCount()) return;
    auto& entry = state_->entries[static_cast<std::size_t>(index)];
    if (entry.data || entry.loadStatus == CacheEntryLoadStatus::loading) return;
    entry.loadStatus = CacheEntryLoadStatus::loading;
    const int generation = entry.generation;
    std::weak_ptr<Shared> weak = state_;
    state_->load(
        item,
        [weak, index, generation](Data data) {
          auto s = weak.lock();
          if (!s || !s->alive) return;
          auto& e = s->entries[static_cast<std::size_t>(index)];
          if (e.generation != generation) {
            s->dispose(data);
            return;
          }
          e.data = std::move(data);
          e.loadStatus = CacheEntryLoadStatus::success;
          if (s->onUpdated) s->onUpdated();
        },
        [weak, index, generation] {
          auto s = weak.lock();
          if (!s || !s->alive) return;
          auto& e = s->entries[static_cast<std::size_t>(index)];
          if (e.generation == generation) e.loadStatus = CacheEntryLoadStatus::error;
        });
  }

  void removeFromMemoryAtIndex(int index) {
    if (index < 0 || index >= frameCount()) return;
    auto& entry = state_->entries[static_cast<std::size_t>(index)];
    ++entry.generation;
    if (entry.data) state_->dispose(*entry.data);
    entry.data.reset();
    entry.loadStatus = CacheEntryLoadStatus::notRequested;
  }

  const CacheEntryStatus<Data>& getDataAtFrame(int index) const { return state_->entries.at(static_cast<std::size_t>(index)); }

  void dispose() {
    for (auto& e : state_->entries) {
      if (e.data) state_->dispose(*e.data);
    }
  }

 private:
  struct Shared {
    std::vector<CacheEntryStatus<Data>> entries;
    MediaLoader<Item, Data> load;
    std::function<void(Data&)> dispose;
    std::function<void()> onUpdated;
    bool alive = true;
  };
  std::shared_ptr<Shared> state_;
};

// One item per frame; the frames around the current one are held in memory.
template <class Item, class Data>
class SequencedDataMediaSource final : public MediaSource {
 public:
  SequencedDataMediaSource(std::vector<Item> items, std::function<void(Data&)> dispose, MediaLoader<Item, Data> load)
      : MediaSource(MediaSourceStatusInitialized::withDefaultNonVideoSourceFps(static_cast<int>(items.size())),
                    {BufferReadinessStatus::empty, 0, 0}),
        items(std::move(items)),
        buffer_(static_cast<int>(this->items.size()), std::move(load), std::move(dispose), [this] { onMemoryCacheUpdated(); }) {}

  int frameCount() const { return buffer_.frameCount(); }
  MediaBuffer<Item, Data>& buffer() { return buffer_; }
  const CacheEntryStatus<Data>& getDataAtFrame(int index) const { return buffer_.getDataAtFrame(index); }

  void onCurrentFrameChanged(int frameIndex, PlaybackDirection direction) override {
    if (frameCount() == 0) return;
    const int index = std::clamp(frameIndex, 0, frameCount() - 1);
    updateMemoryCache(index, direction);
    updateBufferStatus(index, direction);
  }

  int getCachedFramesCount(int index, PlaybackDirection direction) const {
    const int n = frameCount();
    if (n == 0) return 0;
    int count = 0;
    for (int j = 1; j <= bufferSize; ++j) {
      const int frame = static_cast<int>(((static_cast<std::int64_t>(index) + playbackStep(direction) * j) % n + n) % n);
      const auto status = buffer_.getDataAtFrame(frame).loadStatus;
      if (status == CacheEntryLoadStatus::success || status == CacheEntryLoadStatus::error) ++count;
    }
    return count;
  }

  void dispose() override { buffer_.dispose(); }

  std::vector<Item> items;
  int bufferSize = 20;
  BufferIndicesRangeSet bufferedRanges;
  bool wasReadyToPlay = false;

 private:
  void updateMemoryCache(int index, PlaybackDirection direction) {
    if (buffer_.lastFrameIndex == index && buffer_.lastDirection == direction && !forceCacheUpdate_) return;
    const auto window = BufferIndicesRangeSet::create(direction, bufferSize, index, frameCount());
    window.subtract(bufferedRanges).forEachValueInRange(
        [&](std::int64_t i) { buffer_.loadToMemory(static_cast<int>(i), items[static_cast<std::size_t>(i)]); }, direction);
    bufferedRanges.subtract(window).forEachValueInRange(
        [&](std::int64_t i) { buffer_.removeFromMemoryAtIndex(static_cast<int>(i)); }, direction);
    bufferedRanges = window;
    buffer_.lastFrameIndex = index;
    buffer_.lastDirection = direction;
  }

  void updateBufferStatus(int index, PlaybackDirection direction) {
    const int n = getCachedFramesCount(index, direction);
    const bool wasEmpty = bufferStatusNotifier.value().readiness == BufferReadinessStatus::empty;
    if (wasReadyToPlay && !wasEmpty && n == 0) {
      // Dry after having been ready: the window was too small for this pace, so grow it.
      wasReadyToPlay = false;
      bufferSize = std::min(frameCount(), static_cast<int>(std::lround(bufferSize * 1.5)));
      forceCacheUpdate_ = true;
      onCurrentFrameChanged(index, direction);
      forceCacheUpdate_ = false;
    }
    const auto readiness = n == 0                                              ? BufferReadinessStatus::empty
                           : static_cast<double>(n) / bufferSize >= 0.5 ? BufferReadinessStatus::readyToPlay
                                                                             : BufferReadinessStatus::starving;
    bufferStatusNotifier.set({readiness, bufferSize, n});
    if (!wasReadyToPlay && readiness == BufferReadinessStatus::readyToPlay) wasReadyToPlay = true;
  }

  void onMemoryCacheUpdated() {
    if (buffer_.lastFrameIndex && buffer_.lastDirection) updateBufferStatus(*buffer_.lastFrameIndex, *buffer_.lastDirection);
  }

  MediaBuffer<Item, Data> buffer_;
  bool forceCacheUpdate_ = false;
};

}  // namespace ostrel_common
