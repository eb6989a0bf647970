#include "varnook/login/coworker_login.h"

#include <QVBoxLayout>

#include "ostrel_ui_kit/components/dialogs/os_dialog.h"
#include "ostrel_ui_kit/components/feedback/os_banner.h"
#include "ostrel_ui_kit/components/login/login_split_screen.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include "platform/async/detached.h"
#include "varnook/i18n/texts_of.h"
#include "varnook/login/customer_login_content.h"
#include "varnook/login/id_token_login_cubit.h"
#include "varnook/login/email_login_form.h"
#include "varnook/login/login_form_kit.h"
#include "varnook/login/phone_number_dialogs.h"
#include "varnook/login/sms_login_form.h"

namespace varnook::login {

using namespace ostrel_ui_kit;
using ostrel_common::login::OtpTokens;

namespace {
constexpr double kFormDialogHeight = 550;
}

CoworkerLoginForm::CoworkerLoginForm(CoworkerLoginServices services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)), cubit_(std::make_unique<IdTokenLoginCubit>(services_.auth)) {
  setObjectName(QStringLiteral("coworker-login-form"));
  const auto& s = i18n::textsOf(this);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  subscription_ = cubit_->listen([this](const IdTokenLoginState& state) {
    if (state.status == LoginStatus::error && phoneSignupDialogs_ == 0 && state.error) {
      showOsSnackbar(this, QString::fromStdString(*state.error), OsFeedbackVariant::error);
    }
  });
  EmailLoginFormOptions options;
  options.checkEmailExists = true;
  options.startAttempt = [auth = services_.auth] { return auth->beginOtpLogin("email"); };
  options.onEmailNotFound = [this](std::string email, std::function<void()> proceed) {
    pendingSignupEmail_ = std::move(email);
    proceed();
  };
  options.onTokensValidated = [this](std::shared_ptr<const OtpTokens> tokens, std::string email) {
    onEmailTokens(std::move(tokens), std::move(email));
  };
  options.alternativeAction = [this, text = s.login_usePhoneInstead()](QWidget* parent) -> QWidget* {
    phoneInstead_ = loginTextButton(QStringLiteral("jx-login-phone-instead-button"), text,
                                    UIKitTheme::osBodyExtraSmall().withColor(OstrelTokenTheme::of(parent).brandText),
                                    [this] { showSmsLogin(); }, parent, Qt::AlignLeft);
    return phoneInstead_;
  };
  email_ = new EmailLoginForm(services_.email, *services_.timers, std::move(options), this);
  column->addWidget(email_);
}

CoworkerLoginForm::~CoworkerLoginForm() {
  subscription_.cancel();
  cubit_->close();
}

void CoworkerLoginForm::onEmailTokens(std::shared_ptr<const OtpTokens> tokens, std::string email) {
  if (!pendingSignupEmail_ || *pendingSignupEmail_ != email) {
    platform::runDetached([](IdTokenLoginCubit* cubit, std::shared_ptr<const OtpTokens> t) -> QCoro::Task<> {
      auto login = cubit->loginTokens(std::move(t));
      co_await std::move(login);
    }(cubit_.get(), std::move(tokens)));
    return;
  }
  platform::runDetached(loginThenCollectPhone(std::move(tokens)));
}

QCoro::Task<> CoworkerLoginForm::loginThenCollectPhone(std::shared_ptr<const OtpTokens> tokens) {
  QPointer<CoworkerLoginForm> self(this);
  auto login = cubit_->loginTokens(tokens);
  const LoginResult result = co_await std::move(login);
  if (self && result.outcome == LoginOutcome::needsPhone) collectPhoneThenCreateAccount(std::move(tokens));
}

void CoworkerLoginForm::collectPhoneThenCreateAccount(std::shared_ptr<const OtpTokens> tokens) {
  ++phoneSignupDialogs_;
  QPointer<CoworkerLoginForm> self(this);
  auto dialog = std::make_shared<QPointer<OsDialogRoute>>();
  *dialog = showOsDialog(
      this,
      [self, tokens, dialog](OsDialogRoute*) -> QWidget* {
        return new PhoneNumberSignupDialog(
            [self, tokens, dialog](PhoneSignupValues values) -> QCoro::Task<std::optional<std::string>> {
              if (!self) co_return std::nullopt;
              auto login = self->cubit_->loginTokens(
                  tokens, {values.phoneNumber, values.phoneCountry, values.firstName, values.lastName, values.country});
              const LoginResult result = co_await std::move(login);
              if (result.outcome == LoginOutcome::failure) co_return result.message;
              if (result.outcome == LoginOutcome::success && *dialog) (*dialog)->pop();
              co_return std::nullopt;
            });
      },
      OsDialogSize::md, kFormDialogHeight, true, [self, tokens](std::optional<QVariant>) {
        if (!self) return;
        self->services_.auth->cancelOtpLogin(*tokens);
        --self->phoneSignupDialogs_;
      });
  // Without a window no dialog opens; the sign-up then ends here.
  if (!*dialog) {
    services_.auth->cancelOtpLogin(*tokens);
    --phoneSignupDialogs_;
  }
}

