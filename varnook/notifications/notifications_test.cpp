#include <gtest/gtest.h>

#include <atomic>
#include <nlohmann/json.hpp>

#include "ostrel_api/client/api_http_exception.h"
#include "ostrel_api/client/testing/client_test_env.h"
#include "ostrel_telemetry/telemetry.h"
#include "varnook/i18n/generated/l10n.h"
#include "varnook/i18n/qstring_test_printer.h"
#include "varnook/notifications/notification_age.h"
#include "varnook/notifications/notifications_cubit.h"

namespace varnook {
namespace {

using namespace std::chrono_literals;
using platform::testing::FakeResponse;
using platform::testing::RecordedRequest;
using platform::testing::waitUntil;

constexpr const char* kList = R"({"next": null, "results": [
  {"uid": "n1", "verb": "followed", "actor": {"display_name": "Ann"}},
  {"uid": "n2", "verb": "liked_dataset", "actor": {"display_name": "Bo"}, "read_at": "2024-01-01T00:00:00Z"},
  {"uid": "n3", "verb": "dataset_updated", "actor": null}]})";

class NotificationsTest : public ostrel_api::testing::ClientTest {
 protected:
  void SetUp() override {
    previousSink_ = ostrel_telemetry::setDebugPrintSink([](std::string_view) {});
    tokens->token = ostrel_api::UserTokenOstrelAuthToken{"tok"};
    server.on("GET", "/api/v1/notifications/", FakeResponse::json(200, kList));
    server.on("GET", "/api/v1/notifications/unread-count/", FakeResponse::json(200, R"({"unread_count": 2})"));
    server.on("POST", "/api/v1/notifications/n1/read/",
              FakeResponse::json(200, R"({"uid": "n1", "verb": "followed", "read_at": "2024-02-02T00:00:00Z"})"));
    server.on("POST", "/api/v1/notifications/mark-all-read/", FakeResponse::json(200, R"({"marked_read": 2})"));
  }
  void TearDown() override {
    ostrel_telemetry::setDebugPrintSink(previousSink_);
    ClientTest::TearDown();
  }
  std::size_t count(const std::string& method, const std::string& path) const {
    std::size_t n = 0;
    for (const auto& r : server.requests()) n += (r.method == method && r.path == "/api/v1" + path);
    return n;
  }
  std::shared_ptr<NotificationsRepository> repository() {
    return std::make_shared<NotificationsRepository>(makeClient());
  }
  void loaded(NotificationsCubit& cubit) {
    platform::testing::run(cubit.load());
    ASSERT_EQ(cubit.state().status, NotificationsStatus::loaded);
  }

  ostrel_telemetry::DebugPrintSink previousSink_;
};

TEST_F(NotificationsTest, LoadReadsTheListAndTheCountKeepingTheOldListWhileLoading) {
  NotificationsCubit cubit(repository());
  std::vector<NotificationsState> states;
  auto sub = cubit.listen([&](const NotificationsState& s) { states.push_back(s); });
  loaded(cubit);
  ASSERT_EQ(cubit.state().notifications.size(), 3u);
  EXPECT_EQ(cubit.state().unreadCount, 2);
  EXPECT_EQ(states.front().status, NotificationsStatus::loading);
  EXPECT_EQ(lastRequest().header("Authorization"), "Bearer tok");

  server.on("GET", "/api/v1/notifications/", FakeResponse::json(200, R"({"results": {}})"));
  platform::testing::run(cubit.load());
  EXPECT_EQ(cubit.state().status, NotificationsStatus::failure);
  EXPECT_EQ(cubit.state().notifications.size(), 3u);  // the list stays
  EXPECT_THROW(std::rethrow_exception(cubit.state().error), ostrel_api::ApiHttpException);

  for (const char* bad : {R"([])", R"({"results": [5]})", R"({})"}) {
    server.on("GET", "/api/v1/notifications/", FakeResponse::json(200, bad));
    EXPECT_THROW(platform::testing::run(repository()->list()), ostrel_api::ApiHttpException) << bad;
  }
  server.on("GET", "/api/v1/notifications/unread-count/", FakeResponse::json(200, R"({})"));
  EXPECT_THROW(platform::testing::run(repository()->unreadCount()), ostrel_api::ApiHttpException);
}

TEST_F(NotificationsTest, MarkReadIsOptimisticSentOnceAndUndoneOnFailure) {
  NotificationsCubit cubit(repository());
  loaded(cubit);
  auto held = FakeResponse::json(200, R"({"uid": "n1", "verb": "followed", "read_at": "2024-02-02T00:00:00Z"})");
  held.holdUntil = "read";
  server.on("POST", "/api/v1/notifications/n1/read/", held);

  auto first = platform::testing::start(cubit.markRead("n1"));
  auto second = platform::testing::start(cubit.markRead("n1"));
  EXPECT_TRUE(second->done);
  EXPECT_EQ(cubit.state().unreadCount, 1);
  ASSERT_TRUE(waitUntil([&] { return server.waitUntilHeld("read", std::chrono::milliseconds(0)); }));
  server.release("read");
  ASSERT_TRUE(waitUntil([&] { return first->done; }));
  EXPECT_EQ(count("POST", "/notifications/n1/read/"), 1u);
  EXPECT_EQ(cubit.state().unreadCount, 1);
  EXPECT_TRUE(cubit.state().notifications.at(0).read_at.has_value());

  // Already read (n2, and now n1) or unknown: nothing is sent.
  platform::testing::run(cubit.markRead("n1"));
  platform::testing::run(cubit.markRead("n2"));
  platform::testing::run(cubit.markRead("nope"));
  EXPECT_EQ(server.requestCount(), 3u);

  server.on("POST", "/api/v1/notifications/n3/read/", FakeResponse::json(500, R"({"detail": "x"})"));
  platform::testing::run(cubit.markRead("n3"));
  EXPECT_EQ(cubit.state().unreadCount, 1);
  EXPECT_FALSE(cubit.state().notifications.at(2).read_at.has_value());
}

