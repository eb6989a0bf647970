#include "ostrel_video_player/ostrel_video_player.h"

#include <mpv/client.h>

#include <clocale>
#include <mutex>
#include <stdexcept>

#include "ostrel_common/models/support/model_errors.h"
#include "ostrel_video_player/mpv_video_player_engine.h"
#include "ostrel_video_player/native_video_player_controller.h"
#include "ostrel_video_player/native_video_view.h"
#include "platform/async/timer_service.h"

namespace ostrel_video_player {

namespace {
std::unique_ptr<VideoPlayerPlatform>& installed() {
  static std::unique_ptr<VideoPlayerPlatform> platform;
  return platform;
}
}  // namespace

VideoPlayerPlatform& VideoPlayerPlatform::instance() {
  if (!installed()) {
    throw ostrel_common::StateError(
        "VideoPlayerPlatform has not been initialized. Call VideoPlayerPlatform.instance = "
        "WebVideoPlayerPlatform() or similar.");
  }
  return *installed();
}

void VideoPlayerPlatform::setInstance(std::unique_ptr<VideoPlayerPlatform> platform) {
  installed() = std::move(platform);
}

std::unique_ptr<NativeVideoPlayerController> NativeVideoPlayerPlatform::createController() {
  return std::make_unique<NativeVideoPlayerController>(
      [] { return std::unique_ptr<VideoPlayerEngine>(new MpvVideoPlayerEngine()); },
      platform::QtTimerService::instance());
}

QWidget* NativeVideoPlayerPlatform::buildVideoView(NativeVideoPlayerController& controller, QWidget* parent) {
  auto* engine = dynamic_cast<MpvVideoPlayerEngine*>(controller.engine());
  if (!engine) return nullptr;
  return new NativeVideoView(engine, parent);
}

void OstrelVideoPlayer::ensureInitialized() {
  static std::once_flag once;
  std::call_once(once, [] {
    // libmpv refuses to start unless numbers are read the "C" way.
    std::setlocale(LC_NUMERIC, "C");
    mpv_handle* probe = mpv_create();
    if (!probe) throw std::runtime_error("libmpv could not be loaded");
    mpv_terminate_destroy(probe);
    VideoPlayerPlatform::setInstance(std::make_unique<NativeVideoPlayerPlatform>());
  });
}

}  // namespace ostrel_video_player
