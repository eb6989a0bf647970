#pragma once
// The video library's entry points: one-time set-up of libmpv and the platform object that makes
// controllers and their views.
#include <memory>

class QWidget;

namespace ostrel_video_player {

class NativeVideoPlayerController;

class VideoPlayerPlatform {
 public:
  virtual ~VideoPlayerPlatform() = default;
  // The installed platform; a StateError before one is installed.
  static VideoPlayerPlatform& instance();
  static void setInstance(std::unique_ptr<VideoPlayerPlatform> platform);

  // A new controller, not yet initialised.
  virtual std::unique_ptr<NativeVideoPlayerController> createController() = 0;
  // The view showing the controller's video, fitted by "contain"; none when its player has no
  // video output of this platform.
  virtual QWidget* buildVideoView(NativeVideoPlayerController& controller, QWidget* parent) = 0;
};

// Players over libmpv.
class NativeVideoPlayerPlatform : public VideoPlayerPlatform {
 public:
  std::unique_ptr<NativeVideoPlayerController> createController() override;
  QWidget* buildVideoView(NativeVideoPlayerController& controller, QWidget* parent) override;
};

struct OstrelVideoPlayer {
  // The first call makes libmpv ready (a failure to load it propagates) and installs the native
  // platform; later calls do nothing.
  static void ensureInitialized();
};

}  // namespace ostrel_video_player
