#pragma once
// Plays numbered frames in lockstep over any number of media sources: keeps the frame index,
// advances it on a display-frame ticker, tells every source which frame is current, and pauses
// while a source's buffer is empty.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "ostrel_common/models/support/playback_direction.h"
#include "ostrel_common/playback/media_source.h"
#include "platform/async/clock.h"
#include "platform/async/timer_service.h"

namespace ostrel_common {

using Microseconds = std::chrono::microseconds;

// What the playback bars drive: the frame controller and the video player alike.
class BasePlaybackController {
 public:
  virtual ~BasePlaybackController() = default;
  virtual int addListener(std::function<void()> listener) = 0;
  virtual void removeListener(int id) = 0;
  virtual void dispose() = 0;
  virtual std::optional<Microseconds> currentPosition() const = 0;
  virtual std::optional<Microseconds> totalDuration() const = 0;
  virtual std::optional<int> totalFrames() const = 0;
  virtual bool isPlaying() const = 0;
  virtual void playContent(PlaybackDirection direction = PlaybackDirection::forward) = 0;
  virtual void pause() = 0;
  virtual void seekTo(Microseconds position) = 0;
  virtual void setLooping(bool looping) = 0;
  virtual void setPlaybackSpeed(double speed) = 0;
  virtual bool isBuffering() const = 0;
};

// Listeners by id, safe to change from inside a notification.
class ChangeListeners {
 public:
  int add(std::function<void()> listener) {
    listeners_[++nextId_] = std::make_shared<std::function<void()>>(std::move(listener));
    return nextId_;
  }
  void remove(int id) { listeners_.erase(id); }
  void notify() {
    auto snapshot = listeners_;
    for (auto& [id, listener] : snapshot) {
      if (listeners_.count(id)) (*listener)();
    }
  }
  void clear() { listeners_.clear(); }

 private:
  std::map<int, std::shared_ptr<std::function<void()>>> listeners_;
  int nextId_ = 0;
};

// Calls back once per display frame with the time since it was last started.
class FrameTicker {
 public:
  FrameTicker(platform::TimerService& timers, const platform::Clock& clock,
              std::function<void(std::chrono::milliseconds)> onTick)
      : timers_(timers), clock_(clock), onTick_(std::move(onTick)) {}
  void start();
  void stop() { handle_.cancel(); }
  bool isActive() const { return handle_.isActive(); }
  static constexpr std::chrono::milliseconds kFrameInterval{16};

 private:
  platform::TimerService& timers_;
  const platform::Clock& clock_;
  std::function<void(std::chrono::milliseconds)> onTick_;
  platform::TimerHandle handle_;
  std::chrono::milliseconds startedAt_{0};
};

enum class PlaybackStateKind { contentNotInitialized, playing, paused };

struct PlaybackControllerState {
  PlaybackStateKind kind = PlaybackStateKind::contentNotInitialized;
  bool isLooping = false;
  double playbackSpeed = 1.0;
  int currentFrameIndex = 0;
  Microseconds totalDuration{0};
  int totalFrames = 0;
  std::chrono::milliseconds frameDuration{0};
  PlaybackDirection playbackDirection = PlaybackDirection::forward;
  bool pausedForBuffering = false;

  bool isContentInitialized() const { return kind != PlaybackStateKind::contentNotInitialized; }
  // A state of `kind` over the given content; the frame duration follows from it.
  static PlaybackControllerState content(PlaybackStateKind kind, const PlaybackControllerState& shared, int frame,
                                         Microseconds duration, int frames, PlaybackDirection direction,
                                         bool pausedForBuffering = false);
  QString toString() const;
};

class PlaybackController final : public BasePlaybackController {
 public:
  PlaybackController(bool isLooping, platform::TimerService& timers, const platform::Clock& clock);
  ~PlaybackController() override;

  const PlaybackControllerState& state() const { return state_; }

  void addMediaSource(MediaSource* source);
  void removeMediaSource(MediaSource* source);
  void setFrame(int frameIndex);
  void followerSnapToFrame(int frameIndex);
  void suspendTicker();
  void resumeTicker();
  bool tickerActive() const { return ticker_.isActive(); }
  void notifyListeners();

  int addListener(std::function<void()> listener) override { return listeners_.add(std::move(listener)); }
  void removeListener(int id) override { listeners_.remove(id); }
  void dispose() override;
  std::optional<Microseconds> currentPosition() const override;
  std::optional<Microseconds> totalDuration() const override;
  std::optional<int> totalFrames() const override;
  bool isPlaying() const override { return state_.kind == PlaybackStateKind::playing; }
  void playContent(PlaybackDirection direction = PlaybackDirection::forward) override;
  void pause() override;
  void seekTo(Microseconds position) override;
  void setLooping(bool looping) override;
  void setPlaybackSpeed(double speed) override;
  bool isBuffering() const override { return state_.kind == PlaybackStateKind::paused && state_.pausedForBuffering; }

 private:
  struct SourceListeners {
    platform::Subscription mediaStatus;
    platform::Subscription bufferStatus;
    BufferReadinessStatus lastReadiness = BufferReadinessStatus::empty;
  };
  void rederiveContent();
  void onBufferStatus(MediaSource* source, BufferReadinessStatus next, std::optional<BufferReadinessStatus> previous);
  void onTick(std::chrono::milliseconds elapsed);
  void startTimer();
  void recreateTimerIfPlaying();

  PlaybackControllerState state_;
  FrameTicker ticker_;
  int tickerStartFrameIndex_ = 0;
  std::vector<std::pair<MediaSource*, std::unique_ptr<SourceListeners>>> sources_;
  std::optional<int> lastAnnouncedFrameIndex_;
  ChangeListeners listeners_;
  bool disposed_ = false;
};

}  // namespace ostrel_common
