#include "ostrel_common/unified_timeline/unified_timeline_controls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include "ostrel_common/playback_controls/playback_controls.h"
#include "ostrel_common/unified_timeline/feature_bar.h"
#include "ostrel_ui_kit/components/buttons/ui_kit_button.h"
#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/slider/ui_kit_sliders.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"

namespace ostrel_common {

using namespace ostrel_ui_kit;
using namespace unified_timeline_detail;

UnifiedTimelineState UnifiedTimelineState::fromPlayback(int currentFrameIndex, std::chrono::milliseconds currentPosition,
                                                        bool isPlaying, bool loopEnabled, int totalFrames,
                                                        double playbackSpeed, double progress) {
  UnifiedTimelineState s;
  s.currentFrameIndex = currentFrameIndex;
  s.currentPosition = currentPosition;
  s.isPlaying = isPlaying;
  s.loopEnabled = loopEnabled;
  s.totalFrames = totalFrames;
  s.playbackSpeed = playbackSpeed;
  s.progress = progress;
  s.totalDuration = std::chrono::seconds(60);
  s.hasSelectedFrame = true;
  return s;
}

QString UnifiedTimelineState::currentTimeFormatted() const { return formatDurationToTimestamp(currentPosition); }
QString UnifiedTimelineState::totalTimeFormatted() const { return formatDurationToTimestamp(totalDuration); }

namespace unified_timeline_detail {

int effectiveHeight(const UnifiedTimelineConfig& c, std::optional<double> height) {
  if (height) return static_cast<int>(*height);
  int h = c.showTimelineSlider ? 90 : 50;
  if (c.showFrameStrip) h += c.showCuboidTrack ? 50 : 40;
  return h + 32;
}

QString currentFrameNumberLabel(const UnifiedTimelineState& s) {
  const int n = static_cast<int>(s.frames.size());
  if (s.currentFrameIndex >= 0 && s.currentFrameIndex < n) {
    return QString::number(s.frames[static_cast<std::size_t>(s.currentFrameIndex)].frameNumber);
  }
  if (s.totalFrames < 1) return QStringLiteral("0");
  return QString::number(std::clamp(s.currentFrameIndex + 1, 1, s.totalFrames));
}

QString frameCounterText(const UnifiedTimelineState& s) {
  return QStringLiteral("Frame: %1 / %2").arg(s.totalFrames < 1 ? 0 : s.currentFrameIndex + 1).arg(s.totalFrames);
}

}  // namespace unified_timeline_detail

namespace {

// The "#" frame number that opens the jump dialog.
class FrameNumberLabel : public QLabel {
 public:
  FrameNumberLabel(const QString& text, std::function<void()> onTap, QWidget* parent)
      : QLabel(text, parent), onTap_(std::move(onTap)) {
    setMinimumWidth(48);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Jump to frame (G)"));
  }

 protected:
  void mouseReleaseEvent(QMouseEvent*) override {
    if (onTap_) onTap_();
  }

