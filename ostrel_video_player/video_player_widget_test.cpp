#include "ostrel_video_player/video_player_widget.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>

#include "ostrel_common/playback_sync/sync_playback_scope.h"
#include "ostrel_video_player/testing/stub_video_engine.h"
#include "ostrel_video_player/video_controls_overlay.h"
#include "platform/async/fake_time.h"

namespace ostrel_video_player {
namespace {

using namespace std::chrono_literals;

// Opens a 320 × 240 clip of 4 s at once, or fails to.
class StillEngine : public testing::StubVideoEngine {
 public:
  explicit StillEngine(bool fail) { failLoad = fail; }
  void loadFile(const QString& url, const QMap<QString, QString>& headers, bool playing) override {
    StubVideoEngine::loadFile(url, headers, playing);
    props.duration = 4;
    props.width = 320;
    props.height = 240;
  }
  void setPaused(bool p) override {
    props.paused = p;
    fire({});
  }
};

// Also reports volume changes at once.
class LoudEngine final : public StillEngine {
 public:
  LoudEngine() : StillEngine(false) {}
  void setVolume(double v) override {
    props.volume = v;
    fire({});
  }
};

template <class Pred>
bool pumpUntil(Pred pred, int timeoutMs = 3000) {
  QElapsedTimer t;
  t.start();
  while (!pred() && t.elapsed() < timeoutMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return pred();
}

TEST(VideoPlayerWidgetTest, ShowsTheVideoBoxReportsItsSizeAndPausesWhileHeld) {
  QSizeF reported;
  VideoPlayerWidget view({.source = QUrl("https://cdn.example/v.mp4"),
                          .autoPlay = true,
                          .onVideoSizeChanged = [&](QSizeF s) { reported = s; }},
                         nullptr, [] { return std::make_unique<StillEngine>(false); });
  view.resize(400, 400);
  view.show();
  EXPECT_EQ(view.shown(), VideoPlayerWidget::Shown::loading);
  ASSERT_TRUE(pumpUntil([&] { return view.shown() == VideoPlayerWidget::Shown::video; }));
  EXPECT_EQ(reported, QSizeF(320, 240));
  EXPECT_EQ(view.videoRect(), QRect(0, 50, 400, 300));
  const auto isPlaying = [&] { return std::get<VideoPlayerStateReady>(view.controller()->state()).isPlaying; };
  EXPECT_TRUE(isPlaying());
  view.onHoldStart();
  EXPECT_FALSE(isPlaying());
  view.onHoldEnd();
  EXPECT_TRUE(isPlaying());
}

TEST(VideoPlayerWidgetTest, AFailedOpenShowsTheFailureViewAndCallsOnErrorOnce) {
  int errors = 0;
  VideoPlayerWidget view({.source = QUrl("https://cdn.example/v.mp4"), .onError = [&] { ++errors; }}, nullptr,
                         [] { return std::make_unique<StillEngine>(true); });
  view.resize(320, 180);
  view.show();
  ASSERT_TRUE(pumpUntil([&] { return view.shown() == VideoPlayerWidget::Shown::failed; }));
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(view.controller(), nullptr) << "the player is released";
  bool unavailable = false;
  for (auto* label : view.findChildren<QLabel*>()) unavailable |= label->text() == "Video unavailable";
  EXPECT_TRUE(unavailable);
}

TEST(VideoPlayerWidgetTest, ConfigurationChangesKeepUnguardedPlayersAndEndGuardedOnes) {
  for (bool sensitive : {false, true}) {
    int errors = 0;
    const VideoPlayerWidgetConfig first{.source = QUrl("https://cdn.example/a.mp4"), .isSensitive = sensitive,
                                        .onError = [&] { ++errors; }};
    VideoPlayerWidget view(first, nullptr, [] { return std::make_unique<StillEngine>(false); });
    view.resize(320, 240);
    view.show();
    ASSERT_TRUE(pumpUntil([&] { return view.shown() == VideoPlayerWidget::Shown::video; }));
    auto* controller = view.controller();
    auto next = first;
    next.source = QUrl("https://cdn.example/b.mp4");
    view.setConfig(next);
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    if (sensitive) {
      EXPECT_EQ(view.shown(), VideoPlayerWidget::Shown::failed);
      EXPECT_EQ(view.controller(), nullptr) << "the player is released";
    } else {
      EXPECT_EQ(view.shown(), VideoPlayerWidget::Shown::video);
      EXPECT_EQ(view.controller(), controller) << "the old video keeps playing";
    }
    EXPECT_EQ(errors, 0);
  }
}

TEST(VideoPlayerWidgetTest, TheControlStripPlaysSeeksAndMutesTheVideo) {
  LoudEngine* engine = nullptr;
  VideoPlayerWidget view({.source = QUrl("https://cdn.example/v.mp4"), .autoPlay = true}, nullptr,
                         [&]() -> std::unique_ptr<VideoPlayerEngine> {
                           auto e = std::make_unique<LoudEngine>();
                           engine = e.get();
                           return e;
                         });
  view.resize(400, 300);
  view.show();
  ASSERT_TRUE(pumpUntil([&] { return view.shown() == VideoPlayerWidget::Shown::video; }));
  auto* strip = view.controls();
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->geometry().bottom(), view.videoRect().bottom()) << "along the bottom of the picture";
  const auto press = [&](double x) {
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(x, 20), strip->mapToGlobal(QPointF(x, 20)), Qt::LeftButton,
                  Qt::LeftButton, {});
    QCoreApplication::sendEvent(strip, &e);
  };
  const auto centreOf = [&](VideoControlsOverlay::Control wanted) {
    for (double x = 0; x < strip->width(); x += 1) {
      if (strip->controlAt(x) == wanted) return x + 4;
    }
    return -1.0;
  };
  EXPECT_TRUE(strip->shown().playing);
  press(centreOf(VideoControlsOverlay::Control::playPause));
  EXPECT_TRUE(engine->props.paused);
  EXPECT_FALSE(strip->shown().playing);

