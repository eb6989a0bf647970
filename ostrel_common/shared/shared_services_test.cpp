#include <gtest/gtest.h>

#include "ostrel_common/shared/customer_specific_checks.h"
#include "ostrel_common/shared/duration_format.h"
#include "ostrel_common/shared/key_hold_handler.h"
#include "ostrel_common/shared/navigation_guards.h"
#include "ostrel_common/shared/repeat_latest.h"
#include "platform/async/shared_future.h"
#include "platform/testing/qt_test_env.h"
#include "platform/testing/task_runner.h"

namespace ostrel_common {
namespace {

using namespace std::chrono;
using platform::testing::run;
using platform::testing::waitUntil;

NavigationGuards::Guard answering(std::vector<std::string>& log, std::string name, NavigationDecision decision) {
  return [&log, name, decision]() -> QCoro::Task<NavigationDecision> {
    log.push_back(name);
    co_return decision;
  };
}

class SharedServices : public platform::testing::QtTest {};

TEST_F(SharedServices, GuardsAreAskedInOrderUntilOneBlocks) {
  NavigationGuards guards;
  EXPECT_EQ(run(guards.canNavigate()), NavigationDecision::proceed);
  std::vector<std::string> log;
  guards.addGuard(answering(log, "A", NavigationDecision::proceed));
  guards.addGuard(answering(log, "B", NavigationDecision::block));
  guards.addGuard(answering(log, "C", NavigationDecision::proceed));
  EXPECT_EQ(run(guards.canNavigate()), NavigationDecision::block);
  EXPECT_EQ(log, (std::vector<std::string>{"A", "B"}));
}

TEST_F(SharedServices, GuardsAddedWhileWaitingAreAskedAndRemovalTakesTheFirstRegistration) {
  NavigationGuards guards;
  std::vector<std::string> log;
  auto release = platform::SharedFuture<void>::pending();
  auto later = std::make_shared<const NavigationGuards::Guard>(answering(log, "D", NavigationDecision::proceed));
  guards.addGuard([&]() -> QCoro::Task<NavigationDecision> {
    log.push_back("A");
    guards.addGuard(later);
    auto wait = release.wait();
    co_await std::move(wait);
    co_return NavigationDecision::proceed;
  });
  guards.addGuard(answering(log, "B", NavigationDecision::proceed));
  auto asking = platform::testing::start(guards.canNavigate());
  release.complete();
  ASSERT_TRUE(waitUntil([&] { return asking->done; }));
  EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "D"}));

  NavigationGuards twice;
  std::vector<std::string> twiceLog;
  auto handle = twice.addGuard(answering(twiceLog, "X", NavigationDecision::proceed));
  twice.addGuard(handle);
  twice.removeGuard(handle);
  run(twice.canNavigate());
  EXPECT_EQ(twiceLog, std::vector<std::string>{"X"});
}

TEST_F(SharedServices, LatestValueIsReplayedToLateListeners) {
  platform::StreamController<std::optional<int>> source;
  auto stream = repeatLatest(source.stream());
  source.add(1);
  source.add(2);
  std::vector<std::optional<int>> seen;
  auto first = stream.listen([&](const std::optional<int>& v) { seen.push_back(v); });
  EXPECT_EQ(seen, (std::vector<std::optional<int>>{2}));
  source.addError(std::make_exception_ptr(std::runtime_error("x")));
  source.add(std::nullopt);
  std::vector<std::optional<int>> late;
  int errors = 0;
  auto second = stream.listen([&](const std::optional<int>& v) { late.push_back(v); }, [&](std::exception_ptr) { ++errors; });
  EXPECT_TRUE(late.empty());  // a none value is not replayed, nor is the error
  EXPECT_EQ(errors, 0);
  source.add(3);
  EXPECT_EQ(late, (std::vector<std::optional<int>>{3}));
  EXPECT_EQ(seen.size(), 3u);
  source.close();
  bool done = false;
  auto after = stream.listen([&](const std::optional<int>&) { FAIL(); }, {}, [&] { done = true; });
  EXPECT_TRUE(done);
}

TEST(KeyHold, ScaleGrowsWithTheHeldTime) {
  KeyHoldHandler handler;
  using K = KeyHoldEvent::Kind;
  EXPECT_EQ(handler.scaleForEvent({K::repeat, 1, 10}), std::nullopt);  // no key-down seen
  EXPECT_EQ(handler.scaleForEvent({K::down, 1, 1000}), 1);
  EXPECT_EQ(handler.scaleForEvent({K::repeat, 1, 3999}), 1);
  EXPECT_EQ(handler.scaleForEvent({K::repeat, 1, 4000}), 2);
  EXPECT_EQ(handler.scaleForEvent({K::up, 1, 4500}), std::nullopt);
  EXPECT_EQ(handler.scaleForEvent({K::repeat, 1, 7000}), 3);
  EXPECT_EQ(handler.scaleForEvent({K::down, 2, 6500}), 1);
  EXPECT_EQ(handler.scaleForEvent({K::repeat, 2, 7000}), 1);
}

