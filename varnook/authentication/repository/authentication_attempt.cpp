#include "varnook/authentication/repository/authentication_attempt.h"

#include "varnook/authentication/repository/auth0_mfa_redirect.h"
#include "varnook/authentication/repository/authentication_repository.h"

namespace varnook {

AuthenticationAttempt::AuthenticationAttempt(AuthenticationRepository* repository,
                                             std::shared_ptr<Auth0MfaRedirect> redirect, int generation,
                                             std::optional<platform::SharedFuture<void>> pendingLogout)
    : repository_(repository),
      redirect_(std::move(redirect)),
      generation_(generation),
      pendingLogout_(std::move(pendingLogout)) {}

bool AuthenticationAttempt::isCurrent() const { return redirect_->currentGeneration() == generation_; }

QCoro::Task<> AuthenticationAttempt::prepare() {
  if (!isCurrent()) throw ostrel_api::MfaHandoffException();
  if (!preparation_) preparation_ = platform::SharedFuture<void>::start(doPrepare());
  auto preparation = *preparation_;
  co_await preparation.get();
  if (!isCurrent()) throw ostrel_api::MfaHandoffException();
}

QCoro::Task<> AuthenticationAttempt::doPrepare() {
  try {
    if (pendingLogout_) {
      auto logout = *pendingLogout_;
      co_await logout.get();
    }
    if (auto recovery = repository_->pendingRecovery()) co_await recovery->get();
  } catch (...) {
    throw ostrel_api::MfaHandoffException();
  }
  if (!isCurrent()) throw ostrel_api::MfaHandoffException();
}

void AuthenticationAttempt::cancel() {
  if (isCurrent()) redirect_->cancelPending();
}

}  // namespace varnook
