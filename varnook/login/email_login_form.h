#pragma once
// Sign-in with a one-time code sent to an e-mail address: the address step, the code step, the
// form's own state (typed and submitted address, progress flags, retry countdown, error) and,
// on request, a check that the address belongs to a coworker account before a code is sent.
#include <QPointer>
#include <QWidget>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ostrel_common/login/otp/otp_login_cubit.h"
#include "ostrel_common/utils/async_resource.h"
#include "platform/async/timer_service.h"
#include "platform/state/cubit.h"
#include "platform/state/subscription.h"
#include "varnook/login/code_form_cubit.h"
#include "varnook/login/enter_code_form.h"

class QLabel;
class QLineEdit;

namespace varnook::login {

class CommonOtpLoginForm;
class CommonEnterCodeForm;
class LoginFormButton;

// A standard address: dot-atom or quoted local part of at most 64 characters, "@", and a domain
// of at least two labels whose last is not all digits, or a bracketed IP literal; shorter than
// 255 characters; letters outside ASCII allowed.
bool isValidEmailAddress(const QString& address);

// The send button's label: the retry countdown while it runs, else "Send code".
QString sendButtonText(std::chrono::seconds timeToRetry, const QObject* context);

struct EmailLoginFormState {
  std::string email;
  std::string submittedEmail;
  bool sendingCode = false;
  bool validatingCode = false;
  std::chrono::seconds timeToRetry{0};
  std::exception_ptr error;
  bool operator==(const EmailLoginFormState&) const = default;
};

class EmailLoginFormCubit : public CodeFormCubit<EmailLoginFormState> {
 public:
  using CodeFormCubit::CodeFormCubit;
  void onEmailChanged(std::string email);
  std::string submitEmail();
};

namespace common {

// Whether an address belongs to a coworker account, and the address the answer is for.
struct ValidateEmailState {
  ostrel_common::AsyncResource<bool> exists;
  std::string email;
  bool operator==(const ValidateEmailState&) const = default;
};

class ValidateEmailCubit : public platform::Cubit<ValidateEmailState> {
 public:
  explicit ValidateEmailCubit(std::shared_ptr<ostrel_common::login::EmailLoginRepository> repository);
  QCoro::Task<> validateEmail(std::string email);

 private:
  std::shared_ptr<ostrel_common::login::EmailLoginRepository> repository_;
};

}  // namespace common

struct EmailLoginFormOptions {
  std::function<void(std::shared_ptr<const ostrel_common::login::OtpTokens>, std::string email)> onTokensValidated;
  std::function<void(std::string idToken, std::string refreshToken, std::string email)> onCodeValidated;
  ostrel_common::login::StartOtpAttempt startAttempt;
  bool checkEmailExists = false;
  std::function<void(std::string email, std::function<void()> proceed)> onEmailNotFound;
  std::function<QWidget*(QWidget* parent)> alternativeAction;
  std::optional<QRgb> backgroundColor;
  bool showTerms = false;
  bool showWelcome = false;
};

class EmailLoginForm : public QWidget {
  Q_OBJECT
 public:
  EmailLoginForm(std::shared_ptr<ostrel_common::login::EmailLoginRepository> repository,
                 platform::TimerService& timers, EmailLoginFormOptions options, QWidget* parent = nullptr);
  ~EmailLoginForm() override;

  EmailLoginFormCubit& formCubit() const { return *formCubit_; }
  CommonOtpLoginForm* otpForm() const { return otp_; }
  QLineEdit* emailField() const { return field_; }
  LoginFormButton* sendButton() const { return send_; }
  QLabel* errorLabel() const { return error_; }
  CommonEnterCodeForm* codeStep() const { return codeStep_; }

 private:
  QWidget* buildAddressStep(CommonOtpLoginForm* form);
  QWidget* buildCodeStep(CommonOtpLoginForm* form);
  void render();
  void onSubmit();
  void onExistenceAnswer(const common::ValidateEmailState& state);
  void onTokens(std::shared_ptr<const ostrel_common::login::OtpTokens> tokens);

  EmailLoginFormOptions options_;
  platform::TimerService& timers_;
  std::unique_ptr<EmailLoginFormCubit> formCubit_;
  std::unique_ptr<common::ValidateEmailCubit> existence_;
  CommonOtpLoginForm* otp_ = nullptr;
  QLineEdit* field_ = nullptr;
  QLabel* error_ = nullptr;
  LoginFormButton* send_ = nullptr;
  QPointer<CommonEnterCodeForm> codeStep_;
  platform::Subscription formSubscription_;
  platform::Subscription existenceSubscription_;
};

}  // namespace varnook::login
