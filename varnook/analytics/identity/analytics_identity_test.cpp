#include "varnook/analytics/identity/analytics_identity.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/async/fake_time.h"
#include "platform/preferences/preference_store.h"
#include "platform/testing/task_runner.h"

namespace varnook::analytics {
namespace {

using namespace std::chrono_literals;

// One app instance's view of a preference file shared with other instances: writes go through
// to the file, reads come from a copy refreshed only by reload().
class InstanceStore final : public platform::SyncPreferenceStore {
 public:
  explicit InstanceStore(std::shared_ptr<platform::MemoryPreferenceStore> file) : file_(std::move(file)) { reload(); }
  bool reload() override {
    cache_.clear();
    for (const auto& key : file_->keys()) cache_.set(key, *file_->get(key));
    return true;
  }
  std::optional<platform::PreferenceValue> get(std::string_view key) const override { return cache_.get(key); }
  bool set(std::string_view key, platform::PreferenceValue value) override {
    cache_.set(key, value);
    return file_->set(key, std::move(value));
  }
  bool remove(std::string_view key) override { return cache_.remove(key) && file_->remove(key); }
  bool clear() override { return cache_.clear() && file_->clear(); }
  std::vector<std::string> keys() const override { return cache_.keys(); }

 private:
  std::shared_ptr<platform::MemoryPreferenceStore> file_;
  platform::MemoryPreferenceStore cache_;
};

class AnalyticsIdentityTest : public ::testing::Test {
 protected:
  std::shared_ptr<AnalyticsIdentity> make(std::chrono::milliseconds settle = 300ms) {
    return std::make_shared<AnalyticsIdentity>(prefs_, timers_, [settle] { return settle; },
                                               [] { return std::optional<std::string>(); });
  }
  std::shared_ptr<platform::MemoryPreferenceStore> prefs_ = std::make_shared<platform::MemoryPreferenceStore>();
  platform::FakeClock clock_;
  platform::FakeTimerService timers_{clock_};
};

TEST_F(AnalyticsIdentityTest, StoredLoginSessionsSplitAtTheFirstSeparator) {
  const std::string owner = AnalyticsIdentity::ownerTokenOf("user-1");
  struct Case {
    std::string stored;
    std::optional<std::string> session;
  };
  for (const Case& c : {Case{owner + "|s-1", "s-1"}, Case{"x|s|2", "s|2"}, Case{"x|", std::nullopt},
                        Case{"|s", std::nullopt}, Case{"no-separator", std::nullopt}}) {
    prefs_->setString("ostrel_login_session", c.stored);
    EXPECT_EQ(make()->loginSessionId(), c.session) << c.stored;
  }
  // After a restart the envelope carries the previous run's session until the user is known.
  prefs_->setString("ostrel_login_session", owner + "|s-1");
  EXPECT_EQ(make()->envelope().at("login_session_id"), "s-1");
}

TEST_F(AnalyticsIdentityTest, OwnerTokensAreThirtyTwoLowerCaseHexCharacters) {
  // SHA-256("abc") = ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad
  EXPECT_EQ(AnalyticsIdentity::ownerTokenOf("abc"), "ba7816bf8f01cfea414140de5dae2223");
  for (const std::string key : {"", "ÄÖ@example.com", "42"}) {
    const auto token = AnalyticsIdentity::ownerTokenOf(key);
    EXPECT_EQ(token.size(), 32u);
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos);
  }
}

TEST_F(AnalyticsIdentityTest, MachineIdIsKeptAndAnEmptyOrUnreadableOneIsReplaced) {
  auto identity = make();
  const std::string first = identity->machineId();
  EXPECT_EQ(first.size(), 36u);
  EXPECT_EQ(identity->machineId(), first);
  prefs_->setString("ostrel_machine_id", "");
  const std::string second = identity->machineId();
  EXPECT_NE(second, first);
  EXPECT_EQ(prefs_->getString("ostrel_machine_id"), second);
  prefs_->setInt("ostrel_machine_id", 5);
  EXPECT_EQ(MachineIdentity::resolve(*prefs_).size(), 36u);

  const auto envelope = identity->envelope();
  EXPECT_EQ(envelope.size(), 4u);
  EXPECT_EQ(envelope.begin().key(), "app_instance_token");
  EXPECT_EQ(envelope.at("app_instance_token"), AnalyticsIdentity::appInstanceToken());
  EXPECT_TRUE(envelope.at("app_version").is_null());  // the version source gave nothing
}

TEST_F(AnalyticsIdentityTest, InstancesStartingTogetherSettleOnOneSession) {
  auto first = make(300ms);
  auto second = make(650ms);
  auto a = platform::testing::start(first->ensureLoginSession("user-1"));
  auto b = platform::testing::start(second->ensureLoginSession("user-1"));
  EXPECT_NE(first->loginSessionId(), std::nullopt);
  timers_.advance(700ms);
  ASSERT_TRUE(a->done && b->done);
  EXPECT_EQ(first->loginSessionId(), second->loginSessionId());
  EXPECT_EQ(prefs_->getString("ostrel_login_session"),
            AnalyticsIdentity::ownerTokenOf("user-1") + "|" + *first->loginSessionId());

  // The same user later finds the stored session at once; a sign-in starts a new one.
  const auto settled = first->loginSessionId();
  EXPECT_EQ(platform::testing::run(make()->ensureLoginSession("user-1")), settled);
  const auto fresh = platform::testing::run(first->startNewLoginSession("user-1"));
  EXPECT_NE(fresh, settled);
  EXPECT_EQ(first->loginSessionId(), fresh);
  first->clearLoginSession();
  EXPECT_EQ(first->loginSessionId(), std::nullopt);
  EXPECT_EQ(prefs_->getString("ostrel_login_session"), AnalyticsIdentity::ownerTokenOf("user-1") + "|" + fresh);

  // Another user's stored session is replaced.
  auto other = make();
  auto c = platform::testing::start(other->ensureLoginSession("user-2"));
  timers_.advance(300ms);
  ASSERT_TRUE(c->done);
  EXPECT_NE(other->loginSessionId(), fresh);
}

TEST_F(AnalyticsIdentityTest, InstancesProposingDifferentSessionsAdoptTheLastWriters) {
  auto file = std::make_shared<platform::MemoryPreferenceStore>();
  auto storeA = std::make_shared<InstanceStore>(file);
  auto storeB = std::make_shared<InstanceStore>(file);
  auto noVersion = [] { return std::optional<std::string>(); };
  AnalyticsIdentity first(storeA, timers_, [] { return 300ms; }, noVersion);
  AnalyticsIdentity second(storeB, timers_, [] { return 600ms; }, noVersion);

  // Both read the file before either has written, so both propose their own id.
  auto a = platform::testing::start(first.ensureLoginSession("user-1"));
  const auto proposedA = first.loginSessionId();
  file->remove("ostrel_login_session");  // B's reload does not see A's write yet
  auto b = platform::testing::start(second.ensureLoginSession("user-1"));
  const auto proposedB = second.loginSessionId();
  ASSERT_NE(proposedA, proposedB);

  timers_.advance(700ms);
  ASSERT_TRUE(a->done && b->done);
  EXPECT_EQ(first.loginSessionId(), proposedB);
  EXPECT_EQ(second.loginSessionId(), proposedB);
}

}  // namespace
}  // namespace varnook::analytics
