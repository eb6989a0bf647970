#pragma once
// The state machine of a one-time-code login: send or resend a code, exchange the typed code for
// tokens, go to the code step after a failed send, go back. Every step carries a generation; an
// answer arriving after the user moved on is dropped.
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

#include "ostrel_common/login/otp/otp_login_repository.h"
#include "platform/state/cubit.h"

namespace ostrel_common::login {

// The application's sign-in attempt that accompanies one code exchange.
class OtpLoginAttempt {
 public:
  virtual ~OtpLoginAttempt() = default;
  // Completes when the attempt is ready for tokens; may fail.
  virtual QCoro::Task<> prepare() = 0;
  // The tokens to report (the application's may carry the attempt).
  virtual QCoro::Task<std::shared_ptr<const OtpTokens>> acceptTokens(OtpTokens tokens) = 0;
  // Continues a login that needs multi-factor authentication outside the form: true when that
  // continuation runs. Absent when the attempt offers none.
  using ContinueMfa = std::function<QCoro::Task<bool>(std::function<bool()> isCurrent)>;
  virtual std::optional<ContinueMfa> continueMfa() { return std::nullopt; }
  // Gives the attempt up; also called on an attempt already cancelled.
  virtual void cancel() = 0;
};

using StartOtpAttempt = std::function<std::shared_ptr<OtpLoginAttempt>()>;

struct OtpLoginInitialState {
  bool operator==(const OtpLoginInitialState&) const = default;
};
struct OtpLoginSendCodeInProgressState {
  bool operator==(const OtpLoginSendCodeInProgressState&) const = default;
};
struct OtpLoginSendCodeErrorState {
  std::exception_ptr error;
  bool operator==(const OtpLoginSendCodeErrorState&) const = default;
};
struct OtpLoginSendCodeSuccessState {
  bool operator==(const OtpLoginSendCodeSuccessState&) const = default;
};
struct OtpLoginResendCodeInProgressState {
  bool operator==(const OtpLoginResendCodeInProgressState&) const = default;
};
struct OtpLoginResendCodeErrorState {
  std::exception_ptr error;
  bool operator==(const OtpLoginResendCodeErrorState&) const = default;
};
struct OtpLoginEnterCodeManuallyState {
  bool operator==(const OtpLoginEnterCodeManuallyState&) const = default;
};
struct OtpLoginValidateCodeInProgressState {
  bool operator==(const OtpLoginValidateCodeInProgressState&) const = default;
};
// The exchange continues outside the form (a kind of validation in progress).
struct OtpLoginHostedAuthPendingState {
  bool operator==(const OtpLoginHostedAuthPendingState&) const = default;
};
struct OtpLoginValidateCodeErrorState {
  std::exception_ptr error;
  bool operator==(const OtpLoginValidateCodeErrorState&) const = default;
};
struct OtpLoginValidateCodeSuccessState {
  std::shared_ptr<const OtpTokens> tokens;
  bool operator==(const OtpLoginValidateCodeSuccessState& other) const {
    return tokens && other.tokens ? tokens->sameTokens(*other.tokens) : tokens == other.tokens;
  }
};

using OtpLoginState =
    std::variant<OtpLoginInitialState, OtpLoginSendCodeInProgressState, OtpLoginSendCodeErrorState,
                 OtpLoginSendCodeSuccessState, OtpLoginResendCodeInProgressState, OtpLoginResendCodeErrorState,
                 OtpLoginEnterCodeManuallyState, OtpLoginValidateCodeInProgressState, OtpLoginHostedAuthPendingState,
                 OtpLoginValidateCodeErrorState, OtpLoginValidateCodeSuccessState>;

// Whether the state shows the code step (else the recipient step).
bool showsCodeStep(const OtpLoginState& state);

class OtpLoginCubit : public platform::Cubit<OtpLoginState> {
 public:
  OtpLoginCubit(std::shared_ptr<OtpLoginRepository> repository, StartOtpAttempt startAttempt = {});
  ~OtpLoginCubit() override;

  QCoro::Task<> sendCode(std::string recipient);
  QCoro::Task<> validateCode(std::string code, std::string username);
  void enterCodeManually();
  void reset();
  void close() override;

  int generation() const { return generation_; }

 private:
  void dropAttempt();

  std::shared_ptr<OtpLoginRepository> repository_;
  StartOtpAttempt startAttempt_;
  std::shared_ptr<OtpLoginAttempt> attempt_;
  int generation_ = 0;
};

}  // namespace ostrel_common::login
