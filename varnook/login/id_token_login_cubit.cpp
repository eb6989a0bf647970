#include "varnook/login/id_token_login_cubit.h"

#include "varnook/authentication/token/api_token_manager.h"
#include "varnook/common/utils/error_sanitizer.h"

namespace varnook::login {

IdTokenLoginCubit::IdTokenLoginCubit(std::shared_ptr<AuthenticationRepository> repository)
    : Cubit(IdTokenLoginState{}), repository_(std::move(repository)) {}

QCoro::Task<LoginResult> IdTokenLoginCubit::loginTokens(std::shared_ptr<const ostrel_common::login::OtpTokens> tokens,
                                                        NewAccountFields fields) {
  const int serial = ++loginSerial_;
  emit({LoginStatus::loading, std::nullopt});
  auto alive = aliveToken();
  auto current = [this, alive, serial] { return alive && !isClosed() && loginSerial_ == serial; };
  std::optional<AuthenticationLoginOutcome> outcome;
  std::exception_ptr failure;
  bool needsPhone = false;
  try {
    auto login = repository_->loginWithOtpTokens(std::move(tokens), std::move(fields));
    outcome = co_await std::move(login);
  } catch (const PhoneRequiredException&) {
    needsPhone = true;
  } catch (const std::exception&) {
    failure = std::current_exception();
  }
  if (!current()) co_return LoginResult{LoginOutcome::abandoned, std::nullopt};
  if (needsPhone) {
    emit({LoginStatus::idle, std::nullopt});
    co_return LoginResult{LoginOutcome::needsPhone, std::nullopt};
  }
  if (failure) {
    // Sign-in refusals carry fixed texts; anything else is cut down to what is safe to show.
    const std::string text = common::ErrorSanitizer::sanitize(failure);
    emit({LoginStatus::error, text});
    co_return LoginResult{LoginOutcome::failure, text};
  }
  switch (*outcome) {
    case AuthenticationLoginOutcome::abandoned:
      emit({LoginStatus::idle, state().error});
      co_return LoginResult{LoginOutcome::abandoned, std::nullopt};
    case AuthenticationLoginOutcome::mfaPending:
      emit({LoginStatus::mfaPending, state().error});
      co_return LoginResult{LoginOutcome::mfaPending, std::nullopt};
    case AuthenticationLoginOutcome::authenticated:
      break;
  }
  emit({LoginStatus::success, state().error});
  co_return LoginResult{LoginOutcome::success, std::nullopt};
}

}  // namespace varnook::login
