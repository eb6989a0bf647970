#include "varnook/telemetry/telemetry.h"

namespace varnook {

std::string versionUserProperty(const std::string& version, const std::string& buildNumber) {
  return version + " (" + buildNumber + ")";
}

FirebaseAnalyticsTelemetry::FirebaseAnalyticsTelemetry(std::shared_ptr<AnalyticsService> service,
                                                       std::function<std::optional<AppVersion>()> packageInfo)
    : service_(std::move(service)), packageInfo_(std::move(packageInfo)) {}

void FirebaseAnalyticsTelemetry::onAppOpened() {
  if (!service_) return;
  service_->logAppOpen();
  if (!packageInfo_) return;
  if (const auto info = packageInfo_()) {
    service_->setUserProperty("version", versionUserProperty(info->version, info->buildNumber));
  }
}

void FirebaseAnalyticsTelemetry::setUserInfo(const std::optional<std::string>& userId) {
  if (service_) service_->setUserId(userId);
}

void FirebaseAnalyticsTelemetry::setScreen(const std::optional<std::string>& screenName) {
  if (service_) service_->logScreenView(screenName);
}

void ScreenChangeLogger::onRouteState(const std::optional<std::string>& screenName) {
  if (screenName == previous_) return;
  previous_ = screenName;
  telemetry_.setScreen(screenName);
}

void UserChangeLogger::onFirstFrame(const std::optional<SignedInUser>& user) { report(user); }

void UserChangeLogger::onUserState(const std::optional<SignedInUser>& user) {
  const std::optional<std::string> id = user ? std::optional<std::string>(user->id) : std::nullopt;
  if (id == previousId_) return;
  report(user);
}

void UserChangeLogger::report(const std::optional<SignedInUser>& user) {
  previousId_ = user ? std::optional<std::string>(user->id) : std::nullopt;
  telemetry_.setUserInfo(previousId_);
  if (user) {
    crashReporting_.setUser(user->id, user->name);
  } else {
    crashReporting_.setUser(std::nullopt, std::nullopt);
  }
}

}  // namespace varnook
