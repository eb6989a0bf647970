#include "varnook/authentication/repository/authentication_repository.h"

#include <QUrlQuery>

#include "ostrel_api/api_exception.h"
#include "ostrel_api/client/api_runtime.h"
#include "ostrel_telemetry/telemetry.h"
#include "platform/async/detached.h"

namespace varnook {

namespace {

namespace http = platform::http;
using ostrel_api::Json;

constexpr const char* kMachineIdKey = "ostrel_machine_id";
constexpr const char* kKeptPrefixes[] = {"pending_annotation_finalization:",
                                         "pending_annotation_cleanup:"};

const char* userTypeName(LoginUserType type) {
  return type == LoginUserType::customer ? "customer" : "coworker";
}

// The error of a refused exchange. Texts are the user's; the body is never put into them.
std::exception_ptr loginErrorFromResponse(const http::Response& response) {
  const Json body = Json::parse(response.body.constData(),
                                response.body.constData() + response.body.size(), nullptr, false);
  if (!body.is_discarded() && body.is_object()) {
    const auto code = body.find("code");
    if (code != body.end() && code->is_string()) {
      const std::string& text = code->get_ref<const std::string&>();
      if (text == "phone_required") return std::make_exception_ptr(PhoneRequiredException());
      static const std::pair<const char*, const char*> kTexts[] = {
          {"phone_already_registered",
           "This phone number is already registered. Please log in with your phone instead."},
          {"account_already_exists", "An account with this email already exists."},
          {"wrong_login_type", "This email is already registered to a different account type."},
          {"email_not_verified", "Your email address is not verified. Please verify it and try again."},
          {"first_name_required", "Please enter your first name."},
          {"last_name_required", "Please enter your last name."},
          {"country_required", "Please select your country."},
      };
      for (const auto& [known, message] : kTexts) {
        if (text == known) return std::make_exception_ptr(LoginException(message));
      }
    }
    const auto phone = body.find("phone_number");
    if (phone != body.end() && !phone->is_null()) {
      return std::make_exception_ptr(
          LoginException("Please enter a valid phone number, including the country code."));
    }
  }
  return std::make_exception_ptr(
      LoginException("Unable to login (HTTP " + std::to_string(response.status) + ")"));
}

}  // namespace

AuthenticationRepository::AuthenticationRepository(
    ostrel_api::Swagger swagger, std::shared_ptr<ApiTokenManager> tokenManager,
    std::shared_ptr<CurrentUserRepository> currentUserRepository,
    std::shared_ptr<Auth0MfaRedirect> redirect)
    : swagger_(std::move(swagger)),
      tokenManager_(std::move(tokenManager)),
      currentUserRepository_(std::move(currentUserRepository)),
      redirect_(std::move(redirect)),
      clearDrafts_([](const std::string&) -> QCoro::Task<bool> { co_return true; }) {}

AuthenticationRepository::~AuthenticationRepository() = default;

void AuthenticationRepository::ensureAuthIndicatorCookie() { tokenManager_->setAuthIndicatorCookie(); }

void AuthenticationRepository::publishSignedOut(bool forgetUser) {
  if (forgetUser) currentUserRepository_->invalidateCachedUserDueToLogout();
  currentStatus_ = AuthenticationStatus::unauthenticated;
  credentialGeneration_.set(credentialGeneration_.value() + 1);
  statusController_.add(AuthenticationStatus::unauthenticated);
}

// ---- sign-in -------------------------------------------------------------------------------

QCoro::Task<> AuthenticationRepository::processLoginAppLink(QUrl link) {
  if (link.host() != QLatin1String("login")) co_return;
  const QUrlQuery query(link);
  if (!query.hasQueryItem(QStringLiteral("id_token"))) co_return;
  // The state of the browser sign-in travels in the link's path (the return address the
  // sign-in gave) or, when the server forwards it so, in its query.
  QString state = link.path(QUrl::FullyDecoded).section(QLatin1Char('/'), 1, 1);
  if (state.isEmpty()) state = query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
  if (!redirect_->isExpectedBrowserLogin(state.toStdString())) {
    ostrel_telemetry::debugPrint("Login link ignored: it belongs to no open browser sign-in");
    co_return;
  }
  const std::string token =
      query.queryItemValue(QStringLiteral("id_token"), QUrl::FullyDecoded).toStdString();
  // An empty token cannot sign anyone in; it is not sent.
  if (token.empty()) co_return;
  auto login = loginWithIdToken(token);
  co_await std::move(login);
}

QCoro::Task<AuthenticationLoginOutcome> AuthenticationRepository::loginWithIdToken(std::string idToken) {
  return runLogin([this, idToken = std::move(idToken)](int generation) {
    return doLoginWithIdToken(idToken, generation, LoginUserType::customer, {});
  });
}

QCoro::Task<AuthenticationLoginOutcome> AuthenticationRepository::runLogin(LoginBody body) {
  for (;;) {
    if (pendingRecovery_) {
      const int generation = redirect_->currentGeneration();
      auto recovery = *pendingRecovery_;
      co_await recovery.wait();
      if (redirect_->currentGeneration() != generation) co_return AuthenticationLoginOutcome::abandoned;
      continue;
    }
    if (pendingLogout_) {
      auto logout = *pendingLogout_;
      co_await logout.get();  // a failed sign-out fails this sign-in
      continue;
    }
    if (!trackedLogin_) {
      redirect_->cancelPending();
      auto tracked = trackLogin(redirect_->currentGeneration(), std::move(body));
      co_return co_await tracked.get();
    }
    if (currentStatus_ == AuthenticationStatus::unauthenticated &&
        trackedGeneration_ != redirect_->currentGeneration()) {
      const int generation = redirect_->currentGeneration();
      auto tracked = *trackedLogin_;
      co_await tracked.wait();
      if (redirect_->currentGeneration() != generation) co_return AuthenticationLoginOutcome::abandoned;
      continue;
    }
    auto tracked = *trackedLogin_;
    co_return co_await tracked.get();
  }
}

platform::SharedFuture<AuthenticationLoginOutcome> AuthenticationRepository::trackLogin(int generation,
                                                                                      LoginBody body) {
  auto tracked = platform::SharedFuture<AuthenticationLoginOutcome>::pending();
  trackedLogin_ = tracked;
  trackedGeneration_ = generation;
  platform::runDetached([this, tracked, generation, body = std::move(body)]() mutable -> QCoro::Task<> {
    std::optional<AuthenticationLoginOutcome> outcome;
    std::exception_ptr failure;
    try {
      auto login = body(generation);
      outcome = co_await std::move(login);
    } catch (...) {
      if (redirect_->currentGeneration() != generation) {
        outcome = AuthenticationLoginOutcome::abandoned;
      } else {
        failure = std::current_exception();
      }
    }
    if (trackedLogin_ == tracked) {
      trackedLogin_.reset();
      trackedGeneration_.reset();
    }
    if (failure) {
      tracked.fail(failure);
    } else {
      tracked.complete(*outcome);
    }
  });
  return tracked;
}

// ---- one-time-code sign-in -----------------------------------------------------------------

namespace {

using ostrel_common::login::OtpLoginAttempt;
using ostrel_common::login::OtpTokens;

// Tokens accepted by one of this repository's attempts.
class OwnedOtpTokens final : public OtpTokens {
 public:
  OwnedOtpTokens(OtpTokens tokens, std::shared_ptr<AuthenticationAttempt> attempt)
      : OtpTokens(std::move(tokens)), attempt(std::move(attempt)) {}
  std::shared_ptr<AuthenticationAttempt> attempt;
};

class JxOtpLoginAttempt final : public OtpLoginAttempt {
 public:
  JxOtpLoginAttempt(std::shared_ptr<AuthenticationAttempt> attempt, Auth0MfaRedirect::PrimaryLogin primaryLogin)
      : attempt_(std::move(attempt)), primaryLogin_(std::move(primaryLogin)) {}

