#pragma once
// The view through which features show a video: a loading box, then the video fitted inside
// its own aspect ratio (hold the pointer down to pause), or a failure view. Under a synchronised
// playback group it joins the group once opened and hands the group its position when it goes.
#include <QPointer>
#include <QSizeF>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>

#include "ostrel_video_player/native_video_player_controller.h"

namespace ostrel_common {
class SyncPlaybackCubit;
class SyncPlaybackParticipant;
}  // namespace ostrel_common

namespace ostrel_video_player {

class NativeVideoView;
class VideoSyncParticipant;

struct VideoPlayerWidgetConfig {
  QUrl source;
  bool isSensitive = false;
  bool frameProtection = false;
  std::function<void()> onError;
  std::function<QWidget*(QWidget* parent)> errorBuilder;
  bool autoPlay = false;
  bool looping = false;
  std::function<void(QSizeF)> onVideoSizeChanged;
};

class VideoPlayerWidget : public QWidget {
  Q_OBJECT
 public:
  // Without a factory the player is libmpv's.
  explicit VideoPlayerWidget(VideoPlayerWidgetConfig config, QWidget* parent = nullptr,
                             VideoPlayerEngineFactory factory = {},
                             platform::TimerService* timers = nullptr);
  ~VideoPlayerWidget() override;

  // A rebuild by the owner. The player stays when the protection and sensitivity are unchanged
  // and, for a sensitive or protected video, the address too; otherwise the view shows its
  // failure view for good (without onError).
  void setConfig(VideoPlayerWidgetConfig config);

  enum class Shown { loading, video, failed };
  Shown shown() const { return shown_; }
  NativeVideoPlayerController* controller() const { return controller_.get(); }
  NativeVideoView* videoView() const { return videoView_; }
  QRect videoRect() const;
  void onHoldStart();
  void onHoldEnd();
  // The player as the synchronised group sees it; null outside a group or after release.
  ostrel_common::SyncPlaybackParticipant* syncParticipant() const;

 protected:
  void showEvent(QShowEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;

 private:
  void initializePlayer();
  void openWith(std::unique_ptr<VideoPlayerEngine> engine);
  void onControllerUpdate();
  void fail();
  void showFailureView();
  void releasePlayer();
  void showVideo();
  void layoutParts();
  bool isVideoPlaying() const;
  void pauseVideoForHold();
  void resumeVideoAfterHold();

  VideoPlayerWidgetConfig config_;
  VideoPlayerEngineFactory factory_;
  platform::TimerService& timers_;
  std::unique_ptr<NativeVideoPlayerController> controller_;
  std::unique_ptr<VideoPlaybackAdapter> playback_;
  std::unique_ptr<VideoSyncParticipant> participant_;
  std::shared_ptr<ostrel_common::SyncPlaybackCubit> group_;
  Milliseconds lastPosition_{0};
  bool wasPlayingBackward_ = false;
  Shown shown_ = Shown::loading;
  bool started_ = false;
  bool failed_ = false;
  bool invalidated_ = false;
  QSizeF videoSize_;
  QSizeF reportedSize_;
  bool playing_ = false;
  bool wasPlayingBeforeHold_ = false;
  QWidget* loading_ = nullptr;
  QWidget* failure_ = nullptr;
  NativeVideoView* videoView_ = nullptr;
  QTimer holdTimer_;
  platform::AliveGuard alive_;
};

}  // namespace ostrel_video_player
