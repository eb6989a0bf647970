#include "varnook/telemetry/telemetry_views.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "varnook/routing/testing/routes_fixture.h"
#include "varnook/telemetry/testing/recording_analytics.h"
#include "varnook/users/current_user/current_user_bloc.h"
#include "varnook/utils/navigation.h"

namespace varnook {
namespace {

using testing::RecordingAnalytics;

class TelemetryViewsTest : public routing::RegistryRoutesFixture {
 protected:
  void SetUp() override {
    RegistryRoutesFixture::SetUp();
    crash.resetForTesting();
    crash.setBackend(backend);
    registry->provide<Telemetry>(std::make_shared<FirebaseAnalyticsTelemetry>(
        analytics, [] { return std::optional<AppVersion>(AppVersion{"1.4.0", "212"}); }));
    registry->provide<CurrentUserBloc>(currentUser);
  }
  void TearDown() override {
    setter.reset();
    currentUser->close();
    crash.resetForTesting();
    RegistryRoutesFixture::TearDown();
  }
  static std::vector<std::string> userCalls(const std::vector<std::string>& calls) {
    std::vector<std::string> out;
    for (const auto& call : calls) {
      if (call.rfind("user:", 0) == 0) out.push_back(call);
    }
    return out;
  }
  // The calls since the last look.
  std::vector<std::string> take() { return std::exchange(analytics->calls, {}); }

  ostrel_telemetry::OstrelTelemetry& crash = ostrel_telemetry::OstrelTelemetry::instance();
  std::shared_ptr<ostrel_telemetry::InMemoryCrashReportingBackend> backend =
      std::make_shared<ostrel_telemetry::InMemoryCrashReportingBackend>();
  std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
  std::shared_ptr<CurrentUserBloc> currentUser = std::make_shared<CurrentUserBloc>(users);
  std::unique_ptr<TelemetryInfoSetter> setter;
};

TEST_F(TelemetryViewsTest, StartingUpLogsTheOpeningThenScreensAndTheUserAsTheyArrive) {
  setter = std::make_unique<TelemetryInfoSetter>(*registry);
  EXPECT_EQ(take(), (std::vector<std::string>{"appOpen", "version=1.4.0 (212)"}));
  // The first frame reports whoever is signed in: nobody yet.
  settle();
  EXPECT_EQ(take(), (std::vector<std::string>{"user:<none>"}));
  EXPECT_EQ(backend->user(), std::nullopt);

  signInNow();
  EXPECT_EQ(take(), (std::vector<std::string>{"user:" + std::string(kUid), "screen:Ostrel"}));
  EXPECT_EQ(backend->user(), (ostrel_telemetry::CrashUser{kUid, "ann"}));
}

TEST_F(TelemetryViewsTest, ScreenViewsFollowChangesOfScreenName) {
  signInNow();
  setter = std::make_unique<TelemetryInfoSetter>(*registry);
  settle();
  take();
  const struct {
    const char* address;
    std::vector<std::string> calls;
  } cases[] = {
      {"/settings/profile", {"screen:Settings"}},
      // Another address with the same screen name logs nothing.
      {"/settings/account", {}},
      {"/papers/", {"screen:Papers"}},
      {"/papers/", {}},
  };
  for (const auto& c : cases) {
    navigation::goToUrl(*registry, c.address);
    settle();
    EXPECT_EQ(take(), c.calls) << c.address;
  }
}

TEST_F(TelemetryViewsTest, UserChangesReachAnalyticsAndCrashReporting) {
  signInNow();
  setter = std::make_unique<TelemetryInfoSetter>(*registry);
  settle();
  EXPECT_EQ(take(), (std::vector<std::string>{"appOpen", "version=1.4.0 (212)", "user:" + std::string(kUid)}));
  EXPECT_EQ(backend->user(), (ostrel_telemetry::CrashUser{kUid, "ann"}));

  // The same user published again (a profile edit) is no change.
  auto edited = *users->cachedUser();
  edited.first_name = "Ann";
  users->onUserWasExternallyUpdated(edited);
  settle();
  EXPECT_TRUE(take().empty());

  // Signing out clears both.
  platform::testing::run(auth->logOut());
  settle();
  EXPECT_EQ(userCalls(take()), (std::vector<std::string>{"user:<none>"}));
  EXPECT_EQ(backend->user(), std::nullopt);

  // A user record without an id identifies nobody: reported as signed out, never as a blank id.
  ostrel_api::User anonymous;
  anonymous.username = "ghost";
  users->onUserWasExternallyUpdated(anonymous);
  settle();
  EXPECT_TRUE(take().empty());
  EXPECT_EQ(backend->user(), std::nullopt);
}

}  // namespace
}  // namespace varnook
