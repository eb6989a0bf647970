#include "varnook/users/current_user/current_user_repository.h"

#include <gtest/gtest.h>

#include "ostrel_api/client/api_http_exception.h"
#include "varnook/authentication/testing/auth_fixture.h"
#include "varnook/users/current_user/current_user_bloc.h"

namespace varnook {
namespace {

using platform::testing::FakeResponse;
using platform::testing::run;
using testing::userJson;

class CurrentUserRepositoryTest : public testing::AuthFixture {};

TEST_F(CurrentUserRepositoryTest, GetUserPublishesToTheNotifierAndReplaysTheLatestValue) {
  server.on("GET", "/api/v1/users/me/",
            FakeResponse::json(200, userJson("u1", R"(,"handle":"ann","handle_edit_count":2,"groups":["b","a"])")));
  int notified = 0;
  auto sub = users->identityNotifier().listen([&](const CurrentUserIdentity&) { ++notified; });
  const auto user = run(users->getUser());
  ASSERT_TRUE(user);
  EXPECT_EQ(users->handle(), "ann");
  EXPECT_EQ(users->handleEditCount(), 2);
  const CurrentUserIdentity first = users->identity();
  EXPECT_EQ(first.uid, "u1");
  EXPECT_EQ(first.identityGeneration, 1);

  // The same user again: new generation, same identity and rights; group order does not matter.
  server.on("GET", "/api/v1/users/me/", FakeResponse::json(200, userJson("u1", R"(,"groups":["a","b"])")));
  run(users->getUser());
  EXPECT_EQ(notified, 2);
  EXPECT_EQ(users->identity().identityGeneration, 1);
  EXPECT_EQ(users->identity().authorizationGeneration, first.authorizationGeneration);
  EXPECT_GT(users->identity().generation, first.generation);
  // A new right changes the rights' generation only.
  server.on("GET", "/api/v1/users/me/", FakeResponse::json(200, userJson("u1", R"(,"groups":["a","b"],"is_staff":true)")));
  run(users->getUser());
  EXPECT_EQ(users->identity().identityGeneration, 1);
  EXPECT_EQ(users->identity().authorizationGeneration, first.authorizationGeneration + 1);

  std::vector<std::optional<std::string>> seen;
  auto late = users->currentUserStream().listen(
      [&](const std::optional<User>& u) { seen.push_back(u ? u->uid : std::nullopt); });
  EXPECT_EQ(seen, (std::vector<std::optional<std::string>>{"u1"}));

  // 401: nobody is signed in.
  server.on("GET", "/api/v1/users/me/", FakeResponse::json(401, R"({"detail":"no"})"));
  EXPECT_EQ(run(users->getUser()), std::nullopt);
  EXPECT_EQ(seen.back(), std::nullopt);
  EXPECT_EQ(users->identity().uid, std::nullopt);
}

TEST_F(CurrentUserRepositoryTest, AnAnswerOvertakenByAnotherPublishIsDropped) {
  server.on("GET", "/api/v1/users/me/", [](const platform::testing::RecordedRequest&) {
    FakeResponse answer = FakeResponse::json(200, userJson("old"));
    answer.holdUntil = "me";
    return answer;
  });
  auto pending = platform::testing::start(users->getUser());
  ASSERT_TRUE(platform::testing::waitUntil([&] { return server.requestCount() == 1; }));
  User installed;
  installed.uid = "new";
  users->onUserWasExternallyUpdated(installed);
  server.release("me");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return pending->done; }));
  EXPECT_EQ((*pending->value)->uid, "new");
  EXPECT_EQ(users->cachedUser()->uid, "new");
}

