#pragma once
// The route state holder over the real sign-in services, talking to the loopback server.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ostrel_api/client/work_context.h"
#include "platform/async/fake_time.h"
#include "varnook/authentication/bloc/authentication_bloc.h"
#include "varnook/authentication/testing/auth_fixture.h"
#include "varnook/organizations/organizations_list/organizations_list_cubit.h"
#include "varnook/organizations/repository/organization_repository.h"
#include "varnook/routing/bloc/current_route_bloc.h"
#include "varnook/routing/delegates/platform_history.h"

namespace varnook::routing {

using platform::testing::FakeResponse;
using platform::testing::pumpEvents;
using platform::testing::waitUntil;

class RouteStateFixture : public varnook::testing::AuthFixture {
 protected:
  void SetUp() override {
    AuthFixture::SetUp();
    PlatformHistory::instance().reset();
    auto& policy = *ostrel_api::CoworkerWorkPolicy::instance();
    policy.clearIdentity();
    server.on("GET", "/api/v1/organizations/", FakeResponse::json(200, R"({"count":0,"results":[]})"));
    server.on("GET", "/api/v1/organizations/slugs/", FakeResponse::json(200, slugsJson));
  }
  void TearDown() override {
    if (routes) routes->close();
    if (authBloc) authBloc->close();
    pumpEvents(0);
    ostrel_api::CoworkerWorkPolicy::instance()->clearIdentity();
    AuthFixture::TearDown();
  }

  // Builds the holders; `userJson` is the signed-in user, or empty for nobody.
  void start(const std::string& user, bool checkNow = true) {
    if (user.empty()) {
      server.on("GET", "/api/v1/users/me/", FakeResponse::json(401, R"({"detail":"no"})"));
    } else {
      server.on("GET", "/api/v1/users/me/", FakeResponse::json(200, user));
    }
    authBloc = std::make_shared<AuthenticationBloc>(auth, users);
    orgs = std::make_shared<OrganizationsListCubit>(auth, users, std::make_shared<OrganizationRepository>(swagger));
    routes = std::make_shared<CurrentRouteBloc>(authBloc, orgs, users);
    routes->setTimerService(timers);
    if (checkNow) checkAuthentication();
  }
  void checkAuthentication() {
    authBloc->add(AuthenticationCheckRequested{});
    ASSERT_TRUE(waitUntil([&] { return !std::holds_alternative<AuthenticationUnknown>(authBloc->state()); }));
  }

  void go(const std::string& address, BrowserHistoryConfig config = AddToBrowserHistory{}) {
    routes->add(CurrentRouteNewRouteRequested{address, config});
    settle();
  }
  void settle() {
    pumpEvents(0);
    pumpEvents(20);
  }

  // The printed stack and index, e.g. "/ > /login?redirect=%2Fsettings%2Fprofile @1".
  std::string where() const {
    const auto* known = std::get_if<CurrentRouteKnown>(&routes->state());
    if (!known) return "initial " + std::get<CurrentRouteInitial>(routes->state()).configuration;
    std::string out;
    for (const auto& path : known->stack) out += (out.empty() ? "" : " > ") + path->fullUrl();
    return out + " @" + std::to_string(known->index);
  }
  const std::string& reported() const { return PlatformHistory::instance().current(); }

  static std::string user(const std::string& extra) {
    return R"({"uid":"11111111-2222-3333-4444-555555555555","type":"customer","in_waitlist":false,"handle":"ann")" +
           extra + "}";
  }

  std::string slugsJson = R"(["acme"])";
  platform::FakeClock clock;
  platform::FakeTimerService timers{clock};
  std::shared_ptr<AuthenticationBloc> authBloc;
  std::shared_ptr<OrganizationsListCubit> orgs;
  std::shared_ptr<CurrentRouteBloc> routes;
};

}  // namespace varnook::routing
