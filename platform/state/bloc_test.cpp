#include "platform/state/bloc.h"

#include <gtest/gtest.h>

#include <coroutine>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "ostrel_telemetry/telemetry.h"
#include "platform/testing/debug_print_capture.h"
#include "platform/testing/qt_test_env.h"

namespace platform {
namespace {

using platform::testing::pumpEvents;

// A test-controlled point a coroutine waits at until the test opens it.
class Gate {
 public:
  struct Awaiter {
    Gate* gate;
    bool await_ready() const { return gate->open_; }
    void await_suspend(std::coroutine_handle<> h) { gate->waiters_.push_back(h); }
    void await_resume() const {}
  };
  Awaiter wait() { return Awaiter{this}; }
  void open() {
    open_ = true;
    auto waiters = std::move(waiters_);
    waiters_.clear();
    for (auto h : waiters) h.resume();
  }
  bool hasWaiters() const { return !waiters_.empty(); }

 private:
  bool open_ = false;
  std::vector<std::coroutine_handle<>> waiters_;
};

struct Slow {
  int id;
  Gate* gate;
};
struct Quick {
  int id;
};
struct Fail {};
using Event = std::variant<Slow, Quick, Fail>;

struct Log {
  std::vector<std::string> lines;
};

class OrderBloc : public Bloc<Event, int> {
 public:
  OrderBloc(Log& log, EventPolicy slowPolicy = EventPolicy::sequential,
            EventPolicy quickPolicy = EventPolicy::sequential)
      : Bloc(0), log_(log) {
    // Captures the log itself, not `this`: after the await the bloc may be gone.
    on<Slow>(
        [&log](const Slow& e, Emitter<int>& emit) -> QCoro::Task<> {
          log.lines.push_back("start " + std::to_string(e.id));
          co_await e.gate->wait();
          if (emit.isDone()) {
            log.lines.push_back("done " + std::to_string(e.id));
            co_return;
          }
          emit(e.id);
          log.lines.push_back("end " + std::to_string(e.id));
        },
        slowPolicy);
    on<Quick>(
        [this](const Quick& e, Emitter<int>& emit) {
          log_.lines.push_back("quick " + std::to_string(e.id));
          emit(e.id);
        },
        quickPolicy);
    on<Fail>([](const Fail&, Emitter<int>&) { throw std::runtime_error("handler failed"); });
  }

