#pragma once
// The credential that API requests carry: the signed-in user's identity token, else an API
// key. Both live in the secure store, never in clear text among the preferences. No request
// gets a credential that is half written, being replaced, or retired after the server declared
// the session invalid, also across a restart in the middle of an install: an install writes a
// "pending" marker keyed by a digest of the token before it touches the stored credential and
// removes it once done; a retirement writes a "rejected" marker that stays; a credential with
// a foreign marker is never handed out. Markers hold digests only and live in the preferences.
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>

#include "ostrel_api/client/api_auth.h"
#include "platform/async/shared_future.h"
#include "platform/preferences/preference_store.h"
#include "platform/secure_store/secure_store.h"
#include "varnook/authentication/repository/auth0_mfa_redirect.h"

namespace varnook {

// Told when the server invalidated the session.
class OnTokenInvalidCallback {
 public:
  virtual ~OnTokenInvalidCallback() = default;
  virtual void onTokenInvalid() = 0;
};

// A refused install or a failed write or removal of the stored credentials; the message is
// meant for the user.
class CredentialStoreException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ApiTokenManager final : public ostrel_api::ApiTokenManager {
 public:
  // Secure-store keys of the credentials (and, for the identity token, the clear-text
  // preference key of older versions, migrated on first use).
  static constexpr const char* kIdTokenKey = "idtoken";
  static constexpr const char* kApiKeyKey = "jx_token-manager_api-key";
  static constexpr const char* kPendingLoginPrefix = "jx_token-manager_pending-native-login";
  static constexpr const char* kRejectedApiKeyPrefix = "jx_token-manager_rejected-native-api-key";

  static constexpr const char* kInstallUnavailable = "Native credential installation unavailable.";
  static constexpr const char* kSaveFailed = "Unable to save sign-in credentials. Please try again.";
  static constexpr const char* kRemoveFailed =
      "Unable to remove sign-in credentials. Please try again.";

  ApiTokenManager(std::shared_ptr<platform::SyncPreferenceStore> preferences,
                  std::shared_ptr<platform::SecureStore> secrets,
                  std::shared_ptr<Auth0MfaRedirect> redirect = Auth0MfaRedirect::shared());

  // The user token, else the API key, else nothing; nothing while a credential is being
  // installed, replaced or retired, and for a credential refused by a marker.
  QCoro::Task<std::optional<ostrel_api::OstrelAuthToken>> getAuthToken() override;

  // Installs the platform's identity token. `isCurrent` tells whether the sign-in is still
  // wanted (asked after every write); `commit` publishes the sign-in and answers whether it
  // did. True when the token is installed and published.
  QCoro::Task<bool> installNativeIdToken(std::string idToken, std::function<bool()> isCurrent,
                                         std::function<bool()> commit);
  // Removes the identity token and the API key.
  QCoro::Task<> removeNativeAuthToken();
  // Refuses the stored credentials for good (at once in this process, by markers across
  // restarts) and removes them; waits for `install` first when given. Never fails.
  QCoro::Task<> retireNativeSession(std::optional<platform::SharedFuture<bool>> install);

  void notifySessionInvalidated() override;
  // Browsers only; nothing to do on the desktop.
  void setAuthIndicatorCookie() {}

  int loginGeneration() const override;
  bool loginAttemptInProgress() const override;

  void setTokenInvalidCallback(std::shared_ptr<OnTokenInvalidCallback> callback) {
    tokenInvalidCallback_ = std::move(callback);
  }
  platform::SyncPreferenceStore& preferences() const { return *preferences_; }
  const std::shared_ptr<platform::SyncPreferenceStore>& sharedPreferences() const {
    return preferences_;
  }

  // Marker key of a credential: the prefix, ":" and the SHA-256 of its UTF-8 bytes in lower-case
  // hexadecimal.
  static std::string markerKey(const char* prefix, const std::string& credential);

 private:
  bool withheld() const { return credentialsHeld_ || replacing_ || retiring_; }
  bool refusedByMarker(const std::string& key) const;
  QCoro::Task<> ensureMigrated();
  QCoro::Task<> migrateLegacyCredentials();
  QCoro::Task<> rollBack();
  QCoro::Task<std::optional<std::string>> readSecret(const char* key);

  std::shared_ptr<platform::SyncPreferenceStore> preferences_;
  std::shared_ptr<platform::SecureStore> secrets_;
  std::shared_ptr<Auth0MfaRedirect> redirect_;
  std::shared_ptr<OnTokenInvalidCallback> tokenInvalidCallback_;
  bool credentialsHeld_ = false;
  bool installing_ = false;
  std::optional<std::string> acceptedPendingKey_;
  bool replacing_ = false;
  bool retiring_ = false;
  std::set<std::string> refusedMarkers_;
  platform::SharedFuture<void> migration_;
};

}  // namespace varnook
