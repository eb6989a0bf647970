#pragma once
// What the REST client needs of sign-in: the credential of the next request, the login
// generation with its attempt flag, and the way to end a session the server has invalidated.
#include <QCoroTask>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>

namespace ostrel_api {

struct UserTokenOstrelAuthToken {
  std::string idToken;
  bool operator==(const UserTokenOstrelAuthToken&) const = default;
};

struct ApiKeyOstrelAuthToken {
  std::string apiKey;
  bool operator==(const ApiKeyOstrelAuthToken&) const = default;
};

using OstrelAuthToken = std::variant<UserTokenOstrelAuthToken, ApiKeyOstrelAuthToken>;

// Implemented by the sign-in subsystem. The client reads the credential anew for every request
// and never caches it.
class ApiTokenManager {
 public:
  virtual ~ApiTokenManager() = default;
  // The stored user token, else the stored API key, else nothing.
  virtual QCoro::Task<std::optional<OstrelAuthToken>> getAuthToken() = 0;
  // Ends the local session after the server has declared it invalid.
  virtual void notifySessionInvalidated() = 0;
  // Advances on every sign-in, sign-out and cancelled attempt; an answer to a request sent
  // under an older generation is stale.
  virtual int loginGeneration() const = 0;
  // A browser or code sign-in is under way.
  virtual bool loginAttemptInProgress() const = 0;
};

class OtpMfaRequiredException : public std::runtime_error {
 public:
  OtpMfaRequiredException()
      : std::runtime_error("OtpMfaRequiredException: additional authentication required") {}
};

class MfaHandoffException : public std::runtime_error {
 public:
  MfaHandoffException()
      : std::runtime_error("Unable to complete two-factor sign-in. Please sign in again.") {}
};

}  // namespace ostrel_api
