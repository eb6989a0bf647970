#include <QApplication>
#include <QNetworkProxyFactory>
#include <exception>

#include "ostrel_telemetry/ostrel_telemetry.h"
#include "ostrel_telemetry/telemetry.h"
#include "varnook/app/crash_reporting_setup.h"
#include "varnook/app/main_window.h"
#include "varnook/env/env.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Varnook");
  QApplication::setOrganizationName("Ostrel");
  QApplication::setApplicationVersion(OSTREL_APP_VERSION);
  // Corporate networks configure their proxies system-wide.
  QNetworkProxyFactory::setUseSystemConfiguration(true);

  int exitCode = 0;
  auto runApp = [&] {
    varnook::MainWindow window;
    window.show();
    exitCode = QApplication::exec();
  };

  bool started = false;
  try {
    const auto setup = varnook::crashReportingSetupFor(varnook::Settings::environment(),
                                                       varnook::Settings::sentry().dsn);
    ostrel_telemetry::OstrelTelemetry::instance().init(
        [&] {
          started = true;
          runApp();
        },
        setup.environmentName, {varnook::kLayoutOverflowIgnorePattern}, setup.dsn);
  } catch (const std::exception& e) {
    if (started) throw;
    ostrel_telemetry::debugPrint(std::string("Initialization ERROR: ") + e.what());
    ostrel_telemetry::debugPrint("Falling back to basic app initialization...");
    runApp();
  }
  return exitCode;
}
