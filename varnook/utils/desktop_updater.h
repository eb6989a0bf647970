#pragma once
// The desktop auto-updater: only the production build on macOS reads the appcast feed; every
// other build leaves updating to the system's package manager.
#include <qcoro/qcorotask.h>

#include <chrono>
#include <string>

#include "varnook/env/env.h"

namespace varnook {

// The update service of the host (feed, interval, background check).
class AutoUpdateService {
 public:
  virtual ~AutoUpdateService() = default;
  virtual QCoro::Task<> setFeedUrl(std::string url) = 0;
  virtual QCoro::Task<> setScheduledCheckInterval(std::chrono::seconds interval) = 0;
  virtual QCoro::Task<> checkForUpdatesInBackground() = 0;
};

enum class HostPlatform { macos, linux, windows, other };
HostPlatform currentHostPlatform();

class DesktopUpdater {
 public:
  static constexpr std::chrono::seconds kCheckInterval{21600};

  DesktopUpdater(AutoUpdateService& service, HostPlatform host, Environment environment,
                 std::string desktopUpdateBaseUrl);

  bool isSupported() const { return host_ == HostPlatform::macos && environment_ == Environment::production; }
  std::string feedUrl() const { return baseUrl_ + "/appcast-macos.xml"; }

  // Never fails: errors are printed.
  QCoro::Task<> initialize();

 private:
  AutoUpdateService& service_;
  HostPlatform host_;
  Environment environment_;
  std::string baseUrl_;
};

}  // namespace varnook
