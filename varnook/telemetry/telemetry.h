#pragma once
// Screen and user analytics. The analytics SDK itself is not available on this desktop target,
// so it sits behind `AnalyticsService`; without one every call does nothing.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ostrel_telemetry/ostrel_telemetry.h"

namespace varnook {

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  virtual void logAppOpen() = 0;
  virtual void setUserProperty(const std::string& name, const std::string& value) = 0;
  virtual void setUserId(const std::optional<std::string>& userId) = 0;
  virtual void logScreenView(const std::optional<std::string>& screenName) = 0;
};

class Telemetry {
 public:
  virtual ~Telemetry() = default;
  virtual void onAppOpened() = 0;
  virtual void setUserInfo(const std::optional<std::string>& userId) = 0;
  virtual void setScreen(const std::optional<std::string>& screenName) = 0;
};

// "1.4.0 (212)": the version user property.
std::string versionUserProperty(const std::string& version, const std::string& buildNumber);

struct AppVersion {
  std::string version;
  std::string buildNumber;
};

class FirebaseAnalyticsTelemetry : public Telemetry {
 public:
  // `service` is null when the analytics platform was not initialised at start-up.
  // `packageInfo` gives the app's version once it is known.
  FirebaseAnalyticsTelemetry(std::shared_ptr<AnalyticsService> service,
                             std::function<std::optional<AppVersion>()> packageInfo);

  void onAppOpened() override;
  void setUserInfo(const std::optional<std::string>& userId) override;
  void setScreen(const std::optional<std::string>& screenName) override;

 private:
  std::shared_ptr<AnalyticsService> service_;
  std::function<std::optional<AppVersion>()> packageInfo_;
};

// Logs a screen view only when the screen name of a new route state differs from the previous
// state's (none counts as a name of its own).
class ScreenChangeLogger {
 public:
  ScreenChangeLogger(Telemetry& telemetry, std::optional<std::string> initialScreen)
      : telemetry_(telemetry), previous_(std::move(initialScreen)) {}
  void onRouteState(const std::optional<std::string>& screenName);

 private:
  Telemetry& telemetry_;
  std::optional<std::string> previous_;
};

struct SignedInUser {
  std::string id;
  // Crash reporting gets a user only when both values are known.
  std::optional<std::string> name;
};

// Keeps analytics and crash reporting told of the signed-in user: once after the first frame,
// then on every user-id change. Signing out clears both.
class UserChangeLogger {
 public:
  UserChangeLogger(Telemetry& telemetry, ostrel_telemetry::OstrelTelemetry& crashReporting)
      : telemetry_(telemetry), crashReporting_(crashReporting) {}
  void onFirstFrame(const std::optional<SignedInUser>& user);
  void onUserState(const std::optional<SignedInUser>& user);

 private:
  void report(const std::optional<SignedInUser>& user);
  Telemetry& telemetry_;
  ostrel_telemetry::OstrelTelemetry& crashReporting_;
  std::optional<std::string> previousId_;
};

}  // namespace varnook
