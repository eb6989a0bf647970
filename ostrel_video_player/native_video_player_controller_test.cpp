#include "ostrel_video_player/native_video_player_controller.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "ostrel_video_player/mpv_video_player_engine.h"
#include "ostrel_video_player/testing/stub_video_engine.h"
#include "ostrel_video_player/testing/y4m_clip.h"
#include "platform/async/fake_time.h"
#include "platform/testing/debug_print_capture.h"
#include "platform/testing/task_runner.h"

namespace ostrel_video_player {
namespace {

using namespace std::chrono_literals;

using FakeEngine = testing::StubVideoEngine;

struct ControllerFixture : ::testing::Test {
  platform::FakeClock clock;
  platform::FakeTimerService timers{clock};
  FakeEngine* engine = nullptr;
  int made = 0;
  bool failLoad = false;
  NativeVideoPlayerController controller{[this] {
                                           ++made;
                                           auto e = std::make_unique<FakeEngine>();
                                           e->failLoad = failLoad;
                                           engine = e.get();
                                           return e;
                                         },
                                         timers};
  void init(VideoPlayerConfig config) {
    auto task = controller.initialize(std::move(config));
    timers.advance(100ms);
    platform::testing::run(std::move(task));
  }
  const VideoPlayerStateReady& ready() const { return std::get<VideoPlayerStateReady>(controller.state()); }
  void loadContent(double duration = 10) {
    engine->props.duration = duration;
    engine->props.width = 640;
    engine->props.height = 360;
    engine->fire({});
  }
};

TEST_F(ControllerFixture, AFrameProtectionEndsAtOnceWithoutAPlayer) {
  init({.source = QUrl("https://hub.example/v.mp4"), .frameProtection = true});
  const auto* error = std::get_if<VideoPlayerStateError>(&controller.state());
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->message, "Protected canvas playback is available only on web.");
  EXPECT_EQ(made, 0);
  EXPECT_TRUE(controller.isProtectedPlayback());
}

TEST_F(ControllerFixture, OpensStaysInitializingUntilContentAndClampsCommands) {
  init({.source = QUrl::fromLocalFile("/v/a.y4m"), .autoPlay = true, .volume = 0.0});
  ASSERT_NE(engine, nullptr);
  EXPECT_EQ(engine->loaded, "file:///v/a.y4m");
  EXPECT_FALSE(engine->props.paused) << "no start position: plays at once";
  EXPECT_TRUE(std::holds_alternative<VideoPlayerStateInitializing>(controller.state()));
  loadContent();
  EXPECT_EQ(ready().duration, 10s);
  EXPECT_DOUBLE_EQ(ready().aspectRatio(), 640.0 / 360.0);
  const struct {
    double speed, expected;
  } speeds[] = {{8.0, 4.0}, {0.1, 0.25}, {1.5, 1.5}};
  for (const auto& s : speeds) {
    controller.setPlaybackSpeed(s.speed);
    EXPECT_EQ(engine->props.speed, s.expected);
  }
  controller.setVolume(1.5);
  EXPECT_EQ(engine->props.volume, 100);
  controller.setVolume(-1);
  EXPECT_EQ(engine->props.volume, 0);
  controller.seekTo(20s);
  controller.seekTo(-5s);
  EXPECT_EQ(engine->seeks, (std::vector<double>{10.0, 0.0}));
}

TEST_F(ControllerFixture, APositiveStartPositionOpensPausedSeeksThenPlays) {
  init({.source = QUrl::fromLocalFile("/v/a.y4m"), .autoPlay = true, .startPosition = 0ms});
  EXPECT_TRUE(engine->seeks.empty());
  EXPECT_FALSE(engine->props.paused);

  NativeVideoPlayerController later([] { return std::make_unique<FakeEngine>(); }, timers);
  auto task = later.initialize({.source = QUrl::fromLocalFile("/v/a.y4m"), .autoPlay = true, .startPosition = 3s});
  timers.advance(100ms);
  platform::testing::run(std::move(task));
  auto* fake = static_cast<FakeEngine*>(later.engine());
  // The length is not known yet while the file opens, so the start is not cut to it.
  EXPECT_EQ(fake->seeks, (std::vector<double>{3.0}));
  EXPECT_FALSE(fake->props.paused);
}

TEST_F(ControllerFixture, TheAdapterPresentsTheVideoAsAPlaybackController) {
  init({.source = QUrl::fromLocalFile("/v/a.y4m")});
  VideoPlaybackAdapter adapter(controller);
  EXPECT_FALSE(adapter.totalFrames());
  loadContent(10);
  EXPECT_EQ(adapter.totalFrames(), 299);
  EXPECT_EQ(adapter.totalDuration(), std::chrono::microseconds(10'000'000));
  adapter.playContent(ostrel_common::PlaybackDirection::backward);
  EXPECT_FALSE(engine->props.paused);
  adapter.seekTo(std::chrono::microseconds(2'500'000));
  EXPECT_EQ(engine->seeks.back(), 2.5);
}

TEST_F(ControllerFixture, CompletionStaysUntilPlayWhichStartsOver) {
  init({.source = QUrl::fromLocalFile("/v/a.y4m")});
  loadContent();
  engine->props.eofReached = true;
  engine->fire({VideoEngineEvent::Kind::endOfFile, true, {}});
  engine->props.eofReached = false;
  engine->fire({VideoEngineEvent::Kind::endOfFile, false, {}});
  EXPECT_TRUE(ready().isCompleted);
  controller.play();
  EXPECT_FALSE(ready().isCompleted);
  EXPECT_EQ(engine->seeks, (std::vector<double>{0.0}));
  EXPECT_FALSE(engine->props.paused);
}

TEST_F(ControllerFixture, ErrorsOfSensitiveMediaCarryOnlyFixedTexts) {
  platform::testing::DebugPrintCapture capture;
  failLoad = true;
  init({.source = QUrl("https://cdn.example/secret-token-123/v.mp4"), .isSensitive = true});
  const auto* error = std::get_if<VideoPlayerStateError>(&controller.state());
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->message, "Failed to initialize protected video.");
  EXPECT_FALSE(error->details);
  for (const auto& line : capture.lines()) EXPECT_EQ(line.find("secret-token"), std::string::npos) << line;

