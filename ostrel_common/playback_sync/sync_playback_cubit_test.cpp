#include "ostrel_common/playback_sync/sync_playback_cubit.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "ostrel_common/playback_sync/sync_playback_adapters.h"
#include "platform/async/fake_time.h"

namespace ostrel_common {
namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;

SyncMicros ms(std::int64_t v) { return SyncMicros(v * 1000); }

// A player whose state the test sets; it records seeks and play/pause calls.
class FakePlayer : public SyncPlaybackParticipant, public SyncFrameTimeline {
 public:
  explicit FakePlayer(bool lead = true, bool timeline = false) : lead_(lead), timeline_(timeline) {}
  int addListener(std::function<void()> l) override {
    listeners_[++next_] = std::make_shared<std::function<void()>>(std::move(l));
    return next_;
  }
  void removeListener(int id) override { listeners_.erase(id); }
  void dispose() override {}
  std::optional<SyncMicros> currentPosition() const override { return position; }
  std::optional<SyncMicros> totalDuration() const override { return duration; }
  std::optional<int> totalFrames() const override { return frames; }
  bool isPlaying() const override { return playing; }
  bool isBuffering() const override { return buffering; }
  void playContent(PlaybackDirection = PlaybackDirection::forward) override {
    ++plays;
    set([&] { playing = true; });
  }
  void pause() override {
    ++pauses;
    set([&] { playing = false; });
  }
  void seekTo(SyncMicros p) override {
    seeks.push_back(p);
    position = p;
  }
  void setLooping(bool l) override { looping = l; }
  void setPlaybackSpeed(double s) override { speed = s; }
  bool canLeadSync() const override { return lead_; }
  SyncFrameTimeline* frameTimeline() override { return timeline_ ? this : nullptr; }
  void followerSnapToFrame(int f) override { snapped.push_back(f); }
  void suspendTicker() override { ++suspends; }
  void resumeTicker() override { ++resumes; }

  // Changes state and notifies the listeners.
  template <class F>
  void set(F&& change) {
    change();
    auto snapshot = listeners_;
    for (auto& [id, l] : snapshot) {
      if (listeners_.count(id)) (*l)();
    }
  }
  std::size_t listenerCount() const { return listeners_.size(); }

  std::optional<SyncMicros> position = ms(0);
  std::optional<SyncMicros> duration;
  std::optional<int> frames;
  bool playing = false, buffering = false, looping = true;
  double speed = 0;
  int plays = 0, pauses = 0, suspends = 0, resumes = 0;
  std::vector<SyncMicros> seeks;
  std::vector<int> snapped;

 private:
  bool lead_, timeline_;
  std::map<int, std::shared_ptr<std::function<void()>>> listeners_;
  int next_ = 0;
};

class SyncPlaybackTest : public ::testing::Test {
 protected:
  platform::FakeClock clock;
  platform::FakeTimerService timers{clock};
  // Players outlive the group, as pages unregister them before they go.
  FakePlayer a, b, c;
  FakePlayer timeline{false, true};
  SyncPlaybackCubit cubit{timers};

