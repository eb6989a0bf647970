#include "varnook/utils/server_time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ostrel_api/client/testing/client_test_env.h"
#include "ostrel_telemetry/telemetry.h"
#include "platform/async/fake_time.h"

namespace varnook {
namespace {

using namespace std::chrono_literals;
using platform::testing::FakeResponse;
using platform::testing::waitUntil;

class ServerTimeTest : public ostrel_api::testing::ClientTest {
 protected:
  void SetUp() override {
    previousSink_ = ostrel_telemetry::setDebugPrintSink([this](std::string_view l) { printed_ += l; });
    answer(R"({"server_unix_ms": 1000000, "iso_time": "1970-01-01T00:16:40Z"})");
  }
  void TearDown() override {
    ostrel_telemetry::setDebugPrintSink(previousSink_);
    ClientTest::TearDown();
  }
  void answer(const std::string& body, int status = 200, std::string gate = {}) {
    auto response = FakeResponse::json(status, body);
    response.holdUntil = std::move(gate);
    server.on("GET", "/api/v1/time-sync/", response);
  }
  std::size_t requests() const { return server.requestCount(); }

  platform::FakeClock clock_;
  platform::FakeTimerService timers_{clock_};
  std::string printed_;
  ostrel_telemetry::DebugPrintSink previousSink_;
};

TEST_F(ServerTimeTest, AddsHalfTheRoundTripAndAdvancesWithTheStopwatch) {
  answer(R"({"server_unix_ms": 1000000})", 200, "answer");
  ServerTime time(makeClient(), clock_, timers_);
  EXPECT_EQ(time.millisecondsSinceEpoch(), std::nullopt);
  EXPECT_EQ(requests(), 0u);  // nothing is asked before a consumer needs it

  auto sync = platform::testing::start(time.syncTime());
  ASSERT_TRUE(waitUntil([&] { return server.waitUntilHeld("answer", std::chrono::milliseconds(0)); }));
  clock_.advance(301ms);  // the round trip
  server.release("answer");
  ASSERT_TRUE(waitUntil([&] { return sync->done; }));
  EXPECT_FALSE(sync->error);
  EXPECT_EQ(time.millisecondsSinceEpoch(), 1'000'150);
  clock_.advance(2000ms);
  EXPECT_EQ(time.millisecondsSinceEpoch(), 1'002'150);
  EXPECT_EQ(lastRequest().path, "/api/v1/time-sync/");
}

TEST_F(ServerTimeTest, ConcurrentCallsShareOneRequestAndOneTimer) {
  answer(R"({"server_unix_ms": 5000})", 200, "answer");
  ServerTime time(makeClient(), clock_, timers_);
  auto first = platform::testing::start(time.syncTime());
  auto second = platform::testing::start(time.syncTime());
  ASSERT_TRUE(waitUntil([&] { return server.waitUntilHeld("answer", std::chrono::milliseconds(0)); }));
  EXPECT_EQ(timers_.pendingCount(), 1u);
  server.release("answer");
  ASSERT_TRUE(waitUntil([&] { return first->done && second->done; }));
  EXPECT_EQ(requests(), 1u);
  EXPECT_EQ(time.millisecondsSinceEpoch(), 5000);
}

TEST_F(ServerTimeTest, FailuresKeepTheLastValueAndTheResyncComesEvery1800Seconds) {
  ServerTime time(makeClient(), clock_, timers_);
  platform::testing::run(time.syncTime());
  ASSERT_EQ(time.millisecondsSinceEpoch(), 1'000'000);

  answer("{}", 503);
  clock_.advance(1799s);
  EXPECT_EQ(requests(), 1u);
  clock_.advance(1s);  // 1,800 s after the first synchronisation began
  ASSERT_TRUE(waitUntil([&] { return requests() == 2u && printed_.find("[Ostrel] Time sync failed") != std::string::npos; }));
  platform::testing::pumpEvents(20);
  EXPECT_EQ(time.millisecondsSinceEpoch(), 1'000'000 + 1'800'000);

  // A 2xx answer without the time is a failure too.
  answer(R"({"iso_time": "2024-01-01T00:00:00Z"})");
  platform::testing::run(time.syncTime());
  EXPECT_EQ(time.millisecondsSinceEpoch(), 1'000'000 + 1'800'000);
  EXPECT_NE(printed_.find("server_unix_ms"), std::string::npos);

  // After dispose nothing more is sent and the value stops advancing.
  const auto sent = requests();
  time.dispose();
  clock_.advance(2h);
  platform::testing::pumpEvents(20);
  EXPECT_EQ(requests(), sent);
  EXPECT_EQ(timers_.pendingCount(), 0u);
  EXPECT_EQ(time.millisecondsSinceEpoch(), 1'000'000 + 1'800'000);  // the stopwatch stopped
}

TEST_F(ServerTimeTest, ATransportFailureIsPrintedAndTheCallStillCompletes) {
  server.stop();
  ServerTime time(makeClient(), clock_, timers_);
  platform::testing::run(time.syncTime());
  EXPECT_EQ(time.millisecondsSinceEpoch(), std::nullopt);
  EXPECT_FALSE(printed_.empty());
  EXPECT_EQ(timers_.pendingCount(), 1u);
}

}  // namespace
}  // namespace varnook
