#pragma once
// The start-up sequence: everything that must exist before the first view, in a fixed order,
// then crash reporting, which runs the root view.
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <string>

#include "varnook/env/env.h"
#include "varnook/firebase/firebase_options.h"
#include "varnook/utils/desktop_updater.h"

namespace platform {
class SyncPreferenceStore;
class AsyncPreferenceStore;
class TimerService;
}  // namespace platform

namespace varnook {

class WindowChannel;

// What the start-up works with; every step that talks to the outside is a seam for tests.
struct StartupEnvironment {
  HostPlatform host = currentHostPlatform();
  Environment environment = Environment::unknown;
  std::string sentryDsn;
  WindowChannel* windowChannel = nullptr;
  AutoUpdateService* updateService = nullptr;
  std::string desktopUpdateBaseUrl;
  platform::TimerService* timers = nullptr;
  std::function<QCoro::Task<>(const FirebaseOptions&)> initializeAnalytics;
  std::function<void()> initializeVideoLibrary;
  std::function<void()> configurePreferenceBackend;
  std::function<QCoro::Task<std::shared_ptr<platform::SyncPreferenceStore>>()> openSyncPreferences;
  std::function<std::shared_ptr<platform::AsyncPreferenceStore>()> createAsyncPreferences;
  std::function<void()> initializeCurrencies;
  // Initialises crash reporting; it calls the runner once it is set up.
  std::function<void(std::function<void()> runner, const std::string& environmentName,
                     const std::string& dsn)>
      initializeCrashReporting;
  // Builds and shows the root view over the two stores.
  std::function<void(std::shared_ptr<platform::SyncPreferenceStore>,
                     std::shared_ptr<platform::AsyncPreferenceStore>, bool withCrashReporting)>
      runApp;
};

QCoro::Task<> configureMacOSWindow(WindowChannel& channel);

// Runs the start-up; it ends once crash reporting has been asked to run the root view.
QCoro::Task<> runStartup(StartupEnvironment env);

}  // namespace varnook