  double fraction = 0;
  double x = centreOf(VideoControlsOverlay::Control::seek);
  while (strip->controlAt(x, &fraction) == VideoControlsOverlay::Control::seek && fraction < 0.5) x += 1;
  press(x);
  ASSERT_FALSE(engine->seeks.empty());
  EXPECT_NEAR(engine->seeks.back(), 4.0 * fraction, 0.01) << "the bar seeks to its share of the length";

  const auto seeks = engine->seeks.size();
  press(centreOf(VideoControlsOverlay::Control::next));
  EXPECT_EQ(engine->seeks.size(), seeks) << "no next file without a playlist";
  EXPECT_TRUE(strip->shown().muted) << "a video that started by itself is muted";
  press(centreOf(VideoControlsOverlay::Control::mute));
  EXPECT_EQ(engine->props.volume, 100);
  press(centreOf(VideoControlsOverlay::Control::mute));
  EXPECT_EQ(engine->props.volume, 0);
  // Let the player's first state read (100 ms after opening) finish before the view goes.
  pumpUntil([] { return false; }, 200);
}

struct GroupFixture {
  platform::FakeClock clock;
  platform::FakeTimerService timers{clock};
  std::shared_ptr<ostrel_common::SyncPlaybackCubit> group = std::make_shared<ostrel_common::SyncPlaybackCubit>(timers);
  QWidget host;
  StillEngine* engine = nullptr;
  GroupFixture() { ostrel_common::SyncPlaybackScope::install(&host, group); }
  std::unique_ptr<VideoPlayerWidget> open(bool autoPlay) {
    auto view = std::make_unique<VideoPlayerWidget>(
        VideoPlayerWidgetConfig{.source = QUrl("https://cdn.example/v.mp4"), .autoPlay = autoPlay}, &host,
        [this]() -> std::unique_ptr<VideoPlayerEngine> {
          auto e = std::make_unique<StillEngine>(false);
          engine = e.get();
          return e;
        },
        &timers);
    view->resize(320, 240);
    host.show();
    view->show();
    timers.advance(100ms);
    pumpUntil([&] { return view->syncParticipant() != nullptr; });
    return view;
  }
};

TEST(VideoPlayerWidgetTest, InAPlayingGroupTheVideoStartsMutedFromTheGroupsPositionAndHandsItBack) {
  GroupFixture f;
  f.group->playRequested();
  f.group->setInitialPosition(ostrel_common::SyncMicros(2'000'000));
  auto view = f.open(false);
  ASSERT_NE(view->syncParticipant(), nullptr) << "the opened video joins the group";
  EXPECT_EQ(f.engine->seeks, std::vector<double>{2.0});
  EXPECT_FALSE(f.engine->props.paused) << "the group's play request wins over the view's own setting";
  EXPECT_EQ(f.engine->props.volume, 0) << "a video that starts by itself is muted";

  f.group->pauseRequested();
  f.group->seekToPosition(ostrel_common::SyncMicros(0), true);
  ASSERT_EQ(f.group->storedPosition().count(), 0);
  f.engine->props.timePos = 3.5;
  f.engine->fire({});
  view.reset();
  EXPECT_EQ(f.group->storedPosition(), ostrel_common::SyncMicros(3'500'000))
      << "the closed view hands the group its position";
  auto again = f.open(false);
  ASSERT_FALSE(f.engine->seeks.empty());
  EXPECT_EQ(f.engine->seeks.front(), 3.5) << "a later view starts where the first stopped";
}

TEST(VideoPlayerWidgetTest, InAPausedGroupTheVideoOpensPausedAndHoldResumesBackward) {
  GroupFixture f;
  f.group->pauseRequested();
  auto view = f.open(true);
  ASSERT_NE(view->syncParticipant(), nullptr);
  EXPECT_TRUE(f.engine->props.paused) << "a paused group keeps the video paused despite its own auto-play";
  EXPECT_EQ(f.engine->props.volume, 100);

  view->onHoldStart();
  view->onHoldEnd();
  EXPECT_EQ(f.group->playRequestedFlag(), false) << "a hold on a paused group does nothing on release";

  f.group->playBackwardRequested();
  ASSERT_TRUE(f.group->state().isPlayingBackward);
  view->onHoldStart();
  EXPECT_FALSE(f.group->state().isPlaying()) << "the hold pauses the group";
  view->onHoldEnd();
  EXPECT_TRUE(f.group->state().isPlayingBackward) << "and resumes it backward";
  f.group->pauseRequested();
}

}  // namespace
}  // namespace ostrel_video_player