TEST_F(CurrentUserRepositoryTest, RefreshChecksItIsStillTheSameAccount) {
  EXPECT_EQ(run(users->refreshUserIfCurrent([] { return true; })), std::nullopt);  // nobody
  EXPECT_EQ(server.requestCount(), 0u);
  User cached = User::fromJson(ostrel_api::Json::parse(
      userJson("u1", R"(,"date_joined":"2024-01-02T03:04:05Z")")));
  struct Case {
    std::string answer;
    std::string error;  // empty: no error
    bool refreshed;
  };
  const Case cases[] = {
      {R"({"uid":"u1","date_joined":"2024-01-02T03:04:05Z"})", "Incomplete access refresh response", false},
      {userJson("u1", R"(,"date_joined":"2024-01-02T04:04:05+01:00","handle":"h")"), "", true},
      {userJson("u2", R"(,"date_joined":"2024-01-02T03:04:05Z")"), "", false},
      {userJson("u1", R"(,"date_joined":"2025-01-02T03:04:05Z")"), "Changed access refresh identity", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    users->onUserWasExternallyUpdated(cached);
    server.on("GET", "/api/v1/users/me/", FakeResponse::json(200, c.answer));
    try {
      const auto fresh = run(users->refreshUserIfCurrent([] { return true; }));
      EXPECT_TRUE(c.error.empty());
      EXPECT_EQ(fresh.has_value(), c.refreshed);
      if (c.refreshed) EXPECT_EQ(users->handle(), "h");
    } catch (const CurrentUserStateError& error) {
      EXPECT_EQ(error.what(), c.error);
    }
  }
  // The caller's test turning false during the request: none, even for an error answer.
  users->onUserWasExternallyUpdated(cached);
  server.on("GET", "/api/v1/users/me/", FakeResponse::json(500, "{}"));
  bool current = true;
  auto pending = platform::testing::start(users->refreshUserIfCurrent([&] { return current; }));
  current = false;
  ASSERT_TRUE(platform::testing::waitUntil([&] { return pending->done; }));
  EXPECT_FALSE(pending->error);
  EXPECT_EQ(*pending->value, std::nullopt);
}

TEST_F(CurrentUserRepositoryTest, HandleAvailabilityAndHandleUpdate) {
  server.on("GET", "/api/v1/users/me/handle/availability/",
            FakeResponse::json(200, R"({"available":false,"reason":"taken"})"));
  EXPECT_EQ(run(users->checkHandleAvailability("ann b")), (HandleAvailabilityResult{false, "taken"}));
  EXPECT_EQ(server.requests().back().rawQuery, "_v=1.0.0&handle=ann%20b");
  server.on("GET", "/api/v1/users/me/handle/availability/", FakeResponse::json(200, "{}"));
  EXPECT_EQ(run(users->checkHandleAvailability("x")), (HandleAvailabilityResult{false, std::nullopt}));
  server.on("GET", "/api/v1/users/me/handle/availability/", FakeResponse::json(400, R"({"handle":["bad"]})"));
  try {
    run(users->checkHandleAvailability("x"));
    ADD_FAILURE();
  } catch (const ostrel_api::ApiHttpException& error) {
    EXPECT_EQ(error.statusCode(), 400);
    EXPECT_EQ(error.errorBody(), R"({"handle":["bad"]})");
  }

  server.on("PATCH", "/api/v1/users/me/",
            FakeResponse::json(200, userJson("u1", R"(,"handle":"neu","handle_edit_count":3)")));
  std::optional<std::string> published;
  auto sub = users->currentUserStream().listen([&](const std::optional<User>& u) { published = u ? u->uid : ""; });
  run(users->updateHandle("neu"));
  EXPECT_EQ(server.requests().back().body, R"({"handle":"neu"})");
  EXPECT_EQ(users->handle(), "neu");
  EXPECT_EQ(users->handleEditCount(), 3);
  EXPECT_EQ(published, "u1");
  server.on("PATCH", "/api/v1/users/me/", FakeResponse::json(409, R"({"code":"x"})"));
  EXPECT_THROW(run(users->updateHandle("x")), ostrel_api::ApiHttpException);
  EXPECT_EQ(users->handle(), "neu");
}

TEST_F(CurrentUserRepositoryTest, BlocFollowsTheStreamAndCountsAvatarReloadsPerUser) {
  CurrentUserBloc bloc(users);
  std::vector<CurrentUserState> states;
  auto sub = bloc.listen([&](const CurrentUserState& s) { states.push_back(s); });
  bloc.add(CurrentUserAvatarReloadRequested{});  // nobody yet: nothing
  platform::testing::pumpEvents(0);
  EXPECT_TRUE(std::holds_alternative<CurrentUserStateInitial>(bloc.state()));

  User ann;
  ann.uid = "ann";
  users->onUserWasExternallyUpdated(ann);
  for (int i = 0; i < 3; ++i) bloc.add(CurrentUserAvatarReloadRequested{});
  users->onUserWasExternallyUpdated(ann);  // same user: the count stays
  ASSERT_TRUE(platform::testing::waitUntil([&] { return states.size() == 5; }));
  EXPECT_EQ(avatarReloadCountOf(states.back()), 3);
  User bob;
  bob.uid = "bob";
  users->onUserWasExternallyUpdated(bob);
  users->invalidateCachedUserDueToLogout();
  ASSERT_TRUE(platform::testing::waitUntil([&] { return states.size() == 7; }));
  EXPECT_EQ(avatarReloadCountOf(states[5]), 0);
  EXPECT_TRUE(std::holds_alternative<CurrentUserUnavailable>(states[6]));

  // A bloc made after a publish starts from the latest user.
  users->onUserWasExternallyUpdated(ann);
  CurrentUserBloc late(users);
  ASSERT_TRUE(platform::testing::waitUntil([&] { return currentUserOf(late.state()).has_value(); }));
  EXPECT_EQ(currentUserOf(late.state())->uid, "ann");
}

}  // namespace
}  // namespace varnook
