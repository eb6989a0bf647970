#pragma once
// Sign-in with a one-time code sent by e-mail or SMS through the identity provider's
// passwordless calls ("/passwordless/start" to send, "/oauth/token" to exchange the code).
#include <qcoro/qcorotask.h>

#include <QUrl>
#include <chrono>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/http/http_types.h"
#include "ostrel_common/login/otp/otp_types.h"

namespace ostrel_api {
class Swagger;
}  // namespace ostrel_api

namespace platform::http {
class HttpClient;
}  // namespace platform::http

namespace ostrel_common::login {

// What the code login asks of its service.
class OtpLoginRepository {
 public:
  virtual ~OtpLoginRepository() = default;
  // Throws OtpSendException.
  virtual QCoro::Task<> sendCode(std::string recipient) = 0;
  // Throws OtpMfaRequiredException, OtpException or OtpValidateException.
  virtual QCoro::Task<OtpTokens> validateCode(std::string code, std::string username) = 0;
};

struct OtpProviderConfig {
  std::string domain;    // the identity provider's domain, without scheme
  std::string clientId;
  std::string audience;
  // Where the provider answers; "https://" + domain when empty (tests point it at a loopback
  // server).
  QUrl baseUrl;
  std::chrono::milliseconds timeout{std::chrono::seconds(30)};
};

class AuthOtpLoginRepository : public OtpLoginRepository {
 public:
  enum class Connection { email, sms };

  AuthOtpLoginRepository(Connection connection, OtpProviderConfig config,
                         std::shared_ptr<platform::http::HttpClient> http);
  ~AuthOtpLoginRepository() override;

  QCoro::Task<> sendCode(std::string recipient) override;
  QCoro::Task<OtpTokens> validateCode(std::string code, std::string username) override;

  const std::string& domain() const { return config_.domain; }
  const std::string& clientId() const { return config_.clientId; }
  const std::string& audience() const { return config_.audience; }

 private:
  QUrl endpoint(const char* path) const;
  platform::http::Request postJson(const char* path, const nlohmann::ordered_json& body) const;

  Connection connection_;
  OtpProviderConfig config_;
  std::shared_ptr<platform::http::HttpClient> http_;
};

class EmailLoginRepository final : public AuthOtpLoginRepository {
 public:
  EmailLoginRepository(OtpProviderConfig config, std::shared_ptr<platform::http::HttpClient> http,
                       const ostrel_api::Swagger& swagger);
  ~EmailLoginRepository() override;
  // Whether a coworker account exists for the address. Throws ApiHttpException for an
  // answer outside 2xx.
  QCoro::Task<bool> validateEmailExists(std::string address);

 private:
  // Kept apart so this header stays free of the generated client (moc cannot read it).
  std::unique_ptr<ostrel_api::Swagger> swagger_;
};

class SmsLoginRepository final : public AuthOtpLoginRepository {
 public:
  SmsLoginRepository(OtpProviderConfig config, std::shared_ptr<platform::http::HttpClient> http)
      : AuthOtpLoginRepository(Connection::sms, std::move(config), std::move(http)) {}
};

}  // namespace ostrel_common::login
