#include "varnook/analytics/event_queue/analytics_event_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

#include "ostrel_api/client/testing/client_test_env.h"
#include "ostrel_telemetry/telemetry.h"
#include "platform/async/detached.h"
#include "platform/async/fake_time.h"
#include "platform/preferences/preference_store.h"
#include "platform/testing/task_runner.h"
#include "varnook/analytics/identity/analytics_identity.h"
#include "varnook/utils/server_time.h"

namespace varnook::analytics {
namespace {

using namespace std::chrono_literals;
using json = nlohmann::ordered_json;
using platform::testing::FakeResponse;
using platform::testing::RecordedRequest;
using platform::testing::waitUntil;

constexpr const char* kBulkPath = "/api/v1/client-events-bulk/";

class AnalyticsEventQueueTest : public ostrel_api::testing::ClientTest {
 protected:
  void SetUp() override {
    previousSink_ = ostrel_telemetry::setDebugPrintSink([this](std::string_view l) { printed_ += l; });
    server.on("POST", kBulkPath, [this](const RecordedRequest&) {
      return failing_.load() ? FakeResponse::json(503, "{}") : FakeResponse::json(201, "[]");
    });
  }
  void TearDown() override {
    ostrel_telemetry::setDebugPrintSink(previousSink_);
    ClientTest::TearDown();
  }

  std::unique_ptr<AnalyticsEventQueue> makeQueue(std::shared_ptr<AnalyticsIdentity> identity = nullptr,
                                                 std::shared_ptr<ServerTime> serverTime = nullptr) {
    AnalyticsEventQueue::Options options;
    options.clock = &clock_;
    options.timers = &timers_;
    return std::make_unique<AnalyticsEventQueue>(makeClient(), std::move(identity), std::move(serverTime), options);
  }
  // The event types of every bulk request, one list per request.
  std::vector<std::vector<std::string>> sentBatches() const {
    std::vector<std::vector<std::string>> out;
    for (const auto& request : server.requests()) {
      if (request.path != kBulkPath) continue;
      out.emplace_back();
      for (const auto& event : json::parse(request.body)) out.back().push_back(event.at("event_type"));
    }
    return out;
  }
  std::size_t bulkRequests() const { return sentBatches().size(); }
  // Waits until the batch in flight, if any, has its answer.
  static void settle(const AnalyticsEventQueue& queue) {
    ASSERT_TRUE(waitUntil([&] { return !queue.flushing(); }));
  }
  // Fires the periodic flush and waits for its answer.
  void tick(const AnalyticsEventQueue& queue, std::size_t expectedRequests) {
    timers_.advance(AnalyticsEventQueue::kFlushInterval);
    settle(queue);
    EXPECT_EQ(bulkRequests(), expectedRequests);
  }
  static std::vector<std::string> types(const AnalyticsEventQueue& queue) {
    std::vector<std::string> out;
    for (const auto& e : queue.pending()) out.push_back(e.eventType);
    return out;
  }
  static void fill(AnalyticsEventQueue& queue, int from, int to, std::vector<int>* sent = nullptr) {
    for (int i = from; i < to; ++i) {
      auto entry = queue.prepare("e" + std::to_string(i), json::object());
      ASSERT_TRUE(entry);
      queue.enqueueEntry(*entry, sent ? std::function<void()>([sent, i] { sent->push_back(i); }) : nullptr);
    }
  }

