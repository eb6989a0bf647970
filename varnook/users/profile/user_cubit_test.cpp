#include "varnook/users/profile/user_cubit.h"

#include <gtest/gtest.h>

#include "ostrel_api/client/api_http_exception.h"
#include "varnook/authentication/testing/auth_fixture.h"

namespace varnook {
namespace {

using platform::testing::FakeResponse;
using platform::testing::run;
using platform::testing::waitUntil;
using testing::userJson;

class UserCubitTest : public testing::AuthFixture {
 protected:
  std::shared_ptr<UserRepository> repository = std::make_shared<UserRepository>(swagger);

  bool settled(const UserCubit& cubit) {
    return waitUntil([&] { return !std::holds_alternative<UserStateLoading>(cubit.state()); });
  }
};

TEST_F(UserCubitTest, RefusedCredentialsFallBackToThePublicProfileOnly) {
  struct Case {
    int first;
    int publicStatus;  // 0: no public route
    std::string publicBody;
    bool loaded;
    int requests;
  };
  const Case cases[] = {
      {403, 200, userJson("u-pub"), true, 2},
      {401, 200, userJson("u-pub"), true, 2},
      {403, 200, "[1,2]", false, 2},   // not an object: the first answer's error
      {403, 500, "{}", false, 2},
      {404, 0, "", false, 1},          // not found: no second try
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    server.clearRequests();
    server.on("GET", "/api/v1/users/%40bob/", FakeResponse::json(c.first, R"({"detail":"no"})"));
    if (c.publicStatus) server.on("GET", "/api/v1/users/public/bob/", FakeResponse::json(c.publicStatus, c.publicBody));
    try {
      const auto user = run(repository->getUser("bob"));
      EXPECT_TRUE(c.loaded);
      EXPECT_EQ(user.uid, "u-pub");
    } catch (const ostrel_api::ApiHttpException& error) {
      EXPECT_FALSE(c.loaded);
      EXPECT_EQ(error.statusCode(), c.first);
    }
    EXPECT_EQ(server.requestCount(), static_cast<std::size_t>(c.requests));
  }
}

TEST_F(UserCubitTest, OwnProfileStartsLoadedAndOthersLoadOnce) {
  server.on("GET", "/api/v1/users/me/", FakeResponse::json(200, userJson("me-1", R"(,"username":"ann")")));
  run(users->getUser());
  server.on("GET", "/api/v1/users/%40bob/", FakeResponse::json(200, userJson("u-bob", R"(,"username":"bob")")));
  UserCubitProvider provider(auth, users, repository);
  const auto before = server.requestCount();

  auto own = provider.getUserCubit("ann");
  ASSERT_TRUE(std::holds_alternative<UserStateLoaded>(own->state()));
  EXPECT_EQ(server.requestCount(), before);

  auto bob = provider.getUserCubit("bob");
  EXPECT_EQ(provider.getUserCubit("bob"), bob);  // one holder, one request per handle
  ASSERT_TRUE(settled(*bob));
  EXPECT_EQ(std::get<UserStateLoaded>(bob->state()).user.uid, "u-bob");
  EXPECT_EQ(server.requestCount(), before + 1);

  // Another viewer: the cache starts over, the old holder is left to whoever holds it.
  users->invalidateCachedUserDueToLogout();
  EXPECT_EQ(provider.cachedCount(), 0u);
  EXPECT_NE(provider.getUserCubit("bob"), bob);
}

TEST_F(UserCubitTest, PublishedSocialLinksReachTheOpenOwnProfileOnly) {
  server.on("GET", "/api/v1/users/me/",
            FakeResponse::json(200, userJson("me-1", R"(,"username":"ann","github_url":"https://g/old")")));
  run(users->getUser());
  server.on("GET", "/api/v1/users/%40bob/", FakeResponse::json(200, userJson("u-bob", R"(,"username":"bob")")));
  UserCubitProvider provider(auth, users, repository);
  auto own = provider.getUserCubit("ann");
  auto bob = provider.getUserCubit("bob");
  ASSERT_TRUE(settled(*bob));

  ostrel_api::User edited = *users->cachedUser();
  edited.github_url.reset();
  edited.x_url = "https://x/ann";
  users->onUserWasExternallyUpdated(edited);
  const auto& mine = std::get<UserStateLoaded>(own->state()).user;
  EXPECT_EQ(mine.github_url, std::nullopt);  // cleared links are cleared
  EXPECT_EQ(mine.x_url, "https://x/ann");
  EXPECT_EQ(std::get<UserStateLoaded>(bob->state()).user.x_url, std::nullopt);
}

TEST_F(UserCubitTest, AFailedLoadIsRetried) {
  server.on("GET", "/api/v1/users/%40bob/", FakeResponse::json(500, R"({"detail":"boom"})"));
  UserCubitProvider provider(nullptr, users, repository);
  auto bob = provider.getUserCubit("bob");
  ASSERT_TRUE(settled(*bob));
  ASSERT_TRUE(std::holds_alternative<UserStateFailed>(bob->state()));
  server.on("GET", "/api/v1/users/%40bob/", FakeResponse::json(200, userJson("u-bob")));
  run(bob->loadUser());
  EXPECT_TRUE(std::holds_alternative<UserStateLoaded>(bob->state()));
}

}  // namespace
}  // namespace varnook
