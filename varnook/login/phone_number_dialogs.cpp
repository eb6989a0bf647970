#include "varnook/login/phone_number_dialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ostrel_common/login/otp/phone_number.h"
#include "ostrel_ui_kit/components/buttons/ui_kit_button.h"
#include "ostrel_ui_kit/components/dialogs/os_dialog.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_login_colors.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "platform/async/alive_guard.h"
#include "platform/async/detached.h"
#include "varnook/i18n/texts_of.h"
#include "varnook/login/login_form_kit.h"
#include "varnook/login/phone_input.h"

namespace varnook::login {

using namespace ostrel_ui_kit;

namespace {

std::string lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool blank(const QString& text) { return text.trimmed().isEmpty(); }

// A labelled one-line field.
QLineEdit* labelledField(const QString& label, const char* key, QVBoxLayout* column, QWidget* parent) {
  column->addWidget(styledLabel(label, UIKitTheme::osBodyRegular(), UIKitColor::getTextColor(parent), parent));
  auto* field = new QLineEdit(parent);
  field->setObjectName(QString::fromLatin1(key));
  styleLoginField(field, false, 12);
  column->addWidget(field);
  return field;
}

}  // namespace

const std::vector<LocationCountry>& locationCountries() {
  static const std::vector<LocationCountry> countries = [] {
    std::vector<LocationCountry> out;
    for (const auto& c : ostrel_common::login::phoneCountries()) out.push_back({lowered(c.isoCode), c.name});
    return out;  // the phone table is already sorted by name
  }();
  return countries;
}

PhoneNumberSignupDialog::PhoneNumberSignupDialog(OnSubmit onSubmit, QWidget* parent)
    : QWidget(parent), onSubmit_(std::move(onSubmit)) {
  setObjectName(QStringLiteral("phone-signup-dialog"));
  const auto& s = i18n::textsOf(this);
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor::fromRgba(UIKitColor::getAppCanvasColor(this)));
  setPalette(palette);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(16, 32, 16, 32);
  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  auto* fields = new QWidget;
  auto* column = new QVBoxLayout(fields);
  column->setContentsMargins(64, 0, 64, 0);
  column->setSpacing(0);
  column->addWidget(LoginFormUiKit::title(s.auth_phoneSignup_title(), fields));
  column->addSpacing(8);
  column->addWidget(LoginFormUiKit::subtitle(s.auth_phoneSignup_description(), fields));
  column->addSpacing(64);
  PhoneInput::Config phone;
  phone.onPhoneChanged = [this](std::string number) {
    phoneNumber_ = std::move(number);
    phoneCountry_ = phone_ ? phone_->countryCode() : phoneCountry_;
    render();
  };
  phone.onCountryChanged = [this](std::string iso, std::string) {
    phoneCountry_ = std::move(iso);
    render();
  };
  phone.isAcceptable = [](const std::string& number, const std::string& country) {
    return ostrel_common::login::numberValidForCountry(number, country);
  };
  phone.errorText = s.auth_phoneSignup_invalidPhone();
  phone_ = new PhoneInput(std::move(phone), fields);
  column->addWidget(phone_);
  column->addSpacing(32);
  auto* firstColumn = new QVBoxLayout;
  firstName_ = labelledField(s.auth_phoneSignup_firstName(), "coworker-signup-first-name-field", firstColumn, fields);
  column->addLayout(firstColumn);
  column->addSpacing(32);
  auto* lastColumn = new QVBoxLayout;
  lastName_ = labelledField(s.auth_phoneSignup_lastName(), "coworker-signup-last-name-field", lastColumn, fields);
  column->addLayout(lastColumn);
  column->addSpacing(32);
  column->addWidget(styledLabel(s.auth_phoneSignup_country(), UIKitTheme::osBodyRegular(), UIKitColor::getTextColor(this), fields));
  country_ = new QComboBox(fields);
  country_->setObjectName(QStringLiteral("coworker-signup-country-field"));
  country_->addItem(QString(), QString());
  for (const auto& c : locationCountries()) {
    country_->addItem(QString::fromStdString(c.name), QString::fromStdString(c.code));
  }
  column->addWidget(country_);
  column->addSpacing(32);
  error_ = LoginFormUiKit::errorLine(QString(), fields);
  error_->setObjectName(QStringLiteral("phone-signup-error"));
  error_->setAlignment(Qt::AlignCenter);
  error_->hide();
  column->addWidget(error_);
  column->addStretch(1);
  scroll->setWidget(fields);
  outer->addWidget(scroll, 1);
  outer->addSpacing(16);
  create_ = new LoginFormButton(this);
  outer->addWidget(create_);
  connect(firstName_, &QLineEdit::textChanged, this, [this] { render(); });
  connect(lastName_, &QLineEdit::textChanged, this, [this] { render(); });
  connect(country_, &QComboBox::currentIndexChanged, this, [this] { render(); });
  render();
}

bool PhoneNumberSignupDialog::canSubmit() const {
  return phoneValid_ && !submitting_ && !blank(firstName_->text()) && !blank(lastName_->text()) &&
         !country_->currentData().toString().isEmpty();
}

void PhoneNumberSignupDialog::render() {
  phoneValid_ = ostrel_common::login::numberValidForCountry(phoneNumber_, phoneCountry_);
  const auto& s = i18n::textsOf(this);
  create_->set(submitting_ ? s.auth_phoneSignup_creatingAccount() : s.auth_phoneSignup_createAccount(), !canSubmit(),
               [this] { submit(); });
}

void PhoneNumberSignupDialog::submit() {
  if (!canSubmit()) return;
  submitting_ = true;
  error_->hide();
  render();
  platform::runDetached(runSubmit({phoneNumber_, phoneCountry_, firstName_->text().trimmed().toStdString(),
                                   lastName_->text().trimmed().toStdString(),
                                   country_->currentData().toString().toStdString()}));
}

QCoro::Task<> PhoneNumberSignupDialog::runSubmit(PhoneSignupValues values) {
  QPointer<PhoneNumberSignupDialog> self(this);
  auto answer = onSubmit_(std::move(values));
  const std::optional<std::string> error = co_await std::move(answer);
  // Without an answer the dialog stays as it is: its owner closes it once the account exists.
  if (!self || !error) co_return;
  submitting_ = false;
  error_->setText(QString::fromStdString(*error));
  error_->show();
  render();
}

QWidget* makePhoneNumberValidatedDialog(std::function<void()> onOk, QWidget* parent) {
  const auto& s = i18n::textsOf(parent);
  UIKitButtonTypeOneConfig ok;
  ok.label = s.auth_phoneValidated_ok();
  ok.width = 120;
  ok.height = 48;
  ok.fillColor = UIKitLoginColors::formHighlight();
  ok.borderColor = 0x00000000;
  ok.action = std::move(onOk);
  auto* button = makeUIKitButtonTypeOne(ok);
  button->setObjectName(QStringLiteral("phone-validated-ok"));
  return new OsAlertDialog(s.auth_phoneValidated_title(), s.auth_phoneValidated_message(), {button}, std::nullopt,
                           std::nullopt, parent);
}

}  // namespace varnook::login
