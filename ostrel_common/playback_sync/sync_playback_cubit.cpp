#include "ostrel_common/playback_sync/sync_playback_cubit.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace ostrel_common {

namespace {
using std::chrono::milliseconds;
std::int64_t msOf(SyncMicros p) { return p.count() / 1000; }
SyncMicros fromMs(std::int64_t ms) { return SyncMicros(ms * 1000); }
}  // namespace

SyncPlaybackCubit::SyncPlaybackCubit(platform::TimerService& timers) : Cubit({}), timers_(timers) {}

SyncPlaybackCubit::~SyncPlaybackCubit() { SyncPlaybackCubit::close(); }

void SyncPlaybackCubit::update(SyncPlaybackCubitState next) {
  if (isClosed()) return;
  const SyncPlaybackCubitState before = state();
  emit(std::move(next));
  const SyncPlaybackCubitState& after = state();
  if (before.isPlaying() != after.isPlaying() || before.isPlayingBackward != after.isPlayingBackward) {
    if (after.isPlaying() && !after.isPlayingBackward) {
      watchRange();
    } else {
      rangeWatchTimer_.cancel();
    }
  }
}

SyncPlaybackCubit::Entry* SyncPlaybackCubit::find(const SyncPlaybackParticipant* player) {
  for (auto& e : entries_) {
    if (e.player == player) return &e;
  }
  return nullptr;
}

SyncPlaybackParticipant* SyncPlaybackCubit::master() const {
  SyncPlaybackParticipant* best = nullptr;
  SyncMicros longest{0};
  for (const auto& e : entries_) {
    if (!e.player->canLeadSync()) continue;
    const auto d = e.player->totalDuration();
    if (d && *d > longest) {
      longest = *d;
      best = e.player;
    }
  }
  if (best) return best;
  for (const auto& e : entries_) {
    if (!e.player->canLeadSync()) return e.player;
  }
  return nullptr;
}

std::optional<SyncMicros> SyncPlaybackCubit::readMasterPosition() const {
  const auto* m = master();
  return m ? m->currentPosition() : std::nullopt;
}

SyncPlaybackParticipant* SyncPlaybackCubit::timeline() const {
  for (const auto& e : entries_) {
    if (e.player->frameTimeline()) return e.player;
  }
  return nullptr;
}

SyncMicros SyncPlaybackCubit::playbackPosition() const {
  if (!state().isPlaying()) return position_;
  return readMasterPosition().value_or(position_);
}

std::int64_t SyncPlaybackCubit::rangeStart() const { return range_ ? (range_->first + 999'999) / 1'000'000 : 0; }

std::int64_t SyncPlaybackCubit::rangeEnd() const { return range_ ? range_->second / 1'000'000 : msOf(state().duration); }

std::int64_t SyncPlaybackCubit::lastSeekPosition() const { return rangeEnd() - (range_ && !includeEnd_ ? 1 : 0); }

SyncMicros SyncPlaybackCubit::clamp(SyncMicros position) const {
  const std::int64_t lo = rangeStart(), hi = lastSeekPosition();
  // A range too short to hold its last millisecond keeps its start.
  return fromMs(std::max(lo, std::min(msOf(position), hi)));
}

void SyncPlaybackCubit::registerVideoPlayerController(SyncPlaybackParticipant* player) {
  if (!player || find(player) || isClosed()) return;
  const auto masterPosition = readMasterPosition();
  player->setPlaybackSpeed(state().playbackSpeed);
  player->setLooping(false);
  const std::uintptr_t key = keyOf(player);
  auto lastSeen = std::make_shared<bool>(player->isPlaying());
  const int listener = player->addListener([this, player, key, lastSeen] {
    if (player->isPlaying() != *lastSeen) {
      *lastSeen = player->isPlaying();
      SyncPlaybackCubitState next = state();
      next.controllerStatuses[key] = *lastSeen;
      update(std::move(next));
    }
    const auto d = player->totalDuration();
    const auto f = player->totalFrames();
    if ((state().duration.count() == 0 && d) || (state().totalFrames == 0 && f)) {
      SyncPlaybackCubitState next = state();
      next.duration = d.value_or(next.duration);
      next.totalFrames = f.value_or(next.totalFrames);
      update(std::move(next));
    }
  });
  entries_.push_back(Entry{player, listener, std::nullopt, std::nullopt});

  const bool playingNow = player->isPlaying();
  if (state().isPlaying() && !playingNow) {
    player->playContent();
  } else if (!state().isPlaying() && playingNow) {
    SyncPlaybackCubitState next = state();
    next.controllerStatuses[key] = true;
    update(std::move(next));
    position_ = SyncMicros(0);
    for (const auto& e : entries_) {
      if (e.player != player && !e.player->isPlaying()) e.player->playContent();
    }
  }
  if (state().isPlaying() && state().isLooping) addLoopWatcher(entries_.size() - 1);
  refreshMasterFollowerLinks();
  if (masterPosition && masterPosition->count() >= 1) {
    player->seekTo(*masterPosition);
  } else if (position_.count() > 0) {
    player->seekTo(position_);
  }
}

void SyncPlaybackCubit::unregisterVideoPlayerController(SyncPlaybackParticipant* player) {
  const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.player == player; });
  if (it == entries_.end()) return;
  player->removeListener(it->statusListener);
  if (it->loopListener) player->removeListener(*it->loopListener);
  if (it->linkListener) player->removeListener(*it->linkListener);
  entries_.erase(it);
  SyncPlaybackCubitState next = state();
  next.controllerStatuses.erase(keyOf(player));
  update(std::move(next));
}

