#include <QApplication>
#include <QNetworkProxyFactory>
#include <exception>

#include "ostrel_telemetry/ostrel_telemetry.h"
#include "platform/app_services/single_instance_guard.h"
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

  // A second launch (for example the browser handing back a login link) passes its link to the
  // running instance and ends.
  const QString scheme = QString::fromStdString(varnook::Env::varnookBundleId());
  platform::SingleInstanceGuard instanceGuard({platform::SingleInstanceGuard::defaultServerName(scheme), scheme});
  if (instanceGuard.start(QApplication::arguments()) == platform::SingleInstanceGuard::Role::secondary) {
    return 0;
  }

  int exitCode = 0;
  auto runApp = [&] {
    varnook::MainWindow window;
    // Bring the window forward when the app is launched again.
    auto reactivation = instanceGuard.activations().listen([&](const auto&) {
      window.showNormal();
      window.raise();
      window.activateWindow();
    });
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
