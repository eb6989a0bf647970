#include "ostrel_common/playback_controls/playback_controls.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>

namespace ostrel_common {
namespace {

using namespace playback_controls_detail;

TEST(PlaybackControlsTest, TimeFormats) {
  const std::pair<std::int64_t, const char*> stamps[] = {
      {-5, "00:00.000"}, {59'999, "00:59.999"}, {61'005, "01:01.005"}, {3'600'000, "60:00.000"}, {6'000'000, "100:00.000"}};
  for (const auto& [ms, text] : stamps) EXPECT_EQ(formatMillisecondsToTimestamp(ms), text) << ms;
  EXPECT_EQ(formatTimeCompact("60:00.000"), "1:00:00");
  EXPECT_EQ(formatTimeCompact("00:07.500"), "0:07");
  EXPECT_EQ(formatTimeCompact("75:03.000"), "1:15:03");
  EXPECT_EQ(formatTimeCompact("no time"), "no time");
  EXPECT_EQ(formatTimeCompact("aa:07"), "aa:07");
  EXPECT_EQ(formatProgressToTime(0.5, "01:00.000", "x"), "00:30.000");
  EXPECT_EQ(formatProgressToTime(0.5, "01:00", "x"), "00:30.000");
  EXPECT_EQ(formatProgressToTime(0.5, "bad", "00:01.000"), "00:01.000");
  EXPECT_EQ(formatFrameCounter(6, 120), "  7/120");
  EXPECT_EQ(frameCounterWidth(120), 62);
  EXPECT_EQ(formatFrameCounter(0, 0), "0/0");
}

TEST(PlaybackControlsTest, ShowsTheSnapshotAndCallsBack) {
  QString tapped;
  int playPauses = 0;
  PlaybackControlsState state{.isPlaying = true,
                              .isPlayingBackward = true,
                              .playbackSpeed = 1.004,
                              .currentFrame = 6,
                              .totalFrames = 120,
                              .currentTimeText = "00:07.500",
                              .totalTimeText = "01:00.000"};
  PlaybackControls bar(state,
                       {.onPlayPause = [&] { ++playPauses; }, .onCurrentTimeTap = [&](const QString& t) { tapped = t; }},
                       {.showLoopButton = true, .showFrameCounter = true});
  EXPECT_EQ(bar.currentTimeShown(), "0:07");
  EXPECT_EQ(bar.totalTimeShown(), "1:00");
  EXPECT_EQ(bar.frameCounterShown(), "  7/120");
  EXPECT_FALSE(bar.showsPauseIcon()) << "backward play shows the play icon";
  const auto entries = bar.speedEntries();
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[2], std::make_pair(QString("1.0x"), true));
  EXPECT_EQ(entries[0].first, "0.25x");
  state.playbackSpeed = 1.02;
  state.isPlayingBackward = false;
  bar.setState(state);
  for (const auto& e : bar.speedEntries()) EXPECT_FALSE(e.second);
  EXPECT_TRUE(bar.showsPauseIcon());

  QLabel* current = nullptr;
  for (auto* label : bar.findChildren<QLabel*>()) {
    if (label->text() == "0:07") current = label;
  }
  ASSERT_NE(current, nullptr);
  QMouseEvent click(QEvent::MouseButtonRelease, QPointF(2, 2), current->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                    Qt::NoButton, {});
  QCoreApplication::sendEvent(current, &click);
  EXPECT_EQ(tapped, "00:07.500");
}

}  // namespace
}  // namespace ostrel_common
