// The code login's service against the identity provider played by a loopback server.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ostrel_api/client/api_client.h"
#include "ostrel_api/client/api_http_exception.h"
#include "ostrel_common/login/otp/otp_login_repository.h"
#include "ostrel_common/login/otp/phone_number.h"
#include "platform/http/http_client.h"
#include "platform/testing/fake_server.h"
#include "platform/testing/qt_test_env.h"
#include "platform/testing/task_runner.h"

namespace ostrel_common::login {
namespace {

using platform::testing::FakeResponse;
using platform::testing::run;

class OtpServiceTest : public platform::testing::QtTest {
 protected:
  platform::testing::FakeServer server;
  std::shared_ptr<platform::http::HttpClient> http = std::make_shared<platform::http::HttpClient>();

  OtpProviderConfig config() {
    OtpProviderConfig c{"tenant.example", "client-1", "https://api.example/", QUrl(QString::fromStdString(server.baseUrl()))};
    return c;
  }
  ostrel_api::Swagger swagger() {
    ostrel_api::ApiClientConfig apiConfig;
    apiConfig.apiUrl = server.baseUrl() + "/api/v1/";
    return ostrel_api::ApiClient::create(std::move(apiConfig));
  }
  template <class E>
  E failureOf(QCoro::Task<> task) {
    try {
      run(std::move(task));
    } catch (const E& error) {
      return error;
    }
    throw std::runtime_error("no failure of the expected type");
  }
};

TEST_F(OtpServiceTest, SendAndExchangeSpeakThePasswordlessCalls) {
  server.on("POST", "/passwordless/start", FakeResponse::json(200, "{}"));
  server.on("POST", "/oauth/token",
            FakeResponse::json(200, R"({"id_token":"i","refresh_token":"r","access_token":"a"})"));
  SmsLoginRepository sms(config(), http);
  run(sms.sendCode("+15551234567"));
  const OtpTokens tokens = run(sms.validateCode("123456", "+15551234567"));
  EXPECT_EQ(tokens.idToken, "i");
  EXPECT_EQ(tokens.refreshToken, "r");
  EXPECT_EQ(tokens.accessToken, "a");
  EXPECT_EQ(tokens.toString(), "OtpTokens(idToken: ***, refreshToken: ***, accessToken: ***)");

  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].body,
            R"({"client_id":"client-1","send":"code","connection":"sms","phone_number":"+15551234567"})");
  EXPECT_EQ(requests[0].header("content-type").value_or(""), "application/json");
  const auto exchange = nlohmann::ordered_json::parse(requests[1].body);
  std::vector<std::string> keys;
  for (const auto& [key, value] : exchange.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"client_id", "grant_type", "username", "otp", "audience", "scope",
                                            "connection", "realm"}));
  EXPECT_EQ(exchange["scope"], "openid profile offline_access email phone");
  EXPECT_EQ(exchange["realm"], "sms");
  EXPECT_TRUE(exchange["grant_type"].get<std::string>().ends_with("/oauth/grant-type/passwordless/otp"));
}

TEST_F(OtpServiceTest, SendFailuresAreClassified) {
  struct Case {
    int status;
    std::string body;
    OtpFailureKind kind;
  };
  const Case cases[] = {
      {429, "slow down", OtpFailureKind::rateLimited},
      {401, R"({"error":"Invalid Phone Number for +1 555"})", OtpFailureKind::invalidRecipient},
      {400, "bad.email", OtpFailureKind::invalidRecipient},
      {401, "nope", OtpFailureKind::unknown},
      {422, "bad.email", OtpFailureKind::unknown},
      {503, "down", OtpFailureKind::server},
  };
  for (const auto& c : cases) {
    const auto e = classifyOtpSendFailure(c.body, c.status);
    EXPECT_EQ(e.kind, c.kind) << c.status << " " << c.body;
    EXPECT_EQ(e.status, c.status);
  }
  // Kept bodies are scrubbed and cut.
  const auto longBody = classifyOtpSendFailure(std::string(600, 'x'), 500);
  EXPECT_EQ(longBody.body->size(), 512u + std::string("\u2026").size());
  EXPECT_TRUE(longBody.body->ends_with("\u2026"));

  server.on("POST", "/passwordless/start", FakeResponse::json(429, R"({"error":"too_many","to":"a@b.io"})"));
  EmailLoginRepository email(config(), http, swagger());
  const auto error = failureOf<OtpSendException>(email.sendCode("a@b.io"));
  EXPECT_EQ(error.kind, OtpFailureKind::rateLimited);
  EXPECT_EQ(std::string(error.what()).find("a@b.io"), std::string::npos);
}

TEST_F(OtpServiceTest, SendWithoutAnswerIsTimeoutOrNetwork) {
  server.on("POST", "/passwordless/start", [](const platform::testing::RecordedRequest&) {
    FakeResponse r = FakeResponse::json(200, "{}");
    r.holdUntil = "never";
    return r;
  });
  auto c = config();
  c.timeout = std::chrono::milliseconds(200);
  SmsLoginRepository sms(c, http);
  const auto timedOut = failureOf<OtpSendException>(sms.sendCode("+15551234567"));
  EXPECT_EQ(timedOut.kind, OtpFailureKind::timeout);
  EXPECT_FALSE(timedOut.status.has_value());
  server.release("never");

  c.baseUrl = QUrl("http://127.0.0.1:1");
  SmsLoginRepository refused(c, http);
  EXPECT_EQ(failureOf<OtpSendException>(refused.sendCode("+15551234567")).kind, OtpFailureKind::network);
}

