#include "ostrel_video_player/native_video_player_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <typeinfo>

#include "ostrel_telemetry/telemetry.h"

namespace ostrel_video_player {

namespace {

Milliseconds fromSeconds(double seconds) {
  return Milliseconds(std::isfinite(seconds) ? std::llround(seconds * 1000.0) : 0);
}

QString typeName(const std::exception& e) { return QString::fromLatin1(typeid(e).name()); }

void log(const QString& line) { ostrel_telemetry::debugPrint(line.toStdString()); }

}  // namespace

NativeVideoPlayerController::NativeVideoPlayerController(VideoPlayerEngineFactory makeEngine,
                                                         platform::TimerService& timers)
    : makeEngine_(std::move(makeEngine)), timers_(timers) {}

NativeVideoPlayerController::~NativeVideoPlayerController() { dispose(); }

void NativeVideoPlayerController::setState(VideoPlayerState next) {
  if (disposed_) return;
  state_ = std::move(next);
  listeners_.notify();
}

QString NativeVideoPlayerController::diagnostic(const std::exception& e) const {
  return protected_ ? typeName(e) : QString::fromUtf8(e.what());
}

QCoro::Task<> NativeVideoPlayerController::initialize(VideoPlayerConfig config) {
  if (config.frameProtection) {
    protected_ = true;
    setState(VideoPlayerStateError{QStringLiteral("Protected canvas playback is available only on web."), std::nullopt});
    co_return;
  }
  protected_ = protected_ || config.isSensitive || !config.requestHeaders.isEmpty();
  config_ = config;
  latch_.reset();
  setState(VideoPlayerStateInitializing{});
  auto alive = alive_.token();
  try {
    engine_ = makeEngine_();
    engine_->setEventListener([this](const VideoEngineEvent& e) { onEngineEvent(e); });
    const bool hasStart = config.startPosition && config.startPosition->count() > 0;
    // Each libmpv player keeps its own cache and headers and drops them when destroyed, so the
    // lease has nothing further to evict here; it still counts the address's players.
    if (!config.playlist.empty()) timeline_.emplace(config.playlist);
    std::vector<QString> sensitive;
    if (config.isSensitive || !config.requestHeaders.isEmpty()) sensitive.push_back(config.source.toString());
    if (config.isSensitive) {
      for (const auto& entry : config.playlist) sensitive.push_back(entry.url.toString());
    }
    if (!sensitive.empty()) lease_ = SensitiveMediaCacheLease::acquire(sensitive, {});
    if (timeline_) {
      QStringList urls;
      for (const auto& entry : config.playlist) urls << entry.url.toString(QUrl::FullyEncoded);
      engine_->loadPlaylist(urls, config.autoPlay && !hasStart);
    } else {
      engine_->loadFile(config.source.toString(QUrl::FullyEncoded), config.requestHeaders, config.autoPlay && !hasStart);
    }
    if (disposed_) co_return;
    engine_->setVolume(config.volume * 100);
    engine_->setSpeed(1.0);
    applyLooping(config.looping);
    if (hasStart) {
      seek(*config.startPosition);
      if (config.autoPlay && !disposed_) play();
    }
    auto wait = timers_.delay(Milliseconds(100));
    co_await std::move(wait);
    if (!alive.isAlive()) co_return;
    updateStateFromPlayer();
  } catch (const std::exception& e) {
    if (!alive.isAlive()) co_return;
    if (disposed_) {
      log(protected_ ? QStringLiteral("Protected native video initialization ended after disposal: ") + typeName(e)
                     : QStringLiteral("Native video initialization ended after disposal: ") + QString::fromUtf8(e.what()));
      co_return;
    }
    if (protected_) {
      log(QStringLiteral("Failed to initialize protected native video: ") + typeName(e));
      setState(VideoPlayerStateError{QStringLiteral("Failed to initialize protected video."), std::nullopt});
    } else {
      const QString text = QString::fromUtf8(e.what());
      log(QStringLiteral("Failed to initialize native video player: ") + text);
      setState(VideoPlayerStateError{QStringLiteral("Failed to initialize video: ") + text, text});
    }
  }
}

void NativeVideoPlayerController::onEngineEvent(const VideoEngineEvent& event) {
  if (disposed_) return;
  switch (event.kind) {
    case VideoEngineEvent::Kind::property:
      updateStateFromPlayer();
      break;
    case VideoEngineEvent::Kind::endOfFile:
      latch_.record(event.eof);
      updateStateFromPlayer();
      break;
    case VideoEngineEvent::Kind::error:
      if (event.errorText.isEmpty()) return;
      if (protected_) {
        setState(VideoPlayerStateError{QStringLiteral("Protected video playback failed."), std::nullopt});
      } else {
        setState(VideoPlayerStateError{event.errorText, event.errorText});
      }
      break;
  }
}

void NativeVideoPlayerController::updateStateFromPlayer() {
  if (disposed_ || !engine_) return;
  if (protected_ && std::holds_alternative<VideoPlayerStateError>(state_)) return;
  const auto& p = engine_->properties();
  if (p.duration <= 0 && p.width == 0 && p.height == 0) return;
  VideoPlayerStateReady ready;
  if (timeline_) {
    // Positions and the length are those of the whole playlist.
    const int entry = timeline_->clampIndex(p.playlistPos);
    ready.duration = timeline_->totalDuration();
    ready.position = timeline_->globalPosition(fromSeconds(p.timePos), entry);
  } else {
    ready.duration = fromSeconds(p.duration);
    ready.position = fromSeconds(p.timePos);
  }
  ready.size = QSizeF(p.width, p.height);
  ready.isPlaying = !p.paused;
  ready.isBuffering = p.pausedForCache;
  ready.isCompleted = latch_.completed();
  ready.volume = p.volume / 100.0;
  setState(ready);
}

void NativeVideoPlayerController::guarded(const char* what, const std::function<void()>& action) {
  if (!engine_ || disposed_) return;
  try {
    action();
  } catch (const std::exception& e) {
    log(QString::fromLatin1(what) + QStringLiteral(" failed: ") + diagnostic(e));
  }
}

void NativeVideoPlayerController::seek(Milliseconds target) {
  if (!engine_) return;
  if (latch_.completed()) {
    latch_.reset();
    updateStateFromPlayer();
  }
  if (timeline_) {
    const auto where = timeline_->seekTarget(target);
    if (engine_->properties().playlistPos != where.entryIndex) engine_->setPlaylistPos(where.entryIndex);
    engine_->seekAbsolute(static_cast<double>(where.entryOffset.count()) / 1000.0);
    return;
  }
  const auto durationMs = static_cast<std::int64_t>(engine_->properties().duration * 1000.0);
  // While the file is still opening its length is unknown: only the start bound applies then.
  const auto upper = durationMs > 0 ? durationMs : std::numeric_limits<std::int64_t>::max();
  const auto clamped = std::clamp<std::int64_t>(target.count(), 0, upper);
  engine_->seekAbsolute(static_cast<double>(clamped) / 1000.0);
}

void NativeVideoPlayerController::play() {
  guarded("Play", [this] {
    if (latch_.completed() || engine_->properties().eofReached) {
      // Played again after the end: from the start.
      latch_.reset();
      updateStateFromPlayer();
      engine_->seekAbsolute(0);
      if (timeline_) engine_->setPlaylistPos(0);
    }
    engine_->setPaused(false);
  });
}

void NativeVideoPlayerController::pause() {
  guarded("Pause", [this] { engine_->setPaused(true); });
}

void NativeVideoPlayerController::seekTo(Milliseconds position) {
  guarded("Seek", [this, position] { seek(position); });
}

void NativeVideoPlayerController::setVolume(double volume) {
  guarded("Set volume", [this, volume] { engine_->setVolume(std::clamp(volume * 100, 0.0, 100.0)); });
}

void NativeVideoPlayerController::setLooping(bool looping) {
  guarded("Set looping", [this, looping] { applyLooping(looping); });
}

void NativeVideoPlayerController::applyLooping(bool looping) {
  // A playlist loops as a whole, a single file on its own.
  engine_->setLoopFile(looping && !timeline_);
  engine_->setLoopPlaylist(looping && timeline_.has_value());
}

void NativeVideoPlayerController::setPlaybackSpeed(double speed) {
  guarded("Set playback speed", [this, speed] { engine_->setSpeed(std::clamp(speed, 0.25, 4.0)); });
}

void NativeVideoPlayerController::dispose() {
  if (disposed_) return;
  disposed_ = true;
  if (engine_) engine_->setEventListener({});
  try {
    engine_.reset();
  } catch (const std::exception& e) {
    log(protected_ ? QStringLiteral("Protected native video disposal failed: ") + typeName(e)
                   : QStringLiteral("Native video disposal failed: ") + QString::fromUtf8(e.what()));
  }
  if (lease_) lease_->release();
  lease_.reset();
  config_.reset();
  listeners_.clear();
}

VideoPlaybackAdapter::VideoPlaybackAdapter(NativeVideoPlayerController& video) : video_(video) {}
VideoPlaybackAdapter::~VideoPlaybackAdapter() = default;

std::optional<ostrel_common::Microseconds> VideoPlaybackAdapter::currentPosition() const {
  if (const auto* r = ready()) return std::chrono::duration_cast<ostrel_common::Microseconds>(r->position);
  return std::nullopt;
}

std::optional<ostrel_common::Microseconds> VideoPlaybackAdapter::totalDuration() const {
  if (const auto* r = ready()) return std::chrono::duration_cast<ostrel_common::Microseconds>(r->duration);
  return std::nullopt;
}

std::optional<int> VideoPlaybackAdapter::totalFrames() const {
  // Counted at the fixed 29.97 frames per second the state reports.
  const auto* r = ready();
  if (!r || r->duration.count() <= 0) return std::nullopt;
  return static_cast<int>(static_cast<double>(r->duration.count()) / 1000.0 * 29.97);
}

bool VideoPlaybackAdapter::isPlaying() const {
  const auto* r = ready();
  return r && r->isPlaying;
}

void VideoPlaybackAdapter::seekTo(ostrel_common::Microseconds position) {
  video_.seekTo(std::chrono::duration_cast<Milliseconds>(position));
}

bool VideoPlaybackAdapter::isBuffering() const {
  const auto* r = ready();
  return r && r->isBuffering;
}

}  // namespace ostrel_video_player