void CoworkerLoginForm::showSmsLogin() {
  pendingSignupEmail_.reset();
  QPointer<CoworkerLoginForm> self(this);
  showOsDialog(
      this,
      [self](OsDialogRoute* route) -> QWidget* {
        return new SmsLoginForm(
            self->services_.sms, *self->services_.timers,
            [self, route](std::shared_ptr<const OtpTokens> tokens, std::string) {
              if (self) self->showPhoneValidated(std::move(tokens), route);
            },
            [auth = self->services_.auth] { return auth->beginOtpLogin("sms"); });
      },
      OsDialogSize::md, kFormDialogHeight);
}

void CoworkerLoginForm::showPhoneValidated(std::shared_ptr<const OtpTokens> tokens, QWidget* over) {
  QPointer<CoworkerLoginForm> self(this);
  QPointer<QWidget> smsDialog(over);
  auto running = std::make_shared<bool>(false);
  showOsDialog(
      over ? over : this,
      [self, tokens, running, smsDialog](OsDialogRoute* route) -> QWidget* {
        QPointer<OsDialogRoute> validated(route);
        return makePhoneNumberValidatedDialog(
            [self, tokens, running, validated, smsDialog] {
              // One sign-in at a time, however often the button is pressed.
              if (*running || !self) return;
              *running = true;
              platform::runDetached([](QPointer<CoworkerLoginForm> form, std::shared_ptr<const OtpTokens> t,
                                       std::shared_ptr<bool> guard, QPointer<OsDialogRoute> dialog,
                                       QPointer<QWidget> sms) -> QCoro::Task<> {
                LoginResult result;
                try {
                  auto login = form->cubit_->loginTokens(t);
                  result = co_await std::move(login);
                } catch (...) {
                }
                *guard = false;
                if (result.outcome == LoginOutcome::success) {
                  if (dialog) dialog->pop();
                  if (auto* route = qobject_cast<OsDialogRoute*>(sms.data())) route->pop();
                }
              }(self, tokens, running, validated, smsDialog));
            },
            nullptr);
      },
      OsDialogSize::sm, std::nullopt, true, [self, tokens](std::optional<QVariant>) {
        if (self) self->services_.auth->cancelOtpLogin(*tokens);
      });
}

QWidget* makeCoworkerLoginContent(CoworkerLoginForm* form, QWidget* languageSelector,
                                  std::function<void()> onSwitchToCustomer, QWidget* parent) {
  const auto& s = i18n::textsOf(parent);
  auto* panel = new QWidget(parent);
  const bool narrow = isNarrowLoginWindow(parent);
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  const Qt::Alignment across = narrow ? Qt::AlignHCenter : Qt::AlignLeft;
  if (narrow) {
    column->addWidget(makeNarrowLoginLogo([] { openMakerSite(); }, panel), 0, Qt::AlignHCenter);
    column->addSpacing(24);
  }
  auto* title = styledLabel(s.login_coworker_title(), UIKitTheme::osHeading2(), UIKitColor::getTextColor(parent), panel);
  title->setAlignment(across);
  column->addWidget(title);
  column->addSpacing(8);
  auto* subtitle =
      styledLabel(s.login_coworker_subtitle(), UIKitTheme::osBodyRegular(), UIKitColor::getForeground3(parent), panel);
  subtitle->setAlignment(across);
  column->addWidget(subtitle);
  column->addSpacing(24);
  form->setParent(panel);
  column->addWidget(form);
  column->addWidget(new LoginFeatureGrid({{UIKitIcon::fromCodePoint(0xF044, UIKitIconFamily::solid), s.login_coworker_featureAnnotate()},
                                          {UIKitIcon::fromCodePoint(0xF19D, UIKitIconFamily::solid), s.login_coworker_featureLearn()},
                                          {UIKitIcon::fromCodePoint(0xF555, UIKitIconFamily::solid), s.login_coworker_featureEarn()}},
                                         panel));
  column->addSpacing(16);
  column->addWidget(termsOfServiceLine({s.login_tos_prefix(), s.login_tos_terms(), s.login_tos_and(), s.login_tos_privacy()},
                                       OstrelTokenTheme::of(panel).brandText, panel));

  LoginSplitScreen::Config config;
  config.loginType = LoginType::coworker;
  config.content = panel;
  config.languageSelector = languageSelector;
  config.onLogoTap = [] { openMakerSite(); };
  config.onSwitchLoginType = std::move(onSwitchToCustomer);
  config.switchLoginTypeLabel = s.login_switchToCustomer();
  config.switchLoginTypeDescription = s.login_switchToCustomerDesc();
  config.heroTitle = s.login_coworker_heroTitle();
  config.heroTitleHighlight = s.login_coworker_heroTitleHighlight();
  config.heroSubtitle = s.login_coworker_heroSubtitle();
  config.footerText = s.login_coworker_footerText();
  config.productHero = false;
  return new LoginSplitScreen(std::move(config), parent);
}

}  // namespace varnook::login