  QCoro::Task<> prepare() override { return attempt_->prepare(); }
  QCoro::Task<std::shared_ptr<const OtpTokens>> acceptTokens(OtpTokens tokens) override {
    auto preparation = attempt_->prepare();
    co_await std::move(preparation);
    co_return std::make_shared<const OwnedOtpTokens>(std::move(tokens), attempt_);
  }
  std::optional<ContinueMfa> continueMfa() override {
    return ContinueMfa([attempt = attempt_, primary = primaryLogin_](std::function<bool()> isCurrent) {
      return attempt->run<bool>([attempt, primary, isCurrent]() {
        return primary([attempt, isCurrent] { return attempt->isCurrent() && isCurrent(); });
      });
    });
  }
  void cancel() override { attempt_->cancel(); }

 private:
  std::shared_ptr<AuthenticationAttempt> attempt_;
  Auth0MfaRedirect::PrimaryLogin primaryLogin_;
};

}  // namespace

std::shared_ptr<AuthenticationAttempt> AuthenticationRepository::beginLoginAttempt() {
  const int generation = redirect_->beginAttempt();
  return std::make_shared<AuthenticationAttempt>(this, redirect_, generation, pendingLogout_);
}

std::shared_ptr<OtpLoginAttempt> AuthenticationRepository::beginOtpLogin(const std::string& connection) {
  return std::make_shared<JxOtpLoginAttempt>(beginLoginAttempt(), redirect_->beginPrimaryLogin(connection));
}

void AuthenticationRepository::cancelOtpLogin(const OtpTokens& tokens) {
  const auto* owned = dynamic_cast<const OwnedOtpTokens*>(&tokens);
  if (owned && owned->attempt && owned->attempt->repository() == this) owned->attempt->cancel();
}

QCoro::Task<AuthenticationLoginOutcome> AuthenticationRepository::loginWithOtpTokens(
    std::shared_ptr<const OtpTokens> tokens, NewAccountFields fields) {
  const auto* owned = dynamic_cast<const OwnedOtpTokens*>(tokens.get());
  if (!owned || !owned->attempt) co_return AuthenticationLoginOutcome::abandoned;
  auto attempt = owned->attempt;
  LoginBody body = [this, idToken = owned->idToken, fields = std::move(fields)](int generation) {
    return doLoginWithIdToken(idToken, generation, LoginUserType::coworker, fields);
  };
  auto login = runBoundLogin(std::move(attempt), std::move(body));
  co_return co_await std::move(login);
}

QCoro::Task<AuthenticationLoginOutcome> AuthenticationRepository::runBoundLogin(
    std::shared_ptr<AuthenticationAttempt> attempt, LoginBody body) {
  for (;;) {
    if (attempt->repository() != this || !attempt->isCurrent()) co_return AuthenticationLoginOutcome::abandoned;
    auto preparation = attempt->prepare();
    co_await std::move(preparation);
    if (!attempt->isCurrent()) co_return AuthenticationLoginOutcome::abandoned;
    const int generation = attempt->generation();
    if (!trackedLogin_) {
      LoginBody bound = [attempt, body](int g) {
        return attempt->run<AuthenticationLoginOutcome>([body, g] { return body(g); });
      };
      auto tracked = trackLogin(generation, std::move(bound));
      co_return co_await tracked.get();
    }
    if (trackedGeneration_ == generation) {
      auto tracked = *trackedLogin_;
      co_return co_await tracked.get();
    }
    auto tracked = *trackedLogin_;
    co_await tracked.wait();
  }
}

QCoro::Task<AuthenticationLoginOutcome> AuthenticationRepository::doLoginWithIdToken(
    std::string idToken, int generation, LoginUserType type, NewAccountFields fields) {
  http::Request request;
  request.method = "POST";
  request.url = ostrel_api::joinBaseUrl(swagger_.client()->baseUrl(), "/users/login/");
  request.query = {{QStringLiteral("type"), QString::fromLatin1(userTypeName(type))}};
  QList<http::QueryParam> form = {{QStringLiteral("id_token"), QString::fromStdString(idToken)}};
  const std::pair<const char*, const std::optional<std::string>*> optional[] = {
      {"phone_number", &fields.phoneNumber}, {"phone_country", &fields.phoneCountry},
      {"first_name", &fields.firstName},     {"last_name", &fields.lastName},
      {"country", &fields.country}};
  for (const auto& [key, value] : optional) {
    if (*value && !(*value)->empty()) {
      form.push_back({QString::fromLatin1(key), QString::fromStdString(**value)});
    }
  }
  request.setBody(http::encodeQuery(form), "application/x-www-form-urlencoded");
  // A server that never answers must not hold the sign-in (and every later one queued behind
  // it) for good: the attempt fails and the login page stays usable.
  request.timeout = kExchangeTimeout;

  auto runtime = swagger_.client();
  auto shared = std::make_shared<const http::Request>(std::move(request));
  // Named, not temporaries of the awaited expression: GCC 12 destroys those twice.
  std::function<QCoro::Task<http::Response>()> send = [runtime, shared]() -> QCoro::Task<http::Response> {
    http::Request copy = *shared;
    http::Response response = co_await runtime->httpClient().send(std::move(copy));
    co_return response;
  };
  auto queued = redirect_->serializeCookieRequest<http::Response>(std::move(send), generation);
  std::optional<http::Response> answer = co_await std::move(queued);
  if (!answer || redirect_->currentGeneration() != generation) {
    co_return AuthenticationLoginOutcome::abandoned;
  }
  if (!answer->isSuccess()) std::rethrow_exception(loginErrorFromResponse(*answer));

  const Json body = Json::parse(answer->body.constData(),
                                answer->body.constData() + answer->body.size(), nullptr, false);
  if (body.is_discarded()) throw ostrel_api::ApiDecodeException("The sign-in answer is not JSON");
  if (!body.is_object()) throw LoginException(kIdTokenNotFound);
  const auto code = body.find("code");
  if (code != body.end() && code->is_string() && *code == "mfa_required") {
    const auto url = body.find("authorization_url");
    const std::string address = url != body.end() && url->is_string() ? url->get<std::string>() : "";
    const bool opened = co_await redirect_->open(address, generation);
    co_return opened ? AuthenticationLoginOutcome::mfaPending : AuthenticationLoginOutcome::abandoned;
  }
  const auto token = body.find("id_token");
  if (token == body.end() || !token->is_string() || token->get_ref<const std::string&>().empty()) {
    throw LoginException(kIdTokenNotFound);
  }
  const auto user = body.find("user");
  if (user == body.end() || !user->is_object()) {
    throw ostrel_api::ApiTypeError("The sign-in answer has no user");
  }
  std::function<bool()> isCurrent = [redirect = redirect_, generation] {
    return redirect->currentGeneration() == generation;
  };
  auto install = installNativeUser(User::fromJson(*user), token->get<std::string>(), std::move(isCurrent));
  const AuthenticationLoginOutcome outcome = co_await std::move(install);
  co_return outcome;
}

QCoro::Task<AuthenticationLoginOutcome> AuthenticationRepository::installNativeUser(
    User user, std::string token, std::function<bool()> isCurrent) {
  std::optional<int> published;
  auto commit = [this, &user, &isCurrent, &published]() -> bool {
    currentUserRepository_->onUserWasExternallyUpdated(user);
    if (!isCurrent()) return false;
    redirect_->cancelPending();
    const int generation = redirect_->currentGeneration();
    currentStatus_ = AuthenticationStatus::authenticated;
    credentialGeneration_.set(credentialGeneration_.value() + 1);
    // A listener that cancelled pending steps meanwhile has refused this sign-in.
    if (redirect_->currentGeneration() != generation) return false;
    published = generation;
    statusController_.add(AuthenticationStatus::authenticated);
    explicitSignIns_.add(std::monostate{});
    return true;
  };
  auto install = platform::SharedFuture<bool>::start(
      tokenManager_->installNativeIdToken(std::move(token), isCurrent, commit));
  if (!install.isDone()) pendingInstall_ = install;
  bool installed = false;
  std::exception_ptr failure;
  try {
    installed = co_await install.get();
  } catch (...) {
    failure = std::current_exception();
  }
  if (pendingInstall_ == install) pendingInstall_.reset();
  if (failure) {
    publishSignedOut(true);
    std::rethrow_exception(failure);
  }
  if (!installed) publishSignedOut(true);
  const bool signedIn = installed && published && *published == redirect_->currentGeneration() &&
                        currentStatus_ == AuthenticationStatus::authenticated;
  co_return signedIn ? AuthenticationLoginOutcome::authenticated : AuthenticationLoginOutcome::abandoned;
}

// ---- sign-out and recovery -----------------------------------------------------------------

QCoro::Task<> AuthenticationRepository::logOut() {
  if (pendingLogout_) {
    auto running = *pendingLogout_;
    co_await running.get();
    co_return;
  }
  logoutGeneration_.set(credentialGeneration_.value());
  redirect_->cancelPending();
  redirect_->forgetBrowserLogin();
  auto logout = platform::SharedFuture<void>::pending();
  pendingLogout_ = logout;
  platform::runDetached([this, logout]() mutable -> QCoro::Task<> {
    std::exception_ptr failure;
    try {
      co_await nativeSignOut();
    } catch (...) {
      failure = std::current_exception();
    }
    if (pendingLogout_ == logout) pendingLogout_.reset();
    if (failure) {
      logout.fail(failure);
    } else {
      logout.complete();
    }
  });
  co_await logout.get();
}

QCoro::Task<> AuthenticationRepository::nativeSignOut() {
  const auto& cached = currentUserRepository_->cachedUser();
  const std::optional<std::string> uid = cached ? cached->uid : std::nullopt;
  if (pendingRecovery_) {
    auto recovery = *pendingRecovery_;
    co_await recovery.wait();
  }
  if (pendingInstall_) {
    auto install = *pendingInstall_;
    co_await install.wait();
  }
  bool removed = true;
  try {
    co_await tokenManager_->removeNativeAuthToken();
  } catch (...) {
    removed = false;
  }
  if (!removed) throw LogoutException(ApiTokenManager::kRemoveFailed);

  std::exception_ptr failure;
  if (!clearPreferencesForLogout(tokenManager_->preferences())) {
    failure = std::make_exception_ptr(LogoutException(kClearFailed));
  }
  if (uid && !uid->empty()) {
    try {
      co_await wipeDrafts(*uid);
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  }
  publishSignedOut(true);
  if (failure) std::rethrow_exception(failure);
}

QCoro::Task<> AuthenticationRepository::wipeDrafts(std::string uid) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    auto wipe = clearDrafts_(uid);
    if (co_await std::move(wipe)) co_return;
  }
  ostrel_telemetry::debugPrintAndCaptureMessage(
      "[AuthenticationRepository] Could not wipe on-device annotation drafts on logout (uid=" + uid + ")");
}

