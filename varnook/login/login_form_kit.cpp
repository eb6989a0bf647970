#include "varnook/login/login_form_kit.h"

#include <QHBoxLayout>

#include "ostrel_ui_kit/components/buttons/ui_kit_button.h"
#include "ostrel_ui_kit/components/login/login_split_screen.h"
#include "ostrel_ui_kit/components/platform_specific/web/toolbar_button/ui_kit_web_text_button.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_login_colors.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "platform/app_services/url_launcher.h"
#include "varnook/env/env.h"

namespace varnook::login {

using namespace ostrel_ui_kit;

QUrl makerSiteUrl() {
  const QUrl configured(QString::fromStdString(Env::varnookUrl()));
  if (configured.isValid() && (configured.scheme() == QLatin1String("https") || configured.scheme() == QLatin1String("http"))) {
    return configured;
  }
  return QUrl(QStringLiteral("https://ostrel.ai"));
}

void openMakerSite(const QString& path) {
  QUrl url = makerSiteUrl();
  if (!path.isEmpty()) url.setPath(path);
  platform::DesktopUrlLauncher launcher;
  launcher.launch(url);
}

bool isNarrowLoginWindow(const QWidget* widget) {
  const QWidget* window = widget ? widget->window() : nullptr;
  // Before the page stands in a window, its width is not known: the wide layout is assumed.
  if (!window || window == widget || window->width() <= 0) return false;
  return !loginSplitIsWide(window->width());
}

QLabel* styledLabel(const QString& text, const OsTextStyle& style, QRgb color, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setFont(style.toFont());
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, QColor::fromRgba(color));
  palette.setColor(QPalette::Text, QColor::fromRgba(color));
  label->setPalette(palette);
  label->setWordWrap(true);
  return label;
}

QLabel* LoginFormUiKit::title(const QString& text, QWidget* parent) {
  auto* label = styledLabel(text, UIKitTheme::osHeading3(), UIKitColor::getTextColor(parent), parent);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

QLabel* LoginFormUiKit::subtitle(const QString& text, QWidget* parent) {
  auto* label = styledLabel(text, UIKitTheme::osBodySmall(), UIKitColor::getForeground3(parent), parent);
  label->setAlignment(Qt::AlignCenter);
  // At most three lines.
  label->setMaximumHeight(QFontMetrics(label->font()).lineSpacing() * 3 + 2);
  return label;
}

QLabel* LoginFormUiKit::errorLine(const QString& text, QWidget* parent) {
  auto* label = styledLabel(text, UIKitTheme::osBodySmall(), UIKitLoginColors::errorText, parent);
  label->setObjectName(QStringLiteral("login-form-error"));
  return label;
}

LoginFormButton::LoginFormButton(QWidget* parent) : QWidget(parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void LoginFormButton::set(const QString& text, bool disabled, std::function<void()> action) {
  if (built_ && text == text_ && disabled == disabled_ && button_) {
    button_->setAction(disabled ? nullptr : std::move(action));
    return;
  }
  built_ = true;
  text_ = text;
  disabled_ = disabled;
  if (button_) {
    // Out of the layout and out of sight at once; deleted when the loop comes round.
    layout()->removeWidget(button_);
    button_->hide();
    button_->deleteLater();
  }
  UIKitButtonTypeOneConfig config;
  config.label = text;
  config.height = 48;
  config.radius = 4;
  config.borderColor = 0x00000000;
  config.enabled = !disabled;
  if (disabled) {
    config.fillColor = UIKitColor::getAppCardColor(this);
    config.textColor = UIKitColor::getForeground3(this);
  } else {
    config.fillColor = UIKitLoginColors::formAccent();
    config.textColor = 0xFFFFFFFF;
    config.action = std::move(action);
  }
  button_ = makeUIKitButtonTypeOne(config, this);
  button_->setObjectName(QStringLiteral("login-form-button"));
  button_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  layout()->addWidget(button_);
}

void styleLoginField(QLineEdit* field, bool filled, int padding) {
  const auto hex = [](QRgb c) { return QColor::fromRgba(c).name(QColor::HexArgb); };
  field->setFont(UIKitTheme::osButton().toFont());
  field->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3; border-radius: 4px;"
                                      " padding: %5px; } QLineEdit:focus { border-color: %4; }")
                           .arg(filled ? hex(UIKitColor::getAppCardColor(field)) : QStringLiteral("transparent"),
                                hex(UIKitColor::getTextColor(field)), hex(UIKitColor::getBorder2(field)),
                                hex(UIKitLoginColors::formAccent()))
                           .arg(padding));
  QPalette palette = field->palette();
  palette.setColor(QPalette::PlaceholderText, QColor::fromRgba(UIKitColor::getForeground3(field)));
  field->setPalette(palette);
}

QWidget* loginTextButton(const QString& key, const QString& label, const OsTextStyle& style,
                         std::function<void()> action, QWidget* parent, Qt::Alignment alignment) {
  UIKitWebTextButton::Config config;
  config.label = label;
  config.textStyle = style;
  config.alignment = alignment;
  config.onPressed = std::move(action);
  auto* button = new UIKitWebTextButton(std::move(config), parent);
  button->setObjectName(key);
  return button;
}

TermsOfService::Config loginTermsConfig(const TermsTexts& texts, QRgb linkColor) {
  TermsOfService::Config config;
  config.linkColor = linkColor;
  config.leadText = texts.prefix;
  config.termsText = texts.terms;
  config.joinText = texts.and_;
  config.privacyText = texts.privacy;
  // Only these two fixed pages of the maker's site are ever opened.
  config.termsUrl = makerSiteUrl();
  config.termsUrl.setPath(QStringLiteral("/legal/terms"));
  config.privacyUrl = makerSiteUrl();
  config.privacyUrl.setPath(QStringLiteral("/legal/privacy"));
  config.openUrl = [](const QUrl& url) { platform::DesktopUrlLauncher().launch(url); };
  return config;
}

TermsOfService* termsOfServiceLine(const TermsTexts& texts, QRgb linkColor, QWidget* parent) {
  return new TermsOfService(loginTermsConfig(texts, linkColor), parent);
}

}  // namespace varnook::login
