#include "ostrel_video_player/ostrel_video_player.h"

#include <gtest/gtest.h>

#include "ostrel_common/models/support/model_errors.h"
#include "ostrel_video_player/native_video_player_controller.h"

namespace ostrel_video_player {
namespace {

TEST(OstrelVideoPlayer, ThePlatformExistsOnlyAfterTheOneTimeSetUp) {
  try {
    VideoPlayerPlatform::instance();
    FAIL() << "a platform before set-up";
  } catch (const ostrel_common::StateError& e) {
    EXPECT_STREQ(e.what(),
                 "VideoPlayerPlatform has not been initialized. Call VideoPlayerPlatform.instance = "
                 "WebVideoPlayerPlatform() or similar.");
  }
  OstrelVideoPlayer::ensureInitialized();
  VideoPlayerPlatform* first = &VideoPlayerPlatform::instance();
  EXPECT_NE(dynamic_cast<NativeVideoPlayerPlatform*>(first), nullptr);
  OstrelVideoPlayer::ensureInitialized();
  EXPECT_EQ(&VideoPlayerPlatform::instance(), first);

  auto controller = first->createController();
  ASSERT_TRUE(controller);
  EXPECT_TRUE(std::holds_alternative<VideoPlayerStateUninitialized>(controller->state()));
}

}  // namespace
}  // namespace ostrel_video_player
