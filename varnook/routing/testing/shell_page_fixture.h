#pragma once
// A routed page inside a real page frame, over the real sign-in and route services talking to
// the loopback fake server, with manual timers, a recording URL launcher and English texts.
#include <memory>
#include <string>

#include "ostrel_common/debug/debug_cubit.h"
#include "ostrel_ui_kit/components/feedback/os_banner.h"
#include "platform/app_services/url_launcher.h"
#include "platform/async/fake_time.h"
#include "platform/providers/registry.h"
#include "varnook/authentication/bloc/authentication_bloc.h"
#include "varnook/authentication/testing/auth_fixture.h"
#include "varnook/common/left_nav/app_left_nav.h"
#include "varnook/i18n/localization_scope.h"
#include "varnook/organizations/organizations_list/organizations_list_cubit.h"
#include "varnook/organizations/repository/organization_repository.h"
#include "varnook/routing/bloc/current_route_bloc.h"
#include "varnook/routing/delegates/platform_history.h"
#include "varnook/routing/page_frame/route_page_frame.h"
#include "varnook/routing/page_map.h"
#include "varnook/users/current_user/current_user_bloc.h"

namespace varnook::testing {

class ShellPageFixture : public AuthFixture {
 protected:
  void SetUp() override {
    AuthFixture::SetUp();
    routing::PlatformHistory::instance().reset();
    server.on("GET", "/api/v1/organizations/",
              platform::testing::FakeResponse::json(200, R"({"count":0,"results":[]})"));
    server.on("GET", "/api/v1/organizations/slugs/", platform::testing::FakeResponse::json(200, "[]"));
  }
  void TearDown() override {
    window.reset();
    if (routes) routes->close();
    if (userBloc) userBloc->close();
    if (authBloc) authBloc->close();
    platform::testing::pumpEvents(0);
    registry->dispose();
    AuthFixture::TearDown();
  }

  // Signs `user` in (empty: nobody) and builds the services, the window and the frame.
  void start(const std::string& user = userJson("11111111-2222-3333-4444-555555555555", R"(,"handle":"ann")")) {
    using platform::testing::FakeResponse;
    server.on("GET", "/api/v1/users/me/",
              user.empty() ? FakeResponse::json(401, R"({"detail":"no"})") : FakeResponse::json(200, user));
    authBloc = std::make_shared<AuthenticationBloc>(auth, users);
    orgs = std::make_shared<OrganizationsListCubit>(auth, users, std::make_shared<OrganizationRepository>(swagger));
    routes = std::make_shared<routing::CurrentRouteBloc>(authBloc, orgs, users);
    routes->setTimerService(timers);
    userBloc = std::make_shared<CurrentUserBloc>(users);
    registry->provide<ostrel_api::Swagger>(std::make_shared<ostrel_api::Swagger>(swagger));
    registry->provide<CurrentUserRepository>(users);
    registry->provide<CurrentUserBloc>(userBloc);
    registry->provide<routing::CurrentRouteBloc>(routes);
    registry->provide<ostrel_common::DebugCubit>(debug);
    registry->provide<platform::TimerService>(std::shared_ptr<platform::TimerService>(&timers, [](auto*) {}));
    registry->provide<platform::UrlLauncher>(launcher);
    registry->provideLazy<LeftNavBloc>([](platform::Registry& r) { return makeAppLeftNavBloc(r); },
                                       std::function([](LeftNavBloc& b) { b.close(); }));
    authBloc->add(AuthenticationCheckRequested{});
    ASSERT_TRUE(platform::testing::waitUntil(
        [&] { return !std::holds_alternative<AuthenticationUnknown>(authBloc->state()); }));

    window = std::make_unique<QWidget>();
    window->resize(1000, 700);
    scope = new i18n::LocalizationScope(window.get());
    scope->setLocale(i18n::Locale("en"));
    ostrel_ui_kit::OsSnackbarHost::install(window.get());
    frame = new routing::RoutePageFrame(registry, window.get());
    frame->resize(window->size());
    window->show();
  }

  void go(const std::string& address) {
    routes->add(routing::CurrentRouteNewRouteRequested{address});
    platform::testing::pumpEvents(20);
  }
  std::string currentAddress() const {
    const auto path = routing::currentPathOf(routes->state());
    return path ? path->fullUrl() : std::string();
  }

  // Makes the page's state inside the frame body, as the page stack does on first show.
  template <typename State = routing::RoutePageContentState>
  State* mount(const routing::RoutePageContentPtr& page) {
    auto state = page->createState();
    auto* raw = state.release();
    raw->setParent(frame->body());
    raw->initState(page, registry);
    raw->resize(frame->body()->size());
    frame->body()->show();
    raw->show();
    platform::testing::pumpEvents(0);
    return dynamic_cast<State*>(raw);
  }
  template <typename State = routing::RoutePageContentState>
  State* mountRoute(const routing::RoutePathPtr& path) {
    return mount<State>(routing::PageMap::instance().getPageContent(path));
  }

  platform::FakeClock clock;
  platform::FakeTimerService timers{clock};
  std::shared_ptr<platform::RecordingUrlLauncher> launcher = std::make_shared<platform::RecordingUrlLauncher>();
  std::shared_ptr<ostrel_common::DebugCubit> debug = std::make_shared<ostrel_common::DebugCubit>();
  std::shared_ptr<platform::Registry> registry = platform::Registry::createRoot();
  std::shared_ptr<AuthenticationBloc> authBloc;
  std::shared_ptr<OrganizationsListCubit> orgs;
  std::shared_ptr<routing::CurrentRouteBloc> routes;
  std::shared_ptr<CurrentUserBloc> userBloc;
  std::unique_ptr<QWidget> window;
  i18n::LocalizationScope* scope = nullptr;
  routing::RoutePageFrame* frame = nullptr;
};

}  // namespace varnook::testing
