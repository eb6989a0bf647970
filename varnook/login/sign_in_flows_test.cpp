// Whole sign-in cycles against the loopback server, which plays both the identity provider and
// the platform API: social sign-in through the browser and its app link, e-mail and SMS codes.
#include <gtest/gtest.h>

#include <QUrlQuery>

#include "ostrel_common/login/otp/otp_login_cubit.h"
#include "platform/app_services/url_launcher.h"
#include "platform/http/http_client.h"
#include "varnook/authentication/repository/auth0_browser_attempt.h"
#include "varnook/authentication/repository/social_login.h"
#include "varnook/authentication/testing/auth_fixture.h"
#include "varnook/login/id_token_login_cubit.h"

namespace varnook::login {
namespace {

using namespace ostrel_common::login;
using platform::testing::FakeResponse;
using platform::testing::pumpEvents;
using platform::testing::run;
using platform::testing::start;

class SignInFlowsTest : public varnook::testing::AuthFixture {
 protected:
  std::shared_ptr<platform::http::HttpClient> http = std::make_shared<platform::http::HttpClient>();

  OtpProviderConfig provider() {
    return {"tenant.example", "client-1", "aud", QUrl(QString::fromStdString(server.baseUrl()))};
  }
  void answerProvider() {
    server.on("POST", "/passwordless/start", FakeResponse::json(200, "{}"));
    server.on("POST", "/oauth/token",
              FakeResponse::json(200, R"({"id_token":"provider-id","refresh_token":"r","access_token":"a"})"));
  }
  // The code login of the form; it lives as long as the form (closing it gives up its attempt).
  std::unique_ptr<OtpLoginCubit> codeLogin;

