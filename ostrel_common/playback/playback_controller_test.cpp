#include "ostrel_common/playback/playback_controller.h"

#include <gtest/gtest.h>

#include "platform/async/fake_time.h"

namespace ostrel_common {
namespace {

using namespace std::chrono_literals;
using Dir = PlaybackDirection;

// A source whose buffer readiness the test sets.
class ManualSource final : public MediaSource {
 public:
  ManualSource(int frames, std::chrono::milliseconds duration)
      : MediaSource(MediaSourceStatusInitialized{frames, duration}, {BufferReadinessStatus::readyToPlay, 20, 20}) {}
  void onCurrentFrameChanged(int frame, PlaybackDirection) override { announced.push_back(frame); }
  void setReadiness(BufferReadinessStatus r) { bufferStatusNotifier.set({r, 20, r == BufferReadinessStatus::empty ? 0 : 20}); }
  std::vector<int> announced;
};

struct PlaybackFixture : ::testing::Test {
  platform::FakeClock clock;
  platform::FakeTimerService timers{clock};
  PlaybackController controller{false, timers, clock};
  int index() const { return controller.state().currentFrameIndex; }
};

TEST_F(PlaybackFixture, PlaysAtTheFrameRateOfTheLongestContent) {
  auto source = DummyMediaSource::withDefaultNonVideoSourceFps(100);
  EXPECT_EQ(source->mediaStatusNotifier.value()->duration, 4000ms);
  controller.addMediaSource(source.get());
  EXPECT_EQ(controller.totalFrames(), 100);
  EXPECT_EQ(controller.state().frameDuration, 40ms);
  EXPECT_EQ(controller.state().kind, PlaybackStateKind::paused);
  controller.playContent();
  timers.advance(1008ms);  // the display tick nearest after one second
  EXPECT_EQ(index(), 25);
  EXPECT_EQ(controller.currentPosition(), Microseconds(1'000'000));

  DummyMediaSource slow(10000ms, 50);
  controller.addMediaSource(&slow);
  EXPECT_EQ(controller.totalFrames(), 100);
  EXPECT_EQ(controller.totalDuration(), Microseconds(10'000'000));
  EXPECT_EQ(controller.state().frameDuration, 100ms);
}

TEST_F(PlaybackFixture, EndOfContentPausesOrWraps) {
  DummyMediaSource source(400ms, 10);
  controller.addMediaSource(&source);
  controller.playContent();
  timers.advance(2000ms);
  EXPECT_EQ(controller.state().kind, PlaybackStateKind::paused);
  EXPECT_FALSE(controller.state().pausedForBuffering);
  EXPECT_EQ(index(), 9);
  controller.playContent();  // from the last frame, forward play starts over
  EXPECT_EQ(index(), 0);

  controller.setLooping(true);
  timers.advance(448ms);  // 11.2 frames
  EXPECT_TRUE(controller.isPlaying());
  EXPECT_EQ(index(), 1);

  controller.pause();
  controller.setFrame(0);
  controller.playContent(Dir::backward);  // backward from 0 starts at the end
  EXPECT_EQ(index(), 9);
  timers.advance(400ms);
  EXPECT_TRUE(controller.isPlaying());
  EXPECT_EQ(index(), 9);
}

TEST_F(PlaybackFixture, AnEmptyBufferPausesUntilEverySourceIsReady) {
  ManualSource a(100, 4000ms), b(100, 4000ms);
  controller.addMediaSource(&a);
  controller.addMediaSource(&b);
  controller.playContent(Dir::backward);
  timers.advance(96ms);
  a.setReadiness(BufferReadinessStatus::empty);
  EXPECT_TRUE(controller.isBuffering());
  const int frozen = index();
  timers.advance(400ms);
  EXPECT_EQ(index(), frozen);
  b.setReadiness(BufferReadinessStatus::starving);
  a.setReadiness(BufferReadinessStatus::readyToPlay);
  EXPECT_FALSE(controller.isPlaying()) << "b is not ready yet";
  b.setReadiness(BufferReadinessStatus::readyToPlay);
  ASSERT_TRUE(controller.isPlaying());
  EXPECT_EQ(controller.state().playbackDirection, Dir::backward);

  // Paused for buffering on the last frame without looping: no resume.
  controller.pause();
  controller.setFrame(99);
  controller.playContent(Dir::backward);
  a.setReadiness(BufferReadinessStatus::empty);
  controller.setFrame(99);
  a.setReadiness(BufferReadinessStatus::readyToPlay);
  EXPECT_FALSE(controller.isPlaying());
}

TEST_F(PlaybackFixture, SeekSpeedAndRegistrationEdges) {
  controller.setPlaybackSpeed(2.0);
  ManualSource source(100, 4000ms);
  controller.addMediaSource(&source);
  controller.addMediaSource(&source);
  EXPECT_EQ(controller.state().playbackSpeed, 2.0);
  EXPECT_EQ(source.announced, (std::vector<int>{0, 0})) << "registration and the first announcement";
  controller.seekTo(Microseconds(9'000'000));
  EXPECT_EQ(index(), 99);
  controller.seekTo(Microseconds(1'000'000));
  EXPECT_EQ(index(), 25);
  controller.setFrame(25);
  controller.setFrame(100);
  EXPECT_EQ(source.announced.size(), 4u) << "unchanged and out-of-range frames are not announced";
  controller.playContent();
  timers.advance(208ms);  // 40 ms frames at double speed
  EXPECT_EQ(index(), 35);

  PlaybackController empty(false, timers, clock);
  DummyMediaSource zero(0ms, 0);
  empty.addMediaSource(&zero);
  empty.seekTo(Microseconds(5));
  EXPECT_EQ(empty.state().currentFrameIndex, 0);
  empty.playContent();
  EXPECT_FALSE(empty.isPlaying());
}

TEST_F(PlaybackFixture, FollowerSnapAndSuspendedTicker) {
  DummyMediaSource source(4000ms, 100);
  controller.addMediaSource(&source);
  controller.playContent();
  controller.suspendTicker();
  timers.advance(400ms);
  EXPECT_EQ(index(), 0);
  EXPECT_TRUE(controller.isPlaying());
  controller.followerSnapToFrame(50);
  EXPECT_FALSE(controller.tickerActive());
  controller.resumeTicker();
  timers.advance(408ms);
  EXPECT_EQ(index(), 60);
}

}  // namespace
}  // namespace ostrel_common
