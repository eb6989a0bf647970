#include "varnook/utils/desktop_updater.h"

#include <exception>

#include "ostrel_telemetry/telemetry.h"

namespace varnook {

HostPlatform currentHostPlatform() {
#if defined(Q_OS_MACOS) || defined(__APPLE__)
  return HostPlatform::macos;
#elif defined(__linux__)
  return HostPlatform::linux;
#elif defined(_WIN32)
  return HostPlatform::windows;
#else
  return HostPlatform::other;
#endif
}

DesktopUpdater::DesktopUpdater(AutoUpdateService& service, HostPlatform host, Environment environment,
                               std::string desktopUpdateBaseUrl)
    : service_(service), host_(host), environment_(environment), baseUrl_(std::move(desktopUpdateBaseUrl)) {}

QCoro::Task<> DesktopUpdater::initialize() {
  if (!isSupported()) co_return;
  std::string failure;
  try {
    co_await service_.setFeedUrl(feedUrl());
    co_await service_.setScheduledCheckInterval(kCheckInterval);
    co_await service_.checkForUpdatesInBackground();
  } catch (const std::exception& e) {
    failure = e.what();
  } catch (...) {
    failure = "unknown error";
  }
  if (!failure.empty()) ostrel_telemetry::debugPrint("DesktopUpdater.initialize ERROR: " + failure);
}

}  // namespace varnook
