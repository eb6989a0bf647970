#pragma once
// The one-time-code login's values and errors. Nothing here prints a token or a recipient in
// the clear: tokens are masked in their text form, and bodies and error texts kept in errors
// pass through scrubRecipients first.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ostrel_common::login {

// The identity provider's tokens after a confirmed code. Applications may hand back a subclass
// that carries their own sign-in attempt.
class OtpTokens {
 public:
  OtpTokens(std::string idToken, std::string refreshToken, std::string accessToken)
      : idToken(std::move(idToken)), refreshToken(std::move(refreshToken)), accessToken(std::move(accessToken)) {}
  virtual ~OtpTokens() = default;
  OtpTokens(const OtpTokens&) = default;
  OtpTokens& operator=(const OtpTokens&) = default;

  std::string idToken;
  std::string refreshToken;
  std::string accessToken;

  bool sameTokens(const OtpTokens& other) const {
    return idToken == other.idToken && refreshToken == other.refreshToken && accessToken == other.accessToken;
  }
  std::string toString() const { return "OtpTokens(idToken: ***, refreshToken: ***, accessToken: ***)"; }
};

enum class OtpFailureKind { rateLimited, invalidRecipient, timeout, network, server, unknown };
const char* otpFailureKindName(OtpFailureKind kind);

// Sending a code failed.
class OtpSendException : public std::runtime_error {
 public:
  OtpSendException(OtpFailureKind kind, std::optional<int> status, std::optional<std::string> body,
                   std::optional<std::string> detail);
  OtpFailureKind kind;
  std::optional<int> status;
  std::optional<std::string> body;
  std::optional<std::string> detail;
};

// The token endpoint refused the code (wrong or expired).
class OtpException : public std::runtime_error {
 public:
  OtpException() : std::runtime_error("OtpException(invalid or expired code)") {}
};

// The code exchange failed otherwise.
class OtpValidateException : public std::runtime_error {
 public:
  OtpValidateException(int statusCode, std::string message);
  int statusCode;
  std::string message;
};

class OtpMfaRequiredException : public std::runtime_error {
 public:
  OtpMfaRequiredException()
      : std::runtime_error("OtpMfaRequiredException: additional authentication required") {}
};

// The failure of a send answered with `status`; built, not thrown.
OtpSendException classifyOtpSendFailure(std::string_view body, int status);
// E-mail addresses become "[email]" and phone-like digit runs "[phone]" (ISO dates and IPv4
// addresses stay).
std::string scrubRecipients(std::string_view text);
// "len=<digits>,last2=<last two digits>" (or "len=<n>" below four digits): the only form in
// which a recipient reaches a log.
std::string recipientHint(std::string_view recipient);

}  // namespace ostrel_common::login
