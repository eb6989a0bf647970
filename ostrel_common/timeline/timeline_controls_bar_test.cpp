#include "ostrel_common/timeline/timeline_controls_bar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

#include "ostrel_ui_kit/components/buttons/ui_kit_button.h"
#include "platform/async/fake_time.h"

namespace ostrel_common {
namespace {

constexpr TimeNs kSecond = 1'000'000'000;

TEST(TimelineControlsBarTest, TimeTextAndDisabledControlsWithoutARange) {
  TimelineState s;
  EXPECT_EQ(timelineTimeText(s, std::nullopt, defaultTimeFormatter), "--:-- / --:--");
  s.startTime = 10 * kSecond;
  s.endTime = 40 * kSecond;
  s.currentTime = 30 * kSecond;
  EXPECT_EQ(timelineTimeText(s, std::nullopt, defaultTimeFormatter), "00:20.000 / 00:30.000");
  EXPECT_EQ(timelineTimeText(s, TimeRangeNs{0, 100 * kSecond}, defaultTimeFormatter), "00:30.000 / 01:40.000");

  platform::FakeClock clock;
  platform::FakeTimerService timers(clock);
  TimelineController controller(timers, clock);
  TimelineControlsBar bar(&controller, {.showZoomControls = false});
  bar.resize(800, 44);
  bar.show();
  auto* play = bar.findChild<QWidget*>("jx-timeline-controls-play-pause-button");
  ASSERT_NE(play, nullptr);
  EXPECT_FALSE(play->isEnabled());
  EXPECT_EQ(bar.findChild<QWidget*>("jx-timeline-controls-zoom-in-button"), nullptr);
  controller.setRange(0, 60 * kSecond);
  controller.setSpeed(2.0);
  controller.toggleLoop();
  EXPECT_TRUE(play->isEnabled());
  EXPECT_EQ(bar.findChild<QComboBox*>("jx-timeline-controls-speed-dropdown")->currentText(), "2.0x");
  controller.setRange(0, 60 * kSecond);
  EXPECT_EQ(bar.findChild<QComboBox*>("jx-timeline-controls-speed-dropdown")->currentText(), "1.0x");
  EXPECT_EQ(bar.findChild<QWidget*>("jx-timeline-controls-loop-button")->toolTip(), "Loop: Off");
  QMouseEvent click(QEvent::MouseButtonRelease, QPointF(5, 5), play->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                    Qt::NoButton, {});
  QCoreApplication::sendEvent(play, &click);
  EXPECT_TRUE(controller.state().isPlaying);
  EXPECT_EQ(play->toolTip(), "Pause (Space)");

  bar.resize(590, 120);
  EXPECT_TRUE(bar.isCompact());
  bar.resize(600, 44);
  EXPECT_FALSE(bar.isCompact());
}

TEST(TimelineControlsBarTest, SpaceTogglesUnlessTypingOrModified) {
  platform::FakeClock clock;
  platform::FakeTimerService timers(clock);
  TimelineController controller(timers, clock);
  QWidget window;
  auto* field = new QLineEdit(&window);
  window.show();
  TimelinePlaybackKeyboardListener listener(&controller, &window);
  const QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
  EXPECT_FALSE(listener.handleKey(space)) << "no range: the key passes";
  controller.setRange(0, 10 * kSecond);
  EXPECT_TRUE(listener.handleKey(space));
  EXPECT_TRUE(controller.state().isPlaying);
  EXPECT_TRUE(listener.handleKey(QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::ShiftModifier, " ")));
  EXPECT_FALSE(controller.state().isPlaying);
  EXPECT_FALSE(listener.handleKey(QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::ControlModifier, " ")));
  EXPECT_FALSE(listener.handleKey(QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ")));
  QApplication::setActiveWindow(&window);
  field->setFocus();
  EXPECT_FALSE(listener.handleKey(space)) << "typing a space";
}

TEST(TimelineControlsBarTest, HostToolbarSitsAtTheEndBesideTheControlsOrBelowThemWhenCompact) {
  platform::FakeClock clock;
  platform::FakeTimerService timers(clock);
  TimelineController controller(timers, clock);
  controller.setRange(0, 60 * kSecond);
  TimelineControlsBar bar(&controller, {});
  bar.resize(1000, 44);
  bar.show();
  auto* toolbar = new QWidget;
  toolbar->setMinimumSize(120, 30);
  bar.setHostToolbar(toolbar);
  auto* strip = bar.hostToolbarStrip();
  ASSERT_NE(strip, nullptr);
  auto* time = bar.findChildren<QLabel*>().back();
  for (auto* label : bar.findChildren<QLabel*>()) {
    if (label->text().contains(" / ")) time = label;
  }
  EXPECT_EQ(strip->geometry().right() + 1, bar.width() - 12 - time->sizeHint().width() - 20 - 8)
      << "end-aligned, 8 px before the time text and its buffering mark";
  EXPECT_EQ(strip->width(), 120);

  bar.resize(500, 168);
  EXPECT_TRUE(bar.isCompact());
  EXPECT_EQ(bar.sizeHint().height(), 168) << "a row of its own";
  EXPECT_GE(strip->height(), 48);
  EXPECT_GT(strip->geometry().top(), 8 + 48) << "below the controls";
  bar.setHostToolbar(nullptr);
  EXPECT_EQ(bar.hostToolbarStrip(), nullptr);
}

}  // namespace
}  // namespace ostrel_common
