#include "varnook/login/enter_code_form.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "ostrel_common/login/otp/otp_types.h"
#include "ostrel_ui_kit/components/loading/ui_kit_loading.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_login_colors.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "varnook/i18n/texts_of.h"
#include "varnook/login/login_form_kit.h"

namespace varnook::login {

using namespace ostrel_ui_kit;

namespace {
constexpr int kBoxSize = 40;
constexpr int kFieldWidth = 300;
}  // namespace

PinCodeField::PinCodeField(platform::TimerService& timers, QWidget* parent) : QLineEdit(parent), timers_(timers) {
  setObjectName(QStringLiteral("login-code-field"));
  setFixedSize(kFieldWidth, kBoxSize);
  setInputMethodHints(Qt::ImhDigitsOnly);
  setFrame(false);
  setFont(UIKitTheme::osHeading4().toFont());
  background_ = UIKitColor::getAppCanvasColor(this);
  connect(this, &QLineEdit::textChanged, this, &PinCodeField::onChanged);
}

void PinCodeField::setBoxBackground(QRgb color) {
  background_ = color;
  update();
}

void PinCodeField::onChanged(const QString& text) {
  QString digits;
  for (const QChar c : text) {
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits.append(c);
  }
  digits.truncate(kLength);
  if (digits != text) {
    setText(digits);  // comes back here with the cleaned text
    return;
  }
  completion_.cancel();
  if (digits.size() < kLength) return;
  clearFocus();
  completion_ = timers_.singleShot(kCompleteDelay, [this, digits] {
    if (onCompleted_) onCompleted_(digits);
  });
}

void PinCodeField::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const bool dark = UIKitTheme::isDarkMode(this);
  const QString digits = text();
  const double gap = (width() - kLength * kBoxSize) / double(kLength - 1);
  painter.setFont(font());
  for (int i = 0; i < kLength; ++i) {
    const QRectF box(i * (kBoxSize + gap) + 1, 1, kBoxSize - 2, kBoxSize - 2);
    const bool typingHere = hasFocus() && i == digits.size();
    const bool filled = i < digits.size();
    const QRgb border = typingHere || filled ? UIKitLoginColors::formAccent() : UIKitLoginColors::codeBoxBorder(dark);
    painter.setPen(QPen(QColor::fromRgba(border), 2));
    painter.setBrush(QColor::fromRgba(background_));
    painter.drawRoundedRect(box, 4, 4);
    if (filled) {
      painter.setPen(QColor::fromRgba(UIKitColor::getTextColor(this)));
      painter.drawText(box, Qt::AlignCenter, digits.mid(i, 1));
    }
  }
}

QString enterCodeErrorText(const std::exception_ptr& error, const QObject* context) {
  const auto& s = i18n::textsOf(context);
  try {
    std::rethrow_exception(error);
  } catch (const ostrel_common::login::OtpException&) {
    return s.auth_otp_invalidCode();
  } catch (...) {
  }
  return s.auth_login_genericError();
}

CommonEnterCodeForm::CommonEnterCodeForm(platform::TimerService& timers, Actions actions, QWidget* parent)
    : QWidget(parent), actions_(std::move(actions)) {
  setObjectName(QStringLiteral("login-code-step"));
  const auto& s = i18n::textsOf(this);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(LoginFormUiKit::title(s.auth_otp_enterCodeTitle(), this));
  column->addSpacing(16);
  column->addWidget(LoginFormUiKit::subtitle(s.auth_otp_enterCodeDescription(), this));
  column->addSpacing(64);
  code_ = new PinCodeField(timers, this);
  code_->setOnCompleted([this](QString code) {
    if (actions_.onCodeCompleted) actions_.onCodeCompleted(std::move(code));
  });
  column->addWidget(code_, 0, Qt::AlignHCenter);
  column->addStretch(1);
  column->addSpacing(8);
  error_ = LoginFormUiKit::errorLine(QString(), this);
  error_->hide();
  column->addWidget(error_);
  column->addSpacing(32);
  progress_ = new UIKitLoadingIndicator(32, UIKitLoginColors::formHighlight(), 4, std::nullopt, this);
  progress_->hide();
  column->addWidget(progress_, 0, Qt::AlignHCenter);
  resend_ = new LoginFormButton(this);
  column->addWidget(resend_);
  column->addSpacing(8);
  back_ = loginTextButton(QStringLiteral("login-code-back"), s.auth_login_back(), UIKitTheme::osBodySmall(),
                          [this] {
                            if (actions_.onBack) actions_.onBack();
                          },
                          this);
  column->addWidget(back_, 0, Qt::AlignHCenter);
  column->addSpacing(16);
  terms_ = termsOfServiceLine({s.auth_login_termsPrefix(), s.auth_login_termsTerms(), s.auth_login_termsAnd(),
                               s.auth_login_termsPrivacy()},
                              UIKitLoginColors::formHighlight(), this);
  column->addWidget(terms_);
}

void CommonEnterCodeForm::apply(const EnterCodeParams& params) {
  const bool hasError = static_cast<bool>(params.error);
  // A new error empties the boxes for the next code.
  if (hasError && !hadError_) code_->clear();
  hadError_ = hasError;
  error_->setVisible(hasError);
  if (hasError) error_->setText(enterCodeErrorText(params.error, this));
  code_->setBoxBackground(params.backgroundColor.value_or(UIKitColor::getAppCanvasColor(this)));
  progress_->setVisible(params.validatingCode);
  resend_->setVisible(!params.validatingCode);
  back_->setVisible(!params.validatingCode);
  resend_->set(params.resendButtonText, !params.resendEnabled, [this] {
    if (actions_.onResend) actions_.onResend();
  });
  terms_->setVisible(params.showTerms);
}

}  // namespace varnook::login
