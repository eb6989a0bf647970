#include "ostrel_video_player/video_player_widget.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/loading/ui_kit_loading.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_video_player/mpv_video_player_engine.h"
#include "ostrel_video_player/native_video_view.h"
#include "platform/async/detached.h"

namespace ostrel_video_player {

using namespace ostrel_ui_kit;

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
    VideoPlayerConfig c{.source = config_.source,
                        .isSensitive = config_.isSensitive,
                        .frameProtection = config_.frameProtection,
                        .autoPlay = config_.autoPlay,
                        .looping = config_.looping,
                        // A video that starts by itself starts muted.
                        .volume = config_.autoPlay ? 0.0 : 1.0};
    platform::runDetached([this, alive = alive_.token(), c]() -> QCoro::Task<> {
      auto* controller = controller_.get();
      auto init = controller->initialize(c);
      co_await std::move(init);
      if (!alive.isAlive() || failed_ || controller_.get() != controller) co_return;
      if (std::holds_alternative<VideoPlayerStateError>(controller->state())) fail();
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
        releasePlayer();
        shown_ = Shown::failed;
        loading_->hide();
        failure_ = config_.errorBuilder ? config_.errorBuilder(this) : nullptr;
        if (!failure_) {
          auto* text = osMakeLabel(QStringLiteral("Video unavailable"), UIKitTheme::osBodySmall(),
                                   UIKitColor::getTextColor(this), this);
          text->setAlignment(Qt::AlignCenter);
          failure_ = text;
        }
        failure_->setParent(this);
        failure_->show();
        layoutParts();
        update();
        if (config_.onError) {
          try {
            config_.onError();
          } catch (...) {
          }
        }
      },
      Qt::QueuedConnection);
}

void VideoPlayerWidget::releasePlayer() {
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

void VideoPlayerWidget::onHoldStart() {
  wasPlayingBeforeHold_ = playing_;
  if (controller_ && playing_) controller_->pause();
}

void VideoPlayerWidget::onHoldEnd() {
  if (controller_ && std::exchange(wasPlayingBeforeHold_, false)) controller_->play();
}

}  // namespace ostrel_video_player
