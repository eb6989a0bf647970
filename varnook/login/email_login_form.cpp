#include "varnook/login/email_login_form.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_login_colors.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "platform/async/detached.h"
#include "varnook/i18n/texts_of.h"
#include "varnook/login/enter_code_form.h"
#include "varnook/login/login_form_kit.h"
#include "varnook/login/otp_login_form.h"

namespace varnook::login {

using namespace ostrel_ui_kit;
using ostrel_common::login::EmailLoginRepository;
using ostrel_common::login::OtpTokens;

bool isValidEmailAddress(const QString& address) {
  if (address.size() >= 255) return false;
  const qsizetype at = address.lastIndexOf(QLatin1Char('@'));
  if (at <= 0 || at == address.size() - 1) return false;
  const QString local = address.left(at);
  const QString domain = address.mid(at + 1);
  if (local.size() > 64) return false;
  static const QRegularExpression dotAtom(
      QStringLiteral(R"(^[\p{L}\p{N}!#$%&'*+/=?^_`{|}~-]+(\.[\p{L}\p{N}!#$%&'*+/=?^_`{|}~-]+)*$)"));
  static const QRegularExpression quoted(QStringLiteral(R"(^"([^"\\\r\n]|\\.)*"$)"));
  if (!dotAtom.match(local).hasMatch() && !quoted.match(local).hasMatch()) return false;
  if (domain.startsWith(QLatin1Char('[')) && domain.endsWith(QLatin1Char(']'))) {
    static const QRegularExpression ipv4(QStringLiteral(R"(^(25[0-5]|2[0-4]\d|1?\d?\d)(\.(25[0-5]|2[0-4]\d|1?\d?\d)){3}$)"));
    static const QRegularExpression ipv6(QStringLiteral(R"(^IPv6:[0-9A-Fa-f:.]+$)"));
    const QString literal = domain.mid(1, domain.size() - 2);
    return ipv4.match(literal).hasMatch() || ipv6.match(literal).hasMatch();
  }
  static const QRegularExpression label(QStringLiteral(R"(^[\p{L}\p{N}]([\p{L}\p{N}-]{0,61}[\p{L}\p{N}])?$)"));
  const QStringList labels = domain.split(QLatin1Char('.'));
  if (labels.size() < 2) return false;
  for (const QString& part : labels) {
    if (!label.match(part).hasMatch()) return false;
  }
  static const QRegularExpression digits(QStringLiteral(R"(^\d+$)"));
  return !digits.match(labels.last()).hasMatch();
}

RetryCountdown::RetryCountdown(platform::TimerService& timers, std::function<std::chrono::seconds()> current,
                               std::function<void(std::chrono::seconds)> set)
    : timers_(timers), current_(std::move(current)), set_(std::move(set)) {}

void RetryCountdown::start() {
  timer_.cancel();
  set_(kWait);
  timer_ = timers_.periodic(std::chrono::seconds(1), [this] {
    const auto left = current_();
    if (left.count() <= 0) {
      timer_.cancel();
      return;
    }
    set_(left - std::chrono::seconds(1));
  });
}

QString sendButtonText(std::chrono::seconds timeToRetry, const QObject* context) {
  const auto& s = i18n::textsOf(context);
  return timeToRetry.count() > 0 ? s.auth_login_retryInSeconds(timeToRetry.count()) : s.auth_login_sendCode();
}

void EmailLoginFormCubit::onEmailChanged(std::string email) {
  change([&](EmailLoginFormState& s) { s.email = std::move(email); });
}

std::string EmailLoginFormCubit::submitEmail() {
  change([](EmailLoginFormState& s) { s.submittedEmail = s.email; });
  return state().submittedEmail;
}

namespace common {

ValidateEmailCubit::ValidateEmailCubit(std::shared_ptr<EmailLoginRepository> repository)
    : Cubit(ValidateEmailState{}), repository_(std::move(repository)) {}

QCoro::Task<> ValidateEmailCubit::validateEmail(std::string email) {
  emit({ostrel_common::AsyncResource<bool>::loading(), email});
  auto alive = aliveToken();
  std::optional<bool> exists;
  std::exception_ptr failure;
  try {
    auto check = repository_->validateEmailExists(email);
    exists = co_await std::move(check);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!alive || isClosed()) co_return;
  if (failure) {
    auto failed = ostrel_common::AsyncResource<bool>::failed(failure);
    failed.data = false;
    emit({failed, email});
  } else {
    emit({ostrel_common::AsyncResource<bool>::loaded(*exists), email});
  }
}

}  // namespace common

EmailLoginForm::EmailLoginForm(std::shared_ptr<EmailLoginRepository> repository, platform::TimerService& timers,
                               EmailLoginFormOptions options, QWidget* parent)
    : QWidget(parent),
      options_(std::move(options)),
      timers_(timers),
      formCubit_(std::make_unique<EmailLoginFormCubit>(timers)),
      existence_(std::make_unique<common::ValidateEmailCubit>(repository)) {
  setObjectName(QStringLiteral("email-login-form"));
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor::fromRgba(options_.backgroundColor.value_or(UIKitColor::getAppCanvasColor(this))));
  setPalette(palette);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 32, 16, 32);
  auto callbacks = formCubit_->callbacks(
      [this](std::exception_ptr e) {
        formCubit_->setFlags(false, false);
        formCubit_->setError(e);
      },
      [this](std::shared_ptr<const OtpTokens> tokens) { onTokens(std::move(tokens)); });
  otp_ = new CommonOtpLoginForm(
      repository, options_.startAttempt, [this](CommonOtpLoginForm* form) { return buildAddressStep(form); },
      [this](CommonOtpLoginForm* form) { return buildCodeStep(form); }, std::move(callbacks), this);
  layout->addWidget(otp_);
  formSubscription_ = formCubit_->listen([this](const EmailLoginFormState&) { render(); });
  existenceSubscription_ = existence_->listen([this](const common::ValidateEmailState& s) { onExistenceAnswer(s); });
  render();
}

EmailLoginForm::~EmailLoginForm() {
  formSubscription_.cancel();
  existenceSubscription_.cancel();
  formCubit_->close();
  existence_->close();
}

QWidget* EmailLoginForm::buildAddressStep(CommonOtpLoginForm* form) {
  const auto& s = i18n::textsOf(this);
  auto* step = new QWidget(form);
  step->setObjectName(QStringLiteral("email-address-step"));
  auto* column = new QVBoxLayout(step);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  if (options_.showWelcome) {
    column->addWidget(LoginFormUiKit::title(s.auth_login_welcomeBack(), step));
    column->addSpacing(8);
    column->addWidget(LoginFormUiKit::subtitle(s.auth_login_codeDescription(), step));
    column->addSpacing(64);
  }
  field_ = new QLineEdit(step);
  field_->setObjectName(QStringLiteral("email-login-field"));
  field_->setPlaceholderText(s.auth_login_emailHint());
  field_->setInputMethodHints(Qt::ImhEmailCharactersOnly);
  field_->setText(QString::fromStdString(formCubit_->state().email));
  styleLoginField(field_, true, 16);
  connect(field_, &QLineEdit::textChanged, this,
          [this](const QString& text) { formCubit_->onEmailChanged(text.toStdString()); });
  connect(field_, &QLineEdit::returnPressed, this, [this] {
    if (send_ && !send_->disabled()) onSubmit();
  });
  column->addWidget(field_);
  column->addSpacing(32);
  column->addStretch(1);
  error_ = LoginFormUiKit::errorLine(s.auth_login_emailSendError(), step);
  column->addWidget(error_);
  column->addSpacing(16);
  if (options_.alternativeAction) column->addWidget(options_.alternativeAction(step), 0, Qt::AlignLeft);
  send_ = new LoginFormButton(step);
  column->addWidget(send_);
  if (options_.showTerms) {
    column->addSpacing(32);
    column->addWidget(termsOfServiceLine({s.auth_login_termsPrefix(), s.auth_login_termsTerms(),
                                          s.auth_login_termsAnd(), s.auth_login_termsPrivacy()},
                                         UIKitLoginColors::formHighlight(), step));
  }
  return step;
}

QWidget* EmailLoginForm::buildCodeStep(CommonOtpLoginForm* form) {
  CommonEnterCodeForm::Actions actions;
  actions.onResend = [this] { otp_->onResendCode(formCubit_->state().submittedEmail); };
  actions.onCodeCompleted = [this](QString code) {
    otp_->onValidateCode(code.toStdString(), formCubit_->state().submittedEmail);
  };
  actions.onBack = [this] {
    formCubit_->setFlags(false, false);
    formCubit_->setError(nullptr);
    otp_->onGoToPreviousStep();
  };
  codeStep_ = new CommonEnterCodeForm(timers_, std::move(actions), form);
  // Shown on the next turn of the loop, with the form's current state.
  QMetaObject::invokeMethod(this, [this] { render(); }, Qt::QueuedConnection);
  return codeStep_;
}

void EmailLoginForm::render() {
  const auto& state = formCubit_->state();
  const auto& check = existence_->state().exists;
  const QString buttonText = sendButtonText(state.timeToRetry, this);
  const bool retryOver = state.timeToRetry < std::chrono::seconds(1);
  if (send_) {
    const bool canSend = !state.sendingCode && !check.inProgress && !state.email.empty() && retryOver;
    const bool enabled = canSend && isValidEmailAddress(QString::fromStdString(state.email));
    send_->set(buttonText, !enabled, [this] { onSubmit(); });
    error_->setVisible(static_cast<bool>(state.error));
  }
  if (codeStep_) {
    codeStep_->apply({state.error, state.validatingCode, !state.sendingCode && retryOver, buttonText,
                      options_.backgroundColor, options_.showTerms});
  }
}

void EmailLoginForm::onSubmit() {
  const std::string email = formCubit_->submitEmail();
  if (options_.checkEmailExists) {
    platform::runDetached(existence_->validateEmail(email));
  } else {
    otp_->onSendCode(email);
  }
}

void EmailLoginForm::onExistenceAnswer(const common::ValidateEmailState& state) {
  render();
  if (state.exists.inProgress) return;
  const std::string submitted = formCubit_->state().submittedEmail;
  if (state.email != submitted) return;
  if (state.exists.error) {
    formCubit_->setError(state.exists.error);
    return;
  }
  if (state.exists.data.value_or(false)) {
    otp_->onSendCode(submitted);
    return;
  }
  if (options_.onEmailNotFound) {
    QPointer<EmailLoginForm> self(this);
    options_.onEmailNotFound(submitted, [self, submitted] {
      if (self) self->otp_->onSendCode(submitted);
    });
  }
}

void EmailLoginForm::onTokens(std::shared_ptr<const OtpTokens> tokens) {
  const std::string email = formCubit_->state().submittedEmail;
  if (options_.onTokensValidated) {
    options_.onTokensValidated(std::move(tokens), email);
  } else if (options_.onCodeValidated) {
    options_.onCodeValidated(tokens->idToken, tokens->refreshToken, email);
  } else {
    throw std::logic_error("This form requires the complete prepared token bundle");
  }
}

}  // namespace varnook::login
