#include "ostrel_common/playback/playback_controller.h"

#include <algorithm>
#include <cmath>

namespace ostrel_common {

QString label(BufferReadinessStatus status) {
  switch (status) {
    case BufferReadinessStatus::empty: return QStringLiteral("empty");
    case BufferReadinessStatus::starving: return QStringLiteral("starving");
    case BufferReadinessStatus::readyToPlay: return QStringLiteral("ready");
  }
  return {};
}

void FrameTicker::start() {
  handle_.cancel();
  startedAt_ = clock_.monotonic();
  handle_ = timers_.periodic(kFrameInterval, [this] { onTick_(clock_.monotonic() - startedAt_); });
}

PlaybackControllerState PlaybackControllerState::content(PlaybackStateKind kind, const PlaybackControllerState& shared,
                                                         int frame, Microseconds duration, int frames,
                                                         PlaybackDirection direction, bool pausedForBuffering) {
  PlaybackControllerState s;
  s.kind = kind;
  s.isLooping = shared.isLooping;
  s.playbackSpeed = shared.playbackSpeed;
  s.currentFrameIndex = frame;
  s.totalDuration = duration;
  s.totalFrames = frames;
  const auto wholeMs = std::chrono::duration_cast<std::chrono::milliseconds>(duration).count();
  s.frameDuration = std::chrono::milliseconds(frames > 0 ? wholeMs / frames : 0);
  s.playbackDirection = direction;
  s.pausedForBuffering = kind == PlaybackStateKind::paused && pausedForBuffering;
  return s;
}

QString PlaybackControllerState::toString() const {
  const char* name = kind == PlaybackStateKind::playing  ? "PlaybackControllerStatePlaying"
                     : kind == PlaybackStateKind::paused ? "PlaybackControllerStatePaused"
                                                         : "PlaybackControllerStateContentNotInitialized";
  QString text = QStringLiteral("Instance of '%1'").arg(QLatin1String(name));
  if (isContentInitialized()) text += QStringLiteral(". Current frame: %1}").arg(currentFrameIndex);
  return text;
}

PlaybackController::PlaybackController(bool isLooping, platform::TimerService& timers, const platform::Clock& clock)
    : ticker_(timers, clock, [this](std::chrono::milliseconds elapsed) { onTick(elapsed); }) {
  state_.isLooping = isLooping;
}

PlaybackController::~PlaybackController() { dispose(); }

void PlaybackController::dispose() {
  if (disposed_) return;
  disposed_ = true;
  ticker_.stop();
  sources_.clear();
  listeners_.clear();
}

void PlaybackController::addMediaSource(MediaSource* source) {
  if (!source || disposed_) return;
  for (const auto& [s, _] : sources_) {
    if (s == source) return;
  }
  auto record = std::make_unique<SourceListeners>();
  SourceListeners* r = record.get();
  r->mediaStatus = source->mediaStatusNotifier.listen([this](const MediaSourceStatus&) { rederiveContent(); });
  r->lastReadiness = source->bufferStatusNotifier.value().readiness;
  r->bufferStatus = source->bufferStatusNotifier.listen([this, source, r](const BufferStatus& status) {
    const auto previous = r->lastReadiness;
    onBufferStatus(source, status.readiness, previous);
    r->lastReadiness = status.readiness;
  });
  sources_.emplace_back(source, std::move(record));
  const bool known = state_.isContentInitialized();
  source->onCurrentFrameChanged(known ? state_.currentFrameIndex : 0,
                                known ? state_.playbackDirection : PlaybackDirection::forward);
  rederiveContent();
  onBufferStatus(source, source->bufferStatusNotifier.value().readiness, std::nullopt);
}

void PlaybackController::removeMediaSource(MediaSource* source) {
  std::erase_if(sources_, [source](const auto& entry) { return entry.first == source; });
}

void PlaybackController::rederiveContent() {
  int frames = 0;
  Microseconds duration{0};
  for (const auto& [source, _] : sources_) {
    if (const auto& status = source->mediaStatusNotifier.value()) {
      frames = std::max(frames, status->frameCount);
      duration = std::max<Microseconds>(duration, status->duration);
    }
  }
  int index = state_.isContentInitialized() ? state_.currentFrameIndex : 0;
  if (index >= frames) index = std::max(0, frames - 1);
  switch (state_.kind) {
    case PlaybackStateKind::playing:
      state_ = PlaybackControllerState::content(PlaybackStateKind::playing, state_, index, duration, frames,
                                                state_.playbackDirection);
      break;
    case PlaybackStateKind::paused:
      state_ = PlaybackControllerState::content(PlaybackStateKind::paused, state_, index, duration, frames,
                                                state_.playbackDirection, state_.pausedForBuffering);
      break;
    case PlaybackStateKind::contentNotInitialized:
      state_ = PlaybackControllerState::content(PlaybackStateKind::paused, state_, index, duration, frames,
                                                PlaybackDirection::forward);
      break;
  }
  notifyListeners();
}

void PlaybackController::onBufferStatus(MediaSource*, BufferReadinessStatus next,
                                        std::optional<BufferReadinessStatus> previous) {
  if (next == BufferReadinessStatus::empty) {
    if (previous == BufferReadinessStatus::empty || state_.kind != PlaybackStateKind::playing) return;
    ticker_.stop();
    state_.kind = PlaybackStateKind::paused;
    state_.pausedForBuffering = true;
    notifyListeners();
    return;
  }
  if (!previous || *previous == BufferReadinessStatus::readyToPlay) return;
  if (state_.kind != PlaybackStateKind::paused || !state_.pausedForBuffering) return;
  for (const auto& [source, _] : sources_) {
    if (!isReadyToPlay(source->bufferStatusNotifier.value().readiness)) return;
  }
  if (state_.currentFrameIndex < state_.totalFrames - 1 || state_.isLooping) playContent(state_.playbackDirection);
}

void PlaybackController::onTick(std::chrono::milliseconds elapsed) {
  if (state_.kind != PlaybackStateKind::playing) return;
  const int count = state_.totalFrames;
  const double perFrame = static_cast<double>(state_.frameDuration.count()) / state_.playbackSpeed;
  // Content without frames or with frames shorter than a millisecond does not advance.
  if (count <= 0 || !(perFrame > 0) || !std::isfinite(perFrame)) return;
  const int step = playbackStep(state_.playbackDirection);
  const auto advanced = static_cast<std::int64_t>(static_cast<double>(step * elapsed.count()) / perFrame);
  const std::int64_t candidate = tickerStartFrameIndex_ + advanced;
  const bool forward = state_.playbackDirection == PlaybackDirection::forward;
  if ((forward && candidate < count - 1) || (!forward && candidate >= 0)) {
    state_.currentFrameIndex = static_cast<int>(candidate);
  } else if (state_.isLooping) {
    state_.currentFrameIndex = static_cast<int>(((candidate % count) + count) % count);
  } else {
    ticker_.stop();
    state_.kind = PlaybackStateKind::paused;
    state_.pausedForBuffering = false;
    state_.currentFrameIndex = forward ? count - 1 : 0;
  }
  notifyListeners();
}

void PlaybackController::startTimer() {
  ticker_.stop();
  tickerStartFrameIndex_ = state_.currentFrameIndex;
  ticker_.start();
}

void PlaybackController::recreateTimerIfPlaying() {
  if (state_.kind == PlaybackStateKind::playing) startTimer();
}

void PlaybackController::notifyListeners() {
  if (!state_.isContentInitialized()) {
    lastAnnouncedFrameIndex_.reset();
  } else if (lastAnnouncedFrameIndex_ != state_.currentFrameIndex) {
    lastAnnouncedFrameIndex_ = state_.currentFrameIndex;
    std::vector<MediaSource*> sources;
    sources.reserve(sources_.size());
    for (const auto& [source, _] : sources_) sources.push_back(source);
    for (auto* source : sources) source->onCurrentFrameChanged(state_.currentFrameIndex, state_.playbackDirection);
  }
  listeners_.notify();
}

void PlaybackController::playContent(PlaybackDirection direction) {
  const int count = state_.totalFrames;
  if (state_.kind == PlaybackStateKind::paused) {
    if (count <= 0) return;
    int start = state_.currentFrameIndex;
    if (direction == PlaybackDirection::forward && start >= count - 1) start = 0;
    if (direction == PlaybackDirection::backward && start <= 0) start = count - 1;
    state_ = PlaybackControllerState::content(PlaybackStateKind::playing, state_, start, state_.totalDuration, count,
                                              direction);
    startTimer();
    notifyListeners();
  } else if (state_.kind == PlaybackStateKind::playing && state_.playbackDirection != direction) {
    state_.playbackDirection = direction;
    startTimer();
    notifyListeners();
  }
}

void PlaybackController::pause() {
  if (state_.kind != PlaybackStateKind::playing) return;
  ticker_.stop();
  state_.kind = PlaybackStateKind::paused;
  state_.pausedForBuffering = false;
  notifyListeners();
}

void PlaybackController::setFrame(int frameIndex) {
  if (!state_.isContentInitialized() || frameIndex < 0 || frameIndex >= state_.totalFrames) return;
  state_.currentFrameIndex = frameIndex;
  // A jump during playback carries on playing from the new frame.
  recreateTimerIfPlaying();
  notifyListeners();
}

void PlaybackController::seekTo(Microseconds position) {
  if (!state_.isContentInitialized()) return;
  const int count = state_.totalFrames;
  int frame = 0;
  if (state_.totalDuration >= Microseconds(1) && count > 0) {
    const auto raw = static_cast<std::int64_t>(static_cast<long double>(position.count()) * count /
                                               static_cast<long double>(state_.totalDuration.count()));
    frame = static_cast<int>(std::clamp<std::int64_t>(raw, 0, count - 1));
  }
  state_.currentFrameIndex = frame;
  notifyListeners();
  recreateTimerIfPlaying();
}

void PlaybackController::setLooping(bool looping) {
  state_.isLooping = looping;
  notifyListeners();
}

void PlaybackController::setPlaybackSpeed(double speed) {
  state_.playbackSpeed = speed;
  notifyListeners();
  recreateTimerIfPlaying();
}

void PlaybackController::followerSnapToFrame(int frameIndex) {
  if (!state_.isContentInitialized() || frameIndex < 0 || frameIndex >= state_.totalFrames ||
      frameIndex == state_.currentFrameIndex) {
    return;
  }
  state_.currentFrameIndex = frameIndex;
  if (state_.kind == PlaybackStateKind::playing && ticker_.isActive()) startTimer();
  notifyListeners();
}

void PlaybackController::suspendTicker() { ticker_.stop(); }

void PlaybackController::resumeTicker() {
  if (state_.kind != PlaybackStateKind::playing || ticker_.isActive()) return;
  tickerStartFrameIndex_ = state_.currentFrameIndex;
  ticker_.start();
}

std::optional<Microseconds> PlaybackController::currentPosition() const {
  if (!state_.isContentInitialized()) return std::nullopt;
  if (state_.totalFrames <= 0) return Microseconds(0);
  return Microseconds(std::llround(static_cast<double>(state_.totalDuration.count()) * state_.currentFrameIndex /
                                   state_.totalFrames));
}

std::optional<Microseconds> PlaybackController::totalDuration() const {
  if (!state_.isContentInitialized()) return std::nullopt;
  return state_.totalDuration;
}

std::optional<int> PlaybackController::totalFrames() const {
  if (!state_.isContentInitialized()) return std::nullopt;
  return state_.totalFrames;
}

}  // namespace ostrel_common
