#include "ostrel_common/views/small_views.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <map>

#include "platform/async/fake_time.h"
#include "platform/testing/qt_test_env.h"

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

TEST(SmallViewsTest, ResponsiveViewsFollowTheirOwnWidth) {
  std::vector<FormFactor> built;
  ResponsiveBuilder builder([&](QWidget* parent, FormFactor f, QSize) {
    built.push_back(f);
    return new QWidget(parent);
  });
  builder.show();
  for (int w : {839, 839, 840, 300}) builder.resize(w, 100);
  EXPECT_EQ(built, (std::vector<FormFactor>{FormFactor::medium, FormFactor::expanded, FormFactor::compact}))
      << "rebuilt only when the form factor changes";

  auto* child = new QWidget;
  ResponsiveContentConstraint constraint(child);
  constraint.show();
  constraint.resize(600, 50);
  EXPECT_EQ(child->geometry(), QRect(0, 0, 600, 50)) << "at 600 the child is limited to 720 (not narrowed)";
  constraint.resize(1000, 50);
  EXPECT_EQ(child->geometry(), QRect(140, 0, 720, 50));
  constraint.resize(599, 50);
  EXPECT_EQ(child->geometry(), QRect(0, 0, 599, 50));
}

TEST(SmallViewsTest, TapPositionAndPerformantButton) {
  std::vector<GesturePosition> taps;
  QWidget window;
  auto* detector = new GestureDetectorWithTapPosition([&](const GesturePosition& p) { taps.push_back(p); }, new QWidget,
                                                      &window);
  detector->setGeometry(10, 20, 100, 100);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 6), QPointF(15, 26), QPointF(15, 26), Qt::LeftButton,
                    Qt::LeftButton, {});
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(7, 8), QPointF(17, 28), QPointF(17, 28), Qt::LeftButton,
                      Qt::NoButton, {});
  QCoreApplication::sendEvent(detector, &press);
  QCoreApplication::sendEvent(detector, &release);
  QCoreApplication::sendEvent(detector, &release);
  ASSERT_EQ(taps.size(), 1u) << "one tap per press";
  EXPECT_EQ(taps[0], (GesturePosition{QPointF(5, 6), QPointF(15, 26)})) << "the position of the press";

  int tapped = 0;
  PerformantButton button("···", [&] { ++tapped; });
  button.resize(30, 20);
  QMouseEvent inside(QEvent::MouseButtonRelease, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton, Qt::NoButton, {});
  QMouseEvent outside(QEvent::MouseButtonRelease, QPointF(50, 3), QPointF(50, 3), Qt::LeftButton, Qt::NoButton, {});
  QCoreApplication::sendEvent(&button, &inside);
  QCoreApplication::sendEvent(&button, &outside);
  EXPECT_EQ(tapped, 1);
}

TEST(SmallViewsTest, SizeReporterReportsChangesOnceAndFallsBackToItsOwnSize) {
  QWidget window;
  window.resize(400, 300);
  std::vector<QRectF> rects;
  int compositions = 0;
  auto* child = new QWidget;
  auto* reporter = new WidgetSizeChangesReporter(
      {.onRectChanged = [&](const QRectF& r) { rects.push_back(r); }, .onComposition = [&] { ++compositions; }}, child,
      true, &window);
  reporter->setGeometry(30, 40, 200, 100);
  window.show();
  child->resize(0, 0);  // a child without a size of its own
  reporter->checkIfRectChanged();
  reporter->checkIfRectChanged();
  ASSERT_EQ(rects.size(), 1u) << "repeated frames without movement report once";
  EXPECT_EQ(rects[0], QRectF(30, 40, 200, 100));
  EXPECT_EQ(compositions, 2);
  reporter->move(50, 40);
  reporter->checkIfRectChanged();
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(rects[1].topLeft(), QPointF(50, 40));
}

struct Notifier {
  std::map<int, std::function<void()>> listeners;
  int next = 0;
  int addListener(std::function<void()> l) {
    listeners[++next] = std::move(l);
    return next;
  }
  void removeListener(int id) { listeners.erase(id); }
  void notify() {
    auto copy = listeners;
    for (auto& [id, l] : copy) l();
  }
};

TEST(SmallViewsTest, ListenersFollowTheirSourceAndHearTheFirstState) {
  auto a = std::make_shared<Notifier>();
  auto b = std::make_shared<Notifier>();
  std::vector<Notifier*> heard;
  {
    ListenableListenerView<Notifier> view(a, [&](Notifier& n) { heard.push_back(&n); });
    a->notify();
    view.setListenable(b);
    a->notify();
    b->notify();
    EXPECT_EQ(heard, (std::vector<Notifier*>{a.get(), b.get()}));
    EXPECT_TRUE(a->listeners.empty());
  }
  EXPECT_TRUE(b->listeners.empty()) << "unsubscribed when disposed";

  platform::Cubit<int> bloc(5);
  std::vector<int> delivered;
  BlocListenerWithCallbackOnFirstBuild<int> listener(
      bloc, [&](QWidget*, const int& s) { delivered.push_back(s); },
      [](const int* previous, const int& current) { return !previous || current > *previous; });
  bloc.emit(3);
  bloc.emit(4);
  platform::testing::pumpEvents();
  EXPECT_EQ(delivered, (std::vector<int>{5, 4})) << "the first state at once, later ones through listenWhen";
}

}  // namespace
}  // namespace ostrel_common
