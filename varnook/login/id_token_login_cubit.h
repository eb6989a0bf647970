#pragma once
// Turns confirmed one-time-code tokens into a signed-in coworker session through the
// authentication repository. A newer sign-in silences every older one.
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/state/cubit.h"
#include "varnook/authentication/repository/authentication_repository.h"

namespace varnook::login {

enum class LoginStatus { idle, loading, mfaPending, success, error };

struct IdTokenLoginState {
  LoginStatus status = LoginStatus::idle;
  std::optional<std::string> error;
  bool operator==(const IdTokenLoginState&) const = default;
};

enum class LoginOutcome { success, mfaPending, needsPhone, failure, abandoned };

struct LoginResult {
  LoginOutcome outcome = LoginOutcome::abandoned;
  std::optional<std::string> message;  // the shown text of a failure
  bool operator==(const LoginResult&) const = default;
};

class IdTokenLoginCubit : public platform::Cubit<IdTokenLoginState> {
 public:
  explicit IdTokenLoginCubit(std::shared_ptr<AuthenticationRepository> repository);

  QCoro::Task<LoginResult> loginTokens(std::shared_ptr<const ostrel_common::login::OtpTokens> tokens,
                                       NewAccountFields fields = {});

 private:
  std::shared_ptr<AuthenticationRepository> repository_;
  int loginSerial_ = 0;
};

}  // namespace varnook::login