TEST_F(OtpServiceTest, ExchangeFailuresAreTyped) {
  SmsLoginRepository sms(config(), http);
  auto exchange = [&](int status, std::string body) {
    server.on("POST", "/oauth/token", FakeResponse::json(status, std::move(body)));
    return sms.validateCode("000000", "+15551234567");
  };
  auto asTask = [](QCoro::Task<OtpTokens> t) -> QCoro::Task<> { co_await std::move(t); };
  failureOf<OtpMfaRequiredException>(asTask(exchange(403, R"({"error":"mfa_required"})")));
  failureOf<OtpException>(asTask(exchange(403, R"({"error":"invalid_grant"})")));
  EXPECT_EQ(failureOf<OtpValidateException>(asTask(exchange(500, "<html>"))).message, "Token exchange failed");
  EXPECT_EQ(failureOf<OtpValidateException>(asTask(exchange(200, "nope"))).message,
            "Invalid token response: malformed JSON");
  EXPECT_EQ(failureOf<OtpValidateException>(asTask(exchange(200, "[1]"))).message,
            "Invalid token response: expected JSON object");
  const auto missing = failureOf<OtpValidateException>(asTask(exchange(200, R"({"id_token":"i","access_token":"a"})")));
  EXPECT_EQ(missing.statusCode, 200);
  EXPECT_EQ(missing.message, "Invalid token response: expected string fields: refresh_token");
}

TEST_F(OtpServiceTest, EmailExistenceAsksTheCoworkerApi) {
  EmailLoginRepository email(config(), http, swagger());
  server.on("POST", "/api/v1/coworkers/email-exists/", FakeResponse::json(200, R"({"email":"a@b.io","exists":true})"));
  EXPECT_TRUE(run(email.validateEmailExists("a@b.io")));
  EXPECT_EQ(nlohmann::json::parse(server.requests().back().body)["email"], "a@b.io");
  server.on("POST", "/api/v1/coworkers/email-exists/", FakeResponse::json(500, "{}"));
  EXPECT_THROW(run(email.validateEmailExists("a@b.io")), ostrel_api::ApiHttpException);
}

TEST(OtpScrubbing, RecipientsNeverReachLogsInTheClear) {
  EXPECT_EQ(scrubRecipients("mail jo.doe+x@mail.example.com or +1 (555) 123-4567 on 2024-01-31 via 10.0.0.1"),
            "mail [email] or [phone] on 2024-01-31 via 10.0.0.1");
  EXPECT_EQ(recipientHint("+1 555 123 4567"), "len=11,last2=67");
  EXPECT_EQ(recipientHint("123"), "len=3");
}

TEST(PhoneNumbers, NormalisedForTheChosenCountry) {
  const auto us = normalizePhoneNumber("US", "(201) 555-0123");
  EXPECT_EQ(us.e164, "+12015550123");
  EXPECT_TRUE(us.valid);
  EXPECT_TRUE(us.dialable);
  const auto de = normalizePhoneNumber("de", "0049 30 901820");
  EXPECT_EQ(de.e164, "+4930901820");
  EXPECT_TRUE(de.valid);
  EXPECT_EQ(normalizePhoneNumber("ZZ", "123"), (E164PhoneNumber{"+123", false, false}));
  // Invalid numbers are dialable from 8 to 15 digits.
  const auto ten = normalizePhoneNumber("US", "+1 000 000 0000");
  EXPECT_FALSE(ten.valid);
  EXPECT_TRUE(ten.dialable);
  const auto seven = normalizePhoneNumber("US", "+1 000 000");
  EXPECT_FALSE(seven.dialable);
  EXPECT_FALSE(normalizePhoneNumber("US", "").dialable);
  EXPECT_FALSE(normalizePhoneNumber("US", "+999 1234567890123456789").dialable);
}

TEST(PhoneNumbers, ValidityAndCountryTable) {
  EXPECT_TRUE(numberValidForCountry("201 555 0123", "us"));
  EXPECT_FALSE(numberValidForCountry("555 0123", "US"));
  EXPECT_TRUE(numberValidForCountry("030 901820", "DE"));
  EXPECT_FALSE(numberValidForCountry("   ", "US"));
  EXPECT_TRUE(numberValidForCountry("1", "ZZ"));
  const auto& countries = phoneCountries();
  ASSERT_GT(countries.size(), 200u);
  EXPECT_TRUE(std::is_sorted(countries.begin(), countries.end(),
                             [](const auto& a, const auto& b) { return a.name < b.name; }));
  const auto germany = std::find_if(countries.begin(), countries.end(), [](const auto& c) { return c.isoCode == "DE"; });
  ASSERT_NE(germany, countries.end());
  EXPECT_EQ(germany->name, "Germany");
  EXPECT_EQ(germany->dialCode, "49");
}

}  // namespace
}  // namespace ostrel_common::login
