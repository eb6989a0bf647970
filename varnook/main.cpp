#include <QApplication>
#include <QNetworkProxyFactory>
#include <QSocketNotifier>
#include <csignal>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

#include "ostrel_telemetry/ostrel_telemetry.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include "platform/app_services/single_instance_guard.h"
#include "platform/async/detached.h"
#include "platform/async/timer_service.h"
#include "platform/preferences/async_preference_store.h"
#include "platform/preferences/ini_preference_store.h"
#include "varnook/app/app.h"
#include "varnook/app/app_view.h"
#include "varnook/app/crash_reporting_setup.h"
#include "varnook/app/first_frame_probe.h"
#include "varnook/app/main_window.h"
#include "varnook/app/startup.h"
#include "ostrel_common/shared/money.h"
#include "ostrel_video_player/ostrel_video_player.h"
#include "varnook/env/env.h"
#include "varnook/utils/window_channel.h"

namespace {

// SIGTERM and SIGINT end the event loop like closing the window, so everything (the
// single-instance socket included) is torn down in order.
int signalPipe[2] = {-1, -1};

void onTerminationSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

void quitOnTerminationSignals(QObject* owner) {
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) return;
  auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, owner);
  QObject::connect(notifier, &QSocketNotifier::activated, owner, [] {
    char byte;
    [[maybe_unused]] const auto got = ::read(signalPipe[0], &byte, 1);
    QCoreApplication::quit();
  });
  struct sigaction action {};
  action.sa_handler = onTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

}  // namespace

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
  quitOnTerminationSignals(&app);
  // A missing font file only falls back to the next family.
  ostrel_ui_kit::loadOstrelFonts();

  varnook::MainWindow window;
  varnook::QtWindowChannel windowChannel(&window);
  std::unique_ptr<varnook::App> root;
  // Bring the window forward when the app is launched again.
  auto reactivation = instanceGuard.activations().listen([&](const auto&) {
    window.showNormal();
    window.raise();
    window.activateWindow();
  });

  varnook::StartupEnvironment env;
  env.environment = varnook::Settings::environment();
  env.sentryDsn = varnook::Settings::sentry().dsn;
  env.windowChannel = &windowChannel;
  env.timers = &platform::QtTimerService::instance();
  env.initializeCurrencies = [] { ostrel_common::CurrenciesInitializer::init(); };
  env.initializeVideoLibrary = [] { ostrel_video_player::OstrelVideoPlayer::ensureInitialized(); };
  env.openSyncPreferences = []() -> QCoro::Task<std::shared_ptr<platform::SyncPreferenceStore>> {
    co_return std::make_shared<platform::IniPreferenceStore>(platform::IniPreferenceStore::defaultFilePath());
  };
  env.createAsyncPreferences = [] {
    return std::make_shared<platform::AsyncPreferenceStore>(
        std::make_shared<platform::IniPreferenceStore>(platform::IniPreferenceStore::defaultFilePath()));
  };
  env.initializeCrashReporting = [](std::function<void()> runner, const std::string& environmentName,
                                    const std::string& dsn) {
    ostrel_telemetry::OstrelTelemetry::instance().init(runner, environmentName,
                                                       {varnook::kLayoutOverflowIgnorePattern}, dsn);
  };
  env.runApp = [&](std::shared_ptr<platform::SyncPreferenceStore> sync,
                   std::shared_ptr<platform::AsyncPreferenceStore> async, bool) {
    root = std::make_unique<varnook::App>(varnook::AppOptions{std::move(sync), std::move(async), nullptr, {}});
    varnook::AppLinks links{instanceGuard.initialLink(), instanceGuard.links()};
    auto* view = new varnook::AppView(root->registry(), std::move(links), &window);
    window.setCentralWidget(view);
    if (varnook::FirstFrameProbe::requested()) new varnook::FirstFrameProbe(view->container());
    window.show();
  };
  platform::runDetached(varnook::runStartup(std::move(env)));

  const int exitCode = QApplication::exec();
  // Views go before the services they read.
  delete window.takeCentralWidget();
  root.reset();
  return exitCode;
}
