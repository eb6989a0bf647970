#include "ostrel_common/timeline/timeline_view.h"

#include <gtest/gtest.h>

#include <QMouseEvent>

#include "platform/async/fake_time.h"

namespace ostrel_common {
namespace {

TEST(TimelineRulerTest, TickIntervalsFollowTheOneTwoFiveSteps) {
  const struct {
    TimeNs span;
    double width;
    TimeNs interval;
  } cases[] = {{0, 100, 0}, {100, 0, 0}, {1'000'000'000, 600, 100'000'000}, {1'000'000'000, 1000, 100'000'000},
               {1'000'000'000, 1300, 50'000'000}, {1'000, 6000, 10}, {7, 600, 1}, {3'000'000'000, 600, 500'000'000}};
  for (const auto& c : cases) EXPECT_EQ(chooseTickInterval(c.span, c.width), c.interval) << c.span << " over " << c.width;
}

TEST(TimelineScrollbarTest, ThumbFollowsTheViewport) {
  TimelineState s;
  s.startTime = 0;
  s.endTime = 1000;
  s.viewport = {250, 500};
  auto thumb = timelineScrollbarThumb(s, 400);
  EXPECT_TRUE(thumb.shown);
  EXPECT_DOUBLE_EQ(thumb.width, 100);
  EXPECT_DOUBLE_EQ(thumb.left, 100);
  s.viewport = {0, 1};
  EXPECT_DOUBLE_EQ(timelineScrollbarThumb(s, 400).width, 24) << "never thinner than 24 px";
  s.endTime = 0;
  EXPECT_FALSE(timelineScrollbarThumb(s, 400).shown);
}

TEST(TimelineViewTest, RowsScrubAndTheTrackFollowsTheViewport) {
  platform::FakeClock clock;
  platform::FakeTimerService timers(clock);
  TimelineController controller(timers, clock);
  controller.setRange(0, 1000);
  struct Item {
    TimeNs start;
  };
  auto layer = std::make_shared<TimelineIntervalLayer<Item>>(TimelineIntervalLayer<Item>::Config{
      .id = "steps",
      .label = "Steps",
      .items = std::make_shared<const std::vector<Item>>(std::vector<Item>{{100}, {600}}),
      .startOf = [](const Item& i) { return i.start; },
      .colorOf = [](const Item&) { return QRgb(0xFF00AA00); }});
  TimelineView view(&controller, {.layers = {layer}, .gutterWidth = 100});
  view.resize(600, 200);
  view.show();
  EXPECT_EQ(view.trackGeometry().trackWidth, 500);
  auto* row = view.findChild<TimelineLayerRow*>("jx-timeline-layer-row-steps");
  ASSERT_NE(row, nullptr);
  // Outside any bar the row scrubs; on a bar it seeks to the bar's start.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(25, 5), row->mapToGlobal(QPointF(25, 5)), Qt::LeftButton,
                    Qt::LeftButton, {});
  QCoreApplication::sendEvent(row, &press);
  EXPECT_EQ(controller.state().currentTime, 50);
  QMouseEvent onBar(QEvent::MouseButtonPress, QPointF(400, 10), row->mapToGlobal(QPointF(400, 10)), Qt::LeftButton,
                    Qt::LeftButton, {});
  QCoreApplication::sendEvent(row, &onBar);
  EXPECT_EQ(controller.state().currentTime, 600);
  controller.setVisibleRange(500, 1000);
  EXPECT_EQ(view.trackGeometry().visibleStartNs, 500);
  EXPECT_EQ(row->regions().size(), 2u);
  EXPECT_DOUBLE_EQ(row->regions()[1].rect.left(), 100);
}

}  // namespace
}  // namespace ostrel_common
