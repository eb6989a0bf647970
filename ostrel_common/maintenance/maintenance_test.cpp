#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "ostrel_api/api_exception.h"
#include "ostrel_api/date_time.h"
#include "ostrel_common/maintenance/maintenance_cubit.h"
#include "ostrel_telemetry/telemetry.h"
#include "platform/async/fake_time.h"
#include "platform/testing/qt_test_env.h"

namespace ostrel_common {
namespace {

using namespace std::chrono_literals;
using ostrel_api::Json;
using Tier = MaintenanceWarningTier;

MaintenanceStatus read(const std::string& text) { return MaintenanceStatus::fromJson(Json::parse(text)); }

TEST(MaintenanceStatusTest, ReadsFieldsAndDefaults) {
  const auto empty = read("{}");
  EXPECT_EQ(empty, MaintenanceStatus{});
  const auto nulls = read(R"({"message":null,"is_active":null,"scheduled_at":null,"dry_run":null,
                              "estimated_duration_minutes":null,"message_translations":null})");
  EXPECT_EQ(nulls, MaintenanceStatus{});

  const auto full = read(R"({"message":"Upgrade","is_active":true,"scheduled_at":"2030-05-01T12:00:00Z",
      "dry_run":true,"estimated_duration_minutes":45,"message_translations":{"de":"Wartung"},"extra":[1]})");
  EXPECT_TRUE(full.isActive);
  EXPECT_TRUE(full.dryRun);
  EXPECT_EQ(full.message, "Upgrade");
  EXPECT_EQ(full.estimatedDurationMinutes, 45);
  EXPECT_EQ(full.scheduledAtUtcMicros, ostrel_api::DateTime::utc(2030, 5, 1, 12).utcMicros());
  EXPECT_EQ(full.messageTranslations.messageFor("DE"), "Wartung");
}

TEST(MaintenanceStatusTest, ScheduledTimeWithoutZoneIsUtcAndUnparsableIsNone) {
  EXPECT_EQ(read(R"({"scheduled_at":"2030-05-01T12:00:00"})").scheduledAtUtcMicros,
            read(R"({"scheduled_at":"2030-05-01T12:00:00Z"})").scheduledAtUtcMicros);
  EXPECT_EQ(read(R"({"scheduled_at":"2030-05-01T14:00:00+02:00"})").scheduledAtUtcMicros,
            read(R"({"scheduled_at":"2030-05-01T12:00:00Z"})").scheduledAtUtcMicros);
  EXPECT_EQ(read(R"({"scheduled_at":"2030-05-01T12:00:00.000250"})").scheduledAtUtcMicros,
            ostrel_api::DateTime::utc(2030, 5, 1, 12, 0, 0, 250).utcMicros());
  EXPECT_EQ(read(R"({"scheduled_at":"next tuesday"})").scheduledAtUtcMicros, std::nullopt);
  EXPECT_EQ(read(R"({"scheduled_at":""})").scheduledAtUtcMicros, std::nullopt);
}