void SyncPlaybackCubit::refreshMasterFollowerLinks() {
  if (!timeline()) return;
  for (auto& e : entries_) {
    if (!e.player->canLeadSync() || e.linkListener) continue;
    SyncPlaybackParticipant* player = e.player;
    auto lastFrame = std::make_shared<int>(-1);
    auto lastBuffering = std::make_shared<std::optional<bool>>();
    e.linkListener = player->addListener([this, player, lastFrame, lastBuffering] {
      if (master() != player) return;
      SyncPlaybackParticipant* follower = timeline();
      if (!follower) return;
      SyncFrameTimeline* frames = follower->frameTimeline();
      if (!player->isPlaying()) {
        *lastFrame = -1;
        lastBuffering->reset();
        frames->suspendTicker();
        return;
      }
      const auto position = player->currentPosition();
      const auto duration = player->totalDuration();
      const auto count = follower->totalFrames();
      if (!position || !duration || !count || duration->count() == 0 || *count <= 0) return;
      const std::int64_t frame = std::clamp<std::int64_t>(std::int64_t(*count) * position->count() / duration->count(), 0, *count - 1);
      if (frame != *lastFrame) {
        *lastFrame = int(frame);
        frames->followerSnapToFrame(int(frame));
      }
      const bool buffering = player->isBuffering();
      if (*lastBuffering != buffering) {
        *lastBuffering = buffering;
        if (buffering) {
          frames->suspendTicker();
        } else {
          frames->resumeTicker();
        }
      }
    });
  }
}

void SyncPlaybackCubit::playRequested() {
  if (isClosed()) return;
  playRequestedFlag_ = true;
  if (range_) {
    const std::int64_t ms = msOf(position_);
    if (restartFromRangeStart_ || ms < rangeStart() || ms >= rangeEnd()) position_ = fromMs(rangeStart());
  }
  restartFromRangeStart_ = false;
  stopBackwardPlayback();
  mediaSeekTimer_.cancel();
  const std::int64_t generation = ++playGeneration_;
  if (position_ > state().duration) position_ = SyncMicros(0);
  for (const auto& e : entries_) {
    const auto current = e.player->currentPosition();
    if (current == position_) continue;
    if ((range_ && !includeEnd_) || !current || std::abs(msOf(*current) - msOf(position_)) >= 50) e.player->seekTo(position_);
  }
  playStartTimer_ = timers_.singleShot(milliseconds(500), [this, generation] {
    if (generation != playGeneration_ || isClosed()) return;
    position_ = SyncMicros(0);
    if (state().isLooping) {
      for (std::size_t i = 0; i < entries_.size(); ++i) addLoopWatcher(i);
    }
    const auto players = entries_;
    for (const auto& e : players) e.player->playContent();
  });
}

