#include "varnook/authentication/repository/authentication_repository.h"

#include <gtest/gtest.h>

#include "varnook/authentication/testing/auth_fixture.h"

namespace varnook {
namespace {

using platform::testing::FakeResponse;
using platform::testing::run;
using platform::testing::start;

class AuthenticationRepositoryTest : public testing::AuthFixture {};

TEST_F(AuthenticationRepositoryTest, AppLinkExchangesTheTokenAndSignsTheUserIn) {
  testing::LogCapture logs;
  answerLogin("platform-token-1", "u1");
  std::vector<AuthenticationStatus> statuses;
  auto statusSub = auth->statusChanges().listen([&](const AuthenticationStatus& s) { statuses.push_back(s); });
  int signIns = 0;
  auto signInSub = auth->explicitSignIns().listen([&](const std::monostate&) { ++signIns; });

  redirect->expectBrowserLogin("s1");
  run(auth->processLoginAppLink(QUrl("ai.ostrel.varnook://login/s1?id_token=provider%2Btoken-1")));

  const auto request = server.requests().at(0);
  EXPECT_EQ(request.target, "/api/v1/users/login/?type=customer");
  EXPECT_EQ(request.body, "id_token=provider%2Btoken-1");
  EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_FALSE(request.header("Authorization"));
  EXPECT_EQ(auth->currentStatus(), AuthenticationStatus::authenticated);
  EXPECT_EQ(statuses, std::vector{AuthenticationStatus::authenticated});
  EXPECT_EQ(auth->credentialGeneration().value(), 1);
  EXPECT_EQ(signIns, 1);
  ASSERT_TRUE(users->cachedUser());
  EXPECT_EQ(users->cachedUser()->uid, "u1");
  EXPECT_EQ(run(tokens->getAuthToken()),
            ostrel_api::OstrelAuthToken(ostrel_api::UserTokenOstrelAuthToken{"platform-token-1"}));
  EXPECT_FALSE(prefs->containsKey("idtoken"));

  // Later API requests carry the platform token.
  server.on("GET", "/api/v1/users/me/", FakeResponse::json(200, testing::userJson("u1")));
  run(users->getUser());
  EXPECT_EQ(server.requests().back().header("Authorization"), "JWT platform-token-1");
  EXPECT_FALSE(logs.contains("platform-token-1"));
  EXPECT_FALSE(logs.contains("token-1"));
}

TEST_F(AuthenticationRepositoryTest, OtherLinksAreIgnored) {
  answerLogin("t", "u1");
  redirect->expectBrowserLogin("s1");
  // Links of another host, without a token, or whose state is not the open browser sign-in's
  // (a link made elsewhere) sign nobody in.
  for (const char* link : {"ai.ostrel.varnook://logout/s1?id_token=x", "ai.ostrel.varnook://login/s1?token=x",
                           "ai.ostrel.varnook://login/s1", "ai.ostrel.varnook://login/s1?id_token=",
                           "ai.ostrel.varnook://login?id_token=x", "ai.ostrel.varnook://login/s2?id_token=x",
                           "ai.ostrel.varnook://login?id_token=x&state=other"}) {
    SCOPED_TRACE(link);
    run(auth->processLoginAppLink(QUrl(link)));
  }
  EXPECT_EQ(server.requestCount(), 0u);
  EXPECT_EQ(auth->currentStatus(), std::nullopt);
}

TEST_F(AuthenticationRepositoryTest, ASecondLinkJoinsTheRunningSignInAndItsTokenIsNeverSent) {
  server.on("POST", "/api/v1/users/login/", [](const platform::testing::RecordedRequest&) {
    FakeResponse answer = FakeResponse::json(200, R"({"id_token":"p","user":)" + testing::userJson("u1") + "}");
    answer.holdUntil = "answer";
    return answer;
  });
  redirect->expectBrowserLogin("s1");
  auto first = start(auth->processLoginAppLink(QUrl("x://login/s1?id_token=first")));
  auto second = start(auth->processLoginAppLink(QUrl("x://login?id_token=second&state=s1")));
  ASSERT_TRUE(platform::testing::waitUntil([&] { return server.requestCount() == 1; }));
  EXPECT_FALSE(first->done);
  server.release("answer");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return first->done && second->done; }));
  EXPECT_FALSE(first->error);
  EXPECT_FALSE(second->error);
  ASSERT_EQ(server.requestCount(), 1u);
  EXPECT_EQ(server.requests()[0].body, "id_token=first");
  EXPECT_EQ(auth->credentialGeneration().value(), 1);
}