  // Sends a code and confirms it through the code login, with this repository's attempt.
  std::shared_ptr<const OtpTokens> confirmCode(std::shared_ptr<OtpLoginRepository> service, const std::string& connection,
                                               const std::string& recipient) {
    codeLogin = std::make_unique<OtpLoginCubit>(service, [this, connection] { return auth->beginOtpLogin(connection); });
    run(codeLogin->sendCode(recipient));
    EXPECT_TRUE(std::holds_alternative<OtpLoginSendCodeSuccessState>(codeLogin->state()));
    run(codeLogin->validateCode("123456", recipient));
    const auto* success = std::get_if<OtpLoginValidateCodeSuccessState>(&codeLogin->state());
    return success ? success->tokens : nullptr;
  }
  // An authenticated API call carries the platform token; signing out removes it.
  void expectSignedInThenSignOut(const std::string& platformToken) {
    EXPECT_EQ(auth->currentStatus(), AuthenticationStatus::authenticated);
    server.on("GET", "/api/v1/users/me/", FakeResponse::json(200, varnook::testing::userJson("u1")));
    run(users->getUser());
    EXPECT_EQ(server.requests().back().header("Authorization"), "JWT " + platformToken);
    run(auth->logOut());
    EXPECT_EQ(auth->currentStatus(), AuthenticationStatus::unauthenticated);
    EXPECT_EQ(run(tokens->getAuthToken()), std::nullopt);
  }
};

TEST_F(SignInFlowsTest, SocialSignInOpensTheBrowserAndTheLinkWithItsStateSignsIn) {
  varnook::testing::LogCapture logs;
  const auto offered = socialLoginProvidersFor({" apple ", "huggingface", ""});
  ASSERT_EQ(offered.size(), 3u);
  EXPECT_EQ(offered[0].id, "google");
  EXPECT_EQ(offered[2].connection, "github");

  platform::RecordingUrlLauncher browser;
  Auth0SocialLogin social("github", {"tenant.example", "client-1", apiUrl() + "users/..", "ai.ostrel.varnook://"});
  Auth0SocialLogin google("google-oauth2", {"tenant.example", "client 1", "https://api.example/api/v1",
                                            "ai.ostrel.varnook://"});
  EXPECT_EQ(google.authorizeUrl("abc").toString(QUrl::FullyEncoded),
            "https://tenant.example/authorize?response_type=code&client_id=client%201&redirect_uri="
            "https%3A%2F%2Fapi.example%2Fapi%2Fv1%2Fusers%2Flogin%2F%3Ftype%3Dcustomer%26redirect_url%3D"
            "ai.ostrel.varnook%3A%2F%2Flogin%2Fabc&scope=openid%20profile%20email&connection=google-oauth2&state=abc");
  ASSERT_TRUE(social.login(browser, *redirect));
  ASSERT_EQ(browser.opened().size(), 1u);
  const std::string state = QUrlQuery(browser.opened()[0]).queryItemValue("state").toStdString();
  EXPECT_EQ(state.size(), 32u);

  // A link that does not carry the open sign-in's state is ignored.
  answerLogin("platform-social", "u1");
  run(auth->processLoginAppLink(QUrl("ai.ostrel.varnook://login/forged?id_token=attacker")));
  EXPECT_EQ(server.requestCount(), 0u);
  // The browser comes back with the answer.
  run(auth->processLoginAppLink(QUrl(QString::fromStdString("ai.ostrel.varnook://login/" + state + "?id_token=p1"))));
  EXPECT_EQ(server.requests().at(0).target, "/api/v1/users/login/?type=customer");
  expectSignedInThenSignOut("platform-social");
  // After signing out, the old link no longer signs in.
  server.clearRequests();
  run(auth->processLoginAppLink(QUrl(QString::fromStdString("ai.ostrel.varnook://login/" + state + "?id_token=p1"))));
  EXPECT_EQ(server.requestCount(), 0u);
  EXPECT_FALSE(logs.contains("platform-social"));
  EXPECT_FALSE(logs.contains(state));
}

TEST_F(SignInFlowsTest, EmailCodeSignsInAsCoworker) {
  varnook::testing::LogCapture logs;
  answerProvider();
  answerLogin("platform-email", "u1");
  auto service = std::make_shared<EmailLoginRepository>(provider(), http, swagger);
  const auto confirmed = confirmCode(service, "email", "jo@example.com");
  ASSERT_TRUE(confirmed);
  IdTokenLoginCubit login(auth);
  const LoginResult result = run(login.loginTokens(confirmed));
  EXPECT_EQ(result.outcome, LoginOutcome::success);
  EXPECT_EQ(login.state().status, LoginStatus::success);
  const auto exchange = server.requests().at(2);
  EXPECT_EQ(exchange.target, "/api/v1/users/login/?type=coworker");
  EXPECT_EQ(exchange.body, "id_token=provider-id");
  expectSignedInThenSignOut("platform-email");
  EXPECT_FALSE(logs.contains("jo@example.com"));
  EXPECT_FALSE(logs.contains("provider-id"));
}

TEST_F(SignInFlowsTest, SmsCodeOfANewCoworkerAsksForThePhoneThenCreatesTheAccount) {
  varnook::testing::LogCapture logs;
  answerProvider();
  auto service = std::make_shared<SmsLoginRepository>(provider(), http);
  const auto confirmed = confirmCode(service, "sms", "+12015550123");
  ASSERT_TRUE(confirmed);
  server.on("POST", "/api/v1/users/login/", FakeResponse::json(400, R"({"code":"phone_required"})"));
  IdTokenLoginCubit login(auth);
  EXPECT_EQ(run(login.loginTokens(confirmed)).outcome, LoginOutcome::needsPhone);
  EXPECT_EQ(login.state(), (IdTokenLoginState{LoginStatus::idle, std::nullopt}));

  server.on("POST", "/api/v1/users/login/", FakeResponse::json(400, R"({"code":"first_name_required"})"));
  const auto refused = run(login.loginTokens(confirmed, {"2015550123", "US", "", "Doe", "us"}));
  EXPECT_EQ(refused, (LoginResult{LoginOutcome::failure, "Please enter your first name."}));
  EXPECT_EQ(login.state().error, "Please enter your first name.");
  // A failing server's own words never reach the screen.
  server.on("POST", "/api/v1/users/login/",
            FakeResponse::json(500, R"({"message":"could not connect to postgres://admin:hunter2@10.0.0.5/users"})"));
  const auto failed = run(login.loginTokens(confirmed, {"2015550123", "US", "Jo", "Doe", "us"}));
  EXPECT_EQ(failed.outcome, LoginOutcome::failure);
  ASSERT_TRUE(failed.message && login.state().error);
  EXPECT_EQ(*login.state().error, *failed.message);
  EXPECT_FALSE(failed.message->empty());
  for (const char* leak : {"postgres", "hunter2", "10.0.0.5"}) EXPECT_EQ(failed.message->find(leak), std::string::npos) << leak;

  answerLogin("platform-sms", "u1");
  EXPECT_EQ(run(login.loginTokens(confirmed, {"2015550123", "US", "Jo", "Doe", "us"})).outcome, LoginOutcome::success);
  EXPECT_EQ(server.requests().back().body,
            "id_token=provider-id&phone_number=2015550123&phone_country=US&first_name=Jo&last_name=Doe&country=us");
  expectSignedInThenSignOut("platform-sms");
  for (const char* secret : {"2015550123", "provider-id", "platform-sms", "123456"}) {
    EXPECT_FALSE(logs.contains(secret)) << secret;
  }
}

TEST_F(SignInFlowsTest, TokensOfNoAttemptOrOfACancelledOneAreAbandoned) {
  answerLogin("p", "u1");
  IdTokenLoginCubit login(auth);
  const auto foreign = std::make_shared<const OtpTokens>("i", "r", "a");
  EXPECT_EQ(run(login.loginTokens(foreign)).outcome, LoginOutcome::abandoned);

  answerProvider();
  const auto confirmed = confirmCode(std::make_shared<SmsLoginRepository>(provider(), http), "sms", "+12015550123");
  ASSERT_TRUE(confirmed);
  const int before = redirect->currentGeneration();
  auth->cancelOtpLogin(*confirmed);
  auth->cancelOtpLogin(*confirmed);  // stale now: nothing more
  EXPECT_EQ(redirect->currentGeneration(), before + 1);
  server.clearRequests();
  EXPECT_EQ(run(login.loginTokens(confirmed)).outcome, LoginOutcome::abandoned);
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(SignInFlowsTest, ANewerSignInSilencesTheOlderOne) {
  answerProvider();
  const auto confirmed = confirmCode(std::make_shared<SmsLoginRepository>(provider(), http), "sms", "+12015550123");
  server.on("POST", "/api/v1/users/login/", [](const platform::testing::RecordedRequest&) {
    FakeResponse answer = FakeResponse::json(200, R"({"id_token":"p","user":)" + varnook::testing::userJson("u1") + "}");
    answer.holdUntil = "answer";
    return answer;
  });
  IdTokenLoginCubit login(auth);
  auto first = start(login.loginTokens(confirmed));
  auto second = start(login.loginTokens(confirmed));  // joins the same sign-in
  server.release("answer");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return first->done && second->done; }));
  EXPECT_EQ(first->value->outcome, LoginOutcome::abandoned);
  EXPECT_EQ(second->value->outcome, LoginOutcome::success);
  EXPECT_EQ(server.requestCount(), 3u);
}

TEST(Auth0BrowserAttemptTest, RunsItsBodyOnlyWhileCurrent) {
  bool current = true;
  Auth0BrowserAttempt attempt([&] { return current; });
  std::function<QCoro::Task<int>()> body = []() -> QCoro::Task<int> { co_return 7; };
  EXPECT_EQ(run(attempt.run<int>(body)), 7);
  current = false;
  EXPECT_THROW(run(attempt.run<int>(body)), BrowserAttemptTransportException);
  current = true;
  attempt.cancel();
  attempt.cancel();
  EXPECT_FALSE(attempt.isCurrent());
  EXPECT_THROW(run(attempt.run<int>(body)), BrowserAttemptTransportException);
}

TEST_F(SignInFlowsTest, AttemptsWaitForASignOutAndFailWhenItFails) {
  answerLogin("p", "u1");
  ASSERT_EQ(signIn("provider"), AuthenticationLoginOutcome::authenticated);
  secrets->failRemoves = true;
  secrets->removeGate = platform::SharedFuture<void>::pending();
  auto logout = start(auth->logOut());
  auto attempt = auth->beginLoginAttempt();
  EXPECT_TRUE(attempt->isCurrent());
  auto first = start(attempt->prepare());
  auto second = start(attempt->prepare());
  EXPECT_FALSE(first->done);
  secrets->removeGate.complete();
  ASSERT_TRUE(platform::testing::waitUntil([&] { return first->done && second->done && logout->done; }));
  EXPECT_THROW(std::rethrow_exception(first->error), MfaHandoffException);
  EXPECT_THROW(std::rethrow_exception(second->error), MfaHandoffException);
  const int generation = redirect->currentGeneration();
  attempt->cancel();
  attempt->cancel();
  EXPECT_EQ(redirect->currentGeneration(), generation + 1);
  EXPECT_FALSE(attempt->isCurrent());
  pumpEvents();
}

}  // namespace
}  // namespace varnook::login