 private:
  std::function<void()> onTap_;
};

}  // namespace

UnifiedTimelineControls::UnifiedTimelineControls(UnifiedTimelineConfig config, UnifiedTimelineState state,
                                                 UnifiedTimelineCallbacks callbacks, platform::TimerService& timers,
                                                 std::optional<double> height,
                                                 std::optional<TimelineFrameJumpConfig> frameJumpConfig, QWidget* parent)
    : QWidget(parent),
      config_(config),
      state_(std::move(state)),
      callbacks_(std::move(callbacks)),
      timers_(timers),
      height_(height) {
  if (frameJumpConfig) jump_ = std::make_unique<FrameJumpLauncher>(*frameJumpConfig);
  setFixedHeight(effectiveHeight(config_, height_));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  rebuild();
}

void UnifiedTimelineControls::setTimelineState(UnifiedTimelineState state) {
  state_ = std::move(state);
  rebuild();
}

void UnifiedTimelineControls::showFrameJumpDialog() {
  if (!jump_) return;
  const auto& s = state_;
  const bool inRange = s.currentFrameIndex >= 0 && s.currentFrameIndex < static_cast<int>(s.frames.size());
  jump_->open(this, inRange ? QString::number(s.frames[static_cast<std::size_t>(s.currentFrameIndex)].frameNumber)
                            : QString());
}

void UnifiedTimelineControls::rebuild() {
  if (strip_) scroll_ = strip_->horizontalScrollBar()->value();
  delete body_;
  strip_ = nullptr;
  body_ = new QWidget(this);
  layout()->addWidget(body_);
  auto* column = new QVBoxLayout(body_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  const int total = effectiveHeight(config_, height_);
  const auto& cb = callbacks_;
  if (config_.showTimelineSlider) {
    auto* row = new QHBoxLayout;
    auto* current = osMakeLabel(state_.currentTimeFormatted(), UIKitTheme::osLabelSmall(), UIKitColor::getTextColor(this), body_);
    current->setFixedWidth(80);
    auto* totalLabel = osMakeLabel(state_.totalTimeFormatted(), UIKitTheme::osLabelSmall(), UIKitColor::getTextColor(this), body_);
    totalLabel->setFixedWidth(80);
    totalLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const QString totalText = state_.totalTimeFormatted(), currentText = state_.currentTimeFormatted();
    auto* slider = new UIKitVideoTimelineSlider(
        {.progress = state_.progress,
         .onChanged = [current, totalText, currentText](double v) {
           current->setText(playback_controls_detail::formatProgressToTime(v, totalText, currentText));
         },
         .onChangeEnd = [seek = cb.onSeek](double v) {
           if (seek) seek(v);
         }},
        body_);
    row->addWidget(current);
    row->addWidget(slider, 1);
    row->addWidget(totalLabel);
    column->addLayout(row);
  }
  const int sectionHeight = config_.showTimelineSlider ? total - 40 : total;
  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  if (config_.showFeatureBar) {
    row->addWidget(new TimelineFeatureBar({.config = {config_.showCameraLockToggle, config_.showViewModeToggle,
                                                      config_.showNavigationStrategySelector},
                                           .isCameraLockedToFrame = state_.isCameraLockedToFrame,
                                           .hasHiddenFrames = state_.hasHiddenFrames,
                                           .hasSelectedFrame = state_.hasSelectedFrame,
                                           .navigationStrategy = state_.navigationStrategy,
                                           .has3dData = state_.has3dData,
                                           .onToggleCameraLock = cb.onToggleCameraLock,
                                           .onShowAllFrames = cb.onShowAllFrames,
                                           .isMapMode = state_.isMapMode,
                                           .onNavigationStrategyChanged = cb.onNavigationStrategyChanged,
                                           .height = static_cast<double>(sectionHeight)},
                                          body_),
                   0, Qt::AlignTop);
  }
  // One switch alone still shows both controls; the other one is inert.
  auto compactBar = [&] {
    return new TimelineFeatureBarCompact(state_.loopEnabled, config_.showLoopButton ? cb.onToggleLoop : std::function<void()>(),
                                         state_.playbackSpeed,
                                         config_.showSpeedControl ? cb.onSpeedChanged : std::function<void(double)>(),
                                         {0.25, 0.5, 1, 2, 4}, body_);
  };
  auto playPause = [&] {
    auto* b = new TransportGlyphButton(state_.isPlaying ? TransportGlyph::pause : TransportGlyph::play, cb.onPlayPause, body_, 16);
    b->setToolTip(state_.isPlaying ? QStringLiteral("Pause") : QStringLiteral("Play"));
    return b;
  };
  // Playing backwards has no operation: the button is an inert placeholder.
  auto playBackward = [&] {
    auto* b = new TransportGlyphButton(TransportGlyph::play, {}, body_, 16);
    b->setToolTip(QStringLiteral("Play backward"));
    b->setEnabled(false);
    return b;
  };
  if (config_.showFrameStrip) {
    row->addSpacing(8);
    if (config_.showPlayBackwardButton) row->addWidget(playBackward());
    row->addWidget(playPause());
    if (config_.showSpeedControl || config_.showLoopButton) {
      row->addWidget(compactBar());
      row->addSpacing(8);
    }
    if (jump_) {
      auto* label = new FrameNumberLabel(QStringLiteral("#") + currentFrameNumberLabel(state_), [this] { showFrameJumpDialog(); },
                                         body_);
      label->setObjectName("jx-unified-timeline-frame-number");
      row->addWidget(label);
    }
    row->addWidget(new FrameNavigationButton("lightChevronLeft", "Step back", cb.onStepBackward, timers_, body_));
    strip_ = new FrameStripWidget({.onFrameTap = cb.onFrameTap,
                                   .onIsolateFrame = cb.onIsolateFrame,
                                   .onMoveCameraToFrame = cb.onMoveCameraToFrame,
                                   .onRetryFrame = cb.onRetryFrame},
                                  state_.has3dData, sectionHeight, body_);
    strip_->setShowCuboidTrack(config_.showCuboidTrack);
    strip_->setFrames(state_.frames, state_.currentFrameIndex);
    strip_->horizontalScrollBar()->setValue(scroll_);
    row->addWidget(strip_, 1);
    row->addWidget(new FrameNavigationButton("lightChevronRight", "Step forward", cb.onStepForward, timers_, body_));
    row->addSpacing(8);
  } else {
    row->addStretch(1);
    if (config_.showStepButtons) row->addWidget(playbackIconButton("lightChevronLeft", "Step backward", cb.onStepBackward, body_));
    if (config_.showPlayBackwardButton) row->addWidget(playBackward());
    if (config_.showStopButton) {
      auto* stop = new TransportGlyphButton(TransportGlyph::stop, cb.onStop, body_, 16);
      stop->setToolTip(QStringLiteral("Stop"));
      row->addWidget(stop);
    }
    row->addWidget(playPause());
    if (config_.showStepButtons) row->addWidget(playbackIconButton("lightChevronRight", "Step forward", cb.onStepForward, body_));
    if (config_.showSpeedControl || config_.showLoopButton) {
      row->addSpacing(8);
      row->addWidget(compactBar());
    }
    if (config_.showFrameCounter) {
      row->addSpacing(8);
      auto* counter = osMakeLabel(frameCounterText(state_), UIKitTheme::osLabelSmall(), UIKitColor::getTextColor(this), body_);
      counter->setObjectName("jx-unified-timeline-frame-counter");
      row->addWidget(counter);
    }
    row->addStretch(1);
  }
  column->addLayout(row, 1);
  body_->show();
}

void UnifiedTimelineControls::paintEvent(QPaintEvent*) {
  QPainter(this).fillRect(rect(), QColor::fromRgba(UIKitColor::getAppToolbarColor(this)));
}

}  // namespace ostrel_common
