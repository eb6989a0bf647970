#pragma once
// The sign-in services wired to the loopback fake server, as the app wires them.
#include <memory>
#include <string>

#include "ostrel_api/client/api_client.h"
#include "platform/testing/fake_server.h"
#include "platform/testing/qt_test_env.h"
#include "platform/testing/task_runner.h"
#include "varnook/authentication/repository/authentication_repository.h"
#include "varnook/authentication/testing/auth_test_support.h"
#include "varnook/authentication/token/on_token_invalid.h"

namespace varnook::testing {

inline std::string userJson(const std::string& uid, const std::string& extra = "") {
  return R"({"uid":")" + uid + R"(","type":"customer","in_waitlist":false)" + extra + "}";
}

class AuthFixture : public platform::testing::QtTest {
 protected:
  platform::testing::FakeServer server;
  std::shared_ptr<FlakyPreferenceStore> prefs = std::make_shared<FlakyPreferenceStore>();
  std::shared_ptr<ControlledSecureStore> secrets = std::make_shared<ControlledSecureStore>();
  std::shared_ptr<Auth0MfaRedirect> redirect = std::make_shared<Auth0MfaRedirect>();
  std::shared_ptr<ApiTokenManager> tokens = std::make_shared<ApiTokenManager>(prefs, secrets, redirect);
  // The client of the signed-in app: credentials and session-invalidation answers included.
  ostrel_api::Swagger swagger = makeSwagger();
  std::shared_ptr<CurrentUserRepository> users = std::make_shared<CurrentUserRepository>(swagger);
  std::shared_ptr<AuthenticationRepository> auth =
      std::make_shared<AuthenticationRepository>(swagger, tokens, users, redirect);

  void SetUp() override {
    tokens->setTokenInvalidCallback(std::make_shared<OnTokenInvalid>(auth));
  }

  std::string apiUrl() const { return server.baseUrl() + "/api/v1/"; }

  ostrel_api::Swagger makeSwagger() {
    ostrel_api::ApiClientConfig config;
    config.apiUrl = apiUrl();
    config.authHeaderPrefix = "JWT";
    config.tokenManager = tokens;
    config.appVersion = [] { return std::string("1.0.0"); };
    return ostrel_api::ApiClient::create(std::move(config));
  }

  // The exchange answers with the platform's token and the user.
  void answerLogin(const std::string& platformToken, const std::string& uid) {
    server.on("POST", "/api/v1/users/login/",
              platform::testing::FakeResponse::json(
                  200, R"({"id_token":")" + platformToken + R"(","user":)" + userJson(uid) + "}"));
  }

  AuthenticationLoginOutcome signIn(const std::string& providerToken) {
    return platform::testing::run(auth->loginWithIdToken(providerToken));
  }
};

}  // namespace varnook::testing
