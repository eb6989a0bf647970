// Renders the shell's own pages and views in the dark and the light theme offscreen, against a
// loopback fake server, and writes PNGs:
//   varnook_shell_shots <output folder>   ->   <folder>/<name>-<dark|light>.png
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cstdio>
#include <functional>
#include <memory>

#include "varnook/tools/shots_support.h"
#include "ostrel_api/client/api_client.h"
#include "ostrel_common/debug/debug_cubit.h"
#include "ostrel_ui_kit/components/common/os_motion.h"
#include "ostrel_ui_kit/components/feedback/os_banner.h"
#include "ostrel_ui_kit/components/menu/popup_menu.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include "platform/app_services/clipboard.h"
#include "platform/app_services/url_launcher.h"
#include "platform/preferences/preference_store.h"
#include "platform/providers/registry.h"
#include "platform/secure_store/secure_store.h"
#include "platform/testing/fake_server.h"
#include "varnook/authentication/bloc/authentication_bloc.h"
#include "varnook/authentication/repository/authentication_repository.h"
#include "varnook/authentication/token/api_token_manager.h"
#include "varnook/build_info/build_stamp.h"
#include "varnook/common/banners/save_failure_banners.h"
#include "varnook/debug/jx_performance_overlay.h"
#include "varnook/i18n/localization_scope.h"
#include "varnook/onboarding/handle_picker/handle_picker_page.h"
#include "varnook/organizations/organizations_list/organizations_list_cubit.h"
#include "varnook/organizations/repository/organization_repository.h"
#include "varnook/routing/bloc/current_route_bloc.h"
#include "varnook/routing/known_routes.h"
#include "varnook/routing/page_frame/bug_report_dialog.h"
#include "varnook/routing/page_frame/demo_pages.h"
#include "varnook/routing/page_frame/route_page_frame.h"
#include "varnook/routing/page_frame/toolbar_help_buttons.h"
#include "varnook/routing/page_map.h"
#include "varnook/routing/shell_pages.h"
#include "varnook/users/current_user/current_user_bloc.h"

using namespace varnook;
using platform::testing::FakeResponse;

namespace {

void pump(int ms) {
  QElapsedTimer timer;
  timer.start();
  do {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  } while (timer.elapsed() < ms);
}

class Canvas : public QWidget {
 public:
  void paintEvent(QPaintEvent*) override {
    QPainter(this).fillRect(rect(), QColor::fromRgba(ostrel_ui_kit::UIKitColor::getAppCanvasColor(this)));
  }
};

// The app's services over the fake server, as far as the shell's pages read them.
struct Services {
  platform::testing::FakeServer server;
  std::shared_ptr<platform::Registry> registry = platform::Registry::createRoot();
  std::shared_ptr<CurrentUserRepository> users;
  std::shared_ptr<AuthenticationBloc> authBloc;
  std::shared_ptr<routing::CurrentRouteBloc> routes;
  std::shared_ptr<CurrentUserBloc> userBloc;
  std::shared_ptr<ostrel_common::DebugCubit> debug = std::make_shared<ostrel_common::DebugCubit>();