TEST(DurationFormat, FixedForms) {
  const auto d = [](int h, int m, int s, int ms = 0) { return duration_cast<microseconds>(hours(h) + minutes(m) + seconds(s) + milliseconds(ms)); };
  EXPECT_EQ(formatDuration(d(0, 59, 59)), "59:59");
  EXPECT_EQ(formatDuration(d(1, 0, 0)), "01:00:00");
  EXPECT_EQ(formatDuration(d(100, 0, 0)), "100:00:00");
  EXPECT_EQ(formatApproximateDurationText(d(0, 0, 30)), "0m");
  EXPECT_EQ(formatApproximateDurationText(d(1, 0, 30)), "1h");
  EXPECT_EQ(formatApproximateDurationText(d(2, 5, 0)), "2h 5m");
  const DurationUnitTexts texts;
  EXPECT_EQ(formatDurationText(&texts, d(26, 0, 5)), "1d 2h 0m 5s");
  EXPECT_EQ(formatDurationText(&texts, d(0, 1, 30)), "1m 30s");
  EXPECT_EQ(formatDurationText(&texts, d(0, 0, 0, 500)), "0s");
  EXPECT_EQ(formatDurationText(&texts, d(0, 0, 0, 500), 2), "0.50s");
  EXPECT_EQ(formatDurationText(&texts, d(1, 0, 0)), "1h 0m");
  EXPECT_EQ(formatDurationText(nullptr, microseconds(0)), "0s");
  const AppDurationTexts app;
  EXPECT_EQ(formatDurationText(app, d(1, 2, 3)), "01h 02m 03s");
  EXPECT_EQ(formatDurationText(app, d(0, 2, 0)), "02m");
  EXPECT_EQ(formatDurationText(app, d(0, 0, 0, 250)), "0.25s");
  EXPECT_EQ(formatDurationText(app, microseconds(0)), "0.00s");
  EXPECT_EQ(MoneyFormatter::format("", "12.00"), "12.00");
  EXPECT_EQ(MoneyFormatter::format("USD", "12.00"), "USD 12.00");

  EXPECT_EQ(tomorrow(QDateTime(QDate(2025, 12, 31), QTime(23, 59))), QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
  EXPECT_EQ(lastSunday(QDateTime(QDate(2026, 3, 1), QTime(15, 0))), QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
  EXPECT_EQ(lastSunday(QDateTime(QDate(2026, 3, 7), QTime(9, 0))), QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
}

struct TestUser : CommonUser {
  std::optional<bool> staff;
  bool coworker = true;
  bool seeNotEdited = true;
  std::string uid() const override { return "u"; }
  TrainingResults trainingResults() const override { return {}; }
  bool shouldSeeNotEditedAnnotations() const override { return seeNotEdited; }
  std::optional<bool> isStaff() const override { return staff; }
  bool isCoworker() const override { return coworker; }
};

TEST(CustomerRules, ProfilesImagesAndRounding) {
  EXPECT_TRUE(CustomerSpecificChecks::isCorvaneProfileName("corvane"));
  EXPECT_FALSE(CustomerSpecificChecks::isCorvaneProfileName("Corvane"));
  EXPECT_FALSE(CustomerSpecificChecks::isPembrickProfileName(std::nullopt));
  EXPECT_TRUE(CustomerSpecificChecks::isTamberImage("https://h/x/batch_12-lane_bev/f.jpg"));
  EXPECT_FALSE(CustomerSpecificChecks::isTamberImage("https://h/x/batch-x-lane-bev/f.jpg"));
  EXPECT_EQ(clientSpecificRounding(std::nullopt), CoordinatesRounding(SnapToPixelCoordinatesRounding{}));
  EXPECT_EQ(clientSpecificRounding("s3://b/batch-3-sf-bev/a.png"),
            CoordinatesRounding(RoundToFractionalDigitsCountCoordinatesRounding{4}));
  EXPECT_EQ(applyCoordinatesRounding(RoundToFractionalDigitsCountCoordinatesRounding{4}, 1.234567), 1.2346);
  EXPECT_EQ(applyCoordinatesRounding(SnapToPixelCoordinatesRounding{}, 1.5), 2);

  TestUser user;
  EXPECT_TRUE(CustomerSpecificChecks::shouldAutoEnableCloseRangeBarrier("corvane", &user));
  user.staff = true;
  EXPECT_FALSE(CustomerSpecificChecks::shouldAutoEnableCloseRangeBarrier("corvane", &user));
  EXPECT_FALSE(CustomerSpecificChecks::shouldAutoEnableCloseRangeBarrier("corvane", nullptr));
  EXPECT_TRUE(CustomerSpecificChecks::shouldHighlightNonClassifiedBoxesBasedOnUrl(&user, "batch_1_sf_bev"));
  EXPECT_FALSE(CustomerSpecificChecks::shouldHighlightNonClassifiedBoxesBasedOnUrl(nullptr, "batch_1_sf_bev"));
  EXPECT_TRUE(CustomerSpecificChecks::isTamberTeamUser("ann@tamber-team.com"));
  EXPECT_FALSE(CustomerSpecificChecks::isTamberTeamUser(std::nullopt));
}

}  // namespace
}  // namespace ostrel_common
