#include "ostrel_common/timeline/timeline_view.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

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

TEST(TimelineRangeEditTest, TargetsStepsAndTouchAreas) {
  const TimeRangeNs window{0, 100};
  EXPECT_EQ(rangeEditStepTarget(true, +1, {10, 20}, 5, window), 11);
  EXPECT_EQ(rangeEditStepTarget(true, +1, {15, 20}, 5, window), std::nullopt) << "pinned against the end";
  EXPECT_EQ(rangeEditStepTarget(true, -1, {0, 20}, 5, window), std::nullopt) << "pinned against the window";
  EXPECT_EQ(rangeEditStepTarget(false, -1, {10, 20}, 5, window), 19);
  EXPECT_EQ(rangeEditAllowedTarget(false, 2, {10, 20}, 5, window), 15) << "the end stops at start + min span";
  EXPECT_EQ(rangeEditAllowedTarget(true, 50, {10, 12}, 5, window), 7);
  EXPECT_EQ(rangeEditAllowedTarget(true, 50, {10, 3}, 5, window), std::nullopt);
  EXPECT_EQ(rangeEditStepTarget(true, +1, {0, 5000}, 0, {0, 10000}), 100) << "a step is a hundredth of the window";

  const auto [near1, near2] = rangeHandleAreas(100, 110);
  EXPECT_EQ(near1, std::make_pair(92.0, 105.0)) << "handles 10 px apart split at the midpoint";
  EXPECT_EQ(near2, std::make_pair(105.0, 118.0));
  const auto [far1, far2] = rangeHandleAreas(100, 200);
  EXPECT_EQ(far1, std::make_pair(92.0, 108.0));
  EXPECT_EQ(far2, std::make_pair(192.0, 208.0));
}

struct RecordingWindow {
  static constexpr TimeNs s = 1'000'000'000;
  platform::FakeClock clock;
  platform::FakeTimerService timers{clock};
  TimelineController controller{timers, clock};
  std::unique_ptr<TimelineView> view;
  std::vector<std::tuple<TimeNs, TimeNs, bool>> proposals;
  RecordingWindow() {
    controller.setRange(20 * s, 80 * s);
    controller.setVisibleRange(40 * s, 60 * s);
    view = std::make_unique<TimelineView>(&controller,
                                          TimelineView::Config{.gutterWidth = 0, .recordingRange = TimeRangeNs{0, 100 * s}});
    view->resize(1020, 120);  // a track of 1000 px between two 10 px insets
    view->show();
  }
  TimelineRangeEdit edit(TimeNs start, TimeNs end, TimeNs minSpan) {
    return {.startNs = start,
            .endNs = end,
            .onChanged = std::make_shared<const TimelineRangeEdit::OnChanged>(
                [this](TimeNs a, TimeNs b, bool movedStart) { proposals.emplace_back(a, b, movedStart); }),
            .minSpanNs = minSpan,
            .label = "Playback bounds"};
  }
};

TEST(TimelineRecordingWindowTest, WindowIsFixedAndItsOutsideShaded) {
  RecordingWindow w;
  auto& view = *w.view;
  const auto& g = view.trackGeometry();
  EXPECT_EQ(g.visibleStartNs, 0);
  EXPECT_EQ(g.visibleEndNs, 100 * RecordingWindow::s) << "the viewport is not shown";
  EXPECT_EQ(g.trackWidth, 1000);
  EXPECT_FALSE(view.scrollbarShown());
  const auto viewport = w.controller.state().viewport;
  auto* ruler = view.findChild<TimelineRuler*>();
  QWheelEvent zoom(QPointF(300, 10), QPointF(300, 10), {}, QPoint(0, -120), Qt::NoButton, {}, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(ruler, &zoom);
  QWheelEvent pan(QPointF(300, 60), QPointF(300, 60), {}, QPoint(120, 0), Qt::NoButton, {}, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(&view, &pan);
  EXPECT_EQ(w.controller.state().viewport, viewport) << "no zoom and no pan";

  auto rects = view.excludedRects();
  ASSERT_EQ(rects.size(), 2u) << "without an edit: the window outside the playable range";
  EXPECT_DOUBLE_EQ(rects[0].left(), 10);
  EXPECT_DOUBLE_EQ(rects[0].width(), 200);
  EXPECT_DOUBLE_EQ(rects[1].left(), 810);
  view.setRangeEdit(w.edit(30 * RecordingWindow::s, 50 * RecordingWindow::s, 1));
  rects = view.excludedRects();
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_DOUBLE_EQ(rects[0].width(), 300) << "0-30 s";
  EXPECT_DOUBLE_EQ(rects[1].left(), 510);
  EXPECT_DOUBLE_EQ(rects[1].width(), 500) << "50-100 s";
}

TEST(TimelineRecordingWindowTest, HandlesStepByKeysAndStopWhenDragged) {
  RecordingWindow w;
  constexpr TimeNs s = RecordingWindow::s;
  w.view->setRangeEdit(w.edit(10 * s, 20 * s, 5 * s));
  auto* start = w.view->rangeHandle(true);
  auto* end = w.view->rangeHandle(false);
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->objectName(), "jx-timeline-range-start-handle");
  QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
  QCoreApplication::sendEvent(start, &right);
  ASSERT_EQ(w.proposals.size(), 1u);
  EXPECT_EQ(w.proposals[0], std::make_tuple(11 * s, 20 * s, true));

  w.view->setRangeEdit(w.edit(15 * s, 20 * s, 5 * s));
  QCoreApplication::sendEvent(w.view->rangeHandle(true), &right);
  EXPECT_EQ(w.proposals.size(), 1u) << "a pinned handle proposes nothing";

  // Drag the end handle left past the start: it stops at start + min span, and the grip stays
  // at the last allowed place rather than under the pointer.
  w.view->setRangeEdit(w.edit(10 * s, 40 * s, 5 * s));
  w.proposals.clear();
  end = w.view->rangeHandle(false);
  const QPointF grip(end->width() / 2.0, 10);
  QPointF global = end->mapToGlobal(grip);
  QMouseEvent press(QEvent::MouseButtonPress, grip, global, Qt::LeftButton, Qt::LeftButton, {});
  QCoreApplication::sendEvent(end, &press);
  for (double dx : {-200.0, -200.0, 10.0}) {  // 10 px a second
    global += QPointF(dx, 0);
    QMouseEvent move(QEvent::MouseMove, grip, global, Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(end, &move);
  }
  using P = std::tuple<TimeNs, TimeNs, bool>;
  EXPECT_EQ(w.proposals, (std::vector<P>{{10 * s, 20 * s, false}, {10 * s, 15 * s, false}, {10 * s, 16 * s, false}}));
}

}  // namespace
}  // namespace ostrel_common