  NativeVideoPlayerController open([] {
    auto e = std::make_unique<FakeEngine>();
    e->failLoad = true;
    return e;
  }, timers);
  auto task = open.initialize({.source = QUrl("https://cdn.example/v.mp4")});
  platform::testing::run(std::move(task));
  const auto* plain = std::get_if<VideoPlayerStateError>(&open.state());
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->message, "Failed to initialize video: cannot open https://cdn.example/v.mp4");
}

TEST_F(ControllerFixture, PlayerErrorTextsAndEmptyOnes) {
  init({.source = QUrl::fromLocalFile("/v/a.y4m"), .isSensitive = true});
  loadContent();
  engine->fire({VideoEngineEvent::Kind::error, false, QString()});
  EXPECT_TRUE(std::holds_alternative<VideoPlayerStateReady>(controller.state()));
  engine->fire({VideoEngineEvent::Kind::error, false, QStringLiteral("loading failed")});
  EXPECT_EQ(std::get<VideoPlayerStateError>(controller.state()).message, "Protected video playback failed.");
  engine->fire({});
  EXPECT_TRUE(std::holds_alternative<VideoPlayerStateError>(controller.state())) << "a protected error stays";
  int calls = 0;
  controller.addListener([&] { ++calls; });
  controller.dispose();
  engine = nullptr;
  EXPECT_EQ(calls, 0);
}

template <class Pred>
bool pumpUntil(Pred pred, int timeoutMs = 5000) {
  QElapsedTimer t;
  t.start();
  while (!pred() && t.elapsed() < timeoutMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return pred();
}

TEST(MpvVideoPlayerTest, PlaysSeeksAndEndsAGeneratedClip) {
  QTemporaryDir dir;
  const QString path = testing::writeY4mClip(dir.path(), 50);  // 2 s at 25 frames per second
  NativeVideoPlayerController controller(
      [] {
        auto engine = std::make_unique<MpvVideoPlayerEngine>();
        engine->attachNullVideoOutput();
        return std::unique_ptr<VideoPlayerEngine>(std::move(engine));
      },
      platform::QtTimerService::instance());
  auto task = controller.initialize({.source = QUrl::fromLocalFile(path)});
  platform::testing::run(std::move(task));
  auto ready = [&] { return std::get_if<VideoPlayerStateReady>(&controller.state()); };
  ASSERT_TRUE(pumpUntil([&] { return ready() && ready()->duration > 0ms && ready()->size.width() > 0; }));
  EXPECT_EQ(ready()->duration, 2000ms);
  EXPECT_EQ(ready()->size, QSizeF(64, 48));
  EXPECT_FALSE(ready()->isPlaying);

  controller.seekTo(1000ms);
  ASSERT_TRUE(pumpUntil([&] { return ready() && ready()->position == 1000ms; }));
  controller.setPlaybackSpeed(4.0);
  controller.play();
  ASSERT_TRUE(pumpUntil([&] { return ready() && ready()->isCompleted; }));
  EXPECT_GE(ready()->position, 1900ms);
  controller.play();
  ASSERT_TRUE(pumpUntil([&] { return ready() && !ready()->isCompleted && ready()->position < 1000ms; }));
}

}  // namespace
}  // namespace ostrel_video_player

namespace ostrel_video_player {
namespace {

TEST_F(ControllerFixture, APlaylistPlaysAsOneTimeline) {
  const QUrl a("https://cdn.example/a.mp4"), b("https://cdn.example/b.mp4");
  init({.source = QUrl("https://cdn.example/unused.mp4"),
        .isSensitive = true,
        .looping = true,
        .playlist = {{a, 5000ms}, {b, 5000ms}}});
  EXPECT_EQ(engine->playlist, (QStringList{a.toString(), b.toString()}));
  EXPECT_TRUE(engine->loaded.isEmpty()) << "the source is not opened beside the playlist";
  EXPECT_TRUE(engine->loopPlaylist);
  EXPECT_FALSE(engine->loopFile) << "the playlist loops as a whole";
  EXPECT_EQ(SensitiveMediaCacheLease::activeCount(normalizedMediaAddress(b.toString())), 1)
      << "every entry of a sensitive playlist is leased";

  engine->props.playlistPos = 1;
  engine->props.timePos = 2;
  loadContent(5);
  EXPECT_EQ(ready().duration, 10000ms);
  EXPECT_EQ(ready().position, 7000ms) << "a position in the second file is one in the whole playlist";

  controller.seekTo(3000ms);
  EXPECT_EQ(engine->entryJumps, std::vector<int>{0});
  EXPECT_EQ(engine->seeks.back(), 3.0);
  controller.seekTo(9000ms);
  EXPECT_EQ(engine->entryJumps, (std::vector<int>{0, 1}));
  EXPECT_EQ(engine->seeks.back(), 4.0);

  engine->props.eofReached = true;
  controller.play();
  EXPECT_EQ(engine->entryJumps.back(), 0) << "played again after the end: from the first file";
  controller.setLooping(false);
  EXPECT_FALSE(engine->loopPlaylist);
  controller.dispose();
  EXPECT_EQ(SensitiveMediaCacheLease::activeCount(normalizedMediaAddress(b.toString())), 0);
}

}  // namespace
}  // namespace ostrel_video_player
