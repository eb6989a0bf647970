#pragma once
// The host of the two steps of every one-time-code form: it owns the code login's state holder,
// shows the recipient step or the code step by its state, and reports each transition.
#include <QStackedLayout>
#include <QWidget>
#include <exception>
#include <functional>
#include <memory>

#include "ostrel_common/login/otp/otp_login_cubit.h"
#include "platform/state/subscription.h"

namespace varnook::login {

class CommonOtpLoginForm : public QWidget {
  Q_OBJECT
 public:
  struct Callbacks {
    std::function<void()> onSendingCode;
    std::function<void(std::exception_ptr)> onSendCodeError;
    std::function<void()> onCodeSent;
    std::function<void()> onValidatingCode;
    std::function<void(std::exception_ptr)> onValidateCodeError;
    std::function<void(std::shared_ptr<const ostrel_common::login::OtpTokens>)> onTokensReceived;
  };
  // Builds a step; the code step is built anew every time it is entered.
  using StepBuilder = std::function<QWidget*(CommonOtpLoginForm* form)>;

  CommonOtpLoginForm(std::shared_ptr<ostrel_common::login::OtpLoginRepository> repository,
                     ostrel_common::login::StartOtpAttempt startAttempt, StepBuilder leftStep, StepBuilder rightStep,
                     Callbacks callbacks, QWidget* parent = nullptr);
  ~CommonOtpLoginForm() override;

  // The callbacks the steps are given.
  void onSendCode(std::string recipient);
  void onEnterCodeManually();
  void onValidateCode(std::string code, std::string username);
  void onResendCode(std::string recipient) { onSendCode(std::move(recipient)); }
  void onGoToPreviousStep();

  ostrel_common::login::OtpLoginCubit& cubit() const { return *cubit_; }
  QWidget* leftStep() const { return left_; }
  QWidget* rightStep() const { return right_; }

 private:
  void onState(const ostrel_common::login::OtpLoginState& state);
  void showStep(bool codeStep);

  std::unique_ptr<ostrel_common::login::OtpLoginCubit> cubit_;
  StepBuilder rightBuilder_;
  Callbacks callbacks_;
  QStackedLayout* stack_ = nullptr;
  QWidget* left_ = nullptr;
  QWidget* right_ = nullptr;
  platform::Subscription subscription_;
};

}  // namespace varnook::login
