#include "varnook/login/phone_input.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "ostrel_common/login/otp/phone_number.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_login_colors.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "varnook/i18n/texts_of.h"
#include "varnook/login/login_form_kit.h"

namespace varnook::login {

using namespace ostrel_ui_kit;

PhoneInput::PhoneInput(Config config, QWidget* parent) : QWidget(parent), config_(std::move(config)) {
  setObjectName(QStringLiteral("phone-input"));
  const auto& s = i18n::textsOf(this);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  column->addWidget(styledLabel(s.auth_sms_phoneNumberLabel(), UIKitTheme::osBodyRegular(), UIKitColor::getTextColor(this), this));
  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  picker_ = new QComboBox(this);
  picker_->setObjectName(QStringLiteral("phone-country-picker"));
  picker_->setToolTip(s.auth_sms_countryRegionLabel());
  picker_->setMaximumWidth(160);
  for (const auto& country : ostrel_common::login::phoneCountries()) {
    picker_->addItem(QStringLiteral("+%1  %2").arg(QString::fromStdString(country.dialCode),
                                                    QString::fromStdString(country.name)),
                     QString::fromStdString(country.isoCode));
  }
  picker_->view()->setMinimumWidth(400);
  // Typing in the picker searches the countries by name or calling code.
  picker_->setEditable(true);
  picker_->setInsertPolicy(QComboBox::NoInsert);
  picker_->lineEdit()->setPlaceholderText(QStringLiteral("Search country"));
  picker_->completer()->setCompletionMode(QCompleter::PopupCompletion);
  picker_->completer()->setFilterMode(Qt::MatchContains);
  picker_->completer()->setCaseSensitivity(Qt::CaseInsensitive);
  const int initial = picker_->findData(QString::fromStdString(config_.countryCode));
  picker_->setCurrentIndex(initial >= 0 ? initial : 0);
  row->addWidget(picker_);
  field_ = new QLineEdit(QString::fromStdString(config_.phone), this);
  field_->setObjectName(QStringLiteral("phone-number-field"));
  field_->setPlaceholderText(QStringLiteral("(555) 123-4567"));
  field_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  field_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9+]*")), field_));
  styleLoginField(field_, false, 12);
  row->addWidget(field_, 1);
  column->addLayout(row);
  error_ = LoginFormUiKit::errorLine(config_.errorText, this);
  error_->hide();
  column->addWidget(error_);

  connect(field_, &QLineEdit::textChanged, this, [this](const QString& text) {
    interacted_ = true;
    if (config_.onPhoneChanged) config_.onPhoneChanged(text.toStdString());
    revalidate();
  });
  connect(picker_, &QComboBox::currentIndexChanged, this, [this](int) {
    const std::string iso = countryCode();
    if (config_.onCountryChanged) {
      const auto& countries = ostrel_common::login::phoneCountries();
      const auto it = std::find_if(countries.begin(), countries.end(), [&](const auto& c) { return c.isoCode == iso; });
      config_.onCountryChanged(iso, it == countries.end() ? std::string() : it->dialCode);
    }
    revalidate();
  });
}

std::string PhoneInput::countryCode() const { return picker_->currentData().toString().toStdString(); }

void PhoneInput::selectCountry(const std::string& isoCode) {
  const int index = picker_->findData(QString::fromStdString(isoCode));
  if (index >= 0) picker_->setCurrentIndex(index);
}

void PhoneInput::revalidate() {
  const std::string phone = field_->text().trimmed().toStdString();
  const bool show = interacted_ && !phone.empty() && config_.isAcceptable && !config_.isAcceptable(phone, countryCode());
  error_->setVisible(show);
}

}  // namespace varnook::login
