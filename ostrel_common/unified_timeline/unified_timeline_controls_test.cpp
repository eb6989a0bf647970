#include "ostrel_common/unified_timeline/unified_timeline_controls.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "platform/async/fake_time.h"

namespace ostrel_common {
namespace {

using namespace unified_timeline_detail;

TEST(UnifiedTimelineControlsTest, HeightsLabelsAndCounters) {
  EXPECT_EQ(effectiveHeight({.showTimelineSlider = false}, 77.0), 77);
  EXPECT_EQ(effectiveHeight({.showTimelineSlider = true, .showCuboidTrack = true}, std::nullopt), 172);
  EXPECT_EQ(effectiveHeight({.showTimelineSlider = true}, std::nullopt), 162);
  EXPECT_EQ(effectiveHeight({.showFrameStrip = false, .showTimelineSlider = false}, std::nullopt), 82);

  UnifiedTimelineState empty;
  EXPECT_EQ(currentFrameNumberLabel(empty), "0");
  EXPECT_EQ(frameCounterText(empty), "Frame: 0 / 0");
  UnifiedTimelineState s;
  s.totalFrames = 10;
  s.currentFrameIndex = 4;
  for (int i = 0; i < 10; ++i) s.frames.push_back({i == 4 ? 120 : i});
  EXPECT_EQ(currentFrameNumberLabel(s), "120");
  EXPECT_EQ(frameCounterText(s), "Frame: 5 / 10");
  s.currentFrameIndex = -1;
  EXPECT_EQ(currentFrameNumberLabel(s), "1");

  const auto played = UnifiedTimelineState::fromPlayback(3, std::chrono::milliseconds(61'500), true, false, 100, 1.0, 0.5);
  EXPECT_EQ(played.currentTimeFormatted(), "01:01.500");
  EXPECT_EQ(played.totalTimeFormatted(), "01:00.000");
  EXPECT_FALSE(played.has3dData);
}

TEST(UnifiedTimelineControlsTest, TheFrameNumberOpensTheJumpDialogOnce) {
  platform::FakeClock clock;
  platform::FakeTimerService timers(clock);
  std::vector<std::int64_t> jumps;
  UnifiedTimelineState s;
  s.totalFrames = 3;
  s.currentFrameIndex = 1;
  s.frames = {{10}, {11}, {12}};
  UnifiedTimelineControls controls({.showTimelineSlider = false}, s, {}, timers, 77.0,
                                   TimelineFrameJumpConfig{.onJumpToFrame = [&](std::int64_t n) { jumps.push_back(n); }});
  controls.resize(900, 77);
  controls.show();
  auto* label = controls.findChild<QLabel*>("jx-unified-timeline-frame-number");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "#11");
  controls.showFrameJumpDialog();
  controls.showFrameJumpDialog();
  ASSERT_TRUE(controls.frameJump()->isOpen());
  EXPECT_EQ(controls.frameJump()->dialog()->field()->text(), "11");
  controls.frameJump()->dialog()->field()->setText("12");
  controls.frameJump()->dialog()->submit();
  EXPECT_EQ(jumps, std::vector<std::int64_t>{12});
  ASSERT_NE(controls.frameStrip(), nullptr);
  EXPECT_EQ(controls.frameStrip()->frames().size(), 3u);

  UnifiedTimelineControls playback({.showFrameStrip = false, .showTimelineSlider = false}, UnifiedTimelineState{}, {},
                                   timers);
  EXPECT_EQ(playback.findChild<QLabel*>("jx-unified-timeline-frame-counter")->text(), "Frame: 0 / 0");
  EXPECT_EQ(playback.frameStrip(), nullptr);
}

}  // namespace
}  // namespace ostrel_common
