#pragma once
// The application's one authority on whether a user is signed in. A sign-in exchanges an
// identity token from the identity provider with the platform API, installs the platform's own
// token in the credential manager, publishes the user and announces the signed-in status.
// Competing sign-ins, sign-outs and session recoveries are ordered by the browser-redirect
// generation: a sign-in whose generation went stale ends `abandoned` without touching the
// session.
#include <qcoro/qcorotask.h>

#include <QUrl>
#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>

#include "ostrel_api/client/api_auth.h"
#include "ostrel_api/client/generated/swagger.h"
#include "platform/async/shared_future.h"
#include "platform/state/stream.h"
#include "platform/state/value_notifier.h"
#include "ostrel_common/login/otp/otp_login_cubit.h"
#include "varnook/authentication/repository/auth0_mfa_redirect.h"
#include "varnook/authentication/repository/authentication_attempt.h"
#include "varnook/authentication/token/api_token_manager.h"
#include "varnook/users/current_user/current_user_repository.h"

namespace varnook {

enum class AuthenticationStatus { authenticated, unauthenticated };

enum class AuthenticationLoginOutcome {
  authenticated,  // the user is signed in
  mfaPending,     // a multi-factor step continues in the browser
  abandoned,      // superseded or refused locally
};

// A refused sign-in; the text is meant for the user.
class LoginException : public std::runtime_error {
 public:
  explicit LoginException(const std::string& message) : std::runtime_error(message) {}
  std::string message() const { return what(); }
};

// The server needs a phone number before it creates the account.
class PhoneRequiredException : public std::runtime_error {
 public:
  PhoneRequiredException() : std::runtime_error("PhoneRequiredException") {}
};

using ostrel_api::MfaHandoffException;

// A sign-out step failed; the text is meant for the user.
class LogoutException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class LoginUserType { customer, coworker };

// The optional fields of a first sign-in that creates the account.
struct NewAccountFields {
  std::optional<std::string> phoneNumber;
  std::optional<std::string> phoneCountry;
  std::optional<std::string> firstName;
  std::optional<std::string> lastName;
  std::optional<std::string> country;
};

// Answers the draft store's wipe of one user's on-device annotation drafts.
using ClearDraftsFn = std::function<QCoro::Task<bool>(const std::string& uid)>;

class AuthenticationRepository {
 public:
  static constexpr const char* kClearFailed = "Unable to clear sign-out data. Please try again.";
  static constexpr const char* kIdTokenNotFound = "Unable to login: id token not found";
  static constexpr std::chrono::seconds kExchangeTimeout{30};

  AuthenticationRepository(ostrel_api::Swagger swagger, std::shared_ptr<ApiTokenManager> tokenManager,
                           std::shared_ptr<CurrentUserRepository> currentUserRepository,
                           std::shared_ptr<Auth0MfaRedirect> redirect = Auth0MfaRedirect::shared());
  ~AuthenticationRepository();
  AuthenticationRepository(const AuthenticationRepository&) = delete;
  AuthenticationRepository& operator=(const AuthenticationRepository&) = delete;

  // Every published status change.
  platform::Stream<AuthenticationStatus> statusChanges() const { return statusController_.stream(); }
  const std::optional<AuthenticationStatus>& currentStatus() const { return currentStatus_; }
  // Grows by one with every published status change. Work captured under generation g is
  // valid while this is g and `logoutGeneration` is not g.
  const platform::ValueNotifier<int>& credentialGeneration() const { return credentialGeneration_; }
  // The credential generation at which the last sign-out began.
  const platform::ValueNotifier<std::optional<int>>& logoutGeneration() const {
    return logoutGeneration_;
  }
  // Fires once per sign-in published by this repository.
  platform::Stream<std::monostate> explicitSignIns() const { return explicitSignIns_.stream(); }

  const std::shared_ptr<ApiTokenManager>& tokenManager() const { return tokenManager_; }
  const std::shared_ptr<Auth0MfaRedirect>& redirect() const { return redirect_; }