void SyncPlaybackCubit::pauseRequested() {
  playRequestedFlag_ = false;
  ++playGeneration_;
  playStartTimer_.cancel();
  mediaSeekTimer_.cancel();
  stopBackwardPlayback();
  removeLoopWatchers();
  for (const auto& e : entries_) e.player->pause();
  if (const auto m = readMasterPosition()) position_ = *m;
  const auto* lead = master();
  for (const auto& e : entries_) {
    if (e.player != lead) e.player->seekTo(position_);
  }
}

void SyncPlaybackCubit::notifyControllerPaused(SyncPlaybackParticipant* player) {
  if (const auto m = readMasterPosition()) position_ = *m;
  SyncPlaybackCubitState next = state();
  next.controllerStatuses[keyOf(player)] = false;
  update(std::move(next));
}

void SyncPlaybackCubit::playBackwardRequested() {
  if (isClosed()) return;
  playRequestedFlag_ = false;
  restartFromRangeStart_ = false;
  ++playGeneration_;
  playStartTimer_.cancel();
  mediaSeekTimer_.cancel();
  removeLoopWatchers();
  for (const auto& e : entries_) e.player->pause();
  if (const auto m = readMasterPosition()) position_ = *m;
  const double frameTime = state().totalFrames < 1 ? 33.0 : double(msOf(state().duration)) / state().totalFrames;
  const double speed = state().playbackSpeed;
  const auto period = milliseconds(std::llround(std::clamp(frameTime / speed, 16.0, 100.0)));
  backwardTimer_.cancel();
  SyncPlaybackCubitState next = state();
  next.isPlayingBackward = true;
  update(std::move(next));
  backwardTimer_ = timers_.periodic(period, [this, frameTime] {
    if (!state().isPlayingBackward) {
      backwardTimer_.cancel();
      return;
    }
    const std::int64_t step = std::llround(frameTime * state().playbackSpeed);
    if (rangeStart() < msOf(position_) - step) {
      position_ -= fromMs(step);
    } else if (!state().isLooping) {
      position_ = fromMs(rangeStart());
      stopBackwardPlayback();
    } else {
      position_ = fromMs(lastSeekPosition());
    }
    for (const auto& e : entries_) e.player->seekTo(position_);
  });
}

void SyncPlaybackCubit::stopBackwardPlayback() {
  backwardTimer_.cancel();
  if (state().isPlayingBackward) {
    SyncPlaybackCubitState next = state();
    next.isPlayingBackward = false;
    update(std::move(next));
  }
}

void SyncPlaybackCubit::seekTimelines(SyncMicros position) {
  for (const auto& e : entries_) {
    if (e.player->frameTimeline()) e.player->seekTo(position);
  }
}

void SyncPlaybackCubit::seekMedia(SyncMicros position) {
  for (const auto& e : entries_) {
    if (!e.player->frameTimeline()) e.player->seekTo(position);
  }
}

void SyncPlaybackCubit::seekToPosition(SyncMicros position, bool immediate) {
  restartFromRangeStart_ = false;
  const SyncMicros clamped = clamp(position);
  position_ = clamped;
  seekTimelines(clamped);
  mediaSeekTimer_.cancel();
  if (immediate) {
    seekMedia(clamped);
  } else {
    mediaSeekTimer_ = timers_.singleShot(milliseconds(50), [this, clamped] { seekMedia(clamped); });
  }
}

void SyncPlaybackCubit::seekToProgress(double fraction) {
  const double f = std::clamp(fraction, 0.0, 1.0);
  seekToPosition(fromMs(rangeStart() + std::llround(double(rangeEnd() - rangeStart()) * f)));
}

void SyncPlaybackCubit::stepFrame(int frames) {
  restartFromRangeStart_ = false;
  if (state().isPlaying()) pauseRequested();
  if (state().totalFrames <= 0 || state().duration.count() == 0) return;
  if (position_.count() == 0 && !entries_.empty()) {
    if (const auto m = readMasterPosition()) position_ = *m;
  }
  const std::int64_t delta = std::llround(double(msOf(state().duration)) / state().totalFrames * frames);
  position_ = clamp(position_ + fromMs(delta));
  mediaSeekTimer_.cancel();
  seekTimelines(position_);
  mediaSeekTimer_ = timers_.singleShot(milliseconds(50), [this] { seekMedia(position_); });
}