  void withDuration(FakePlayer& p, std::int64_t durationMs, int frames) {
    cubit.registerVideoPlayerController(&p);
    p.set([&] {
      p.duration = ms(durationMs);
      p.frames = frames;
    });
  }
};

TEST_F(SyncPlaybackTest, RangeBoundsRoundInwardsAndClampSeeks) {
  FakePlayer& video = a;
  withDuration(video, 10'000, 300);
  EXPECT_FALSE(video.looping);  // the group loops, not the player
  cubit.setPlaybackRange(NanosRange{1'000'000'500, 3'000'000'900}, false);
  EXPECT_EQ(cubit.rangeStart(), 1001);
  EXPECT_EQ(cubit.rangeEnd(), 3000);
  cubit.seekToPosition(ms(5000));
  EXPECT_EQ(cubit.storedPosition(), ms(2999));
  timers.advance(49ms);
  EXPECT_NE(video.position, ms(2999));  // videos follow after 50 ms of quiet
  timers.advance(1ms);
  EXPECT_EQ(video.position, ms(2999));
  cubit.seekToProgress(0.5);
  EXPECT_EQ(cubit.storedPosition(), ms(1001 + 1000));

  cubit.setPlaybackRange(NanosRange{2'000'000'001, 2'000'999'999});
  // Dropped: its rounded start is not before its rounded end, so there is no range at all.
  EXPECT_EQ(cubit.rangeStart(), 0);
  EXPECT_EQ(cubit.rangeEnd(), 10'000);
}

TEST_F(SyncPlaybackTest, WithoutADurationSeeksLandAtZeroAndStepsDoNothing) {
  FakePlayer& video = a;
  cubit.registerVideoPlayerController(&video);
  cubit.seekToPosition(ms(700), true);
  EXPECT_EQ(cubit.storedPosition(), ms(0));
  cubit.stepFrame(3);
  EXPECT_EQ(cubit.storedPosition(), ms(0));
}

TEST_F(SyncPlaybackTest, PlayStartsHalfASecondAfterTheLastRequestAndToleratesSmallDrift) {
  withDuration(a, 10'000, 300);
  cubit.registerVideoPlayerController(&b);
  cubit.seekToPosition(ms(1000), true);
  a.position = ms(1040);
  b.position = ms(1050);
  a.seeks.clear();
  b.seeks.clear();
  cubit.playRequested();
  EXPECT_TRUE(a.seeks.empty());
  EXPECT_EQ(b.seeks, std::vector<SyncMicros>{ms(1000)});
  timers.advance(300ms);
  cubit.playRequested();
  timers.advance(300ms);
  EXPECT_EQ(a.plays, 0);
  timers.advance(200ms);
  EXPECT_EQ(a.plays, 1);
  EXPECT_EQ(b.plays, 1);
  EXPECT_TRUE(cubit.state().isPlaying());

  cubit.pauseRequested();
  cubit.playRequested();
  timers.advance(100ms);
  cubit.pauseRequested();
  timers.advance(1000ms);
  EXPECT_EQ(a.plays, 1);  // the pause dropped the pending start
}

TEST_F(SyncPlaybackTest, PlayFromAPositionBeyondTheDurationStartsAtZero) {
  FakePlayer& video = a;
  cubit.registerVideoPlayerController(&video);
  cubit.setInitialPosition(ms(500));
  EXPECT_EQ(cubit.storedPosition(), ms(500));
  video.seeks.clear();
  cubit.playRequested();
  EXPECT_EQ(video.seeks, std::vector<SyncMicros>{});  // already at 0, where the group starts
  EXPECT_EQ(cubit.storedPosition(), ms(0));
}

TEST_F(SyncPlaybackTest, BackwardPlayStepsByTheFrameTimeAndStopsOrWrapsAtTheStart) {
  FakePlayer& video = a;
  withDuration(video, 10'000, 300);
  cubit.changePlaybackSpeed(2);
  EXPECT_EQ(video.speed, 2);
  cubit.seekToPosition(ms(300), true);
  cubit.toggleLooping();  // off
  cubit.playBackwardRequested();
  EXPECT_TRUE(cubit.state().isPlayingBackward);
  timers.advance(16ms);
  EXPECT_EQ(cubit.storedPosition(), ms(300));
  timers.advance(1ms);  // period 17 ms
  EXPECT_EQ(cubit.storedPosition(), ms(233));
  timers.advance(17ms * 4);
  EXPECT_EQ(cubit.storedPosition(), ms(0));
  EXPECT_FALSE(cubit.state().isPlayingBackward);

  cubit.toggleLooping();  // on
  cubit.setPlaybackRange(NanosRange{1'000'000'000, 5'000'000'000}, false);
  cubit.seekToPosition(ms(1050), true);
  cubit.playBackwardRequested();
  timers.advance(17ms);
  EXPECT_EQ(cubit.storedPosition(), ms(4999));
  cubit.pauseRequested();
  EXPECT_FALSE(cubit.state().isPlayingBackward);
}

TEST_F(SyncPlaybackTest, UnknownFrameCountBacksUpBy33Milliseconds) {
  FakePlayer& video = a;
  cubit.registerVideoPlayerController(&video);
  video.set([&] { video.duration = ms(10'000); });
  cubit.seekToPosition(ms(1000), true);
  cubit.playBackwardRequested();
  timers.advance(33ms);
  EXPECT_EQ(cubit.storedPosition(), ms(967));
  cubit.pauseRequested();
}

TEST_F(SyncPlaybackTest, ThePlayingTimelineFollowsTheMaster) {
  FakePlayer& shortVideo = a;
  FakePlayer& longVideo = b;
  withDuration(shortVideo, 5'000, 150);
  withDuration(longVideo, 10'000, 300);
  EXPECT_EQ(longVideo.listenerCount(), 1u);  // no timeline yet: no link listeners
  cubit.registerVideoPlayerController(&timeline);
  timeline.frames = 100;
  EXPECT_EQ(longVideo.listenerCount(), 2u);
  longVideo.set([&] {
    longVideo.playing = true;
    longVideo.position = ms(2500);
  });
  EXPECT_EQ(timeline.snapped, std::vector<int>{25});
  EXPECT_EQ(timeline.resumes, 1);  // the first buffering value seen: not buffering
  shortVideo.set([&] { shortVideo.position = ms(4000); });  // not the master
  EXPECT_EQ(timeline.snapped, std::vector<int>{25});
  longVideo.set([&] { longVideo.buffering = true; });
  EXPECT_EQ(timeline.suspends, 1);
  longVideo.set([&] { longVideo.buffering = false; });
  EXPECT_EQ(timeline.resumes, 2);
  longVideo.set([&] { longVideo.playing = false; });
  EXPECT_EQ(timeline.suspends, 2);
}

TEST_F(SyncPlaybackTest, APlayerThatAlreadyPlaysStartsTheGroup) {
  cubit.registerVideoPlayerController(&a);
  b.playing = true;
  cubit.registerVideoPlayerController(&b);
  EXPECT_TRUE(cubit.state().controllerStatuses.at(SyncPlaybackCubit::keyOf(&b)));
  EXPECT_EQ(a.plays, 1);
  cubit.unregisterVideoPlayerController(&b);
  EXPECT_FALSE(cubit.state().controllerStatuses.contains(SyncPlaybackCubit::keyOf(&b)));
  EXPECT_EQ(b.listenerCount(), 0u);
  cubit.unregisterVideoPlayerController(&b);  // not registered: nothing
}

TEST_F(SyncPlaybackTest, AnExcludedRangeEndPausesBeforeItAndTheNextPlayRestartsAtTheStart) {
  FakePlayer& video = a;
  withDuration(video, 10'000, 300);
  cubit.toggleLooping();  // off
  cubit.setPlaybackRange(NanosRange{1'000'000'000, 2'000'000'000}, false);
  cubit.playRequested();
  timers.advance(500ms);
  ASSERT_TRUE(cubit.state().isPlaying());
  video.position = ms(2000);
  timers.advance(16ms);
  EXPECT_FALSE(cubit.state().isPlaying());
  EXPECT_EQ(cubit.storedPosition(), ms(1999));
  video.seeks.clear();
  cubit.playRequested();
  EXPECT_EQ(video.seeks.front(), ms(1000));
}

TEST_F(SyncPlaybackTest, LoopingRestartsOnceEveryPlayerHasStopped) {
  withDuration(a, 1'000, 30);
  cubit.registerVideoPlayerController(&b);
  cubit.playRequested();
  timers.advance(500ms);
  ASSERT_EQ(a.plays, 1);
  a.set([&] { a.playing = false; });
  timers.flush();
  EXPECT_EQ(a.plays, 1);  // b still plays
  b.set([&] { b.playing = false; });
  timers.advance(501ms);
  EXPECT_EQ(a.plays, 2);
  EXPECT_EQ(b.plays, 2);
}

// A controller with the playback interface, positions in milliseconds.
struct MillisController {
  std::function<void()> listener;
  std::optional<std::chrono::milliseconds> position{1500}, duration{6000};
  bool playing = false;
  int snappedTo = -1;
  std::vector<SyncMicros> seeks;
  int addListener(std::function<void()> l) {
    listener = std::move(l);
    return 1;
  }
  void removeListener(int) { listener = nullptr; }
  std::optional<std::chrono::milliseconds> currentPosition() const { return position; }
  std::optional<std::chrono::milliseconds> totalDuration() const { return duration; }
  std::optional<int> totalFrames() const { return 60; }
  bool isPlaying() const { return playing; }
  bool isBuffering() const { return false; }
  void playContent() { playing = true; }
  void pause() { playing = false; }
  void seekTo(SyncMicros p) { seeks.push_back(p); }
  void setLooping(bool) {}
  void setPlaybackSpeed(double) {}
  void followerSnapToFrame(int f) { snappedTo = f; }
  void suspendTicker() {}
  void resumeTicker() {}
};

TEST_F(SyncPlaybackTest, AdaptedControllersTakePartInTheGroup) {
  MillisController videoController, timelineController;
  SyncPlaybackSupportVideoController<MillisController> video(videoController);
  SyncPlaybackTimelineAdapter<MillisController> frames(timelineController);
  EXPECT_EQ(video.currentPosition(), ms(1500));
  cubit.registerVideoPlayerController(&video);
  cubit.registerVideoPlayerController(&frames);
  EXPECT_EQ(timelineController.seeks, std::vector<SyncMicros>{ms(1500)});  // joins at the master's position
  videoController.playing = true;
  videoController.listener();
  EXPECT_EQ(timelineController.snappedTo, 15);
  cubit.unregisterVideoPlayerController(&frames);
  cubit.unregisterVideoPlayerController(&video);
}

}  // namespace
}  // namespace ostrel_common