TEST_F(NotificationsTest, AStaleCountRefreshIsDroppedAndMarkAllReloads) {
  std::atomic<int> asked{0};
  server.on("GET", "/api/v1/notifications/unread-count/", [&asked](const RecordedRequest&) {
    if (asked++ == 0) {
      auto slow = FakeResponse::json(200, R"({"unread_count": 10})");
      slow.holdUntil = "slow";
      return slow;
    }
    return FakeResponse::json(200, R"({"unread_count": 2})");
  });
  NotificationsCubit cubit(repository());
  auto refresh = platform::testing::start(cubit.refreshUnreadCount());
  ASSERT_TRUE(waitUntil([&] { return server.waitUntilHeld("slow", std::chrono::milliseconds(0)); }));
  loaded(cubit);
  server.release("slow");
  ASSERT_TRUE(waitUntil([&] { return refresh->done; }));
  EXPECT_EQ(cubit.state().unreadCount, 2);

  EXPECT_TRUE(cubit.state().canMarkAllRead());
  server.on("GET", "/api/v1/notifications/unread-count/", FakeResponse::json(200, R"({"unread_count": 0})"));
  platform::testing::run(cubit.markAllRead());
  EXPECT_EQ(count("POST", "/notifications/mark-all-read/"), 1u);
  EXPECT_EQ(cubit.state().unreadCount, 0);
  EXPECT_FALSE(cubit.state().canMarkAllRead());
  EXPECT_EQ(cubit.state().status, NotificationsStatus::loaded);

  server.on("POST", "/api/v1/notifications/mark-all-read/", FakeResponse::json(503, "{}"));
  platform::testing::run(cubit.markAllRead());
  EXPECT_EQ(cubit.state().status, NotificationsStatus::failure);
}

TEST_F(NotificationsTest, LateAnswersAfterCloseAreDropped) {
  auto held = FakeResponse::json(200, R"({"unread_count": 7})");
  held.holdUntil = "count";
  server.on("GET", "/api/v1/notifications/unread-count/", held);
  auto cubit = std::make_unique<NotificationsCubit>(repository());
  auto refresh = platform::testing::start(cubit->refreshUnreadCount());
  ASSERT_TRUE(waitUntil([&] { return server.waitUntilHeld("count", std::chrono::milliseconds(0)); }));
  cubit->close();
  server.release("count");
  ASSERT_TRUE(waitUntil([&] { return refresh->done; }));
  EXPECT_EQ(cubit->state().unreadCount, 0);
}

TEST(NotificationTextsTest, DescriptionsBadgesAndAges) {
  const auto s = i18n::S::load(i18n::Locale("en"));
  const auto described = [&](const char* json) {
    return describeNotification(s, ostrel_api::Notification::fromJson(ostrel_api::Json::parse(json)));
  };
  EXPECT_EQ(described(R"({"verb": "followed", "actor": {"display_name": "Ann"}})"), "Ann followed you");
  EXPECT_EQ(described(R"({"verb": "followed", "actor": {}})"), "Someone followed you");
  EXPECT_EQ(described(R"({"verb": "followed", "actor": {"display_name": ""}})"), "Someone followed you");
  EXPECT_EQ(described(R"({"verb": "liked_dataset", "actor": "Ann"})"), "Someone liked your dataset");
  EXPECT_EQ(described(R"({"verb": "dataset_updated", "actor": {"display_name": "Bo"}})"),
            "Bo updated a dataset you follow");
  EXPECT_EQ(described(R"({"verb": "notice", "actor": {"display_name": "Ops"}})"), "Ops");
  EXPECT_EQ(described(R"({"verb": "brand_new_kind", "actor": {"display_name": "Ops"}})"), "Ops");

  const auto badge = [](std::int64_t n) { return NotificationsState{.unreadCount = n}.unreadBadgeText(); };
  EXPECT_EQ(badge(0), "");
  EXPECT_EQ(badge(7), "7");
  EXPECT_EQ(badge(99), "99");
  EXPECT_EQ(badge(150), "99+");

  const std::vector<std::pair<std::chrono::milliseconds, std::string>> ages = {
      {-5s, "A MOMENT AGO"},         {44s, "A MOMENT AGO"},       {45s, "A MINUTE AGO"},
      {89s, "A MINUTE AGO"},         {90s, "2 MINUTES AGO"},      {44min, "44 MINUTES AGO"},
      {45min, "ABOUT AN HOUR AGO"},  {90min, "2 HOURS AGO"},      {23h, "23 HOURS AGO"},
      {24h, "A DAY AGO"},            {48h, "2 DAYS AGO"},         {24h * 29, "29 DAYS AGO"},
      {24h * 30, "ABOUT A MONTH AGO"}, {24h * 60, "2 MONTHS AGO"}, {24h * 364, "12 MONTHS AGO"},
      {24h * 365, "ABOUT A YEAR AGO"}, {24h * 730, "2 YEARS AGO"}};
  for (const auto& [age, text] : ages) EXPECT_EQ(notificationAgeText(age), text) << age.count();
}

}  // namespace
}  // namespace varnook
