#pragma once
// The controller of one video: owns one player engine, turns what it reports into an immutable
// state, and keeps the error texts of sensitive media out of logs and states.
#include <QMap>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <chrono>
#include <memory>
#include <optional>
#include <variant>

#include <qcoro/qcorotask.h>

#include "ostrel_common/playback/playback_controller.h"
#include "ostrel_video_player/video_player_engine.h"
#include "ostrel_video_player/video_playlist.h"
#include "platform/async/alive_guard.h"
#include "platform/async/timer_service.h"

namespace ostrel_video_player {

using Milliseconds = std::chrono::milliseconds;

struct VideoPlayerConfig {
  QUrl source;
  bool isSensitive = false;
  // Protected-canvas playback was asked for (a frame protection is attached).
  bool frameProtection = false;
  QMap<QString, QString> requestHeaders;
  bool autoPlay = false;
  bool looping = false;
  double volume = 1.0;
  std::optional<Milliseconds> startPosition;
  // Files played one after another as one timeline; `source` is opened when it is empty.
  std::vector<VideoPlaylistEntry> playlist;
};

struct VideoPlayerStateUninitialized {
  bool operator==(const VideoPlayerStateUninitialized&) const = default;
};
struct VideoPlayerStateInitializing {
  bool operator==(const VideoPlayerStateInitializing&) const = default;
};
struct VideoPlayerStateReady {
  Milliseconds duration{0};
  Milliseconds position{0};
  QSizeF size;
  double frameRate = 29.97;
  bool isPlaying = false;
  bool isBuffering = false;
  bool isCompleted = false;
  double volume = 1.0;
  double aspectRatio() const {
    return size.width() > 0 && size.height() > 0 ? size.width() / size.height() : 16.0 / 9.0;
  }
  bool operator==(const VideoPlayerStateReady&) const = default;
};
struct VideoPlayerStateError {
  QString message;
  std::optional<QString> details;
  bool operator==(const VideoPlayerStateError&) const = default;
};
using VideoPlayerState =
    std::variant<VideoPlayerStateUninitialized, VideoPlayerStateInitializing, VideoPlayerStateReady, VideoPlayerStateError>;

// Remembers that playback reached the end until the next play or seek.
class NativeVideoCompletionLatch {
 public:
  bool completed() const { return completed_; }
  void record(bool value) { completed_ = completed_ || value; }
  void reset() { completed_ = false; }

 private:
  bool completed_ = false;
};

class NativeVideoPlayerController {
 public:
  NativeVideoPlayerController(VideoPlayerEngineFactory makeEngine, platform::TimerService& timers);
  ~NativeVideoPlayerController();
  NativeVideoPlayerController(const NativeVideoPlayerController&) = delete;
  NativeVideoPlayerController& operator=(const NativeVideoPlayerController&) = delete;

  const VideoPlayerState& state() const { return state_; }
  int addListener(std::function<void()> listener) { return listeners_.add(std::move(listener)); }
  void removeListener(int id) { listeners_.remove(id); }

  // Never throws: every failure ends in an error state.
  QCoro::Task<> initialize(VideoPlayerConfig config);
  void play();
  void pause();
  void seekTo(Milliseconds position);
  void setVolume(double volume);
  void setLooping(bool looping);
  void setPlaybackSpeed(double speed);
  void dispose();

  bool isDisposed() const { return disposed_; }
  bool isProtectedPlayback() const { return protected_; }
  VideoPlayerEngine* engine() const { return engine_.get(); }

 private:
  void setState(VideoPlayerState next);
  void updateStateFromPlayer();
  void seek(Milliseconds target);
  void applyLooping(bool looping);
  void onEngineEvent(const VideoEngineEvent& event);
  // Runs a player command; a failure is logged (type only for sensitive media) and changes nothing.
  void guarded(const char* what, const std::function<void()>& action);
  QString diagnostic(const std::exception& e) const;

  VideoPlayerEngineFactory makeEngine_;
  platform::TimerService& timers_;
  VideoPlayerState state_;
  std::unique_ptr<VideoPlayerEngine> engine_;
  std::optional<VideoPlayerConfig> config_;
  bool disposed_ = false;
  bool protected_ = false;
  NativeVideoCompletionLatch latch_;
  std::unique_ptr<SensitiveMediaCacheLease> lease_;
  std::optional<VideoPlaylistTimeline> timeline_;
  ostrel_common::ChangeListeners listeners_;
  platform::AliveGuard alive_;
};

// Presents a video controller to the playback bars and to synchronised playback groups.
class VideoPlaybackAdapter final : public ostrel_common::BasePlaybackController {
 public:
  explicit VideoPlaybackAdapter(NativeVideoPlayerController& video);
  ~VideoPlaybackAdapter() override;
  int addListener(std::function<void()> listener) override { return video_.addListener(std::move(listener)); }
  void removeListener(int id) override { video_.removeListener(id); }
  void dispose() override {}
  std::optional<ostrel_common::Microseconds> currentPosition() const override;
  std::optional<ostrel_common::Microseconds> totalDuration() const override;
  std::optional<int> totalFrames() const override;
  bool isPlaying() const override;
  void playContent(ostrel_common::PlaybackDirection = ostrel_common::PlaybackDirection::forward) override { video_.play(); }
  void pause() override { video_.pause(); }
  void seekTo(ostrel_common::Microseconds position) override;
  void setLooping(bool looping) override { video_.setLooping(looping); }
  void setPlaybackSpeed(double speed) override { video_.setPlaybackSpeed(speed); }
  bool isBuffering() const override;

 private:
  const VideoPlayerStateReady* ready() const { return std::get_if<VideoPlayerStateReady>(&video_.state()); }
  NativeVideoPlayerController& video_;
};

}  // namespace ostrel_video_player