void SyncPlaybackCubit::setPlaybackRange(std::optional<NanosRange> range, bool includeEnd) {
  if (range == range_ && includeEnd == includeEnd_) return;
  includeEnd_ = includeEnd;
  range_ = range;
  restartFromRangeStart_ = false;
  rangeWatchTimer_.cancel();
  if (!range_) return;
  if (rangeStart() >= rangeEnd()) {
    range_.reset();
    return;
  }
  const std::int64_t ms = msOf(playbackPosition());
  if (ms < rangeStart() || ms >= rangeEnd()) {
    if (state().duration.count() != 0) {
      seekToPosition(fromMs(rangeStart()));
    } else {
      position_ = fromMs(rangeStart());
    }
  }
  if (state().isPlaying() && !state().isPlayingBackward) watchRange();
}

void SyncPlaybackCubit::watchRange() {
  rangeWatchTimer_.cancel();
  if (!range_ || !state().isPlaying() || state().isPlayingBackward) return;
  rangeWatchTimer_ = timers_.periodic(milliseconds(16), [this] {
    if (!range_ || msOf(playbackPosition()) < rangeEnd()) return;
    if (!state().isLooping) {
      // Once is enough: playing again re-arms the watch.
      rangeWatchTimer_.cancel();
      pauseRequested();
      seekToPosition(fromMs(rangeEnd()), true);
      restartFromRangeStart_ = !includeEnd_;
    } else {
      seekToPosition(fromMs(rangeStart()), true);
    }
  });
}

void SyncPlaybackCubit::addLoopWatcher(std::size_t index) {
  if (index >= entries_.size()) return;
  Entry& entry = entries_[index];
  SyncPlaybackParticipant* player = entry.player;
  if (entry.loopListener) player->removeListener(*entry.loopListener);
  auto seenPlaying = std::make_shared<bool>(false);
  auto id = std::make_shared<int>(0);
  *id = player->addListener([this, player, seenPlaying, id] {
    if (player->isPlaying()) {
      *seenPlaying = true;
      return;
    }
    if (!*seenPlaying) return;
    *seenPlaying = false;
    player->removeListener(*id);
    if (Entry* e = find(player)) e->loopListener.reset();
    const auto& statuses = state().controllerStatuses;
    const bool anyPlaying = std::any_of(statuses.begin(), statuses.end(), [](const auto& s) { return s.second; });
    if (state().isLooping && !anyPlaying) {
      loopRestartTimer_ = timers_.singleShot(milliseconds(0), [this] { playRequested(); });
    }
  });
  entry.loopListener = *id;
}

void SyncPlaybackCubit::removeLoopWatchers() {
  for (auto& e : entries_) {
    if (e.loopListener) e.player->removeListener(*e.loopListener);
    e.loopListener.reset();
  }
}

void SyncPlaybackCubit::toggleLooping() {
  const bool looping = !state().isLooping;
  if (!looping) {
    removeLoopWatchers();
  } else if (state().isPlaying()) {
    for (std::size_t i = 0; i < entries_.size(); ++i) addLoopWatcher(i);
  }
  SyncPlaybackCubitState next = state();
  next.isLooping = looping;
  update(std::move(next));
}

void SyncPlaybackCubit::changePlaybackSpeed(double speed) {
  for (const auto& e : entries_) e.player->setPlaybackSpeed(speed);
  SyncPlaybackCubitState next = state();
  next.playbackSpeed = speed;
  update(std::move(next));
}

void SyncPlaybackCubit::setInitialPosition(SyncMicros position) {
  if (position_.count() != 0 || position.count() <= 0) return;
  position_ = range_ ? clamp(position) : position;
}

void SyncPlaybackCubit::close() {
  if (isClosed()) return;
  rangeWatchTimer_.cancel();
  mediaSeekTimer_.cancel();
  backwardTimer_.cancel();
  playStartTimer_.cancel();
  loopRestartTimer_.cancel();
  for (auto& e : entries_) {
    if (e.linkListener) e.player->removeListener(*e.linkListener);
    e.player->removeListener(e.statusListener);
    if (e.loopListener) e.player->removeListener(*e.loopListener);
  }
  entries_.clear();
  Cubit::close();
}

}  // namespace ostrel_common
