#include "varnook/routing/bloc/current_route_bloc.h"

#include <gtest/gtest.h>

#include "ostrel_api/client/work_context.h"
#include "platform/async/fake_time.h"
#include "varnook/authentication/bloc/authentication_bloc.h"
#include "varnook/authentication/testing/auth_fixture.h"
#include "varnook/organizations/organizations_list/organizations_list_cubit.h"
#include "varnook/organizations/repository/organization_repository.h"
#include "varnook/routing/delegates/platform_history.h"
#include "varnook/routing/known_routes.h"
#include "varnook/routing/routes_config.h"
#include "varnook/routing/testing/route_state_fixture.h"

namespace varnook::routing {
namespace {

using platform::testing::FakeResponse;
using platform::testing::pumpEvents;
using platform::testing::waitUntil;

class CurrentRouteBlocTest : public RouteStateFixture {};

TEST_F(CurrentRouteBlocTest, AddressesWaitForTheAuthenticationStateAndTheLastOneWins) {
  start("", /*checkNow=*/false);
  go("/datasets/");
  go("/settings/profile");
  EXPECT_EQ(where(), "initial /settings/profile");
  EXPECT_TRUE(PlatformHistory::instance().entries().empty());
  checkAuthentication();
  settle();
  // Signed out on a private page: login, coming back afterwards.
  EXPECT_EQ(where(), "/login?redirect=%2Fsettings%2Fprofile @0");
  EXPECT_EQ(reported(), "/login?redirect=%2Fsettings%2Fprofile");
}

TEST_F(CurrentRouteBlocTest, SignedOutVisitorsSeePublicPlacesAsRequested) {
  start("");
  go("/papers/");
  EXPECT_EQ(where(), "/ > /papers/ @1");
  go("/@ann");
  EXPECT_EQ(where(), "/ > /@ann @1");
  // The public catalogue and the not-found page need an account.
  go("/datasets/");
  EXPECT_EQ(where(), "/login?redirect=%2Fdatasets%2F @0");
}

TEST_F(CurrentRouteBlocTest, SignedInUsersFollowOnlyLocalPostLoginRedirects) {
  start(user(""));
  const struct {
    const char* address;
    const char* expected;
  } cases[] = {
      {"/login?redirect=%2Fsettings%2Fprofile", "/ > /settings/profile @1"},
      {"/login?redirect=%2F%2Fevil.example%2Fx", "/ @0"},
      {"/login?redirect=https%3A%2F%2Fevil.example", "/ @0"},
      {"/login?redirect=%2F%5Cevil.example", "/ @0"},
      {"/login", "/ @0"},
      {"/waitlist", "/ @0"},
      {"/validate-email", "/ @0"},
  };
  for (const auto& c : cases) {
    go(c.address);
    EXPECT_EQ(where(), c.expected) << c.address;
  }
}

TEST_F(CurrentRouteBlocTest, NewUsersWithoutAHandlePickOneFirst) {
  start(R"({"uid":"11111111-2222-3333-4444-555555555555","type":"customer","in_waitlist":false,"date_joined":"2026-05-02T10:00:00Z"})");
  go("/settings/profile");
  EXPECT_EQ(where(), "/onboarding/username @0");
  EXPECT_EQ(reported(), "/onboarding/username");
}

TEST_F(CurrentRouteBlocTest, UsersWhoJoinedBeforeTheCutoffKeepTheirPage) {
  start(R"({"uid":"11111111-2222-3333-4444-555555555555","type":"customer","in_waitlist":false,"date_joined":"2025-05-02T10:00:00Z"})");
  go("/settings/profile");
  EXPECT_EQ(where(), "/ > /settings/profile @1");
}

TEST_F(CurrentRouteBlocTest, WaitlistedUsersSeeOnlyPublicPlaces) {
  start(R"({"uid":"11111111-2222-3333-4444-555555555555","type":"customer","in_waitlist":true,"handle":"ann"})");
  go("/@ann");
  EXPECT_EQ(where(), "/@ann @0");
  go("/settings/profile");
  EXPECT_EQ(where(), "/waitlist @0");
  go("/");
  EXPECT_EQ(where(), "/waitlist @0");
}

TEST_F(CurrentRouteBlocTest, PushReplaceAndPop) {
  start(user(""));
  go("/settings/profile");
  routes->add(CurrentRoutePushRequested{std::make_shared<const ArticlePath>("a1")});
  settle();
  EXPECT_EQ(where(), "/ > /settings/profile > /article/a1 @2");
  EXPECT_EQ(reported(), "/article/a1");
  routes->add(CurrentRoutePopRequested{});
  settle();
  EXPECT_EQ(where(), "/ > /settings/profile > /article/a1 @1");
  // A push cuts what lies above the current route.
  routes->add(CurrentRoutePushRequested{std::make_shared<const ArticlePath>("a2")});
  settle();
  EXPECT_EQ(where(), "/ > /settings/profile > /article/a2 @2");
  // Replacing with the route below leaves that route current, without a duplicate.
  routes->add(CurrentRoutePushReplacementRequested{getRouteStack("/settings/profile").back()});
  settle();
  EXPECT_EQ(where(), "/ > /settings/profile @1");
  routes->add(CurrentRoutePopRequested{});
  routes->add(CurrentRoutePopRequested{});
  settle();
  EXPECT_EQ(where(), "/ > /settings/profile @0");
}

TEST_F(CurrentRouteBlocTest, SigningOutReturnsToLoginWithTheCurrentPage) {
  start(user(""));
  go("/settings/profile");
  platform::testing::run(auth->logOut());
  settle();
  // The login place is public, so it is shown over home as the address asks.
  EXPECT_EQ(where(), "/ > /login?redirect=%2Fsettings%2Fprofile @1");
  EXPECT_EQ(reported(), "/settings/profile");
}

TEST_F(CurrentRouteBlocTest, RestrictedCoworkersStayOnTheirWork) {
  start(R"({"uid":"11111111-2222-3333-4444-555555555555","type":"coworker","in_waitlist":false,"handle":"cw"})");
  ostrel_api::CoworkerWorkPolicy::instance()->setWorkRoutingEnabled(true);
  settle();
  go("/");
  EXPECT_EQ(where(), "/sessions @0");
  go("/@acme/datasets/cars");
  EXPECT_EQ(where(), "/sessions > /404?from=%2F%40acme%2Fdatasets%2Fcars @1");
  go("/coworker/collection");
  EXPECT_EQ(where(), "/sessions > /coworker/collection @1");
}

TEST_F(CurrentRouteBlocTest, AKnownOrganizationSlugRereadsAProfileAddress) {
  slugsJson = "[]";
  server.on("GET", "/api/v1/organizations/slugs/", FakeResponse::json(200, slugsJson));
  start(user(""));
  go("/@acme");
  const auto before = where();
  server.on("GET", "/api/v1/organizations/slugs/", FakeResponse::json(200, R"(["acme"])"));
  const auto entries = PlatformHistory::instance().entries().size();
  platform::testing::run(orgs->loadOrganizations());
  settle();
  ASSERT_TRUE(orgs->state().knownOrganizationSlugs);
  // Re-read without a new history entry.
  EXPECT_EQ(PlatformHistory::instance().entries().size(), entries);
  EXPECT_EQ(before, "/ > /@acme @1");
  const auto* known = std::get_if<CurrentRouteKnown>(&routes->state());
  ASSERT_TRUE(known);
  EXPECT_EQ(known->currentPath()->className(), "OrganizationOverviewPath");
}

TEST_F(CurrentRouteBlocTest, WaitlistRefreshIsSharedAndApprovesTheUser) {
  const std::string waiting =
      R"({"uid":"11111111-2222-3333-4444-555555555555","type":"customer","in_waitlist":true,"handle":"ann","date_joined":"2025-01-01T00:00:00Z"})";
  start(waiting);
  go("/settings/profile");
  ASSERT_EQ(where(), "/waitlist @0");
  EXPECT_EQ(platform::testing::run(routes->refreshWaitlistAccess()), WaitlistRefreshResult::stillWaiting);

  server.on("GET", "/api/v1/users/me/",
            FakeResponse::json(200, R"({"uid":"11111111-2222-3333-4444-555555555555","type":"customer","in_waitlist":false,"handle":"ann","date_joined":"2025-01-01T00:00:00Z"})"));
  const auto before = server.requestCount();
  auto first = platform::testing::start(routes->refreshWaitlistAccess());
  auto second = platform::testing::start(routes->refreshWaitlistAccess());
  ASSERT_TRUE(waitUntil([&] { return first->done && second->done; }));
  EXPECT_EQ(*first->value, WaitlistRefreshResult::approved);
  EXPECT_EQ(*second->value, WaitlistRefreshResult::approved);
  EXPECT_EQ(server.requestCount() - before, 1u);
  settle();
  EXPECT_EQ(where(), "/ @0");
  // Nothing to refresh on an ordinary page.
  EXPECT_EQ(platform::testing::run(routes->refreshWaitlistAccess()), WaitlistRefreshResult::cancelled);
}

TEST_F(CurrentRouteBlocTest, ANavigationDuringTheRefreshCancelsIt) {
  start(R"({"uid":"11111111-2222-3333-4444-555555555555","type":"customer","in_waitlist":true,"handle":"ann"})");
  go("/waitlist");
  auto held = FakeResponse::json(
      200, R"({"uid":"11111111-2222-3333-4444-555555555555","type":"customer","in_waitlist":false})");
  held.holdUntil = "refresh";
  server.on("GET", "/api/v1/users/me/", held);
  auto refresh = platform::testing::start(routes->refreshWaitlistAccess());
  pumpEvents(20);
  go("/datasets/");
  server.release("refresh");
  ASSERT_TRUE(waitUntil([&] { return refresh->done; }));
  EXPECT_EQ(*refresh->value, WaitlistRefreshResult::cancelled);
}

TEST_F(CurrentRouteBlocTest, HostileAddressesNeverThrow) {
  start(user(""));
  for (const char* address : {"", "///", "%zz", "/@", "javascript:alert(1)", "//evil.example", "\\\\evil", "/\x01\x02",
                              "/\xff\xfe", "?redirect=/x", "#frag"}) {
    go(address);
    EXPECT_TRUE(std::holds_alternative<CurrentRouteKnown>(routes->state())) << address;
  }
}

}  // namespace
}  // namespace varnook::routing