  platform::FakeClock clock_;
  platform::FakeTimerService timers_{clock_};
  std::atomic<bool> failing_{false};
  std::string printed_;
  ostrel_telemetry::DebugPrintSink previousSink_;
};

TEST_F(AnalyticsEventQueueTest, EntriesCarryTheEnvelopeThenTheCallersPropertiesAndTheTime) {
  auto prefs = std::make_shared<platform::MemoryPreferenceStore>();
  prefs->setString("ostrel_machine_id", "machine-1");
  auto identity = std::make_shared<AnalyticsIdentity>(prefs, timers_, nullptr, [] { return std::string("2.0.1"); });
  identity->loadAppVersion();
  server.on("GET", "/api/v1/time-sync/", FakeResponse::json(200, R"({"server_unix_ms": 5000000})"));
  auto serverTime = std::make_shared<ServerTime>(makeClient(), clock_, timers_);
  auto queue = makeQueue(identity, serverTime);

  // Before the server clock is known the device clock stamps the entry.
  auto early = queue->prepare("jx_feature_used", json{{"machine_id", "mine"}, {"n", 1}});
  ASSERT_TRUE(early);
  EXPECT_EQ(early->timestampMs, platform::FakeClock::kDefaultStartEpochMs);
  EXPECT_EQ(early->uid.size(), 36u);
  EXPECT_EQ(early->uid[14], '4');
  EXPECT_EQ(early->data, (json{{"app_instance_token", AnalyticsIdentity::appInstanceToken()},
                               {"machine_id", "mine"},
                               {"login_session_id", nullptr},
                               {"app_version", "2.0.1"},
                               {"n", 1}}));
  platform::testing::run(serverTime->syncTime());
  EXPECT_EQ(queue->prepare("x", json::array())->timestampMs, 5000000);
  EXPECT_NE(queue->prepare("x", json::object())->uid, early->uid);
  serverTime->dispose();

  // Without an identity there is no envelope.
  auto bare = makeQueue();
  EXPECT_EQ(bare->prepare("x", json{{"a", 1}})->data, (json{{"a", 1}}));
}

TEST_F(AnalyticsEventQueueTest, StaffExclusionAndSwitchingOff) {
  auto queue = makeQueue();
  struct Case {
    std::optional<std::string> email;
    bool staff;
  };
  for (const Case& c : {Case{std::nullopt, false}, Case{"ann@example.com", false}, Case{"Bob@OSTREL.AI", true},
                        Case{"bob@ostrel.ai", true}, Case{"bob@ostrel.ai.example.com", false}}) {
    queue->updateStaffExclusion(c.email);
    EXPECT_EQ(queue->staffExcluded(), c.staff) << c.email.value_or("(none)");
    EXPECT_EQ(queue->prepare("x", json::object()).has_value(), !c.staff);
    EXPECT_TRUE(queue->prepare("x", json::object(), /*includeStaff=*/true));
  }
  queue->updateStaffExclusion("bob@ostrel.ai");
  queue->enqueue("dropped", json::object());
  queue->enqueue("staff_kept", json::object(), true);
  EXPECT_EQ(types(*queue), (std::vector<std::string>{"staff_kept"}));

  // Off: the queue is emptied, callbacks are forgotten and nothing is taken.
  bool called = false;
  auto entry = queue->prepare("late", json::object(), true);
  queue->setEnabled(false);
  EXPECT_TRUE(queue->pending().empty());
  EXPECT_FALSE(queue->prepare("x", json::object(), true));
  EXPECT_FALSE(queue->enqueueEntry(*entry, [&called] { called = true; }));
  queue->updateStaffExclusion("ann@example.com");  // signing in switches it back on
  tick(*queue, 0);
  EXPECT_FALSE(called);
  EXPECT_EQ(bulkRequests(), 0u);
}

TEST_F(AnalyticsEventQueueTest, SendsInBatchesOfFiftyOnTheTwentiethEntryAndEveryFiveSeconds) {
  auto queue = makeQueue();
  fill(*queue, 0, 19);
  EXPECT_FALSE(queue->flushing());
  fill(*queue, 19, 20);  // the 20th entry sends at once
  EXPECT_TRUE(queue->flushing());
  settle(*queue);
  ASSERT_EQ(bulkRequests(), 1u);
  EXPECT_EQ(sentBatches()[0].size(), 20u);
  EXPECT_TRUE(queue->pending().empty());

  // The wire form: uid, type and the data with the entry's time.
  const auto first = json::parse(server.requests()[0].body).at(0);
  EXPECT_EQ(first.at("event_type"), "e0");
  EXPECT_EQ(first.at("uid").get<std::string>().size(), 36u);
  EXPECT_EQ(first.at("data"), (json{{"timestamp_ms", platform::FakeClock::kDefaultStartEpochMs}}));

  // 120 queued entries need three flushes; only one is in flight at a time.
  failing_ = true;
  fill(*queue, 0, 120);  // the 20th entry's batch fails and goes back in front
  settle(*queue);
  ASSERT_EQ(bulkRequests(), 2u);
  ASSERT_EQ(queue->pending().size(), 120u);
  failing_ = false;
  server.clearRequests();
  tick(*queue, 1);
  tick(*queue, 2);
  tick(*queue, 3);
  EXPECT_TRUE(queue->pending().empty());
  const auto batches = sentBatches();
  EXPECT_EQ(batches[0].size(), 50u);
  EXPECT_EQ(batches[1].size(), 50u);
  EXPECT_EQ(batches[2].size(), 20u);
  EXPECT_EQ(batches[0].front(), "e0");  // oldest first despite the failed attempts
  EXPECT_EQ(batches[2].back(), "e119");
}

TEST_F(AnalyticsEventQueueTest, AFailedBatchGoesBackInFrontAndTheQueueIsCutToFiveHundred) {
  auto queue = makeQueue();
  std::vector<int> sent;
  failing_ = true;
  fill(*queue, 0, 530, &sent);
  settle(*queue);
  ASSERT_EQ(queue->pending().size(), 500u);
  EXPECT_NE(printed_.find("[Ostrel] AnalyticsEventQueue: failed to flush 20 events, re-enqueueing: "),
            std::string::npos);
  EXPECT_EQ(queue->pending().front().eventType, "e0");
  EXPECT_EQ(queue->pending().back().eventType, "e499");  // the 30 newest were dropped

  // Delivered entries call back in order; a throwing callback does not stop the others.
  failing_ = false;
  auto extra = queue->prepare("extra", json::object());
  queue->enqueueEntry(*extra, [] { throw std::runtime_error("boom"); });
  server.clearRequests();
  for (std::size_t i = 1; i <= 11; ++i) tick(*queue, i);
  EXPECT_TRUE(queue->pending().empty());
  ASSERT_EQ(sent.size(), 500u);
  EXPECT_EQ(sent.front(), 0);
  EXPECT_EQ(sent.back(), 499);  // callbacks of dropped entries never run
  EXPECT_NE(printed_.find("AnalyticsEventQueue: onSent callback failed: boom"), std::string::npos);
}

TEST_F(AnalyticsEventQueueTest, BelowTheCapNothingIsDroppedAndALateAnswerAfterDisposeIsIgnored) {
  auto queue = makeQueue();
  failing_ = true;
  fill(*queue, 0, 480);
  settle(*queue);
  ASSERT_EQ(queue->pending().size(), 480u);

  // Disposing sends once more and stops the timer; the answer arrives after the queue is gone.
  failing_ = false;
  server.on("POST", kBulkPath, [] {
    auto response = FakeResponse::json(201, "[]");
    response.holdUntil = "late";
    return response;
  }());
  server.clearRequests();
  platform::runDetached(queue->dispose());
  ASSERT_TRUE(waitUntil([&] { return server.waitUntilHeld("late", 0ms); }));
  queue.reset();
  server.release("late");
  timers_.advance(60s);
  ASSERT_TRUE(waitUntil([&] { return bulkRequests() == 1; }));
  EXPECT_EQ(timers_.pendingCount(), 0u);
}

TEST(AnalyticsEventEntry, JsonFormRoundTripsAndMalformedValuesGiveNothing) {
  const AnalyticsEventEntry entry{"u-1", "jx_menu_selection", json{{"a", json::array({1})}}, 1700000000000};
  EXPECT_EQ(entry.toJson().dump(),
            R"({"uid":"u-1","event_type":"jx_menu_selection","data":{"a":[1]},"timestamp_ms":1700000000000})");
  const auto back = AnalyticsEventEntry::fromJson(entry.toJson());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->toJson(), entry.toJson());
  for (const char* bad : {R"([])", R"({"event_type":"t","data":{},"timestamp_ms":1})",
                          R"({"uid":1,"event_type":"t","data":{},"timestamp_ms":1})",
                          R"({"uid":"u","event_type":"t","data":[],"timestamp_ms":1})",
                          R"({"uid":"u","event_type":"t","data":{},"timestamp_ms":1.5})",
                          R"({"uid":"u","event_type":"t","data":{},"timestamp_ms":"1"})",
                          R"({"uid":"u","event_type":"t","data":{},"timestamp_ms":18446744073709551615})"}) {
    EXPECT_FALSE(AnalyticsEventEntry::fromJson(json::parse(bad))) << bad;
  }
}

}  // namespace
}  // namespace varnook::analytics
