#include "varnook/login/customer_login_content.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ostrel_ui_kit/components/buttons/ui_kit_button.h"
#include "ostrel_ui_kit/components/login/login_split_screen.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_login_colors.h"
#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include "varnook/i18n/texts_of.h"
#include "varnook/login/login_assets.h"
#include "varnook/login/login_form_kit.h"

namespace varnook::login {

using namespace ostrel_ui_kit;

QString socialButtonKey(const SocialLoginProvider& provider) {
  return QStringLiteral("jx-login-social-%1-button").arg(QString::fromStdString(provider.id));
}

QWidget* makeNarrowLoginLogo(std::function<void()> onTap, QWidget* parent) {
  const bool dark = UIKitTheme::isDarkMode(parent);
  UIKitButtonTypeOneConfig config;
  auto* mark = new QLabel;
  mark->setPixmap(QPixmap::fromImage(getUIKitShape(dark ? QStringLiteral("assets/marks/horizontalWhite.svg")
                                                        : QStringLiteral("assets/marks/horizontalBlack.svg"),
                                                   std::nullopt, 24, parent->devicePixelRatioF())));
  config.child = mark;
  config.action = std::move(onTap);
  config.fillColor = 0x00000000;
  config.borderColor = 0x00000000;
  config.height = 32;
  config.contentSizing = true;
  config.pressOffset = false;
  auto* logo = makeUIKitButtonTypeOne(config, parent);
  logo->setObjectName(QStringLiteral("login-narrow-logo"));
  return logo;
}

CustomerLoginContent::CustomerLoginContent(CustomerLoginContentConfig config, bool narrow, QWidget* parent)
    : QWidget(parent), config_(std::move(config)) {
  setObjectName(QStringLiteral("customer-login-content"));
  const auto& s = i18n::textsOf(this);
  const bool dark = UIKitTheme::isDarkMode(this);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  const Qt::Alignment across = narrow ? Qt::AlignHCenter : Qt::AlignLeft;
  if (narrow) {
    column->addWidget(makeNarrowLoginLogo(config_.onLogoTap, this), 0, Qt::AlignHCenter);
    column->addSpacing(24);
  }
  auto* title = styledLabel(s.login_welcomeBack(), narrow ? UIKitTheme::osLoginTitle() : UIKitTheme::osLoginTitleWide(),
                            UIKitColor::getTextColor(this), this);
  title->setAlignment(across);
  column->addWidget(title);
  column->addSpacing(8);
  auto* subtitle =
      styledLabel(s.login_signInToContinue(), UIKitTheme::osLoginBody(), UIKitColor::getForeground3(this), this);
  subtitle->setAlignment(across);
  column->addWidget(subtitle);
  column->addSpacing(32);
  bool first = true;
  for (const auto& provider : config_.providers) {
    if (!first) column->addSpacing(8);
    first = false;
    const QString label = provider.label(s);
    auto* face = new QWidget;
    auto* faceRow = new QHBoxLayout(face);
    faceRow->setContentsMargins(20, 0, 20, 0);
    auto* icon = new QLabel(face);
    icon->setPixmap(QPixmap::fromImage(loginAssetImage(
        QString::fromStdString(dark ? provider.darkIcon : provider.lightIcon), 20, std::nullopt, devicePixelRatioF())));
    icon->setAccessibleName(QString());
    faceRow->addWidget(icon);
    auto* text = styledLabel(label, UIKitTheme::osButton(), UIKitColor::getTextColor(this), face);
    text->setAlignment(Qt::AlignCenter);
    faceRow->addWidget(text, 1);
    faceRow->addSpacing(20);
    UIKitButtonTypeOneConfig button;
    button.child = face;
    button.height = 48;
    button.radius = 4;
    button.fillColor = UIKitColor::getAppCardColor(this);
    button.textColor = UIKitColor::getTextColor(this);
    button.action = [this, provider] {
      if (config_.onSocialLogin) config_.onSocialLogin(provider);
    };
    auto* pushButton = makeUIKitButtonTypeOne(button, this);
    pushButton->setObjectName(socialButtonKey(provider));
    pushButton->setAccessibleName(label);
    pushButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(pushButton);
  }
  column->addWidget(new LoginFeatureGrid({{UIKitIcon::fromCodePoint(0xF0DB, UIKitIconFamily::solid), s.login_customer_featureManage()},
                                          {UIKitIcon::fromCodePoint(0xF02C, UIKitIconFamily::solid), s.login_customer_featureLabel()},
                                          {UIKitIcon::fromCodePoint(0xF135, UIKitIconFamily::solid), s.login_customer_featureDeploy()}},
                                         this));
  column->addSpacing(16);
  column->addWidget(termsOfServiceLine({s.login_tos_prefix(), s.login_tos_terms(), s.login_tos_and(), s.login_tos_privacy()},
                                       OstrelTokenTheme::of(this).brandText, this));
}

}  // namespace varnook::login
