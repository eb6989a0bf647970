#include "varnook/telemetry/telemetry.h"

#include <gtest/gtest.h>

#include <vector>

#include "varnook/telemetry/testing/recording_analytics.h"

namespace varnook {
namespace {

using testing::RecordingAnalytics;

TEST(AnalyticsTelemetry, AppOpenSetsTheVersionPropertyOnceKnown) {
  auto analytics = std::make_shared<RecordingAnalytics>();
  FirebaseAnalyticsTelemetry telemetry(analytics, [] { return AppVersion{"1.4.0", "212"}; });
  telemetry.onAppOpened();
  EXPECT_EQ(analytics->calls, (std::vector<std::string>{"appOpen", "version=1.4.0 (212)"}));

  auto quiet = std::make_shared<RecordingAnalytics>();
  FirebaseAnalyticsTelemetry unknownVersion(quiet, [] { return std::optional<AppVersion>(); });
  unknownVersion.onAppOpened();
  EXPECT_EQ(quiet->calls, (std::vector<std::string>{"appOpen"}));
}

TEST(AnalyticsTelemetry, WithoutTheServiceEveryCallDoesNothing) {
  FirebaseAnalyticsTelemetry telemetry(nullptr, [] { return AppVersion{"1", "2"}; });
  telemetry.onAppOpened();
  telemetry.setUserInfo("u");
  telemetry.setScreen("s");
  SUCCEED() << "no service, no crash";
}

TEST(AnalyticsTelemetry, ScreenViewsOnlyOnChangedNames) {
  auto analytics = std::make_shared<RecordingAnalytics>();
  FirebaseAnalyticsTelemetry telemetry(analytics, {});
  ScreenChangeLogger logger(telemetry, std::string("home"));
  logger.onRouteState(std::string("home"));
  logger.onRouteState(std::string("datasets"));
  logger.onRouteState(std::string("datasets"));
  logger.onRouteState(std::nullopt);
  logger.onRouteState(std::nullopt);
  EXPECT_EQ(analytics->calls, (std::vector<std::string>{"screen:datasets", "screen:<none>"}));
}

TEST(AnalyticsTelemetry, SigningOutClearsBothUsers) {
  auto& crash = ostrel_telemetry::OstrelTelemetry::instance();
  crash.resetForTesting();
  auto backend = std::make_shared<ostrel_telemetry::InMemoryCrashReportingBackend>();
  crash.setBackend(backend);
  auto analytics = std::make_shared<RecordingAnalytics>();
  FirebaseAnalyticsTelemetry telemetry(analytics, {});
  UserChangeLogger logger(telemetry, crash);

  logger.onFirstFrame(std::nullopt);
  logger.onUserState(SignedInUser{"u1", "Ada"});
  EXPECT_EQ(backend->user(), (ostrel_telemetry::CrashUser{"u1", "Ada"}));
  logger.onUserState(SignedInUser{"u1", "Ada L."});  // same id: nothing new
  logger.onUserState(std::nullopt);
  EXPECT_EQ(backend->user(), std::nullopt);
  EXPECT_EQ(analytics->calls, (std::vector<std::string>{"user:<none>", "user:u1", "user:<none>"}));
  crash.resetForTesting();
}

}  // namespace
}  // namespace varnook