bool AuthenticationRepository::clearPreferencesForLogout(platform::SyncPreferenceStore& preferences) {
  std::vector<std::string> keys;
  try {
    keys = preferences.keys();
  } catch (...) {
    return false;
  }
  bool cleared = true;
  for (const auto& key : keys) {
    if (key == kMachineIdKey) continue;
    bool kept = false;
    for (const char* prefix : kKeptPrefixes) {
      if (key.starts_with(prefix)) {
        kept = true;
        break;
      }
    }
    if (kept) continue;
    if (!preferences.remove(key)) cleared = false;
  }
  return cleared;
}

QCoro::Task<> AuthenticationRepository::recoverNativeSession() {
  if (redirect_->attemptOpen() || pendingLogout_) co_return;
  if (pendingRecovery_) {
    auto running = *pendingRecovery_;
    co_await running.wait();
    co_return;
  }
  if (trackedLogin_ && !pendingInstall_) co_return;

  auto recovery = platform::SharedFuture<void>::pending();
  pendingRecovery_ = recovery;
  auto retirement = platform::SharedFuture<void>::start(tokenManager_->retireNativeSession(pendingInstall_));
  redirect_->cancelPending();
  currentStatus_ = AuthenticationStatus::unauthenticated;
  currentUserRepository_->invalidateCachedUserDueToLogout();
  credentialGeneration_.set(credentialGeneration_.value() + 1);
  statusController_.add(AuthenticationStatus::unauthenticated);
  platform::runDetached([this, recovery, retirement]() mutable -> QCoro::Task<> {
    co_await retirement.wait();
    if (pendingRecovery_ == recovery) pendingRecovery_.reset();
    recovery.complete();
  });
  co_await recovery.wait();
}

}  // namespace varnook
