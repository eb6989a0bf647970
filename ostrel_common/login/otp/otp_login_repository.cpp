#include "ostrel_common/login/otp/otp_login_repository.h"

#include <nlohmann/json.hpp>

#include "ostrel_api/client/api_http_exception.h"
#include "ostrel_api/client/generated/swagger.h"
#include "ostrel_api/generated/models_06.h"
#include "ostrel_telemetry/telemetry.h"
#include "platform/http/http_client.h"

namespace ostrel_common::login {

namespace {

namespace http = platform::http;
using OrderedJson = nlohmann::ordered_json;

constexpr const char* kPasswordlessGrant = "http://auth0.com/oauth/grant-type/passwordless/otp";

template <class E>
void report(const E& error) {
  ostrel_telemetry::debugPrintAndCaptureException(error, ostrel_telemetry::currentStackTrace());
}

OtpValidateException invalidTokenResponse(const std::string& reason, const std::string& username) {
  OtpValidateException error(200, "Invalid token response: " + reason);
  report(error);
  ostrel_telemetry::debugPrint("OTP validate returned an invalid success response: recipient=" +
                               recipientHint(username));
  return error;
}

}  // namespace

AuthOtpLoginRepository::AuthOtpLoginRepository(Connection connection, OtpProviderConfig config,
                                               std::shared_ptr<http::HttpClient> http)
    : connection_(connection), config_(std::move(config)), http_(std::move(http)) {}

AuthOtpLoginRepository::~AuthOtpLoginRepository() = default;

QUrl AuthOtpLoginRepository::endpoint(const char* path) const {
  QUrl base = config_.baseUrl.isEmpty() ? QUrl(QStringLiteral("https://") + QString::fromStdString(config_.domain))
                                        : config_.baseUrl;
  base.setPath(QString::fromLatin1(path));
  return base;
}

platform::http::Request AuthOtpLoginRepository::postJson(const char* path, const nlohmann::ordered_json& body) const {
  http::Request request;
  request.method = "POST";
  request.url = endpoint(path);
  request.timeout = config_.timeout;
  request.setBody(QByteArray::fromStdString(body.dump()), "application/json");
  return request;
}

QCoro::Task<> AuthOtpLoginRepository::sendCode(std::string recipient) {
  const bool email = connection_ == Connection::email;
  OrderedJson body;
  body["client_id"] = config_.clientId;
  body["send"] = "code";
  body["connection"] = email ? "email" : "sms";
  body[email ? "email" : "phone_number"] = recipient;
  std::optional<http::Response> answer;
  std::optional<OtpSendException> failure;
  try {
    answer = co_await http_->send(postJson("/passwordless/start", body));
  } catch (const http::HttpTransportException& error) {
    const bool timedOut = error.kind() == http::TransportErrorKind::Timeout;
    failure.emplace(timedOut ? OtpFailureKind::timeout : OtpFailureKind::network, std::nullopt, std::nullopt,
                    scrubRecipients(error.what()));
  }
  if (answer && answer->status == 200) co_return;
  if (!failure) failure.emplace(classifyOtpSendFailure(answer->body.toStdString(), answer->status));
  report(*failure);
  ostrel_telemetry::debugPrint(std::string("OTP send failed: ") + otpFailureKindName(failure->kind) +
                               " status=" + (failure->status ? std::to_string(*failure->status) : "-") +
                               " recipient=" + recipientHint(recipient));
  throw *failure;
}

QCoro::Task<OtpTokens> AuthOtpLoginRepository::validateCode(std::string code, std::string username) {
  const bool email = connection_ == Connection::email;
  OrderedJson body;
  body["client_id"] = config_.clientId;
  body["grant_type"] = kPasswordlessGrant;
  body["username"] = username;
  body["otp"] = code;
  body["audience"] = config_.audience;
  body["scope"] = email ? "openid profile offline_access email" : "openid profile offline_access email phone";
  body["connection"] = email ? "email" : "sms";
  body["realm"] = email ? "email" : "sms";
  std::optional<http::Response> answer;
  try {
    answer = co_await http_->send(postJson("/oauth/token", body));
  } catch (const http::HttpTransportException&) {
  }
  if (!answer) {
    OtpValidateException error(0, "Token exchange unavailable");
    report(error);
    throw error;
  }
  const auto parsed = nlohmann::json::parse(answer->body.constData(), answer->body.constData() + answer->body.size(),
                                            nullptr, false);
  if (answer->status != 200) {
    if (parsed.is_object()) {
      const auto error = parsed.find("error");
      if (error != parsed.end() && *error == "mfa_required") throw OtpMfaRequiredException();
    }
    if (answer->status == 403) throw OtpException();
    OtpValidateException error(answer->status, "Token exchange failed");
    report(error);
    ostrel_telemetry::debugPrint("OTP validate failed: status=" + std::to_string(answer->status) +
                                 " recipient=" + recipientHint(username));
    throw error;
  }
  if (parsed.is_discarded()) throw invalidTokenResponse("malformed JSON", username);
  if (!parsed.is_object()) throw invalidTokenResponse("expected JSON object", username);
  std::string missing;
  std::string values[3];
  const char* names[3] = {"id_token", "refresh_token", "access_token"};
  for (int i = 0; i < 3; ++i) {
    const auto member = parsed.find(names[i]);
    if (member != parsed.end() && member->is_string()) {
      values[i] = member->get<std::string>();
    } else {
      missing += (missing.empty() ? "" : ", ") + std::string(names[i]);
    }
  }
  if (!missing.empty()) throw invalidTokenResponse("expected string fields: " + missing, username);
  co_return OtpTokens(values[0], values[1], values[2]);
}

EmailLoginRepository::EmailLoginRepository(OtpProviderConfig config, std::shared_ptr<http::HttpClient> http,
                                           const ostrel_api::Swagger& swagger)
    : AuthOtpLoginRepository(Connection::email, std::move(config), std::move(http)),
      swagger_(std::make_unique<ostrel_api::Swagger>(swagger)) {}

EmailLoginRepository::~EmailLoginRepository() = default;

QCoro::Task<bool> EmailLoginRepository::validateEmailExists(std::string address) {
  ostrel_api::CoworkerValidateEmailExists record;
  record.email = std::move(address);
  auto call = swagger_->coworkersEmailExistsPost(record);
  auto response = co_await std::move(call);
  if (!response.isSuccessful()) throw ostrel_api::ApiHttpException::fromResponse(response);
  co_return response.body && response.body->exists.value_or(false);
}

}  // namespace ostrel_common::login
