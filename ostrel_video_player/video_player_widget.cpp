#include "ostrel_video_player/video_player_widget.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "ostrel_common/playback_sync/sync_playback_adapters.h"
#include "ostrel_common/playback_sync/sync_playback_scope.h"
#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/loading/ui_kit_loading.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_video_player/mpv_video_player_engine.h"
#include "ostrel_video_player/native_video_view.h"
#include "platform/async/detached.h"

namespace ostrel_video_player {

using namespace ostrel_ui_kit;

// The video as one player of a synchronised group; a pause of its own is told to the group
// first, so the group keeps the position it stopped at.
class VideoSyncParticipant final : public ostrel_common::SyncPlaybackSupportVideoController<VideoPlaybackAdapter> {
 public:
  VideoSyncParticipant(VideoPlaybackAdapter& video, ostrel_common::SyncPlaybackCubit& group)
      : SyncPlaybackSupportVideoController(video), group_(group) {}
  void pause() override {
    group_.notifyControllerPaused(this);
    SyncPlaybackSupportVideoController::pause();
  }

 private:
  ostrel_common::SyncPlaybackCubit& group_;
};

VideoPlayerWidget::VideoPlayerWidget(VideoPlayerWidgetConfig config, QWidget* parent, VideoPlayerEngineFactory factory,
                                     platform::TimerService* timers)
    : QWidget(parent),
      config_(std::move(config)),
      factory_(factory ? std::move(factory) : [] { return std::unique_ptr<VideoPlayerEngine>(new MpvVideoPlayerEngine()); }),
      timers_(timers ? *timers : platform::QtTimerService::instance()) {
  loading_ = new UIKitLoadingIndicator(32, 0xFFFFFFFF, 4, std::nullopt, this);
  holdTimer_.setSingleShot(true);
  holdTimer_.setInterval(500);
  connect(&holdTimer_, &QTimer::timeout, this, &VideoPlayerWidget::onHoldStart);
}

VideoPlayerWidget::~VideoPlayerWidget() { releasePlayer(); }

void VideoPlayerWidget::showEvent(QShowEvent*) {
  if (started_) return;
  started_ = true;
  initializePlayer();
}

void VideoPlayerWidget::initializePlayer() {
  // A libmpv player gets its video output before the media is opened, so its video track plays.
  std::unique_ptr<VideoPlayerEngine> engine;
  try {
    engine = factory_();
  } catch (const std::exception&) {
    fail();
    return;
  }
  if (auto* mpv = dynamic_cast<MpvVideoPlayerEngine*>(engine.get())) {
    videoView_ = new NativeVideoView(mpv, this);
    videoView_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto pending = std::make_shared<std::unique_ptr<VideoPlayerEngine>>(std::move(engine));
    connect(videoView_, &NativeVideoView::outputReady, this, [this, pending] {
      if (*pending) openWith(std::move(*pending));
    }, Qt::SingleShotConnection);
    layoutParts();
    videoView_->show();
    loading_->raise();
    return;
  }
  openWith(std::move(engine));
}

void VideoPlayerWidget::openWith(std::unique_ptr<VideoPlayerEngine> engine) {
  try {
    auto made = std::make_shared<std::unique_ptr<VideoPlayerEngine>>(std::move(engine));
    controller_ = std::make_unique<NativeVideoPlayerController>([made] { return std::move(*made); }, timers_);
    controller_->addListener([this] { onControllerUpdate(); });
    // Inside a group: from the group's position, playing only when the group plays.
    const auto group = ostrel_common::SyncPlaybackScope::of(this);
    std::optional<Milliseconds> start;
    if (group && group->storedPosition().count() > 0) {
      start = std::chrono::duration_cast<Milliseconds>(group->storedPosition());
    }
    const bool autoPlay = group && group->playRequestedFlag() ? *group->playRequestedFlag() : config_.autoPlay;
    VideoPlayerConfig c{.source = config_.source,
                        .isSensitive = config_.isSensitive,
                        .frameProtection = config_.frameProtection,
                        .autoPlay = autoPlay,
                        .looping = config_.looping,
                        // A video that starts by itself starts muted.
                        .volume = autoPlay ? 0.0 : 1.0,
                        .startPosition = start};
    platform::runDetached([this, alive = alive_.token(), c]() -> QCoro::Task<> {
      auto* controller = controller_.get();
      auto init = controller->initialize(c);
      co_await std::move(init);
      if (!alive.isAlive() || failed_ || controller_.get() != controller) co_return;
      if (std::holds_alternative<VideoPlayerStateError>(controller->state())) {
        fail();
        co_return;
      }
      if (auto group = ostrel_common::SyncPlaybackScope::of(this)) {
        playback_ = std::make_unique<VideoPlaybackAdapter>(*controller);
        participant_ = std::make_unique<VideoSyncParticipant>(*playback_, *group);
        group_ = group;
        group_->registerVideoPlayerController(participant_.get());
      }
    });
  } catch (const std::exception&) {
    fail();
  }
}

void VideoPlayerWidget::onControllerUpdate() {
  if (failed_ || !controller_) return;
  const auto& state = controller_->state();
  if (std::holds_alternative<VideoPlayerStateError>(state)) {
    fail();
    return;
  }
  const auto* ready = std::get_if<VideoPlayerStateReady>(&state);
  if (!ready) return;
  lastPosition_ = ready->position;
  if (shown_ == Shown::video && ready->size == videoSize_ && ready->isPlaying == playing_) return;
  videoSize_ = ready->size;
  playing_ = ready->isPlaying;
  if (shown_ != Shown::video) showVideo();
  layoutParts();
  if (videoSize_.width() > 0 && videoSize_.height() > 0 && videoSize_ != reportedSize_) {
    reportedSize_ = videoSize_;
    if (config_.onVideoSizeChanged) config_.onVideoSizeChanged(videoSize_);
  }
}

void VideoPlayerWidget::showVideo() {
  shown_ = Shown::video;
  loading_->hide();
  update();
}

void VideoPlayerWidget::fail() {
  if (failed_) return;
  failed_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (invalidated_) return;  // already released and shown
        releasePlayer();
        showFailureView();
        if (config_.onError) {
          try {
            config_.onError();
          } catch (...) {
          }
        }
      },
      Qt::QueuedConnection);
}

