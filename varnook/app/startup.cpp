#include "varnook/app/startup.h"

#include <chrono>
#include <exception>

#include "ostrel_api/client/work_context.h"
#include "ostrel_telemetry/telemetry.h"
#include "platform/async/detached.h"
#include "platform/async/timer_service.h"
#include "platform/preferences/async_preference_store.h"
#include "platform/preferences/preference_store.h"
#include "varnook/app/crash_reporting_setup.h"
#include "varnook/utils/fullscreen_checker.h"
#include "varnook/utils/window_channel.h"

namespace varnook {

namespace {

// No stack traces are collected on this target; the print keeps the line for log readers.
constexpr const char* kNoStackTrace = "Stack trace: (not available)";

}  // namespace

QCoro::Task<> configureMacOSWindow(WindowChannel& channel) {
  std::string failure;
  try {
    co_await channel.invokeMethod("configureWindow");
  } catch (...) {
    failure = ostrel_telemetry::exceptionText(std::current_exception());
  }
  if (!failure.empty()) ostrel_telemetry::debugPrint("Window config failed: " + failure);
}

QCoro::Task<> runStartup(StartupEnvironment env) {
  if (env.host == HostPlatform::macos && env.windowChannel) {
    platform::runDetached(configureMacOSWindow(*env.windowChannel));
  }

  if (env.updateService) {
    DesktopUpdater updater(*env.updateService, env.host, env.environment, env.desktopUpdateBaseUrl);
    co_await updater.initialize();
  }

  std::string analyticsFailure;
  try {
    const auto options = DefaultFirebaseOptions::currentPlatform(env.host, env.environment);
    if (env.initializeAnalytics) co_await env.initializeAnalytics(options);
  } catch (...) {
    analyticsFailure = ostrel_telemetry::exceptionText(std::current_exception());
  }
  if (!analyticsFailure.empty()) {
    ostrel_telemetry::debugPrint("Firebase initialization ERROR: " + analyticsFailure);
    ostrel_telemetry::debugPrint(kNoStackTrace);
  }

  if (env.timers) co_await env.timers->delay(std::chrono::milliseconds(100));
  if (env.windowChannel) co_await FullscreenChecker::instance().initialize(*env.windowChannel);
  if (env.initializeVideoLibrary) env.initializeVideoLibrary();
  if (env.configurePreferenceBackend) env.configurePreferenceBackend();

  auto syncStore = co_await env.openSyncPreferences();
  auto asyncStore = env.createAsyncPreferences();
  ostrel_api::LineWriteAuthority::instance()->restore(syncStore);

  auto started = std::make_shared<bool>(false);
  bool fallback = false;
  std::string failure;
  try {
    try {
      if (env.initializeCurrencies) env.initializeCurrencies();
    } catch (...) {
      ostrel_telemetry::debugPrint("Currencies initialization ERROR: " + ostrel_telemetry::exceptionText(std::current_exception()));
    }
    const auto setup = crashReportingSetupFor(env.environment, env.sentryDsn);
    auto runner = [runApp = env.runApp, syncStore, asyncStore, started] {
      *started = true;
      runApp(syncStore, asyncStore, true);
    };
    env.initializeCrashReporting(std::move(runner), setup.environmentName, setup.dsn);
  } catch (...) {
    // A failure of the root view itself is not a failure to set up crash reporting.
    if (*started) throw;
    fallback = true;
    failure = ostrel_telemetry::exceptionText(std::current_exception());
  }
  if (fallback) {
    ostrel_telemetry::debugPrint("Initialization ERROR: " + failure);
    ostrel_telemetry::debugPrint(kNoStackTrace);
    ostrel_telemetry::debugPrint("Falling back to basic app initialization...");
    env.runApp(syncStore, asyncStore, false);
  }
}

}  // namespace varnook
