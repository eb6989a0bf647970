#include "ostrel_common/views/small_views.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>

#include "platform/async/fake_time.h"

namespace ostrel_common {
namespace {

using namespace std::chrono_literals;

TEST(SmallViewsTest, FooterGrowsUpwardsWithinItsBounds) {
  ResizableFooter footer(new QWidget, 200, 100);
  EXPECT_EQ(footer.effectiveMaxHeight(), 400) << "twice the initial height without a maximum";
  footer.dragBy(-50);
  EXPECT_EQ(footer.currentHeight(), 250);
  footer.dragBy(-1000);
  EXPECT_EQ(footer.currentHeight(), 400);
  footer.dragBy(1000);
  EXPECT_EQ(footer.height(), 100);
  EXPECT_EQ(ResizableFooter(new QWidget, 200, 300, 250.0).effectiveMaxHeight(), 300);
}

TEST(SmallViewsTest, TimersDriveContent) {
  platform::FakeClock clock;
  platform::FakeTimerService timers(clock);
  int builds = 0;
  TimerWidget ticking(100ms, [&](QWidget*) { ++builds; }, timers);
  timers.advance(350ms);
  EXPECT_EQ(builds, 4);
  ticking.setInterval(1s);
  timers.advance(900ms);
  EXPECT_EQ(builds, 4);

  std::vector<bool> shown;
  DelayedContentDisplayingWidget delayed(1s, [&](QWidget*, bool waiting) { shown.push_back(waiting); }, timers);
  timers.advance(1s);
  EXPECT_EQ(shown, (std::vector<bool>{true, false}));

  int repeats = 0;
  PressAndHoldListener hold(33ms, [&] { ++repeats; }, timers);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, {});
  QCoreApplication::sendEvent(&hold, &press);
  EXPECT_EQ(repeats, 1);
  timers.advance(100ms);
  EXPECT_EQ(repeats, 4);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::NoButton, {});
  QCoreApplication::sendEvent(&hold, &release);
  timers.advance(100ms);
  EXPECT_EQ(repeats, 4);
}

TEST(SmallViewsTest, ResponsiveHelpers) {
  EXPECT_EQ(formFactorForWidth(599), FormFactor::compact);
  EXPECT_EQ(formFactorForWidth(600), FormFactor::medium);
  EXPECT_EQ(formFactorForWidth(840), FormFactor::expanded);
  EXPECT_EQ(formFactorForWidth(std::nullopt), FormFactor::expanded);
  EXPECT_EQ(responsiveContentRect(QRect(0, 0, 500, 10)), QRect(0, 0, 500, 10));
  EXPECT_EQ(responsiveContentRect(QRect(0, 0, 1000, 10)), QRect(140, 0, 720, 10));
}

}  // namespace
}  // namespace ostrel_common