  Services() {
    server.on("GET", "/api/v1/users/me/",
              FakeResponse::json(200, R"({"uid":"11111111-2222-3333-4444-555555555555","type":"customer",)"
                                      R"("in_waitlist":false,"is_staff":true,"date_joined":"2024-01-01T00:00:00Z"})"));
    server.on("GET", "/api/v1/users/me/handle/availability/", FakeResponse::json(200, R"({"available":true})"));
    server.on("GET", "/api/v1/organizations/", FakeResponse::json(200, R"({"count":0,"results":[]})"));
    server.on("GET", "/api/v1/organizations/slugs/", FakeResponse::json(200, "[]"));
    server.on("POST", "/api/v1/feedback/",
              FakeResponse::json(200, R"({"ai_response":"Thanks! We turned your idea into a prototype and will credit you."})"));
    auto tokens = std::make_shared<ApiTokenManager>(std::make_shared<platform::MemoryPreferenceStore>(),
                                                    std::make_shared<platform::MemorySecureStore>());
    ostrel_api::ApiClientConfig config;
    config.apiUrl = server.baseUrl() + "/api/v1/";
    config.authHeaderPrefix = "JWT";
    config.tokenManager = tokens;
    config.appVersion = [] { return std::string("1.0.0"); };
    auto swagger = std::make_shared<ostrel_api::Swagger>(ostrel_api::ApiClient::create(std::move(config)));
    users = std::make_shared<CurrentUserRepository>(*swagger);
    auto auth = std::make_shared<AuthenticationRepository>(*swagger, tokens, users);
    authBloc = std::make_shared<AuthenticationBloc>(auth, users);
    auto orgs = std::make_shared<OrganizationsListCubit>(auth, users, std::make_shared<OrganizationRepository>(*swagger));
    routes = std::make_shared<routing::CurrentRouteBloc>(authBloc, orgs, users);
    userBloc = std::make_shared<CurrentUserBloc>(users);
    registry->provide<ostrel_api::Swagger>(swagger);
    registry->provide<CurrentUserRepository>(users);
    registry->provide<CurrentUserBloc>(userBloc);
    registry->provide<routing::CurrentRouteBloc>(routes);
    registry->provide<ostrel_common::DebugCubit>(debug);
    registry->provide<platform::UrlLauncher>(std::make_shared<platform::RecordingUrlLauncher>());
    registry->provide<platform::Clipboard>(std::make_shared<platform::MemoryClipboard>());
    authBloc->add(AuthenticationCheckRequested{});
    pump(300);
  }
  ~Services() {
    routes->close();
    userBloc->close();
    authBloc->close();
    pump(0);
  }
};

// A window with texts, a snackbar host and the page frame.
struct Window {
  std::unique_ptr<Canvas> root = std::make_unique<Canvas>();
  routing::RoutePageFrame* frame = nullptr;
  Window(Services& services, QSize size) {
    root->resize(size);
    (new i18n::LocalizationScope(root.get()))->setLocale(i18n::Locale("en"));
    ostrel_ui_kit::OsSnackbarHost::install(root.get());
    frame = new routing::RoutePageFrame(services.registry, root.get());
    frame->resize(size);
  }
  template <typename State = routing::RoutePageContentState>
  State* mount(Services& services, const routing::RoutePathPtr& path) {
    auto page = routing::PageMap::instance().getPageContent(path);
    auto* state = page->createState().release();
    state->setParent(frame->body());
    state->initState(page, services.registry);
    auto* layout = frame->body()->layout() ? frame->body()->layout() : new QVBoxLayout(frame->body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(state);
    frame->setRoutePath(path);
    pump(0);
    frame->bind(state->routePageFrameBloc());
    frame->body()->show();
    return dynamic_cast<State*>(state);
  }
  // A view placed in the frame's body with room around it.
  void place(QWidget* view) {
    auto* layout = new QVBoxLayout(frame->body());
    layout->setContentsMargins(24, 24, 24, 24);
    view->setParent(frame->body());
    layout->addWidget(view);
    layout->addStretch(1);
    frame->body()->show();
  }
};

using Shot = std::function<std::unique_ptr<Window>(Services&)>;

std::unique_ptr<Window> handlePicker(Services& s, const QString& text) {
  auto w = std::make_unique<Window>(s, QSize(900, 640));
  auto* page = w->mount<HandlePickerPageState>(s, std::make_shared<routing::HandlePickerPath>());
  if (page && !text.isEmpty()) {
    page->field()->setText(text);
    pump(900);  // the real pause and the answer
  }
  return w;
}

}  // namespace

int main(int argc, char** argv) {
  varnook::tools::preferOffscreen();
  QApplication app(argc, argv);
  const auto folder = varnook::tools::prepareShots(argc, argv);
  if (!folder) return 2;
  const QString out = *folder;
  routing::registerShellPages();
  Services services;

  const std::pair<const char*, Shot> shots[] = {
      {"handle_picker", [](Services& s) { return handlePicker(s, {}); }},
      {"handle_picker_invalid", [](Services& s) { return handlePicker(s, "Ann"); }},
      {"handle_picker_available", [](Services& s) { return handlePicker(s, "ann_b-c"); }},
      {"page_frame_non_scrollable",
       [](Services& s) {
         auto w = std::make_unique<Window>(s, QSize(1100, 640));
         w->mount(s, std::make_shared<routing::NonScrollablePageFrameDemoPath>());
         return w;
       }},
      {"page_frame_scrollable",
       [](Services& s) {
         auto w = std::make_unique<Window>(s, QSize(1100, 640));
         w->mount(s, std::make_shared<routing::ScrollablePageFrameDemoPath>());
         return w;
       }},
      {"windows_demo",
       [](Services& s) {
         auto w = std::make_unique<Window>(s, QSize(900, 420));
         auto* page = w->mount<routing::MultiWindowsDemoPageState>(s, std::make_shared<routing::MultiWindowsDemoPath>());
         if (page) {
           page->addWindow(10);
           page->addWindow(20);
         }
         return w;
       }},
      {"bug_report_dialog",
       [](Services& s) {
         auto w = std::make_unique<Window>(s, QSize(800, 560));
         routing::BugReportDialog::show(w->frame, *s.registry);
         return w;
       }},
      {"bug_report_response",
       [](Services& s) {
         auto w = std::make_unique<Window>(s, QSize(800, 560));
         if (auto* route = routing::BugReportDialog::show(w->frame, *s.registry)) {
           auto* dialog = qobject_cast<routing::BugReportDialog*>(route->content());
           dialog->textField()->setPlainText("The export button is gone");
           dialog->submit();
           pump(400);
         }
         return w;
       }},
      {"toolbar_help",
       [](Services& s) {
         auto w = std::make_unique<Window>(s, QSize(700, 480));
         auto* row = new QWidget;
         auto* layout = new QHBoxLayout(row);
         layout->addStretch(1);
         auto* help = new routing::ToolbarHelpButton(s.registry, row);
         layout->addWidget(new routing::ToolbarBugReportButton(s.registry, row));
         layout->addWidget(new routing::ToolbarContactSupportButton(s.registry, row));
         layout->addWidget(help);
         w->place(row);
         w->root->show();
         pump(50);
         help->controller()->toggleFromTrigger();
         return w;
       }},
      {"banners_and_version",
       [](Services& s) {
         auto w = std::make_unique<Window>(s, QSize(700, 420));
         auto* column = new QWidget;
         auto* v = new QVBoxLayout(column);
         v->addWidget(new SequenceOutcomeFormBanner(SequenceOutcomeSaveFailure::validation,
                                                    {"Start must be before end.", "Label is required."}, column));
         v->addWidget(lineReviewSaveFailedBanner([] {}, column));
         v->addWidget(lineReviewReloadedBanner(column));
         v->addWidget(new BuildStampContent("1.4.0 abc1234", "abc1234", s.registry, column));
         w->place(column);
         return w;
       }},
      {"performance_overlay",
       [](Services& s) {
         auto w = std::make_unique<Window>(s, QSize(600, 300));
         auto* overlay = new JxPerformanceOverlay(s.registry, new Canvas);
         w->place(overlay);
         if (!s.debug->state().showPerformanceOverlay) s.debug->toggleShowPerformanceOverlay();
         pump(20);
         if (overlay->overlay()) {
           for (int i = 0; i < 90; ++i) overlay->overlay()->recordFrame(i % 17 == 0 ? 40 : 12 + i % 5);
         }
         return w;
       }},
  };
  int written = 0;
  for (bool dark : {true, false}) {
    ostrel_ui_kit::applyOstrelAppTheme(dark);
    for (const auto& [name, make] : shots) {
      auto window = make(services);
      window->root->show();
      pump(60);
      const QImage image = window->root->grab().toImage();
      varnook::tools::saveShot(image, out, name, dark, written);
    }
  }
  return varnook::tools::finishShots(written, out);
}