  // Customer sign-in with an identity token of the identity provider.
  QCoro::Task<AuthenticationLoginOutcome> loginWithIdToken(std::string idToken);
  // Signs in with the "id_token" of a link whose host is "login"; ignores any other link.
  // Fails with the sign-in's error.
  QCoro::Task<> processLoginAppLink(QUrl link);

  // A new interactive attempt: pending browser steps are cancelled first.
  std::shared_ptr<AuthenticationAttempt> beginLoginAttempt();
  // The attempt that accompanies one code exchange of the "email" or "sms" connection.
  std::shared_ptr<ostrel_common::login::OtpLoginAttempt> beginOtpLogin(const std::string& connection);
  // Cancels the attempt behind tokens this repository's attempt accepted; others are ignored.
  void cancelOtpLogin(const ostrel_common::login::OtpTokens& tokens);
  // Coworker sign-in with confirmed code tokens (and the fields of a new account). Tokens not
  // accepted by this repository's attempt give `abandoned` without a request.
  QCoro::Task<AuthenticationLoginOutcome> loginWithOtpTokens(
      std::shared_ptr<const ostrel_common::login::OtpTokens> tokens, NewAccountFields fields = {});

  // The session recovery now running, if any.
  std::optional<platform::SharedFuture<void>> pendingRecovery() const { return pendingRecovery_; }

  // Removes the credentials, wipes the preferences (but a few kept keys) and signs out.
  // Joins a sign-out that is already running.
  QCoro::Task<> logOut();
  // After the server invalidated the session: refuses the credentials for good and signs out,
  // leaving the preferences. Does nothing while an interactive attempt or a sign-out runs.
  QCoro::Task<> recoverNativeSession();
  void ensureAuthIndicatorCookie();

  // Removes every preference but the analytics machine id and the pending annotation upload
  // states; true when every removal succeeded.
  static bool clearPreferencesForLogout(platform::SyncPreferenceStore& preferences);

  // The on-device draft wipe of a signing-out user (the default answers true: nothing is
  // stored on this platform).
  void setClearDrafts(ClearDraftsFn clearDrafts) { clearDrafts_ = std::move(clearDrafts); }

 private:
  using LoginBody = std::function<QCoro::Task<AuthenticationLoginOutcome>(int generation)>;
  QCoro::Task<AuthenticationLoginOutcome> runLogin(LoginBody body);
  QCoro::Task<AuthenticationLoginOutcome> runBoundLogin(std::shared_ptr<AuthenticationAttempt> attempt,
                                                        LoginBody body);
  platform::SharedFuture<AuthenticationLoginOutcome> trackLogin(int generation, LoginBody body);
  QCoro::Task<AuthenticationLoginOutcome> doLoginWithIdToken(std::string idToken, int generation,
                                                             LoginUserType type,
                                                             NewAccountFields fields);
  QCoro::Task<AuthenticationLoginOutcome> installNativeUser(User user, std::string token,
                                                            std::function<bool()> isCurrent);
  QCoro::Task<> nativeSignOut();
  QCoro::Task<> wipeDrafts(std::string uid);
  void publishSignedOut(bool forgetUser);

  ostrel_api::Swagger swagger_;
  std::shared_ptr<ApiTokenManager> tokenManager_;
  std::shared_ptr<CurrentUserRepository> currentUserRepository_;
  std::shared_ptr<Auth0MfaRedirect> redirect_;
  platform::StreamController<AuthenticationStatus> statusController_;
  std::optional<platform::SharedFuture<AuthenticationLoginOutcome>> trackedLogin_;
  std::optional<int> trackedGeneration_;
  std::optional<platform::SharedFuture<void>> pendingLogout_;
  std::optional<platform::SharedFuture<bool>> pendingInstall_;
  std::optional<platform::SharedFuture<void>> pendingRecovery_;
  platform::StreamController<std::monostate> explicitSignIns_;
  std::optional<AuthenticationStatus> currentStatus_;
  platform::ValueNotifier<int> credentialGeneration_{0};
  platform::ValueNotifier<std::optional<int>> logoutGeneration_{std::nullopt};
  ClearDraftsFn clearDrafts_;
};

}  // namespace varnook
