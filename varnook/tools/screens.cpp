// Renders every routed page of the app, signed out and signed in, in the dark and the light
// theme, against a loopback server with small fixture answers, and writes one PNG per page:
//   varnook_screens <output dir>
// The pictures are for looking at; nothing compares them.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <cstdio>
#include <string>
#include <vector>

#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include "platform/preferences/async_preference_store.h"
#include "platform/preferences/preference_store.h"
#include "platform/providers/registry.h"
#include "platform/secure_store/secure_store.h"
#include "platform/testing/fake_server.h"
#include "platform/testing/task_runner.h"
#include "varnook/app/app.h"
#include "varnook/app/app_view.h"
#include "varnook/app/main_window.h"
#include "varnook/routing/bloc/current_route_bloc.h"

namespace {

using platform::testing::FakeResponse;
using platform::testing::FakeServer;

struct Screen {
  const char* name;
  const char* address;
};

// One address per kind of page; signed-out runs show where the guard sends a visitor.
const std::vector<Screen> kScreens = {
    {"home", "/"},
    {"login", "/login"},
    {"login-redirect", "/login?redirect=%2Fsettings%2Fprofile"},
    {"coworker-login", "/coworker"},
    {"validate-email", "/validate-email"},
    {"waitlist", "/waitlist"},
    {"handle-picker", "/onboarding/username"},
    {"not-found", "/this/names/nothing"},
    {"settings-profile", "/settings/profile"},
    {"settings-security", "/settings/security"},
    {"profile", "/@ann"},
    {"organization", "/@acme"},
    {"organization-members", "/@acme/members"},
    {"organizations", "/organizations"},
    {"datasets-public", "/datasets/"},
    {"papers", "/papers/"},
    {"datasets-owner", "/@ann/datasets"},
    {"dataset-overview", "/@ann/datasets/cars/overview"},
    {"dataset-items", "/@ann/datasets/cars/items"},
    {"dataset-sequences", "/@ann/datasets/cars/sequences"},
    {"projects", "/@ann/projects"},
    {"slices", "/@ann/slices"},
    {"sessions", "/sessions"},
    {"task-finder", "/coworker/collection"},
    {"article", "/article/getting-started"},
    {"troubleshoot", "/troubleshoot"},
    {"analytics", "/analytics"},
    {"mcap-viewer", "/mcap"},
    {"splat-demo", "/splat"},
    {"windows-demo", "/windows_demo"},
    {"olf-viewer", "/olf"},
    {"image-segmentation", "/semseg"},
};

const char* kUser =
    R"({"uid":"8f1c2a4e-1111-4222-8333-944455556666","username":"ann","type":"customer","in_waitlist":false,)"
    R"("is_staff":true,"first_name":"Ann","last_name":"Lee","handle":"ann","date_joined":"2025-03-01T10:00:00Z"})";

void answerFixtures(FakeServer& server, bool signedIn) {
  server.on("GET", "/api/v1/users/me/",
            signedIn ? FakeResponse::json(200, kUser) : FakeResponse::json(401, R"({"detail":"signed out"})"));
  server.on("GET", "/api/v1/organizations/", FakeResponse::json(200, R"({"count":0,"results":[]})"));
  server.on("GET", "/api/v1/organizations/slugs/", FakeResponse::json(200, R"(["acme"])"));
  server.on("GET", "/api/v1/maintenance-status/", FakeResponse::json(200, R"({"is_active":false})"));
  server.on("GET", "/api/v1/time-sync/", FakeResponse::json(200, R"({"server_unix_ms":1790000000000})"));
  server.on("GET", "/api/v1/notifications/unread-count/", FakeResponse::json(200, R"({"count":3})"));
  server.on("GET", "/api/v1/notifications/", FakeResponse::json(200, R"({"count":0,"results":[]})"));
  server.on("GET", "/api/v1/licenses/", FakeResponse::json(200, R"({"count":0,"results":[]})"));
  server.on("GET", "/api/v1/project-config/industries/", FakeResponse::json(200, R"({"count":0,"results":[]})"));
}

void pump(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

bool render(const QString& outDir, bool signedIn, bool dark) {
  FakeServer server;
  answerFixtures(server, signedIn);

  auto preferences = std::make_shared<platform::MemoryPreferenceStore>();
  preferences->setString("themeMode", dark ? "dark" : "light");
  auto secrets = std::make_shared<platform::MemorySecureStore>();
  if (signedIn) platform::testing::run(secrets->write("idtoken", "screens-token"));

  varnook::AppOptions options;
  options.syncPreferences = preferences;
  options.asyncPreferences = std::make_shared<platform::AsyncPreferenceStore>(preferences);
  options.apiUrl = server.baseUrl() + "/api/v1/";
  options.secureStore = secrets;
  ostrel_ui_kit::applyOstrelAppTheme(dark);

  bool ok = true;
  {
    varnook::App app(options);
    varnook::MainWindow window;
    auto* view = new varnook::AppView(app.registry(), {}, &window);
    window.setCentralWidget(view);
    window.resize(1440, 900);
    window.show();
    pump(300);
    auto routes = app.registry()->read<varnook::routing::CurrentRouteBloc>();
    const QString folder = outDir + "/" + (signedIn ? "signed-in" : "signed-out") + "-" + (dark ? "dark" : "light");
    QDir().mkpath(folder);
    for (const auto& screen : kScreens) {
      routes->add(varnook::routing::CurrentRouteNewRouteRequested{screen.address,
                                                                  varnook::routing::AddToBrowserHistory{}});
      pump(150);
      const QString file = folder + "/" + screen.name + ".png";
      if (!window.grab().save(file)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(file));
        ok = false;
      }
    }
    delete window.takeCentralWidget();
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: varnook_screens <output dir>\n");
    return 2;
  }
  ostrel_ui_kit::loadOstrelFonts();
  const QString outDir = QString::fromLocal8Bit(argv[1]);
  int written = 0;
  bool ok = true;
  for (const bool signedIn : {false, true}) {
    for (const bool dark : {true, false}) {
      ok = render(outDir, signedIn, dark) && ok;
      written += static_cast<int>(kScreens.size());
    }
  }
  std::printf("%d screens written to %s\n", written, qPrintable(outDir));
  return ok ? 0 : 1;
}
