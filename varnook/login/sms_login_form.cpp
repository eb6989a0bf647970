#include "varnook/login/sms_login_form.h"

#include <QLabel>
#include <QVBoxLayout>

#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_login_colors.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "varnook/i18n/texts_of.h"
#include "varnook/login/enter_code_form.h"
#include "varnook/login/login_form_kit.h"
#include "varnook/login/otp_login_form.h"
#include "varnook/login/phone_input.h"

namespace varnook::login {

using namespace ostrel_ui_kit;
using ostrel_common::login::OtpFailureKind;
using ostrel_common::login::OtpSendException;
using ostrel_common::login::OtpTokens;

namespace {

OtpFailureKind failureKind(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const OtpSendException& e) {
    return e.kind;
  } catch (...) {
  }
  return OtpFailureKind::unknown;
}

}  // namespace

bool offersEnteringCode(const std::exception_ptr& error) {
  const OtpFailureKind kind = failureKind(error);
  return kind == OtpFailureKind::rateLimited || kind == OtpFailureKind::server || kind == OtpFailureKind::timeout;
}

void SmsLoginFormCubit::onPhoneChanged(std::string phone) {
  change([&](SmsLoginFormState& s) { s.phone = std::move(phone); });
}

void SmsLoginFormCubit::onCountryChanged(std::string isoCode, std::string dialCode) {
  change([&](SmsLoginFormState& s) {
    s.countryCode = std::move(isoCode);
    s.countryDialCode = std::move(dialCode);
  });
}

void SmsLoginFormCubit::onSendFailed(std::exception_ptr error) {
  change([&](SmsLoginFormState& s) {
    s.sendingCode = false;
    s.validatingCode = false;
    s.error = error;
  });
  const OtpFailureKind kind = failureKind(error);
  if (kind != OtpFailureKind::invalidRecipient && kind != OtpFailureKind::network) startCountdown();
}

SmsLoginForm::SmsLoginForm(std::shared_ptr<ostrel_common::login::OtpLoginRepository> repository,
                           platform::TimerService& timers, OnTokens onTokensValidated,
                           ostrel_common::login::StartOtpAttempt startAttempt, QWidget* parent)
    : QWidget(parent),
      onTokensValidated_(std::move(onTokensValidated)),
      timers_(timers),
      formCubit_(std::make_unique<SmsLoginFormCubit>(timers)) {
  setObjectName(QStringLiteral("sms-login-form"));
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor::fromRgba(UIKitColor::getAppCanvasColor(this)));
  setPalette(palette);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 32, 16, 32);
  auto callbacks = formCubit_->callbacks([this](std::exception_ptr e) { formCubit_->onSendFailed(e); },
                                         [this](std::shared_ptr<const OtpTokens> tokens) {
                                           if (onTokensValidated_) onTokensValidated_(std::move(tokens), formCubit_->state().username());
                                         });
  otp_ = new CommonOtpLoginForm(
      std::move(repository), std::move(startAttempt), [this](CommonOtpLoginForm* form) { return buildPhoneStep(form); },
      [this](CommonOtpLoginForm* form) { return buildCodeStep(form); }, std::move(callbacks), this);
  layout->addWidget(otp_);
  subscription_ = formCubit_->listen([this](const SmsLoginFormState&) { render(); });
  render();
}

SmsLoginForm::~SmsLoginForm() {
  subscription_.cancel();
  formCubit_->close();
}

QWidget* SmsLoginForm::buildPhoneStep(CommonOtpLoginForm* form) {
  const auto& s = i18n::textsOf(this);
  auto* step = new QWidget(form);
  step->setObjectName(QStringLiteral("sms-phone-step"));
  auto* column = new QVBoxLayout(step);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(LoginFormUiKit::title(s.auth_sms_enterPhoneTitle(), step));
  column->addSpacing(8);
  column->addWidget(LoginFormUiKit::subtitle(s.auth_login_codeDescription(), step));
  column->addSpacing(64);
  PhoneInput::Config config;
  config.countryCode = formCubit_->state().countryCode;
  config.phone = formCubit_->state().phone;
  config.onPhoneChanged = [this](std::string phone) { formCubit_->onPhoneChanged(std::move(phone)); };
  config.onCountryChanged = [this](std::string iso, std::string dial) {
    formCubit_->onCountryChanged(std::move(iso), std::move(dial));
  };
  config.isAcceptable = [](const std::string& phone, const std::string& country) {
    return ostrel_common::login::normalizePhoneNumber(country, phone).dialable;
  };
  config.errorText = s.auth_sms_sendError();
  phoneInput_ = new PhoneInput(std::move(config), step);
  auto* inset = new QHBoxLayout;
  inset->setContentsMargins(64, 0, 64, 0);
  inset->addWidget(phoneInput_);
  column->addLayout(inset);
  column->addSpacing(32);
  column->addStretch(1);
  errorBlock_ = new QWidget(step);
  errorBlock_->setObjectName(QStringLiteral("sms-error-block"));
  auto* errorColumn = new QVBoxLayout(errorBlock_);
  errorColumn->setContentsMargins(0, 0, 0, 16);
  errorColumn->setSpacing(4);
  auto* errorText = LoginFormUiKit::errorLine(s.auth_sms_sendError(), errorBlock_);
  errorText->setAlignment(Qt::AlignCenter);
  errorColumn->addWidget(errorText);
  enterCode_ = loginTextButton(QStringLiteral("sms-enter-code-button"), s.auth_otp_enterCodeTitle(),
                               UIKitTheme::osBodySmall(),
                               [this] {
                                 formCubit_->onLeftStep();
                                 otp_->onEnterCodeManually();
                               },
                               errorBlock_);
  errorColumn->addWidget(enterCode_, 0, Qt::AlignHCenter);
  column->addWidget(errorBlock_);
  send_ = new LoginFormButton(step);
  column->addWidget(send_);
  column->addSpacing(32);
  column->addWidget(termsOfServiceLine({s.auth_login_termsPrefix(), s.auth_login_termsTerms(), s.auth_login_termsAnd(),
                                        s.auth_login_termsPrivacy()},
                                       UIKitLoginColors::formHighlight(), step));
  return step;
}

QWidget* SmsLoginForm::buildCodeStep(CommonOtpLoginForm* form) {
  CommonEnterCodeForm::Actions actions;
  actions.onResend = [this] { otp_->onResendCode(formCubit_->state().username()); };
  actions.onCodeCompleted = [this](QString code) {
    otp_->onValidateCode(code.toStdString(), formCubit_->state().username());
  };
  actions.onBack = [this] {
    formCubit_->onLeftStep();
    otp_->onGoToPreviousStep();
  };
  codeStep_ = new CommonEnterCodeForm(timers_, std::move(actions), form);
  QMetaObject::invokeMethod(this, [this] { render(); }, Qt::QueuedConnection);
  return codeStep_;
}

void SmsLoginForm::render() {
  const auto& state = formCubit_->state();
  const QString buttonText = sendButtonText(state.timeToRetry, this);
  const bool retryOver = state.timeToRetry < std::chrono::seconds(1);
  if (send_) {
    const bool canSend = !state.sendingCode && state.canSendCode() && retryOver;
    send_->set(buttonText, !canSend, [this] { otp_->onSendCode(formCubit_->state().username()); });
    errorBlock_->setVisible(static_cast<bool>(state.error));
    enterCode_->setVisible(state.error && offersEnteringCode(state.error));
  }
  if (codeStep_) {
    codeStep_->apply({state.error, state.validatingCode, !state.sendingCode && retryOver, buttonText, std::nullopt, true});
  }
}

}  // namespace varnook::login