void VideoPlayerWidget::showFailureView() {
  shown_ = Shown::failed;
  loading_->hide();
  if (failure_) return;
  failure_ = config_.errorBuilder ? config_.errorBuilder(this) : nullptr;
  if (!failure_) {
    auto* text =
        osMakeLabel(QStringLiteral("Video unavailable"), UIKitTheme::osBodySmall(), UIKitColor::getTextColor(this), this);
    text->setAlignment(Qt::AlignCenter);
    failure_ = text;
  }
  failure_->setParent(this);
  failure_->show();
  layoutParts();
  update();
}

void VideoPlayerWidget::setConfig(VideoPlayerWidgetConfig next) {
  const bool guarded = next.isSensitive || next.frameProtection;
  const bool reusable = next.frameProtection == config_.frameProtection && next.isSensitive == config_.isSensitive &&
                        (!guarded || next.source == config_.source);
  if (reusable) {
    // The player of an open video stays; a new address of an unguarded video is not followed.
    next.source = config_.source;
    config_ = std::move(next);
    return;
  }
  config_ = std::move(next);
  if (invalidated_) return;
  // Guarded media never play under another configuration: the player goes, without an error.
  invalidated_ = true;
  failed_ = true;
  releasePlayer();
  showFailureView();
}

void VideoPlayerWidget::releasePlayer() {
  if (group_ && participant_) {
    // A view built later for the same group starts where this one stopped.
    const auto current = participant_->currentPosition();
    const ostrel_common::SyncMicros position =
        failed_ ? std::chrono::duration_cast<ostrel_common::SyncMicros>(lastPosition_)
                : current.value_or(ostrel_common::SyncMicros(0));
    if (position.count() > 0) group_->setInitialPosition(position);
    group_->unregisterVideoPlayerController(participant_.get());
  }
  participant_.reset();
  playback_.reset();
  group_.reset();
  if (videoView_) {
    videoView_->release();
    delete videoView_;
    videoView_ = nullptr;
  }
  if (controller_) {
    controller_->dispose();
    controller_.reset();
  }
}

QRect VideoPlayerWidget::videoRect() const {
  const double aspect = videoSize_.width() > 0 && videoSize_.height() > 0 ? videoSize_.width() / videoSize_.height()
                                                                          : 16.0 / 9.0;
  double w = width(), h = w / aspect;
  if (h > height()) {
    h = height();
    w = h * aspect;
  }
  return QRect(qRound((width() - w) / 2), qRound((height() - h) / 2), qRound(w), qRound(h));
}

void VideoPlayerWidget::layoutParts() {
  const QRect box = videoRect();
  const QSize spinner = loading_->sizeHint();
  loading_->setGeometry(QRect(box.center() - QPoint(spinner.width() / 2, spinner.height() / 2), spinner));
  if (videoView_) videoView_->setGeometry(box);
  if (failure_) failure_->setGeometry(rect());
}

void VideoPlayerWidget::resizeEvent(QResizeEvent*) { layoutParts(); }

void VideoPlayerWidget::paintEvent(QPaintEvent*) {
  if (shown_ == Shown::failed) return;
  QPainter(this).fillRect(videoRect(), Qt::black);
}

void VideoPlayerWidget::mousePressEvent(QMouseEvent* e) {
  if (shown_ == Shown::video && e->button() == Qt::LeftButton) holdTimer_.start();
}

void VideoPlayerWidget::mouseReleaseEvent(QMouseEvent*) {
  if (holdTimer_.isActive()) {
    holdTimer_.stop();
    return;
  }
  onHoldEnd();
}

ostrel_common::SyncPlaybackParticipant* VideoPlayerWidget::syncParticipant() const { return participant_.get(); }

bool VideoPlayerWidget::isVideoPlaying() const {
  if (failed_) return false;
  if (auto group = ostrel_common::SyncPlaybackScope::of(this)) return group->state().isPlaying();
  const auto* ready = controller_ ? std::get_if<VideoPlayerStateReady>(&controller_->state()) : nullptr;
  return ready && ready->isPlaying;
}

void VideoPlayerWidget::pauseVideoForHold() {
  if (failed_) return;
  if (auto group = ostrel_common::SyncPlaybackScope::of(this)) {
    wasPlayingBackward_ = group->state().isPlayingBackward;
    group->pauseRequested();
  } else if (controller_) {
    controller_->pause();
  }
}

void VideoPlayerWidget::resumeVideoAfterHold() {
  if (failed_) return;
  if (auto group = ostrel_common::SyncPlaybackScope::of(this)) {
    if (wasPlayingBackward_) {
      group->playBackwardRequested();
    } else {
      group->playRequested();
    }
  } else if (controller_) {
    controller_->play();
  }
  wasPlayingBackward_ = false;
}

void VideoPlayerWidget::onHoldStart() {
  wasPlayingBeforeHold_ = isVideoPlaying();
  if (wasPlayingBeforeHold_) pauseVideoForHold();
}

void VideoPlayerWidget::onHoldEnd() {
  if (std::exchange(wasPlayingBeforeHold_, false)) resumeVideoAfterHold();
}

}  // namespace ostrel_video_player
