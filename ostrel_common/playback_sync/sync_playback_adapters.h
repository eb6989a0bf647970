#pragma once
// Adapters that give a playback controller its role in synchronised playback: a video player
// (it may lead the group) and a frame timeline (it follows the master). Any controller with the
// playback interface's operations fits: listeners by id, position, duration, frame count,
// playing and buffering flags, play, pause, seek, looping and speed; the timeline also snaps to
// a frame and suspends or resumes its ticker. Disposing an adapter leaves its controller alone.
#include <chrono>
#include <functional>
#include <optional>

#include "ostrel_common/playback_sync/sync_playback_cubit.h"

namespace ostrel_common {

template <class Controller>
class SyncPlaybackAdapterBase : public SyncPlaybackParticipant {
 public:
  explicit SyncPlaybackAdapterBase(Controller& controller) : controller_(controller) {}
  int addListener(std::function<void()> listener) override { return controller_.addListener(std::move(listener)); }
  void removeListener(int id) override { controller_.removeListener(id); }
  void dispose() override {}
  std::optional<SyncMicros> currentPosition() const override { return micros(controller_.currentPosition()); }
  std::optional<SyncMicros> totalDuration() const override { return micros(controller_.totalDuration()); }
  std::optional<int> totalFrames() const override { return controller_.totalFrames(); }
  bool isPlaying() const override { return controller_.isPlaying(); }
  bool isBuffering() const override { return controller_.isBuffering(); }
  // The direction is the group's to decide; players are only started forward.
  void playContent(PlaybackDirection = PlaybackDirection::forward) override { controller_.playContent(); }
  void pause() override { controller_.pause(); }
  void seekTo(SyncMicros position) override { controller_.seekTo(position); }
  void setLooping(bool looping) override { controller_.setLooping(looping); }
  void setPlaybackSpeed(double speed) override { controller_.setPlaybackSpeed(speed); }
  Controller& controller() { return controller_; }

 private:
  template <class D>
  static std::optional<SyncMicros> micros(const std::optional<D>& value) {
    if (!value) return std::nullopt;
    return std::chrono::duration_cast<SyncMicros>(*value);
  }
  Controller& controller_;
};

// A video player of the group.
template <class VideoController>
class SyncPlaybackSupportVideoController : public SyncPlaybackAdapterBase<VideoController> {
 public:
  using SyncPlaybackAdapterBase<VideoController>::SyncPlaybackAdapterBase;
  bool canLeadSync() const override { return true; }
};

// The frame timeline of the group.
template <class Timeline>
class SyncPlaybackTimelineAdapter : public SyncPlaybackAdapterBase<Timeline>, public SyncFrameTimeline {
 public:
  using SyncPlaybackAdapterBase<Timeline>::SyncPlaybackAdapterBase;
  bool canLeadSync() const override { return false; }
  SyncFrameTimeline* frameTimeline() override { return this; }
  void followerSnapToFrame(int frame) override { this->controller().followerSnapToFrame(frame); }
  void suspendTicker() override { this->controller().suspendTicker(); }
  void resumeTicker() override { this->controller().resumeTicker(); }
};

}  // namespace ostrel_common
