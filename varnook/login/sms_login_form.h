#pragma once
// Sign-in with a one-time code sent by SMS: the phone step with its country picker and the code
// step. The typed number is normalised to E.164 for the chosen country before anything is sent;
// that text is the recipient of the code and the username of the exchange.
#include <QPointer>
#include <QWidget>
#include <chrono>
#include <exception>
#include <memory>
#include <string>

#include "ostrel_common/login/otp/otp_login_cubit.h"
#include "ostrel_common/login/otp/phone_number.h"
#include "platform/state/cubit.h"
#include "platform/state/subscription.h"
#include "varnook/login/email_login_form.h"
#include "varnook/login/enter_code_form.h"

class QLabel;

namespace varnook::login {

class CommonOtpLoginForm;
class CommonEnterCodeForm;
class LoginFormButton;
class PhoneInput;

struct SmsLoginFormState {
  std::string countryCode = "US";
  std::string countryDialCode = "1";
  std::string phone;
  bool sendingCode = false;
  bool validatingCode = false;
  std::chrono::seconds timeToRetry{0};
  std::exception_ptr error;
  bool operator==(const SmsLoginFormState&) const = default;

  ostrel_common::login::E164PhoneNumber normalizedPhone() const {
    return ostrel_common::login::normalizePhoneNumber(countryCode, phone);
  }
  std::string username() const { return normalizedPhone().e164; }
  bool canSendCode() const { return normalizedPhone().dialable; }
};

class SmsLoginFormCubit : public CodeFormCubit<SmsLoginFormState> {
 public:
  using CodeFormCubit::CodeFormCubit;
  void onPhoneChanged(std::string phone);
  void onCountryChanged(std::string isoCode, std::string dialCode);
  // A failed send: the error shows, and unless the number was refused or the connection was lost,
  // sending waits out the retry countdown.
  void onSendFailed(std::exception_ptr error);
};

// The kinds of failed send after which the user may type a code that arrived anyway.
bool offersEnteringCode(const std::exception_ptr& error);

class SmsLoginForm : public QWidget {
  Q_OBJECT
 public:
  using OnTokens = std::function<void(std::shared_ptr<const ostrel_common::login::OtpTokens>, std::string username)>;
  SmsLoginForm(std::shared_ptr<ostrel_common::login::OtpLoginRepository> repository, platform::TimerService& timers,
               OnTokens onTokensValidated, ostrel_common::login::StartOtpAttempt startAttempt = {},
               QWidget* parent = nullptr);
  ~SmsLoginForm() override;

  SmsLoginFormCubit& formCubit() const { return *formCubit_; }
  CommonOtpLoginForm* otpForm() const { return otp_; }
  PhoneInput* phoneInput() const { return phoneInput_; }
  LoginFormButton* sendButton() const { return send_; }
  QWidget* errorBlock() const { return errorBlock_; }
  QWidget* enterCodeButton() const { return enterCode_; }
  CommonEnterCodeForm* codeStep() const { return codeStep_; }

 private:
  QWidget* buildPhoneStep(CommonOtpLoginForm* form);
  QWidget* buildCodeStep(CommonOtpLoginForm* form);
  void render();

  OnTokens onTokensValidated_;
  platform::TimerService& timers_;
  std::unique_ptr<SmsLoginFormCubit> formCubit_;
  CommonOtpLoginForm* otp_ = nullptr;
  PhoneInput* phoneInput_ = nullptr;
  QWidget* errorBlock_ = nullptr;
  QWidget* enterCode_ = nullptr;
  LoginFormButton* send_ = nullptr;
  QPointer<CommonEnterCodeForm> codeStep_;
  platform::Subscription subscription_;
};

}  // namespace varnook::login