TEST_F(AuthenticationRepositoryTest, RefusedExchangesGiveTheUserReadableError) {
  struct Case {
    int status;
    std::string body;
    std::string message;  // empty: PhoneRequiredException
  };
  const Case cases[] = {
      {400, R"({"code":"first_name_required"})", "Please enter your first name."},
      {400, R"({"code":"wrong_login_type"})", "This email is already registered to a different account type."},
      {409, R"({"code":"account_already_exists"})", "An account with this email already exists."},
      {400, R"({"phone_number":["bad"]})", "Please enter a valid phone number, including the country code."},
      {502, "<html>Bad gateway</html>", "Unable to login (HTTP 502)"},
      {400, R"({"code":"something_new"})", "Unable to login (HTTP 400)"},
      {200, R"({"user":{"uid":"u1"}})", "Unable to login: id token not found"},
      {200, R"({"id_token":""})", "Unable to login: id token not found"},
      {200, R"(["id_token"])", "Unable to login: id token not found"},
      {400, R"({"code":"phone_required"})", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    server.on("POST", "/api/v1/users/login/", FakeResponse::json(c.status, c.body));
    try {
      signIn("provider");
      ADD_FAILURE() << "the sign-in should fail";
    } catch (const LoginException& error) {
      EXPECT_EQ(error.message(), c.message);
      EXPECT_EQ(std::string(error.what()), c.message);
    } catch (const PhoneRequiredException&) {
      EXPECT_TRUE(c.message.empty());
    }
    EXPECT_NE(auth->currentStatus(), AuthenticationStatus::authenticated);
  }
  EXPECT_EQ(run(tokens->getAuthToken()), std::nullopt);
}

TEST_F(AuthenticationRepositoryTest, MultiFactorAnswerEndsWithTheHandOffError) {
  server.on("POST", "/api/v1/users/login/",
            FakeResponse::json(200, R"({"code":"mfa_required","authorization_url":"https://idp/x"})"));
  EXPECT_THROW(signIn("provider"), MfaHandoffException);
}

TEST_F(AuthenticationRepositoryTest, AListenerThatCancelsWhileTheSignInIsPublishedAbandonsIt) {
  answerLogin("platform-token-2", "u1");
  auto sub = auth->credentialGeneration().listen([&](const int&) {
    if (auth->currentStatus() == AuthenticationStatus::authenticated) redirect->cancelPending();
  });
  int signIns = 0;
  auto signInSub = auth->explicitSignIns().listen([&](const std::monostate&) { ++signIns; });
  EXPECT_EQ(signIn("provider"), AuthenticationLoginOutcome::abandoned);
  EXPECT_EQ(auth->currentStatus(), AuthenticationStatus::unauthenticated);
  EXPECT_EQ(signIns, 0);
  EXPECT_EQ(users->cachedUser(), std::nullopt);
  EXPECT_EQ(run(tokens->getAuthToken()), std::nullopt);
}

TEST_F(AuthenticationRepositoryTest, LogOutKeepsOnlyTheMachineIdAndPendingUploadsAndRunsOnce) {
  answerLogin("platform-token-3", "u1");
  ASSERT_EQ(signIn("provider"), AuthenticationLoginOutcome::authenticated);
  prefs->setString("ostrel_machine_id", "m");
  prefs->setString("pending_annotation_finalization:a", "1");
  prefs->setString("pending_annotation_cleanup:b", "2");
  prefs->setString("localeLanguageCode", "de");
  prefs->setString("other", "x");
  int draftWipes = 0;
  auth->setClearDrafts([&](const std::string& uid) -> QCoro::Task<bool> {
    EXPECT_EQ(uid, "u1");
    ++draftWipes;
    co_return true;
  });
  const int generation = auth->credentialGeneration().value();

  secrets->removeGate = platform::SharedFuture<void>::pending();
  auto first = start(auth->logOut());
  auto second = start(auth->logOut());
  EXPECT_FALSE(first->done);
  secrets->removeGate.complete();
  ASSERT_TRUE(platform::testing::waitUntil([&] { return first->done && second->done; }));
  EXPECT_FALSE(first->error);
  EXPECT_FALSE(second->error);
  EXPECT_EQ(draftWipes, 1);
  auto keys = prefs->keys();
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (std::vector<std::string>{"ostrel_machine_id", "pending_annotation_cleanup:b",
                                            "pending_annotation_finalization:a"}));
  EXPECT_EQ(auth->logoutGeneration().value(), generation);
  EXPECT_EQ(auth->credentialGeneration().value(), generation + 1);
  EXPECT_EQ(auth->currentStatus(), AuthenticationStatus::unauthenticated);
  EXPECT_EQ(run(secrets->read(ApiTokenManager::kIdTokenKey)), std::nullopt);
  EXPECT_EQ(users->cachedUser(), std::nullopt);
}

TEST_F(AuthenticationRepositoryTest, SignOutWhoseWipeFailsStillSignsOutAndReportsIt) {
  answerLogin("platform-token-4", "u1");
  ASSERT_EQ(signIn("provider"), AuthenticationLoginOutcome::authenticated);
  const int generation = auth->credentialGeneration().value();

  // The credentials cannot be removed: nothing changes.
  secrets->failRemoves = true;
  try {
    run(auth->logOut());
    ADD_FAILURE() << "the sign-out should fail";
  } catch (const LogoutException& error) {
    EXPECT_STREQ(error.what(), "Unable to remove sign-in credentials. Please try again.");
  }
  EXPECT_EQ(auth->currentStatus(), AuthenticationStatus::authenticated);
  EXPECT_EQ(auth->credentialGeneration().value(), generation);

  // The credentials go but another preference stays: signed out all the same.
  secrets->failRemoves = false;
  prefs->setString("stubborn", "x");
  prefs->failRemovalOf = {"stubborn"};
  try {
    run(auth->logOut());
    ADD_FAILURE() << "the sign-out should report the incomplete wipe";
  } catch (const LogoutException& error) {
    EXPECT_STREQ(error.what(), "Unable to clear sign-out data. Please try again.");
  }
  EXPECT_EQ(auth->currentStatus(), AuthenticationStatus::unauthenticated);
  EXPECT_EQ(auth->credentialGeneration().value(), generation + 1);
  EXPECT_EQ(run(tokens->getAuthToken()), std::nullopt);
}

TEST_F(AuthenticationRepositoryTest, RecoveryWaitsForOpenAttemptsAndRunsOnceForTwoSignals) {
  answerLogin("platform-token-5", "u1");
  ASSERT_EQ(signIn("provider"), AuthenticationLoginOutcome::authenticated);
  const int generation = auth->credentialGeneration().value();

  redirect->beginAttempt();
  run(auth->recoverNativeSession());
  EXPECT_EQ(auth->currentStatus(), AuthenticationStatus::authenticated);
  EXPECT_TRUE(run(tokens->getAuthToken()).has_value());

  redirect->cancelPending();
  secrets->removeGate = platform::SharedFuture<void>::pending();
  auto first = start(auth->recoverNativeSession());
  auto second = start(auth->recoverNativeSession());
  // Signed out at once; the stored credentials go in the background.
  EXPECT_EQ(auth->currentStatus(), AuthenticationStatus::unauthenticated);
  EXPECT_EQ(run(tokens->getAuthToken()), std::nullopt);
  secrets->removeGate.complete();
  ASSERT_TRUE(platform::testing::waitUntil([&] { return first->done && second->done; }));
  EXPECT_EQ(auth->currentStatus(), AuthenticationStatus::unauthenticated);
  EXPECT_EQ(auth->credentialGeneration().value(), generation + 1);
  EXPECT_EQ(users->cachedUser(), std::nullopt);
  EXPECT_EQ(run(tokens->getAuthToken()), std::nullopt);
  // Recovery leaves the preferences and the sign-out generation alone.
  EXPECT_EQ(auth->logoutGeneration().value(), std::nullopt);
}

TEST_F(AuthenticationRepositoryTest, ServerInvalidatedSessionSignsOutThroughTheClient) {
  answerLogin("platform-token-6", "u1");
  ASSERT_EQ(signIn("provider"), AuthenticationLoginOutcome::authenticated);
  server.on("GET", "/api/v1/users/me/", FakeResponse::json(401, R"({"code":"session_invalidated"})"));
  run(users->getUser());
  ASSERT_TRUE(platform::testing::waitUntil(
      [&] { return auth->currentStatus() == AuthenticationStatus::unauthenticated; }));
  EXPECT_EQ(run(tokens->getAuthToken()), std::nullopt);
  // The retired token stays refused after a restart of the app.
  ASSERT_TRUE(platform::testing::waitUntil([&] {
    return prefs->containsKey(ApiTokenManager::markerKey(ApiTokenManager::kPendingLoginPrefix, "platform-token-6"));
  }));
}

}  // namespace
}  // namespace varnook
