#pragma once
// The frame-based timeline bar: an optional slider row, an optional feature bar and either the
// frame strip section or the playback section. A pure view: it shows one state record, its
// parts follow one set of switches, and every action leaves through one callback record.
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "ostrel_common/lidar/frame_selection_and_visibility_controller_cubit.h"
#include "ostrel_common/unified_timeline/frame_jump_dialog.h"
#include "ostrel_common/unified_timeline/frame_strip.h"
#include "platform/async/timer_service.h"

namespace ostrel_common {

struct UnifiedTimelineConfig {
  bool showFrameStrip = true;
  bool showTimelineSlider = true;
  bool showFeatureBar = true;
  bool showViewModeToggle = true;
  bool showCameraLockToggle = true;
  bool showNavigationStrategySelector = true;
  bool showCuboidTrack = false;
  bool showStopButton = true;
  bool showStepButtons = true;
  bool showPlayBackwardButton = true;
  bool showSpeedControl = true;
  bool showLoopButton = true;
  bool showFrameCounter = true;
};

struct UnifiedTimelineState {
  bool isPlaying = false;
  double progress = 0;
  double playbackSpeed = 1;
  bool loopEnabled = false;
  int currentFrameIndex = 0;
  int totalFrames = 0;
  std::chrono::milliseconds currentPosition{0};
  std::chrono::milliseconds totalDuration{0};
  std::vector<TimelineFrameData> frames;
  bool hasHiddenFrames = false;
  bool isCameraLockedToFrame = false;
  FrameNavigationStrategyType navigationStrategy = FrameNavigationStrategyType::reset;
  bool hasSelectedFrame = false;
  bool has3dData = false;
  bool isMapMode = false;

  static UnifiedTimelineState fromPlayback(int currentFrameIndex, std::chrono::milliseconds currentPosition,
                                           bool isPlaying, bool loopEnabled, int totalFrames, double playbackSpeed,
                                           double progress);
  QString currentTimeFormatted() const;
  QString totalTimeFormatted() const;
};

struct UnifiedTimelineCallbacks {
  std::function<void()> onPlayPause;
  std::function<void()> onStop;
  std::function<void()> onStepForward;
  std::function<void()> onStepBackward;
  std::function<void(double)> onSeek;
  std::function<void(double)> onSpeedChanged;
  std::function<void()> onToggleLoop;
  std::function<void(int)> onFrameTap;
  std::function<void()> onShowAllFrames;
  std::function<void()> onToggleCameraLock;
  std::function<void(FrameNavigationStrategyType)> onNavigationStrategyChanged;
  std::function<void(int)> onMoveCameraToFrame;
  std::function<void(int)> onIsolateFrame;
  std::function<void(int)> onRetryFrame;
};

namespace unified_timeline_detail {
int effectiveHeight(const UnifiedTimelineConfig& config, std::optional<double> height);
QString currentFrameNumberLabel(const UnifiedTimelineState& state);
QString frameCounterText(const UnifiedTimelineState& state);
}  // namespace unified_timeline_detail

class UnifiedTimelineControls : public QWidget {
  Q_OBJECT
 public:
  UnifiedTimelineControls(UnifiedTimelineConfig config, UnifiedTimelineState state, UnifiedTimelineCallbacks callbacks,
                          platform::TimerService& timers, std::optional<double> height = std::nullopt,
                          std::optional<TimelineFrameJumpConfig> frameJumpConfig = std::nullopt, QWidget* parent = nullptr);
  // The host's next state.
  void setTimelineState(UnifiedTimelineState state);
  // Opens the frame jump dialog (the "#" label and the host's activation signal).
  void showFrameJumpDialog();
  FrameJumpLauncher* frameJump() const { return jump_.get(); }
  FrameStripWidget* frameStrip() const { return strip_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  void rebuild();
  UnifiedTimelineConfig config_;
  UnifiedTimelineState state_;
  UnifiedTimelineCallbacks callbacks_;
  platform::TimerService& timers_;
  std::optional<double> height_;
  std::unique_ptr<FrameJumpLauncher> jump_;
  QWidget* body_ = nullptr;
  FrameStripWidget* strip_ = nullptr;
  int scroll_ = 0;
};

}  // namespace ostrel_common
