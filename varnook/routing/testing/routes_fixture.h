#pragma once
// The route state holder over the real sign-in services and the loopback server, with a registry
// holding it, for the views and operations that listen to it or post to it.
#include <memory>
#include <string>

#include "ostrel_api/client/work_context.h"
#include "platform/providers/registry.h"
#include "varnook/authentication/bloc/authentication_bloc.h"
#include "varnook/authentication/testing/auth_fixture.h"
#include "varnook/organizations/organizations_list/organizations_list_cubit.h"
#include "varnook/organizations/repository/organization_repository.h"
#include "varnook/routing/bloc/current_route_bloc.h"
#include "varnook/routing/delegates/platform_history.h"

namespace varnook::testing {

class RoutesFixture : public AuthFixture {
 protected:
  static constexpr const char* kUid = "11111111-2222-3333-4444-555555555555";

  void SetUp() override {
    AuthFixture::SetUp();
    routing::PlatformHistory::instance().reset();
    ostrel_api::CoworkerWorkPolicy::instance()->clearIdentity();
    server.on("GET", "/api/v1/organizations/", platform::testing::FakeResponse::json(200, R"({"count":0,"results":[]})"));
    server.on("GET", "/api/v1/organizations/slugs/", platform::testing::FakeResponse::json(200, "[]"));
    server.on("GET", "/api/v1/users/me/",
              platform::testing::FakeResponse::json(200, userJson(kUid, R"(,"handle":"ann","username":"ann")")));
    authBloc = std::make_shared<AuthenticationBloc>(auth, users);
    orgs = std::make_shared<OrganizationsListCubit>(auth, users, std::make_shared<OrganizationRepository>(swagger));
    routes = std::make_shared<routing::CurrentRouteBloc>(authBloc, orgs, users);
    registry->provide<routing::CurrentRouteBloc>(routes);
  }
  void TearDown() override {
    routes->close();
    authBloc->close();
    platform::testing::pumpEvents(0);
    ostrel_api::CoworkerWorkPolicy::instance()->clearIdentity();
    AuthFixture::TearDown();
  }

  // Signs the user of "/users/me/" in; the start address "/" resolves.
  void signInNow() {
    authBloc->add(AuthenticationCheckRequested{});
    ASSERT_TRUE(platform::testing::waitUntil(
        [&] { return std::holds_alternative<AuthenticationAuthenticated>(authBloc->state()); }));
    settle();
  }
  void settle() {
    platform::testing::pumpEvents(0);
    platform::testing::pumpEvents(20);
  }
  std::string current() const {
    const auto path = routing::currentPathOf(routes->state());
    return path ? path->fullUrl() : "none";
  }

  std::shared_ptr<platform::Registry> registry = platform::Registry::createRoot();
  std::shared_ptr<AuthenticationBloc> authBloc;
  std::shared_ptr<OrganizationsListCubit> orgs;
  std::shared_ptr<routing::CurrentRouteBloc> routes;
};

}  // namespace varnook::testing
