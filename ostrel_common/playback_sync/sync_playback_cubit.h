#pragma once
// Keeps the video players of a page and, optionally, one frame timeline in step: one shared
// position, play and pause, backward play, seeking, frame stepping, looping, speed and an
// optional playback range. The group is led by the master: among the players that can lead,
// the one with the longest known duration. While playing forward every player runs on its own
// clock; the shared position is then the master's, and the frame timeline follows the master.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "ostrel_common/playback/playback_controller.h"
#include "platform/async/timer_service.h"
#include "platform/state/cubit.h"

namespace ostrel_common {

using SyncMicros = Microseconds;

// The frame timeline's follower controls.
class SyncFrameTimeline {
 public:
  virtual ~SyncFrameTimeline() = default;
  virtual void followerSnapToFrame(int frame) = 0;
  virtual void suspendTicker() = 0;
  virtual void resumeTicker() = 0;
};

// A player taking part in synchronised playback: any playback controller (a video player's
// adapter, or the frame timeline, which also answers frameTimeline()) with its role in the group.
// Listeners may be removed from inside a notification.
class SyncPlaybackParticipant : public BasePlaybackController {
 public:
  // Whether its clock may lead the group (video players).
  virtual bool canLeadSync() const = 0;
  virtual SyncFrameTimeline* frameTimeline() { return nullptr; }
};

struct SyncPlaybackCubitState {
  // Playing flag of every registered player, by the player's identity.
  std::map<std::uintptr_t, bool> controllerStatuses;
  SyncMicros duration{0};
  bool isLooping = true;
  int totalFrames = 0;
  double playbackSpeed = 1;
  bool isPlayingBackward = false;

  bool isPlaying() const {
    if (isPlayingBackward) return true;
    for (const auto& [key, playing] : controllerStatuses) {
      if (playing) return true;
    }
    return false;
  }
  bool operator==(const SyncPlaybackCubitState&) const = default;
};

// A playback range in nanoseconds.
using NanosRange = std::pair<std::int64_t, std::int64_t>;

class SyncPlaybackCubit : public platform::Cubit<SyncPlaybackCubitState> {
 public:
  explicit SyncPlaybackCubit(platform::TimerService& timers = platform::QtTimerService::instance());
  ~SyncPlaybackCubit() override;

  void registerVideoPlayerController(SyncPlaybackParticipant* player);
  void unregisterVideoPlayerController(SyncPlaybackParticipant* player);
  // Starts every player from the shared position 500 ms later, unless another request came.
  void playRequested();
  void pauseRequested();
  void playBackwardRequested();
  void seekToPosition(SyncMicros position, bool immediate = false);
  void seekToProgress(double fraction);
  void stepFrame(int frames);
  void toggleLooping();
  void changePlaybackSpeed(double speed);
  void setPlaybackRange(std::optional<NanosRange> range, bool includeEnd = true);
  void setInitialPosition(SyncMicros position);
  void notifyControllerPaused(SyncPlaybackParticipant* player);

  SyncMicros playbackPosition() const;
  // The stored shared position (the clamped value right after a seek).
  SyncMicros storedPosition() const { return position_; }
  // True after playRequested, false after pauseRequested or playBackwardRequested, none before.
  std::optional<bool> playRequestedFlag() const { return playRequestedFlag_; }
  // Range bounds in whole milliseconds.
  std::int64_t rangeStart() const;
  std::int64_t rangeEnd() const;
  void close() override;

  static std::uintptr_t keyOf(const SyncPlaybackParticipant* player) { return reinterpret_cast<std::uintptr_t>(player); }

 private:
  struct Entry {
    SyncPlaybackParticipant* player;
    int statusListener;
    std::optional<int> loopListener;
    std::optional<int> linkListener;
  };

  void update(SyncPlaybackCubitState next);
  SyncPlaybackParticipant* master() const;
  std::optional<SyncMicros> readMasterPosition() const;
  SyncPlaybackParticipant* timeline() const;
  std::int64_t lastSeekPosition() const;
  SyncMicros clamp(SyncMicros position) const;
  void stopBackwardPlayback();
  void seekTimelines(SyncMicros position);
  void seekMedia(SyncMicros position);
  void watchRange();
  void addLoopWatcher(std::size_t index);
  void removeLoopWatchers();
  void refreshMasterFollowerLinks();
  Entry* find(const SyncPlaybackParticipant* player);

  platform::TimerService& timers_;
  std::vector<Entry> entries_;
  SyncMicros position_{0};
  std::optional<NanosRange> range_;
  bool includeEnd_ = true;
  bool restartFromRangeStart_ = false;
  platform::TimerHandle rangeWatchTimer_;
  platform::TimerHandle mediaSeekTimer_;
  platform::TimerHandle backwardTimer_;
  platform::TimerHandle playStartTimer_;
  platform::TimerHandle loopRestartTimer_;
  std::int64_t playGeneration_ = 0;
  std::optional<bool> playRequestedFlag_;
};

}  // namespace ostrel_common
