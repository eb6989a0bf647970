#include "ostrel_common/unified_timeline/frame_strip.h"

#include <gtest/gtest.h>

#include <QMouseEvent>

#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "platform/async/fake_time.h"

namespace ostrel_common {
namespace {

using namespace frame_strip_detail;
using V = FrameVisibilityState;

std::vector<TimelineFrameData> frames(int n) {
  std::vector<TimelineFrameData> out;
  for (int i = 0; i < n; ++i) out.push_back({i, QString::number(i), V::visible, false, std::nullopt, false});
  return out;
}

TEST(FrameStripTest, CellColoursAndLabels) {
  QWidget context;
  TimelineFrameData hidden{1, "1", V::hidden};
  EXPECT_EQ(frameColor(hidden, false, &context),
            std::make_pair(ostrel_ui_kit::UIKitColor::getWebBorderColor(&context), 0.5));
  EXPECT_FALSE(showsLabel(hidden, false));
  EXPECT_EQ(frameColor(hidden, true, &context).first, ostrel_ui_kit::UIKitColor::getForeground1(&context));
  EXPECT_TRUE(showsLabel(hidden, true));
  TimelineFrameData selected{2, "2", V::notLoaded, true};
  EXPECT_EQ(frameColor(selected, false, &context), std::make_pair(QRgb(0xFFA422E1), 0.5));
  EXPECT_EQ(scrollTargetFor(50, 400, 10'000), 608);
  EXPECT_EQ(scrollTargetFor(50, 400, 500), 500);
  EXPECT_EQ(scrollTargetFor(0, 400, 500), 0);
}

TEST(FrameStripTest, LookupHoverPopupAndTaps) {
  std::vector<int> taps, retries;
  FrameStripWidget strip({.onFrameTap = [&](int i) { taps.push_back(i); }}, false, 80);
  strip.resize(400, 80);
  strip.show();
  auto list = frames(100);
  list[7].frameNumber = 3;  // a duplicate number: the later cell wins
  list[5].loadError = FrameLoadError{"labels", "Failed to load labels", "Retry", "Retrying…"};
  strip.setFrames(list, 0);
  EXPECT_EQ(strip.positionOfFrame(3), 7);
  EXPECT_FALSE(strip.positionOfFrame(1000));
  strip.setFrames(list, 50);
  EXPECT_EQ(strip.scrollTarget(), 608);

  strip.setHovered(5);
  ASSERT_NE(strip.popup(), nullptr);
  EXPECT_NE(strip.popup()->findChild<QWidget*>("jx-frame-load-error"), nullptr);
  EXPECT_EQ(strip.popup()->findChild<QWidget*>("jx-frame-retry"), nullptr) << "no retry action without a handler";
  EXPECT_EQ(strip.popup()->findChild<QWidget*>("jx-frame-camera"), nullptr);

  auto* cells = strip.widget();
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(16 + 3 * 16 + 4, 20), cells->mapToGlobal(QPointF(0, 0)),
                    Qt::LeftButton, Qt::LeftButton, {});
  QCoreApplication::sendEvent(cells, &press);
  EXPECT_EQ(taps, std::vector<int>{3});

  FrameStripWidget retrying({.onRetryFrame = [&](int i) { retries.push_back(i); }}, true, 80);
  retrying.setFrames(list, 0);
  retrying.setHovered(5);
  EXPECT_NE(retrying.popup()->findChild<QWidget*>("jx-frame-retry"), nullptr);
  EXPECT_NE(retrying.popup()->findChild<QWidget*>("jx-frame-camera"), nullptr);
  list[5].isRetrying = true;
  retrying.setFrames(list, 0);
  EXPECT_EQ(retrying.popup()->findChild<QWidget*>("jx-frame-retry"), nullptr);
}

TEST(FrameStripTest, HoldingAStepButtonRepeats) {
  platform::FakeClock clock;
  platform::FakeTimerService timers(clock);
  int steps = 0;
  FrameNavigationButton button("lightChevronRight", "Next frame", [&] { ++steps; }, timers);
  button.startRepeat();
  timers.advance(std::chrono::milliseconds(150));
  button.stopRepeat();
  EXPECT_EQ(steps, 1) << "a short press steps once";
  steps = 0;
  button.startRepeat();
  timers.advance(std::chrono::milliseconds(1000));
  button.stopRepeat();
  EXPECT_EQ(steps, 17);
}

}  // namespace
}  // namespace ostrel_common