TEST(MaintenanceStatusTest, WrongJsonTypesFailTheWholeDocument) {
  for (const char* text : {R"({"message":5})", R"({"is_active":"true"})", R"({"is_active":1})",
                           R"({"scheduled_at":1714564800})", R"({"dry_run":"no"})",
                           R"({"estimated_duration_minutes":4.5})", R"({"estimated_duration_minutes":"45"})",
                           R"({"estimated_duration_minutes":18446744073709551615})", R"([])", R"("x")",
                           R"(null)"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(read(text), ostrel_api::ApiTypeError);
  }
}

TEST(MaintenanceStatusTest, TranslationsAreReadOnlyBesideANonBlankMessage) {
  EXPECT_TRUE(read(R"({"message_translations":{"de":"Wartung"}})").messageTranslations.empty());
  EXPECT_TRUE(read(R"({"message":"  ","message_translations":{"de":"Wartung"}})").messageTranslations.empty());
  // Translations never fail the document, whatever their shape.
  EXPECT_TRUE(read(R"({"message":"m","message_translations":[1,2]})").messageTranslations.empty());
  EXPECT_TRUE(read(R"({"message":"m","message_translations":"de"})").messageTranslations.empty());
}

Json manyTags(int count) {
  Json out = Json::object();
  for (int i = 0; i < count; ++i) out["l" + std::string(1, char('a' + i / 26)) + char('a' + i % 26)] = "text";
  return out;
}

TEST(MaintenanceTranslationsTest, SkipsBadEntriesAndCapsTheTagCount) {
  EXPECT_EQ(MaintenanceMessageTranslations::fromJson(manyTags(32)).size(), 32u);
  EXPECT_TRUE(MaintenanceMessageTranslations::fromJson(manyTags(33)).empty());

  const std::string key35 = "abcdefgh-" + std::string(8, 'a') + "-" + std::string(8, 'b') + "-" + std::string(8, 'c');
  ASSERT_EQ(key35.size(), 35u);
  const std::string nul("a\0b", 3);
  const std::string lonely("a\xED\xA0\x80" "b");  // an encoded lone surrogate
  std::string maxText;
  for (int i = 0; i < 4096; ++i) maxText += "\xC3\xA9";  // 4096 code points, 8192 bytes
  Json doc = Json::object();
  doc["EN_us"] = "Hello";
  doc[key35] = "kept";
  doc[key35 + "d"] = "too long a key";
  doc["x"] = "tag too short";
  doc["de-"] = "empty subtag";
  doc["fr"] = "   ";
  doc["es"] = "  leading";
  doc["pt_BR"] = "one";
  doc["pt-br"] = "two";
  doc["it"] = 5;
  doc["nl"] = nul;
  doc["sv"] = lonely;
  doc["ja"] = maxText;
  doc["ko"] = maxText + "a";
  const auto t = MaintenanceMessageTranslations::fromJson(doc);
  EXPECT_EQ(t.entries(), (std::map<std::string, std::string>{
                             {"en-us", "Hello"}, {key35, "kept"}, {"es", "  leading"}, {"ja", maxText}}));
}

struct TierCase {
  std::chrono::microseconds left;
  Tier tier;
  std::string text;
};

TEST(MaintenanceStateTest, TiersAndCountdownTexts) {
  const std::vector<TierCase> cases = {
      {24h + 1us, Tier::none, "in 24 hours"},
      {24h, Tier::info, "in 24 hours"},
      {2h + 5min + 30s, Tier::info, "in 2 hours 5 minutes"},
      {1h + 1min, Tier::info, "in 1 hour 1 minute"},
      {1h + 40s, Tier::info, "in 1 hour"},
      {1h, Tier::warning, "in 1 hour"},
      {59min + 59s, Tier::warning, "in 59 minutes"},
      {30min + 1us, Tier::warning, "in 30 minutes"},
      {30min, Tier::urgent, "in 30 minutes"},
      {1min, Tier::urgent, "in 1 minute"},
      {45s, Tier::urgent, "in 45 seconds"},
      {1s, Tier::urgent, "in 1 second"},
      {500ms, Tier::urgent, "in 0 seconds"},
      {0us, Tier::none, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    MaintenanceState state;
    state.isScheduled = true;
    state.timeUntilMaintenance = c.left;
    EXPECT_EQ(state.warningTier(), c.tier);
    EXPECT_EQ(state.countdownText(), c.text);
    EXPECT_EQ(state.isDismissable(), c.tier == Tier::info);
    EXPECT_EQ(state.showWarningBanner(), c.tier != Tier::none);
    state.isDismissed = true;
    EXPECT_EQ(state.showWarningBanner(), c.tier == Tier::warning || c.tier == Tier::urgent);
  }
  MaintenanceState notScheduled;
  notScheduled.timeUntilMaintenance = 2h;
  EXPECT_EQ(notScheduled.warningTier(), Tier::none);
  EXPECT_EQ(MaintenanceState{}.countdownText(), "");
}

class MaintenanceCubitTest : public platform::testing::QtTest {
 protected:
  void SetUp() override {
    previousSink_ = ostrel_telemetry::setDebugPrintSink([this](std::string_view l) { printed_.emplace_back(l); });
  }
  void TearDown() override {
    ostrel_telemetry::setDebugPrintSink(previousSink_);
    QtTest::TearDown();
  }

  // The scripted server: every fetch reads `document` (or fails) and is recorded by its time.
  MaintenanceCubit::Fetcher fetcher() {
    return [this]() -> QCoro::Task<MaintenanceStatus> {
      fetchTimes_.push_back(clock_.nowEpochMs() - start_);
      if (fail_) throw std::runtime_error("offline");
      co_return MaintenanceStatus::fromJson(document_);
    };
  }
  void scheduleIn(std::chrono::milliseconds ahead, bool active = false) {
    const auto at = ostrel_api::DateTime::fromUtcMicros((clock_.nowEpochMs() + ahead.count()) * 1000);
    document_ = Json{{"scheduled_at", at.toIso8601Utc()}, {"is_active", active}, {"message", "Upgrade"}};
  }
  // Milliseconds between consecutive fetches that both fall in [from, to] (ms since start).
  std::vector<std::int64_t> gapsBetween(std::int64_t from, std::int64_t to) const {
    std::vector<std::int64_t> gaps;
    for (std::size_t i = 1; i < fetchTimes_.size(); ++i) {
      if (fetchTimes_[i - 1] >= from && fetchTimes_[i] <= to) gaps.push_back(fetchTimes_[i] - fetchTimes_[i - 1]);
    }
    return gaps;
  }
  bool printedFailure() const {
    for (const auto& l : printed_) {
      if (l.rfind("Maintenance status fetch failed: ", 0) == 0) return true;
    }
    return false;
  }

  platform::FakeClock clock_;
  platform::FakeTimerService timers_{clock_};
  std::int64_t start_ = clock_.nowEpochMs();
  Json document_ = Json::object();
  bool fail_ = false;
  std::vector<std::int64_t> fetchTimes_;
  std::vector<std::string> printed_;
  ostrel_telemetry::DebugPrintSink previousSink_;
};

TEST_F(MaintenanceCubitTest, PollsEveryFiveMinutesWhileNothingIsDueAndStartsOnce) {
  MaintenanceCubit cubit(fetcher(), clock_, timers_);
  EXPECT_TRUE(fetchTimes_.empty());
  cubit.startPolling();
  cubit.startPolling();
  EXPECT_EQ(fetchTimes_, (std::vector<std::int64_t>{0}));
  EXPECT_EQ(cubit.state().lastCheckedUtcMs, start_);
  timers_.advance(15min);
  EXPECT_EQ(fetchTimes_, (std::vector<std::int64_t>{0, 300'000, 600'000, 900'000}));
  EXPECT_EQ(cubit.countdownInterval(), std::nullopt);
}

TEST_F(MaintenanceCubitTest, ApproachingMaintenanceTightensPollingAndCountdownThenFetchesAtStart) {
  scheduleIn(90min);
  MaintenanceCubit cubit(fetcher(), clock_, timers_);
  cubit.startPolling();
  EXPECT_EQ(cubit.state().warningTier(), Tier::info);
  EXPECT_EQ(cubit.state().countdownText(), "in 1 hour 30 minutes");
  EXPECT_EQ(cubit.pollInterval(), 300s);
  EXPECT_EQ(cubit.countdownInterval(), 60s);

  // The countdown moves by minutes; at the last hour it switches to seconds.
  timers_.advance(10min);
  EXPECT_EQ(cubit.state().countdownText(), "in 1 hour 20 minutes");
  timers_.advance(20min);
  EXPECT_EQ(cubit.countdownInterval(), 1s);
  timers_.advance(1s);
  EXPECT_EQ(cubit.state().warningTier(), Tier::warning);
  EXPECT_EQ(cubit.state().countdownText(), "in 59 minutes");

  timers_.advance(30min);
  EXPECT_EQ(cubit.state().warningTier(), Tier::urgent);
  EXPECT_EQ(cubit.pollInterval(), 30s);
  timers_.advance(29min + 58s);
  EXPECT_EQ(cubit.state().countdownText(), "in 1 second");

  // Poll periods: 300 s beyond the last hour, 120 s within it, 30 s within the last half hour.
  EXPECT_EQ(gapsBetween(0, 30 * 60'000), std::vector<std::int64_t>(6, 300'000));
  EXPECT_EQ(gapsBetween(30 * 60'000, 60 * 60'000), std::vector<std::int64_t>(15, 120'000));
  EXPECT_EQ(gapsBetween(60 * 60'000, 90 * 60'000 - 1000), std::vector<std::int64_t>(59, 30'000));

  // At the planned time the countdown ends and a fetch follows; the server reports it running.
  document_["is_active"] = true;
  const auto fetchesBefore = fetchTimes_.size();
  timers_.advance(1s);
  EXPECT_GT(fetchTimes_.size(), fetchesBefore);
  EXPECT_FALSE(cubit.state().isScheduled);
  EXPECT_TRUE(cubit.state().blocksApplication());
  EXPECT_EQ(cubit.state().warningTier(), Tier::none);
  EXPECT_FALSE(cubit.state().showWarningBanner());
  EXPECT_EQ(cubit.countdownInterval(), std::nullopt);
  EXPECT_EQ(cubit.pollInterval(), 300s);
}

TEST_F(MaintenanceCubitTest, DismissalHidesOnlyTheInfoBannerUntilTheTierRises) {
  scheduleIn(61min);
  MaintenanceCubit cubit(fetcher(), clock_, timers_);
  cubit.startPolling();
  ASSERT_EQ(cubit.state().warningTier(), Tier::info);
  cubit.dismiss();
  EXPECT_TRUE(cubit.state().isDismissed);
  EXPECT_FALSE(cubit.state().showWarningBanner());
  timers_.advance(1min);  // the 60 s tick reaches the last hour and switches to seconds
  EXPECT_TRUE(cubit.state().isDismissed);
  timers_.advance(1s);
  EXPECT_EQ(cubit.state().warningTier(), Tier::warning);
  EXPECT_FALSE(cubit.state().isDismissed);
  EXPECT_TRUE(cubit.state().showWarningBanner());
  cubit.dismiss();  // not dismissable now
  EXPECT_FALSE(cubit.state().isDismissed);
}

TEST_F(MaintenanceCubitTest, AFetchThatFindsTheWarningTierClearsADismissal) {
  scheduleIn(3h);
  MaintenanceCubit cubit(fetcher(), clock_, timers_);
  cubit.startPolling();
  cubit.dismiss();
  scheduleIn(20min);  // moved earlier by the operator
  timers_.advance(5min);
  EXPECT_EQ(cubit.state().warningTier(), Tier::urgent);
  EXPECT_FALSE(cubit.state().isDismissed);
}

TEST_F(MaintenanceCubitTest, ActiveOrPastSchedulesShowNoBanner) {
  scheduleIn(2h, /*active=*/true);
  MaintenanceCubit cubit(fetcher(), clock_, timers_);
  cubit.startPolling();
  EXPECT_FALSE(cubit.state().isScheduled);
  EXPECT_EQ(cubit.state().timeUntilMaintenance, std::nullopt);
  EXPECT_EQ(cubit.state().warningTier(), Tier::none);

  scheduleIn(-10min);
  timers_.advance(5min);
  EXPECT_TRUE(cubit.state().isScheduled);
  EXPECT_EQ(cubit.state().timeUntilMaintenance, 0us);
  EXPECT_EQ(cubit.state().warningTier(), Tier::none);
  EXPECT_EQ(cubit.countdownInterval(), std::nullopt);
  EXPECT_EQ(cubit.pollInterval(), 300s);
}

TEST_F(MaintenanceCubitTest, AFailedFetchKeepsTheStateAndPollingGoesOn) {
  scheduleIn(3h);
  MaintenanceCubit cubit(fetcher(), clock_, timers_);
  cubit.startPolling();
  const auto before = cubit.state();
  fail_ = true;
  timers_.advance(5min);
  EXPECT_TRUE(printedFailure());
  EXPECT_EQ(cubit.state().scheduledAtUtcMicros, before.scheduledAtUtcMicros);
  EXPECT_EQ(cubit.state().message, "Upgrade");
  fail_ = false;
  document_ = Json{{"message", nullptr}};
  timers_.advance(5min);
  EXPECT_EQ(fetchTimes_.size(), 3u);
  EXPECT_FALSE(cubit.state().isScheduled);
  EXPECT_EQ(cubit.state().message, std::nullopt);
}

TEST_F(MaintenanceCubitTest, NothingRunsAfterClose) {
  scheduleIn(20min);
  MaintenanceCubit cubit(fetcher(), clock_, timers_);
  cubit.startPolling();
  cubit.close();
  const auto state = cubit.state();
  timers_.advance(1h);
  EXPECT_EQ(fetchTimes_.size(), 1u);
  EXPECT_EQ(cubit.state(), state);
  EXPECT_EQ(timers_.pendingCount(), 0u);
}

}  // namespace
}  // namespace ostrel_common
