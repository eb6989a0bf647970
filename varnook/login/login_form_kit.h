#pragma once
// The look shared by the one-time-code forms: title, subtitle, the main action button, the
// error line and the terms-of-service line.
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRgb>
#include <QUrl>
#include <QWidget>
#include <functional>

#include "ostrel_ui_kit/components/buttons/ui_kit_push_button.h"
#include "ostrel_ui_kit/components/platform_specific/web/auth/terms_of_service.h"
#include "ostrel_ui_kit/foundation/tokens/os_text_style.h"


namespace varnook::login {

// The maker's public web site (logo, terms and privacy pages).
QUrl makerSiteUrl();
// Opens an address of the maker's site in the system browser.
void openMakerSite(const QString& path = {});

// Whether the window around `widget` is narrower than the login frame's wide layout.
bool isNarrowLoginWindow(const QWidget* widget);

// A label in a kit text style and colour.
QLabel* styledLabel(const QString& text, const ostrel_ui_kit::OsTextStyle& style, QRgb color, QWidget* parent);

struct LoginFormUiKit {
  static QLabel* title(const QString& text, QWidget* parent);
  static QLabel* subtitle(const QString& text, QWidget* parent);
  static QLabel* errorLine(const QString& text, QWidget* parent);
};

// The form's main button. Enabled in the forms' accent with white text; disabled on the card
// colour with the tertiary text. Set again whenever its label or state changes.
class LoginFormButton : public QWidget {
  Q_OBJECT
 public:
  explicit LoginFormButton(QWidget* parent = nullptr);
  void set(const QString& text, bool disabled, std::function<void()> action);
  const QString& text() const { return text_; }
  bool disabled() const { return disabled_; }
  ostrel_ui_kit::UIKitPushButton* button() const { return button_; }

 private:
  QString text_;
  bool disabled_ = true;
  bool built_ = false;
  QPointer<ostrel_ui_kit::UIKitPushButton> button_;
};

// The forms' one-line fields: a 1 px border in the second border colour, the forms' accent while
// focused, corner radius 4; `filled` paints them in the card colour.
void styleLoginField(QLineEdit* field, bool filled, int padding);

// The forms' text buttons (back, enter the code, the other way to sign in), keyed by `key`.
QWidget* loginTextButton(const QString& key, const QString& label, const ostrel_ui_kit::OsTextStyle& style,
                         std::function<void()> action, QWidget* parent, Qt::Alignment alignment = Qt::AlignHCenter);

struct TermsTexts {
  QString prefix, terms, and_, privacy;
};
// "By continuing, you agree to …" with links to the maker's terms and privacy pages.
ostrel_ui_kit::TermsOfService::Config loginTermsConfig(const TermsTexts& texts, QRgb linkColor);
ostrel_ui_kit::TermsOfService* termsOfServiceLine(const TermsTexts& texts, QRgb linkColor, QWidget* parent);

}  // namespace varnook::login
