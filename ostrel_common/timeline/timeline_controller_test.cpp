#include "ostrel_common/timeline/timeline_controller.h"

#include <gtest/gtest.h>

#include "platform/async/fake_time.h"

namespace ostrel_common {
namespace {

using namespace std::chrono_literals;
constexpr TimeNs kSecond = 1'000'000'000;

class CountingTimeline : public TimelineController {
 public:
  using TimelineController::TimelineController;
  void onDiscontinuity() override { ++discontinuities; }
  int discontinuities = 0;
};

struct TimelineFixture : ::testing::Test {
  platform::FakeClock clock;
  platform::FakeTimerService timers{clock};
  CountingTimeline timeline{timers, clock};
  const TimelineState& s() const { return timeline.state(); }
  // Moves the wall clock without firing the 16 ms timer, then runs one tick by hand.
  void tickAfter(std::chrono::milliseconds gap) {
    clock.setNowEpochMs(clock.nowEpochMs() + gap.count());
    timeline.tick();
  }
};

TEST_F(TimelineFixture, PlayNeedsARangeAndRestartsFromTheWindowStartAtTheEnd) {
  timeline.play();
  EXPECT_FALSE(s().isPlaying);
  timeline.setRange(0, kSecond);
  timeline.seek(kSecond);
  const int before = timeline.discontinuities;
  timeline.play();
  EXPECT_TRUE(s().isPlaying);
  EXPECT_EQ(s().currentTime, 0);
  EXPECT_EQ(timeline.discontinuities, before + 1);
  timeline.pause();
  timeline.seek(kSecond / 2);
  const int mid = timeline.discontinuities;
  timeline.play();
  EXPECT_EQ(s().currentTime, kSecond / 2);
  EXPECT_EQ(timeline.discontinuities, mid);
}

TEST_F(TimelineFixture, TicksFollowTheWallClockWithinLimitsAndWrapOrStopAtTheEnd) {
  timeline.setRange(0, 10 * kSecond);
  timeline.setSpeed(2.0);
  timeline.play();
  tickAfter(100ms);
  EXPECT_EQ(s().currentTime, 64'000'000);
  clock.setNowEpochMs(clock.nowEpochMs() - 5000);
  timeline.tick();
  EXPECT_EQ(s().currentTime, 64'000'000) << "a clock that went back advances nothing";
  timers.advance(16ms);
  EXPECT_EQ(s().currentTime, 96'000'000) << "the timer ticks every 16 ms";

  timeline.setRange(0, kSecond);
  timeline.toggleLoop();
  timeline.seek(1'000'000'000 - 2'000'000);
  timeline.play();
  const int before = timeline.discontinuities;
  tickAfter(32ms);
  EXPECT_EQ(s().currentTime, 30'000'000);
  EXPECT_EQ(timeline.discontinuities, before + 1);

  timeline.toggleLoop();
  timeline.seek(1'000'000'000 - 2'000'000);
  tickAfter(32ms);
  EXPECT_EQ(s().currentTime, kSecond);
  EXPECT_FALSE(s().isPlaying);
  EXPECT_FALSE(timeline.clockRunning());
}

TEST_F(TimelineFixture, BufferingHoldsTheClockAndResumesOnlyWhatTheUserDidNotStop) {
  timeline.setRange(0, 10 * kSecond);
  timeline.play();
  timeline.startBuffering();
  EXPECT_TRUE(s().isBuffering);
  EXPECT_FALSE(s().isPlaying);
  timers.advance(500ms);
  EXPECT_EQ(s().currentTime, 0);
  timeline.stopBuffering();
  EXPECT_TRUE(s().isPlaying);

  timeline.startBuffering();
  timeline.pause();
  timeline.stopBuffering();
  EXPECT_FALSE(s().isPlaying);

  timeline.setRange(0, 100);
  timeline.setBufferedRange(30, 10);
  EXPECT_EQ(TimeRangeNs(s().bufferedStartTime, s().bufferedTime), TimeRangeNs(10, 10));
  timeline.setBufferedRange(-5, 500);
  EXPECT_EQ(TimeRangeNs(s().bufferedStartTime, s().bufferedTime), TimeRangeNs(0, 100));
}

TEST_F(TimelineFixture, ZoomPanAndVisibleRangeStayInsideTheRange) {
  timeline.setRange(0, 100 * kSecond);
  timeline.zoomBy(1e-9);
  EXPECT_EQ(s().viewport.endTime - s().viewport.startTime, 1000);
  timeline.zoomBy(1e9);
  EXPECT_EQ(s().viewport, (TimelineViewport{0, 100 * kSecond}));
  timeline.zoomBy(0.5, 20 * kSecond);  // the anchor keeps its place: 20 % from the left
  EXPECT_EQ(s().viewport, (TimelineViewport{10 * kSecond, 60 * kSecond}));
  timeline.panBy(-50 * kSecond);
  EXPECT_EQ(s().viewport, (TimelineViewport{0, 50 * kSecond}));
  timeline.panBy(500 * kSecond);
  EXPECT_EQ(s().viewport, (TimelineViewport{50 * kSecond, 100 * kSecond}));
  timeline.setVisibleRange(50, 50);
  EXPECT_EQ(s().viewport, (TimelineViewport{0, 100 * kSecond}));

  // A range shorter than the smallest zoom span still zooms inside itself.
  timeline.setRange(0, 500);
  timeline.zoomBy(0.1);
  EXPECT_EQ(s().viewport, (TimelineViewport{0, 500}));
}

TEST(TimelineHelpersTest, GapsClockTextAndGeometry) {
  EXPECT_EQ(notLoadedRanges(0, 100, {{10, 20}, {15, 40}, {90, 200}}),
            (std::vector<TimeRangeNs>{{0, 10}, {40, 90}}));
  EXPECT_EQ(notLoadedRanges(0, 100, {}), (std::vector<TimeRangeNs>{{0, 100}}));
  EXPECT_TRUE(notLoadedRanges(5, 5, {}).empty());

  const struct {
    TimeNs ns;
    const char* text;
  } clocks[] = {{0, "00:00.000"},         {999'999, "00:00.000"},        {61'500'000'000, "01:01.500"},
                {-1'500'000'000, "-00:01.500"}, {3'723'004'000'000, "01:02:03.004"}, {3'600'000'000'000, "01:00:00.000"}};
  for (const auto& c : clocks) EXPECT_EQ(defaultTimeFormatter(c.ns), QString::fromLatin1(c.text)) << c.ns;
  EXPECT_FALSE(defaultTimeFormatter(std::numeric_limits<TimeNs>::min()).isEmpty());

  const TimelineGeometry g{0, 1000, 100, 300, 0, 400};
  EXPECT_DOUBLE_EQ(g.xForTime(200), 200);
  EXPECT_DOUBLE_EQ(g.xForTime(400), 600);
  EXPECT_EQ(g.timeForX(200), 200);
  EXPECT_DOUBLE_EQ(g.pixelsPerNs(), 2);
  EXPECT_EQ((TimelineGeometry{0, 0, 5, 5, 0, 400}).xForTime(7), 0);
  EXPECT_EQ((TimelineGeometry{0, 0, 5, 9, 0, 0}).timeForX(7), 5);
}

TEST(InterpolablePoseTest, EndsHermiteAndShorterArc) {
  InterpolablePose a{{0, 0, 0}, Eigen::Quaternionf::Identity(), Eigen::Vector3f(1, 0, 0)};
  InterpolablePose b{{2, 0, 0}, Eigen::Quaternionf(Eigen::AngleAxisf(1.0f, Eigen::Vector3f::UnitZ())),
                     Eigen::Vector3f(0, 1, 0)};
  const auto start = a.interpolateTo(b, 0);
  EXPECT_TRUE(start.position.isApprox(a.position));
  EXPECT_TRUE(start.orientation.isApprox(a.orientation));
  EXPECT_EQ(start.direction, a.direction);
  const auto mid = a.interpolateTo(b, 0.5);
  // Hermite with tangents of length 2: h10 · m0 + h11 · m1 at t = 0.5 is (0.25, -0.25, 0).
  EXPECT_TRUE(mid.position.isApprox(Eigen::Vector3f(1.25f, -0.25f, 0)));
  EXPECT_NEAR(mid.orientation.angularDistance(a.orientation), 0.5, 1e-5);
  EXPECT_TRUE(mid.direction->isApprox(Eigen::Vector3f(1, 1, 0).normalized()));

  InterpolablePose flipped = b;
  flipped.orientation.coeffs() = -b.orientation.coeffs();
  EXPECT_NEAR(a.interpolateTo(flipped, 0.5).orientation.angularDistance(a.orientation), 0.5, 1e-5);
  InterpolablePose same = a;
  same.direction = Eigen::Vector3f(0, 0, 1);
  EXPECT_TRUE(a.interpolateTo(same, 0.5).position.isApprox(a.position));
}

}  // namespace
}  // namespace ostrel_common
