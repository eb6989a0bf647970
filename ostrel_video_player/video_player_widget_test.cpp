#include "ostrel_video_player/video_player_widget.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>

#include "ostrel_video_player/testing/stub_video_engine.h"
#include "platform/async/fake_time.h"

namespace ostrel_video_player {
namespace {

using namespace std::chrono_literals;

// Opens a 320 × 240 clip of 4 s at once, or fails to.
class StillEngine final : public testing::StubVideoEngine {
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

template <class Pred>
bool pumpUntil(Pred pred) {
  QElapsedTimer t;
  t.start();
  while (!pred() && t.elapsed() < 3000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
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

}  // namespace
}  // namespace ostrel_video_player
