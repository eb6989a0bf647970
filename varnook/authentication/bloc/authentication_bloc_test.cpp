#include "varnook/authentication/bloc/authentication_bloc.h"

#include <gtest/gtest.h>

#include "platform/async/fake_time.h"
#include "varnook/authentication/logout/logout_bloc.h"
#include "varnook/authentication/testing/auth_fixture.h"
#include "varnook/organizations/organizations_list/organizations_list_cubit.h"

namespace varnook {
namespace {

using platform::testing::FakeResponse;
using platform::testing::run;
using platform::testing::waitUntil;
using testing::userJson;

class AuthenticationStateHoldersTest : public testing::AuthFixture {};

TEST_F(AuthenticationStateHoldersTest, CheckAcceptsTheStoredSessionOrFindsNobody) {
  AuthenticationBloc bloc(auth, users);
  EXPECT_TRUE(std::holds_alternative<AuthenticationUnknown>(bloc.state()));
  server.on("GET", "/api/v1/users/me/", FakeResponse::json(401, "{}"));
  bloc.add(AuthenticationCheckRequested{});
  ASSERT_TRUE(waitUntil([&] { return std::holds_alternative<AuthenticationUnauthenticated>(bloc.state()); }));
  EXPECT_EQ(bloc.acceptedUserCheck().value(), std::nullopt);

  server.on("GET", "/api/v1/users/me/", FakeResponse::json(200, userJson("u1")));
  bloc.add(AuthenticationCheckRequested{});
  ASSERT_TRUE(waitUntil([&] { return std::holds_alternative<AuthenticationAuthenticated>(bloc.state()); }));
  ASSERT_TRUE(bloc.acceptedUserCheck().value());
  EXPECT_EQ(bloc.acceptedUserCheck().value()->identity.uid, "u1");
  EXPECT_EQ(bloc.acceptedUserCheck().value()->generation, 0);
  EXPECT_EQ(bloc.credentialGeneration(), 0);
}

TEST_F(AuthenticationStateHoldersTest, ASignInPublishedDuringACheckWinsOverTheCheck) {
  AuthenticationBloc bloc(auth, users);
  server.on("GET", "/api/v1/users/me/", [](const platform::testing::RecordedRequest&) {
    FakeResponse answer = FakeResponse::json(401, "{}");
    answer.holdUntil = "me";
    return answer;
  });
  bloc.add(AuthenticationCheckRequested{});
  ASSERT_TRUE(waitUntil([&] { return server.requestCount() == 1; }));
  answerLogin("platform-token", "u1");
  ASSERT_EQ(signIn("provider"), AuthenticationLoginOutcome::authenticated);
  ASSERT_TRUE(waitUntil([&] { return std::holds_alternative<AuthenticationAuthenticated>(bloc.state()); }));
  server.release("me");
  platform::testing::pumpEvents(100);
  EXPECT_TRUE(std::holds_alternative<AuthenticationAuthenticated>(bloc.state()));
  EXPECT_EQ(bloc.credentialGeneration(), 1);
}

TEST_F(AuthenticationStateHoldersTest, LogoutWaitsAtMostFiveSecondsForTheAnalyticsFlush) {
  answerLogin("platform-token", "u1");
  ASSERT_EQ(signIn("provider"), AuthenticationLoginOutcome::authenticated);
  platform::FakeClock clock;
  platform::FakeTimerService timers(clock);
  auto never = platform::SharedFuture<void>::pending();
  LogoutBloc bloc(auth, users, [never]() -> QCoro::Task<> { co_await never.wait(); }, nullptr, timers);
  std::vector<LogoutState> states;
  auto sub = bloc.listen([&](const LogoutState& s) { states.push_back(s); });
  bloc.add(LogoutRequested{});
  ASSERT_TRUE(waitUntil([&] { return !states.empty(); }));
  clock.advance(std::chrono::milliseconds(4999));
  platform::testing::pumpEvents(20);
  EXPECT_EQ(auth->currentStatus(), AuthenticationStatus::authenticated);
  clock.advance(std::chrono::milliseconds(1));
  ASSERT_TRUE(waitUntil([&] { return states.size() == 2; }));
  EXPECT_TRUE(std::holds_alternative<LogoutInProgress>(states[0]));
  EXPECT_TRUE(std::holds_alternative<LogoutInitial>(states[1]));
  EXPECT_EQ(auth->currentStatus(), AuthenticationStatus::unauthenticated);
  never.complete();

  // A failing sign-out ends in the error state.
  secrets->failRemoves = true;
  LogoutBloc failing(auth, users, nullptr, nullptr, timers);
  auto failingSub = failing.listen([&](const LogoutState& s) { states.push_back(s); });
  failing.add(LogoutRequested{});
  ASSERT_TRUE(waitUntil([&] { return std::holds_alternative<LogoutError>(failing.state()); }));
}

TEST_F(AuthenticationStateHoldersTest, OrganizationsListLoadsBothAndStartsOverForANewViewer) {
  server.on("GET", "/api/v1/organizations/slugs/", FakeResponse::json(200, R"(["acme","beta"])"));
  server.on("GET", "/api/v1/organizations/",
            FakeResponse::json(200, R"({"count":1,"results":[{"name":"Acme","slug":"acme"}]})"));
  auto organizations = std::make_shared<OrganizationRepository>(
      swagger, [auth = auth] { return auth->credentialGeneration().value(); });
  OrganizationsListCubit cubit(auth, users, organizations);
  run(cubit.loadOrganizations());
  ASSERT_TRUE(cubit.state().organizations.data);
  EXPECT_EQ(cubit.state().organizations.data->at(0).slug, "acme");
  EXPECT_EQ(cubit.state().knownOrganizationSlugs, (std::set<std::string>{"acme", "beta"}));

  // The slugs failing fails the whole load; the known slugs stay.
  server.on("GET", "/api/v1/organizations/slugs/", FakeResponse::json(500, "{}"));
  run(cubit.loadOrganizations());
  EXPECT_TRUE(cubit.state().organizations.hasError());
  EXPECT_EQ(cubit.state().knownOrganizationSlugs, (std::set<std::string>{"acme", "beta"}));

  // A late answer for the previous viewer is dropped; the new viewer's load replaces it.
  server.on("GET", "/api/v1/organizations/slugs/", [](const platform::testing::RecordedRequest&) {
    FakeResponse answer = FakeResponse::json(200, R"(["old"])");
    answer.holdUntil = "slugs";
    return answer;
  });
  const auto before = server.requestCount();
  auto stale = platform::testing::start(cubit.loadOrganizations());
  ASSERT_TRUE(waitUntil([&] { return server.requestCount() >= before + 2; }));
  server.on("GET", "/api/v1/organizations/slugs/", FakeResponse::json(200, R"(["mine"])"));
  answerLogin("platform-token", "u2");
  ASSERT_EQ(signIn("provider"), AuthenticationLoginOutcome::authenticated);
  EXPECT_GE(cubit.state().viewerGeneration, 1);
  server.release("slugs");
  ASSERT_TRUE(waitUntil([&] { return stale->done && cubit.state().knownOrganizationSlugs.has_value(); }));
  platform::testing::pumpEvents(50);
  EXPECT_EQ(cubit.state().knownOrganizationSlugs, (std::set<std::string>{"mine"}));
  cubit.close();
}

}  // namespace
}  // namespace varnook
