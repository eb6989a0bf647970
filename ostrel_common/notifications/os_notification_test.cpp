#include "ostrel_common/notifications/os_notification.h"

#include <gtest/gtest.h>

#include "platform/async/fake_time.h"
#include "platform/testing/qt_test_env.h"

namespace ostrel_common {
namespace {

using namespace std::chrono_literals;
using platform::testing::pumpEvents;

class OsNotificationBlocTest : public platform::testing::QtTest {
 protected:
  std::vector<std::string> titles() const {
    std::vector<std::string> out;
    for (const auto& n : bloc_.state().notifications) out.push_back(n.title);
    return out;
  }
  // Lets the queued events run, moves fake time, and runs what that queued.
  void advance(std::chrono::milliseconds d) {
    pumpEvents();
    timers_.advance(d);
    pumpEvents();
  }

  platform::FakeClock clock_;
  platform::FakeTimerService timers_{clock_};
  OsNotificationBloc bloc_{timers_};
};

TEST_F(OsNotificationBlocTest, DelayedNotificationsLeaveAfterFiveSecondsEachOnItsOwn) {
  bloc_.add(OsNotificationAdded{OsNotification("m", "A", OsNotificationType::info), true});
  advance(2s);
  bloc_.add(OsNotificationAdded{OsNotification("m", "B", OsNotificationType::success), false});
  bloc_.add(OsNotificationAdded{OsNotification("m", "C", OsNotificationType::error), true});
  pumpEvents();
  EXPECT_EQ(titles(), (std::vector<std::string>{"A", "B", "C"}));
  advance(3s);
  EXPECT_EQ(titles(), (std::vector<std::string>{"B", "C"}));
  advance(2s);
  EXPECT_EQ(titles(), (std::vector<std::string>{"B"}));
  advance(1min);
  EXPECT_EQ(titles(), (std::vector<std::string>{"B"}));
}

TEST_F(OsNotificationBlocTest, EqualTextsAreSeparateAndRemovalsOfGoneKeysChangeNothing) {
  const OsNotification first("same", "T", OsNotificationType::warning);
  const OsNotification second("same", "T", OsNotificationType::warning);
  EXPECT_NE(first.key, second.key);
  EXPECT_NE(first, second);
  bloc_.add(OsNotificationAdded{first, true});
  bloc_.add(OsNotificationAdded{second, false});
  bloc_.add(OsNotificationRemoved{first.key});  // closed by hand before its 5 s
  pumpEvents();
  ASSERT_EQ(bloc_.state().notifications.size(), 1u);
  EXPECT_EQ(bloc_.state().notifications[0].key, second.key);
  advance(5s);
  EXPECT_EQ(bloc_.state().notifications.size(), 1u);

  bloc_.add(OsNotificationAdded{OsNotification("m", "D", OsNotificationType::info), true});
  bloc_.add(OsNotificationCleaned{});
  pumpEvents();
  EXPECT_TRUE(bloc_.state().notifications.empty());
  advance(5s);
  EXPECT_TRUE(bloc_.state().notifications.empty());
}

TEST_F(OsNotificationBlocTest, ClosingCancelsPendingRemovals) {
  bloc_.add(OsNotificationAdded{OsNotification("m", "A", OsNotificationType::info, 42), true});
  pumpEvents();
  EXPECT_EQ(bloc_.state().notifications.at(0).timeEpochMs, 42);
  bloc_.close();
  EXPECT_EQ(timers_.pendingCount(), 0u);
  advance(5s);
  EXPECT_EQ(titles(), (std::vector<std::string>{"A"}));
}

}  // namespace
}  // namespace ostrel_common