 private:
  Log& log_;
};

using Lines = std::vector<std::string>;

class BlocTest : public platform::testing::QtTest {
 protected:
  bool printed(const std::string& needle) const { return capture_.printed(needle); }
  platform::testing::DebugPrintCapture capture_;
  Log log_;
};

TEST_F(BlocTest, EventsRunOneAtATimeInArrivalOrderAcrossAsyncHandlers) {
  OrderBloc bloc(log_);
  std::vector<int> states;
  auto sub = bloc.listen([&](int s) { states.push_back(s); });
  Gate gate;
  bloc.add(Slow{1, &gate});
  bloc.add(Quick{2});
  bloc.add(Quick{3});
  EXPECT_TRUE(log_.lines.empty());  // queued on the event loop, not run inside add()
  pumpEvents();
  EXPECT_EQ(log_.lines, Lines{"start 1"});
  gate.open();
  pumpEvents();
  EXPECT_EQ(log_.lines, (Lines{"start 1", "end 1", "quick 2", "quick 3"}));
  EXPECT_EQ(states, (std::vector<int>{1, 2, 3}));
}

TEST_F(BlocTest, ThrowingHandlerIsReportedAndTheNextEventStillRuns) {
  OrderBloc bloc(log_);
  bloc.add(Fail{});
  bloc.add(Quick{4});
  pumpEvents();
  EXPECT_TRUE(printed("handler failed"));
  EXPECT_EQ(bloc.state(), 4);
}

TEST_F(BlocTest, EmitterRefusesAfterItsHandlerFinished) {
  struct Grab {};
  class GrabBloc : public Bloc<Grab, int> {
   public:
    GrabBloc() : Bloc(0) {
      on<Grab>([this](const Grab&, Emitter<int>& emit) {
        kept.emplace_back(emit);
        emit(1);
      });
    }
    std::vector<Emitter<int>> kept;
  } bloc;
  bloc.add(Grab{});
  pumpEvents();
  ASSERT_EQ(bloc.kept.size(), 1u);
  EXPECT_TRUE(bloc.kept[0].isDone());
  EXPECT_FALSE(bloc.kept[0](2));
  EXPECT_EQ(bloc.state(), 1);
}

TEST_F(BlocTest, CloseStopsTheRunningHandlerAndDropsQueuedEvents) {
  OrderBloc bloc(log_);
  Gate gate;
  bloc.add(Slow{1, &gate});
  bloc.add(Quick{2});
  pumpEvents();
  bloc.close();
  bloc.add(Quick{3});
  gate.open();
  pumpEvents();
  EXPECT_EQ(log_.lines, (Lines{"start 1", "done 1"}));
  EXPECT_EQ(bloc.state(), 0);
}

TEST_F(BlocTest, DestroyingTheBlocWhileAHandlerAwaitsIsSafe) {
  auto bloc = std::make_unique<OrderBloc>(log_);
  Gate gate;
  bloc->add(Slow{1, &gate});
  bloc->add(Quick{2});
  pumpEvents();
  bloc.reset();
  gate.open();  // the handler resumes, sees it is done and touches nothing else
  pumpEvents();
  EXPECT_EQ(log_.lines, (Lines{"start 1", "done 1"}));
}

TEST_F(BlocTest, HandlerPolicies) {
  {  // droppable: a second event while the first runs is ignored
    Log log;
    OrderBloc bloc(log, EventPolicy::droppable);
    Gate a, b;
    bloc.add(Slow{1, &a});
    bloc.add(Slow{2, &b});
    pumpEvents();
    a.open();
    pumpEvents();
    EXPECT_EQ(log.lines, (Lines{"start 1", "end 1"}));
    EXPECT_FALSE(b.hasWaiters());
  }
  {  // restartable: the newer event supersedes the running one
    Log log;
    OrderBloc bloc(log, EventPolicy::restartable);
    Gate a, b;
    bloc.add(Slow{1, &a});
    bloc.add(Slow{2, &b});
    pumpEvents();
    b.open();
    a.open();
    pumpEvents();
    EXPECT_EQ(log.lines, (Lines{"start 1", "start 2", "end 2", "done 1"}));
    EXPECT_EQ(bloc.state(), 2);
  }
  {  // concurrent: both run side by side; a sequential event after them does not wait
    Log log;
    OrderBloc bloc(log, EventPolicy::concurrent);
    Gate a, b;
    bloc.add(Slow{1, &a});
    bloc.add(Slow{2, &b});
    bloc.add(Quick{3});
    pumpEvents();
    EXPECT_EQ(log.lines, (Lines{"start 1", "start 2", "quick 3"}));
    b.open();
    a.open();
    pumpEvents();
    EXPECT_EQ(log.lines, (Lines{"start 1", "start 2", "quick 3", "end 2", "end 1"}));
  }
  {  // a concurrent handler does not wait behind a running sequential one
    Log log;
    OrderBloc bloc(log, EventPolicy::sequential, EventPolicy::concurrent);
    Gate a, b;
    bloc.add(Slow{1, &a});
    bloc.add(Slow{2, &b});
    bloc.add(Quick{3});
    pumpEvents();
    EXPECT_EQ(log.lines, (Lines{"start 1", "quick 3"}));
    b.open();  // the second slow event has not started: opening its gate early changes nothing
    a.open();
    pumpEvents();
    EXPECT_EQ(log.lines, (Lines{"start 1", "quick 3", "end 1", "start 2", "end 2"}));
  }
}

struct BaseEvent {
  virtual ~BaseEvent() = default;
};
struct Named : BaseEvent {
  std::string name;
};
struct Unhandled : BaseEvent {};

class PolymorphicBloc : public Bloc<std::shared_ptr<const BaseEvent>, std::string> {
 public:
  PolymorphicBloc() : Bloc("") {
    on<Named>([](const Named& e, Emitter<std::string>& emit) { emit(e.name); });
  }
};

TEST_F(BlocTest, PolymorphicEventsMatchByDerivedTypeAndUnknownOnesAreReported) {
  PolymorphicBloc bloc;
  auto named = std::make_shared<Named>();
  named->name = "hello";
  bloc.add(std::make_shared<Unhandled>());
  bloc.add(named);
  pumpEvents();
  EXPECT_EQ(bloc.state(), "hello");
  EXPECT_TRUE(printed("no handler registered"));
}

}  // namespace
}  // namespace platform
