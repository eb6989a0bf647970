#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ostrel_telemetry/telemetry.h"
#include "platform/async/detached.h"
#include "platform/async/fake_time.h"
#include "platform/async/timeout.h"
#include "platform/testing/qt_test_env.h"

namespace platform {
namespace {

using namespace std::chrono_literals;
using platform::testing::pumpEvents;
using platform::testing::waitUntil;
using Lines = std::vector<std::string>;

class CapturedOutput {
 public:
  CapturedOutput()
      : previous_(ostrel_telemetry::setDebugPrintSink([this](std::string_view l) { lines.emplace_back(l); })) {}
  ~CapturedOutput() { ostrel_telemetry::setDebugPrintSink(previous_); }
  bool contains(const std::string& needle) const {
    for (const auto& l : lines)
      if (l.find(needle) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> lines;

 private:
  ostrel_telemetry::DebugPrintSink previous_;
};

TEST(FakeTimeTest, AdvanceFiresDueTimersInTimeOrderAtTheirOwnTime) {
  FakeClock clock;
  FakeTimerService timers(clock);
  const auto start = clock.nowEpochMs();
  Lines fired;
  auto record = [&](std::string name) {
    return [&, name] { fired.push_back(name + "@" + std::to_string(clock.nowEpochMs() - start)); };
  };
  auto c = timers.singleShot(300ms, record("c"));
  auto a = timers.singleShot(100ms, record("a"));
  auto b1 = timers.singleShot(200ms, record("b1"));
  auto b2 = timers.singleShot(200ms, record("b2"));  // same time: scheduling order
  auto late = timers.singleShot(1000ms, record("late"));
  timers.advance(300ms);
  EXPECT_EQ(fired, (Lines{"a@100", "b1@200", "b2@200", "c@300"}));
  EXPECT_EQ(clock.nowEpochMs() - start, 300);
  EXPECT_EQ(clock.monotonic(), 300ms);
  EXPECT_FALSE(a.isActive());
  EXPECT_TRUE(late.isActive());
  EXPECT_EQ(timers.pendingCount(), 1u);
}

TEST(FakeTimeTest, TimersScheduledByCallbacksFireWithinTheSameAdvance) {
  FakeClock clock;
  FakeTimerService timers(clock);
  Lines fired;
  std::vector<TimerHandle> chained;
  auto first = timers.singleShot(10ms, [&] {
    fired.push_back("first@" + std::to_string(clock.monotonic().count()));
    chained.push_back(timers.singleShot(0ms, [&] { fired.push_back("zero@" + std::to_string(clock.monotonic().count())); }));
    chained.push_back(timers.singleShot(50ms, [&] { fired.push_back("next@" + std::to_string(clock.monotonic().count())); }));
    chained.push_back(timers.singleShot(500ms, [&] { fired.push_back("beyond"); }));
  });
  timers.advance(100ms);
  EXPECT_EQ(fired, (Lines{"first@10", "zero@10", "next@60"}));
  EXPECT_EQ(clock.monotonic(), 100ms);
}

TEST(FakeTimeTest, PeriodicTimersRepeatUntilCancelledEvenFromTheirOwnCallback) {
  FakeClock clock;
  FakeTimerService timers(clock);
  std::vector<long> ticks;
  TimerHandle periodic;
  periodic = timers.periodic(30ms, [&] {
    ticks.push_back(clock.monotonic().count());
    if (ticks.size() == 3) periodic.cancel();
  });
  timers.advance(100ms);
  EXPECT_EQ(ticks, (std::vector<long>{30, 60, 90}));
  timers.advance(100ms);
  EXPECT_EQ(ticks.size(), 3u);

  int cancelled = 0;
  {
    auto dropped = timers.singleShot(5ms, [&] { ++cancelled; });
  }  // the handle going out of scope cancels
  auto explicitCancel = timers.singleShot(5ms, [&] { ++cancelled; });
  explicitCancel.cancel();
  timers.advance(10ms);
  EXPECT_EQ(cancelled, 0);
  EXPECT_EQ(timers.pendingCount(), 0u);
}

TEST(FakeTimeTest, ThrowingCallbackIsReportedAndLaterTimersStillFire) {
  CapturedOutput output;
  FakeClock clock;
  FakeTimerService timers(clock);
  bool later = false;
  auto bad = timers.singleShot(1ms, [] { throw std::runtime_error("timer callback failed"); });
  auto good = timers.singleShot(2ms, [&] { later = true; });
  EXPECT_NO_THROW(timers.advance(5ms));
  EXPECT_TRUE(later);
  EXPECT_TRUE(output.contains("timer callback failed"));
}

QCoro::Task<> waitTwice(TimerService& timers, const Clock& clock, Lines& log) {
  log.push_back("begin@" + std::to_string(clock.monotonic().count()));
  co_await timers.delay(1s);
  log.push_back("after 1s@" + std::to_string(clock.monotonic().count()));
  co_await timers.delay(2s);
  log.push_back("after 3s@" + std::to_string(clock.monotonic().count()));
}

TEST(FakeTimeTest, AwaitedDelaysResumeWhenTimeReachesThem) {
  FakeClock clock;
  FakeTimerService timers(clock);
  Lines log;
  runDetached(waitTwice(timers, clock, log));
  EXPECT_EQ(log, Lines{"begin@0"});
  timers.advance(999ms);
  EXPECT_EQ(log, Lines{"begin@0"});
  timers.advance(5s);
  EXPECT_EQ(log, (Lines{"begin@0", "after 1s@1000", "after 3s@3000"}));
}

TEST(FakeTimeTest, WallClockJumpLeavesMonotonicReadingAndTimersAlone) {
  FakeClock clock;
  FakeTimerService timers(clock);
  bool fired = false;
  auto t = timers.singleShot(10ms, [&] { fired = true; });
  clock.setNowEpochMs(0);
  EXPECT_EQ(clock.nowUtc().toString(Qt::ISODate), "1970-01-01T00:00:00Z");
  EXPECT_FALSE(fired);
  clock.advance(10ms);  // the clock drives the attached service too
  EXPECT_TRUE(fired);
  EXPECT_EQ(clock.nowEpochMs(), 10);
}

class QtTimerServiceTest : public platform::testing::QtTest {};

TEST_F(QtTimerServiceTest, RealTimersFireCancelAndResumeDelays) {
  auto& timers = QtTimerService::instance();
  Lines log;
  auto shot = timers.singleShot(1ms, [&] { log.push_back("shot"); });
  auto cancelled = timers.singleShot(1ms, [&] { log.push_back("cancelled"); });
  cancelled.cancel();
  int ticks = 0;
  TimerHandle periodic;
  periodic = timers.periodic(1ms, [&] {
    if (++ticks == 2) periodic = TimerHandle();  // destroy inside the callback
  });
  bool delayed = false;
  runDetached([&]() -> QCoro::Task<> {
    co_await timers.delay(2ms);
    delayed = true;
  });
  ASSERT_TRUE(waitUntil([&] { return delayed && !log.empty() && ticks >= 2; }));
  pumpEvents(20);
  EXPECT_EQ(log, Lines{"shot"});
  EXPECT_EQ(ticks, 2);
  EXPECT_FALSE(shot.isActive());
}

TEST(RunDetachedTest, ExceptionsAreReportedNotPropagated) {
  CapturedOutput output;
  FakeClock clock;
  FakeTimerService timers(clock);
  EXPECT_NO_THROW(runDetached([]() -> QCoro::Task<> {
    throw std::runtime_error("thrown before the first await");
    co_return;
  }));
  std::string captured = "kept alive";
  runDetached([&timers, captured]() -> QCoro::Task<int> {
    co_await timers.delay(5ms);
    if (captured != "kept alive") co_return 0;  // the lambda's captures still exist here
    throw std::runtime_error("thrown after " + captured);
  });
  timers.advance(5ms);
  EXPECT_TRUE(output.contains("thrown before the first await"));
  EXPECT_TRUE(output.contains("thrown after kept alive"));
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

QCoro::Task<int> answerAfter(TimerService& timers, std::chrono::milliseconds after, int value, bool fail = false) {
  co_await timers.delay(after);
  if (fail) throw std::runtime_error("task failed");
  co_return value;
}

TEST(WithTimeoutTest, ValueInTimeNothingWhenLateErrorsPropagate) {
  FakeClock clock;
  FakeTimerService timers(clock);
  struct Outcome {
    bool finished = false;
    std::optional<int> value;
    std::string error;
  };
  auto start = [&](Outcome& out, std::chrono::milliseconds taskTime, bool fail) {
    runDetached([&out, &timers, taskTime, fail]() -> QCoro::Task<> {
      try {
        out.value = co_await withTimeout(timers, answerAfter(timers, taskTime, 42, fail), 5000ms);
      } catch (const std::exception& e) {
        out.error = e.what();
      }
      out.finished = true;
    });
  };
  Outcome inTime, late, failing;
  start(inTime, 4999ms, false);
  start(late, 5001ms, false);
  start(failing, 10ms, true);
  timers.advance(4999ms);
  EXPECT_TRUE(inTime.finished);
  EXPECT_EQ(inTime.value, 42);
  EXPECT_TRUE(failing.finished);
  EXPECT_EQ(failing.error, "task failed");
  EXPECT_FALSE(late.finished);
  timers.advance(1ms);
  EXPECT_TRUE(late.finished);
  EXPECT_EQ(late.value, std::nullopt);
  timers.advance(10ms);  // the late task still ends by itself; its answer is dropped
  EXPECT_EQ(timers.pendingCount(), 0u);

  bool voidDone = false, voidResult = false;
  runDetached([&]() -> QCoro::Task<> {
    voidResult = co_await withTimeout(timers, timers.delay(1ms), 2ms);
    voidDone = true;
  });
  timers.advance(1ms);
  EXPECT_TRUE(voidDone);
  EXPECT_TRUE(voidResult);
}

}  // namespace
}  // namespace platform
