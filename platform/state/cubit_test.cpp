#include "platform/state/cubit.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace platform {
namespace {

struct Counter {
  int value = 0;
  std::string label;
  bool operator==(const Counter&) const = default;
};

class CounterCubit : public Cubit<Counter> {
 public:
  CounterCubit() : Cubit(Counter{}) {}
  void increment() { emit({state().value + 1, state().label}); }
};

TEST(CubitTest, EmitsChangesDropsEqualStatesAndEverythingAfterClose) {
  CounterCubit cubit;
  std::vector<int> seen;
  int done = 0;
  auto sub = cubit.listen([&](const Counter& c) { seen.push_back(c.value); }, [&] { ++done; });
  EXPECT_FALSE(cubit.emit(Counter{}));  // equal to the initial state
  cubit.increment();
  EXPECT_FALSE(cubit.emit({1, ""}));    // equal to the current state
  EXPECT_TRUE(cubit.emit({1, "x"}));    // one field differs
  cubit.close();
  EXPECT_TRUE(cubit.isClosed());
  EXPECT_FALSE(cubit.emit({5, ""}));
  cubit.close();
  EXPECT_EQ(seen, (std::vector<int>{1, 1}));
  EXPECT_EQ(cubit.state(), (Counter{1, "x"}));
  EXPECT_EQ(done, 1);
}

TEST(CubitTest, ListenerMayDestroyTheCubitOrItsOwnSubscription) {
  auto cubit = std::make_unique<CounterCubit>();
  std::optional<Subscription> own;
  int ownCalls = 0;
  own = cubit->listen([&](const Counter&) {
    ++ownCalls;
    own.reset();
  });
  cubit->increment();
  cubit->increment();
  EXPECT_EQ(ownCalls, 1);

  std::vector<int> later;
  auto killer = cubit->listen([&](const Counter&) { cubit.reset(); });
  auto other = cubit->listen([&](const Counter& c) { later.push_back(c.value); });
  cubit->increment();
  EXPECT_EQ(cubit, nullptr);
  EXPECT_TRUE(later.empty());
}

TEST(CubitTest, SubscriptionsOutliveTheCubit) {
  std::optional<Subscription> sub;
  AliveToken token;
  {
    CounterCubit cubit;
    token = cubit.aliveToken();
    EXPECT_TRUE(token);
    sub = cubit.listen([](const Counter&) {});
  }
  EXPECT_FALSE(token);
  sub.reset();  // must not touch the destroyed cubit
}

TEST(GenerationCounterTest, OnlyTheLatestTicketIsCurrent) {
  auto counter = std::make_unique<GenerationCounter>();
  auto first = counter->next();
  EXPECT_TRUE(counter->isCurrent(first));
  auto second = counter->next();
  EXPECT_FALSE(first.isCurrent());
  EXPECT_TRUE(second.isCurrent());
  counter->invalidate();
  EXPECT_FALSE(second.isCurrent());
  auto third = counter->next();
  counter.reset();
  EXPECT_FALSE(third.isCurrent());  // counter gone: stale, and safe to ask
  GenerationCounter other;
  auto foreign = other.next();
  GenerationCounter another;
  another.next();
  EXPECT_FALSE(another.isCurrent(foreign));  // same number, different counter
}

}  // namespace
}  // namespace platform
