#include "varnook/login/otp_login_form.h"

#include "platform/async/detached.h"

namespace varnook::login {

using namespace ostrel_common::login;

CommonOtpLoginForm::CommonOtpLoginForm(std::shared_ptr<OtpLoginRepository> repository, StartOtpAttempt startAttempt,
                                       StepBuilder leftStep, StepBuilder rightStep, Callbacks callbacks,
                                       QWidget* parent)
    : QWidget(parent),
      cubit_(std::make_unique<OtpLoginCubit>(std::move(repository), std::move(startAttempt))),
      rightBuilder_(std::move(rightStep)),
      callbacks_(std::move(callbacks)) {
  stack_ = new QStackedLayout(this);
  stack_->setContentsMargins(0, 0, 0, 0);
  left_ = leftStep(this);
  stack_->addWidget(left_);
  subscription_ = cubit_->listen([this](const OtpLoginState& state) { onState(state); });
}

CommonOtpLoginForm::~CommonOtpLoginForm() {
  subscription_.cancel();
  cubit_->close();
}

void CommonOtpLoginForm::onSendCode(std::string recipient) { platform::runDetached(cubit_->sendCode(std::move(recipient))); }
void CommonOtpLoginForm::onEnterCodeManually() { cubit_->enterCodeManually(); }
void CommonOtpLoginForm::onValidateCode(std::string code, std::string username) {
  platform::runDetached(cubit_->validateCode(std::move(code), std::move(username)));
}
void CommonOtpLoginForm::onGoToPreviousStep() { cubit_->reset(); }

void CommonOtpLoginForm::showStep(bool codeStep) {
  if (!codeStep) {
    if (right_) {
      stack_->removeWidget(right_);
      right_->deleteLater();
      right_ = nullptr;
    }
    stack_->setCurrentWidget(left_);
    return;
  }
  if (!right_) {
    right_ = rightBuilder_(this);
    stack_->addWidget(right_);
  }
  stack_->setCurrentWidget(right_);
}

void CommonOtpLoginForm::onState(const OtpLoginState& state) {
  showStep(showsCodeStep(state));
  std::visit(
      [this](const auto& s) {
        using S = std::decay_t<decltype(s)>;
        if constexpr (std::is_same_v<S, OtpLoginSendCodeInProgressState> ||
                      std::is_same_v<S, OtpLoginResendCodeInProgressState>) {
          if (callbacks_.onSendingCode) callbacks_.onSendingCode();
        } else if constexpr (std::is_same_v<S, OtpLoginSendCodeErrorState> ||
                             std::is_same_v<S, OtpLoginResendCodeErrorState>) {
          if (callbacks_.onSendCodeError) callbacks_.onSendCodeError(s.error);
        } else if constexpr (std::is_same_v<S, OtpLoginSendCodeSuccessState>) {
          if (callbacks_.onCodeSent) callbacks_.onCodeSent();
        } else if constexpr (std::is_same_v<S, OtpLoginValidateCodeInProgressState> ||
                             std::is_same_v<S, OtpLoginHostedAuthPendingState>) {
          if (callbacks_.onValidatingCode) callbacks_.onValidatingCode();
        } else if constexpr (std::is_same_v<S, OtpLoginValidateCodeErrorState>) {
          if (callbacks_.onValidateCodeError) callbacks_.onValidateCodeError(s.error);
        } else if constexpr (std::is_same_v<S, OtpLoginValidateCodeSuccessState>) {
          if (callbacks_.onTokensReceived) callbacks_.onTokensReceived(s.tokens);
        }
      },
      state);
}

}  // namespace varnook::login
