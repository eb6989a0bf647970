#include "platform/state/stream.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ostrel_telemetry/telemetry.h"

namespace platform {
namespace {

// Collects debug output so reported listener errors can be asserted and kept off stderr.
class CapturedDebugOutput {
 public:
  CapturedDebugOutput()
      : previous_(ostrel_telemetry::setDebugPrintSink(
            [this](std::string_view line) { lines.emplace_back(line); })) {}
  ~CapturedDebugOutput() { ostrel_telemetry::setDebugPrintSink(previous_); }
  std::vector<std::string> lines;

 private:
  ostrel_telemetry::DebugPrintSink previous_;
};

TEST(StreamTest, BroadcastsInOrderToEveryListenerUntilCancelled) {
  StreamController<int> controller;
  std::vector<int> a, b;
  auto subA = controller.stream().listen([&](int v) { a.push_back(v); });
  auto subB = controller.stream().listen([&](int v) { b.push_back(v); });
  controller.add(1);
  subA.cancel();
  controller.add(2);
  EXPECT_EQ(a, (std::vector<int>{1}));
  EXPECT_EQ(b, (std::vector<int>{1, 2}));
  EXPECT_FALSE(subA.isActive());
}

TEST(StreamTest, ListenerAddedDuringDispatchMissesTheCurrentEvent) {
  StreamController<int> controller;
  std::vector<int> late;
  std::optional<Subscription> lateSub;
  auto sub = controller.stream().listen([&](int) {
    if (!lateSub) lateSub = controller.stream().listen([&](int v) { late.push_back(v); });
  });
  controller.add(1);
  controller.add(2);
  EXPECT_EQ(late, (std::vector<int>{2}));
}

TEST(StreamTest, RemovingListenersDuringDispatchIsSafe) {
  StreamController<int> controller;
  std::vector<std::string> calls;
  std::optional<Subscription> first, second;
  // The first listener destroys its own subscription and the second one's.
  first = controller.stream().listen([&](int v) {
    calls.push_back("first " + std::to_string(v));
    first.reset();
    second.reset();
  });
  second = controller.stream().listen([&](int v) { calls.push_back("second " + std::to_string(v)); });
  controller.add(1);
  controller.add(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1"}));
  EXPECT_FALSE(controller.hasListener());
}

TEST(StreamTest, EventsAddedDuringDispatchAreDeliveredInOrderAfterTheCurrentOne) {
  StreamController<int> controller;
  std::vector<std::string> seen;
  auto a = controller.stream().listen([&](int v) {
    seen.push_back("a" + std::to_string(v));
    if (v == 1) controller.add(2);
  });
  auto b = controller.stream().listen([&](int v) { seen.push_back("b" + std::to_string(v)); });
  controller.add(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"a1", "b1", "a2", "b2"}));
}

TEST(StreamTest, CloseDeliversQueuedThenDoneAndDropsLaterEvents) {
  StreamController<int> controller;
  std::vector<int> values;
  int done = 0;
  auto sub = controller.stream().listen([&](int v) { values.push_back(v); }, {}, [&] { ++done; });
  controller.add(1);
  controller.close();
  controller.add(2);
  controller.close();
  EXPECT_EQ(values, (std::vector<int>{1}));
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(controller.isClosed());
  // Listening to a closed stream ends at once.
  int lateDone = 0;
  auto late = controller.stream().listen([](int) {}, {}, [&] { ++lateDone; });
  EXPECT_EQ(lateDone, 1);
  EXPECT_FALSE(late.isActive());
}

TEST(StreamTest, SubscriptionOutlivingItsControllerIsHarmless) {
  std::optional<Subscription> sub;
  int done = 0;
  {
    StreamController<int> controller;
    sub = controller.stream().listen([](int) {}, {}, [&] { ++done; });
  }
  sub->cancel();
  sub.reset();
  EXPECT_EQ(done, 0);  // destruction detaches without calling back
}

TEST(StreamTest, ControllerDestroyedInsideItsOwnListener) {
  auto controller = std::make_unique<StreamController<int>>();
  std::vector<int> second;
  auto a = controller->stream().listen([&](int) { controller.reset(); });
  auto b = controller->stream().listen([&](int v) { second.push_back(v); });
  controller->add(7);
  EXPECT_EQ(controller, nullptr);
  EXPECT_TRUE(second.empty());  // detached listeners get nothing more
}

TEST(StreamTest, ThrowingListenerIsReportedAndOthersStillReceive) {
  CapturedDebugOutput output;
  StreamController<int> controller;
  std::vector<int> values;
  auto bad = controller.stream().listen([](int) { throw std::runtime_error("listener failed"); });
  auto good = controller.stream().listen([&](int v) { values.push_back(v); });
  EXPECT_NO_THROW(controller.add(3));
  EXPECT_EQ(values, (std::vector<int>{3}));
  bool reported = false;
  for (const auto& line : output.lines) reported |= line.find("listener failed") != std::string::npos;
  EXPECT_TRUE(reported);
}

TEST(StreamTest, ErrorsReachOnError) {
  StreamController<int> controller;
  std::string message;
  auto sub = controller.stream().listen([](int) {}, [&](std::exception_ptr e) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& ex) {
      message = ex.what();
    }
  });
  controller.addError(std::make_exception_ptr(std::runtime_error("boom")));
  EXPECT_EQ(message, "boom");
}

TEST(BehaviorSubjectTest, NewListenerGetsCurrentValueThenChanges) {
  BehaviorSubject<std::string> subject("seed");
  std::vector<std::string> first;
  auto a = subject.listen([&](const std::string& v) { first.push_back(v); });
  subject.add("one");
  subject.add("one");  // not deduplicated
  std::vector<std::string> second;
  auto b = subject.listen([&](const std::string& v) { second.push_back(v); });
  subject.add("two");
  EXPECT_EQ(first, (std::vector<std::string>{"seed", "one", "one", "two"}));
  EXPECT_EQ(second, (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(subject.value(), "two");
}

TEST(SubscriptionBagTest, ClearCancelsEverything) {
  StreamController<int> controller;
  int count = 0;
  SubscriptionBag bag;
  bag += controller.stream().listen([&](int) { ++count; });
  bag += controller.stream().listen([&](int) { ++count; });
  controller.add(1);
  bag.clear();
  controller.add(2);
  EXPECT_EQ(count, 2);
  EXPECT_FALSE(controller.hasListener());
}

}  // namespace
}  // namespace platform
