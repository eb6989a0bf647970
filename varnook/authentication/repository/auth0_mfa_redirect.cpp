#include "varnook/authentication/repository/auth0_mfa_redirect.h"

namespace varnook {

const std::shared_ptr<Auth0MfaRedirect>& Auth0MfaRedirect::shared() {
  static const auto instance = std::make_shared<Auth0MfaRedirect>();
  return instance;
}

void Auth0MfaRedirect::cancelPending() {
  ++currentGeneration_;
  attemptOpen_ = false;
}

int Auth0MfaRedirect::beginAttempt() {
  cancelPending();
  attemptOpen_ = true;
  return currentGeneration_;
}

Auth0MfaRedirect::PrimaryLogin Auth0MfaRedirect::beginPrimaryLogin(const std::string& /*connection*/) const {
  return [](std::function<bool()>) -> QCoro::Task<bool> { co_return false; };
}

QCoro::Task<bool> Auth0MfaRedirect::open(const std::string& /*authorizationUrl*/, int generation) {
  if (generation != currentGeneration_) co_return false;
  throw ostrel_api::MfaHandoffException();
}

}  // namespace varnook
