#pragma once
// The coworker login: the frame under the coworker colours, the form panel, and the form that
// signs coworkers in by e-mail code (or SMS code in a dialog) and signs new coworkers up on the
// way, collecting their phone number and names when the server asks for them.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ostrel_common/login/otp/otp_login_repository.h"
#include "platform/async/timer_service.h"
#include "platform/state/subscription.h"

namespace varnook {
class AuthenticationRepository;
}

namespace varnook::login {

class IdTokenLoginCubit;
class EmailLoginForm;

struct CoworkerLoginServices {
  std::shared_ptr<AuthenticationRepository> auth;
  std::shared_ptr<ostrel_common::login::EmailLoginRepository> email;
  std::shared_ptr<ostrel_common::login::SmsLoginRepository> sms;
  platform::TimerService* timers = nullptr;
};

class CoworkerLoginForm : public QWidget {
  Q_OBJECT
 public:
  CoworkerLoginForm(CoworkerLoginServices services, QWidget* parent = nullptr);
  ~CoworkerLoginForm() override;

  IdTokenLoginCubit& loginCubit() const { return *cubit_; }
  EmailLoginForm* emailForm() const { return email_; }
  QWidget* phoneInsteadButton() const { return phoneInstead_; }
  const std::optional<std::string>& pendingSignupEmail() const { return pendingSignupEmail_; }
  int phoneSignupDialogs() const { return phoneSignupDialogs_; }

  void showSmsLogin();

 private:
  void onEmailTokens(std::shared_ptr<const ostrel_common::login::OtpTokens> tokens, std::string email);
  QCoro::Task<> loginThenCollectPhone(std::shared_ptr<const ostrel_common::login::OtpTokens> tokens);
  void collectPhoneThenCreateAccount(std::shared_ptr<const ostrel_common::login::OtpTokens> tokens);
  void showPhoneValidated(std::shared_ptr<const ostrel_common::login::OtpTokens> tokens, QWidget* over);

  CoworkerLoginServices services_;
  std::unique_ptr<IdTokenLoginCubit> cubit_;
  EmailLoginForm* email_ = nullptr;
  QWidget* phoneInstead_ = nullptr;
  std::optional<std::string> pendingSignupEmail_;
  int phoneSignupDialogs_ = 0;
  platform::Subscription subscription_;
};

// The coworker screen: split screen with the form panel (title, form, feature tiles, terms).
QWidget* makeCoworkerLoginContent(CoworkerLoginForm* form, QWidget* languageSelector,
                                  std::function<void()> onSwitchToCustomer, QWidget* parent);

}  // namespace varnook::login
