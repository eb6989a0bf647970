#include "ostrel_ui_kit/components/platform_specific/web/auth/terms_of_service.h"

#include <QDesktopServices>
#include <QLabel>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <cmath>

#include "ostrel_ui_kit/components/buttons/ui_kit_button.h"
#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

namespace ostrel_ui_kit {

QUrl osLegalPageUrl(const QString& siteHost, const QString& path) {
  QUrl url;
  url.setScheme(QStringLiteral("https"));
  url.setHost(siteHost);
  url.setPath(path);
  return url;
}

namespace {

QString css(const OsTextStyle& s, QRgb color, double scale, bool underline) {
  return QStringLiteral("font-family:'%1';font-size:%2px;font-weight:%3;color:%4;text-decoration:%5;")
      .arg(installedFamilyFor(s.fontFamily))
      .arg(s.fontSize * scale)
      .arg(s.fontWeight)
      .arg(QColor::fromRgba(color).name(QColor::HexArgb))
      .arg(underline ? QStringLiteral("underline") : QStringLiteral("none"));
}

void openDefault(const QUrl& url) { QDesktopServices::openUrl(url); }

}  // namespace

TermsOfService::TermsOfService(Config config, QWidget* parent) : QWidget(parent), config_(std::move(config)) {
  setObjectName(QStringLiteral("os-terms-of-service"));
  const QRgb text = UIKitColor::getTextColor(this);
  const OsTextStyle base = config_.style.value_or(UIKitTheme::osBodyExtraSmall().withColor(osWithAlpha(text, 0.75)));
  const OsTextStyle plain = config_.style ? *config_.style : base.withWeight(300);
  const QRgb plainColor = plain.color.value_or(osWithAlpha(text, 0.75));
  const QRgb linkColor = config_.linkColor.value_or(text);
  const auto run = [&](const QString& t) {
    return QStringLiteral("<span style=\"%1\">%2</span>").arg(css(plain, plainColor, config_.textScale, false), t.toHtmlEscaped());
  };
  const auto link = [&](const QString& key, const QString& t) {
    return QStringLiteral("<a href=\"%1\" style=\"%2\">%3</a>")
        .arg(key, css(base, linkColor, config_.textScale, true), t.toHtmlEscaped());
  };
  label_ = new QLabel(run(config_.leadText) + link(QStringLiteral("terms"), config_.termsText) + run(config_.joinText) +
                      link(QStringLiteral("privacy"), config_.privacyText));
  label_->setTextFormat(Qt::RichText);
  label_->setWordWrap(true);
  label_->setAlignment(Qt::AlignCenter);
  label_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  // The anchors name which link was hit; the addresses themselves come from the configuration.
  connect(label_, &QLabel::linkActivated, this, &TermsOfService::activateLink);
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->addWidget(label_);
}

void TermsOfService::activateLink(const QString& which) {
  const QUrl url = which == QStringLiteral("terms") ? config_.termsUrl : which == QStringLiteral("privacy") ? config_.privacyUrl : QUrl();
  if (!url.isValid() || url.isEmpty()) return;
  (config_.openUrl ? config_.openUrl : openDefault)(url);
}

UIKitWaitlist::UIKitWaitlist(Config config, QWidget* parent) : QWidget(parent), config_(std::move(config)) {
  setObjectName(QStringLiteral("os-waitlist"));
  const OstrelTokens tokens = OstrelTokenTheme::of(this);
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  const bool dark = UIKitTheme::isDarkMode(this);
  auto* logo = new QLabel;
  const double dpr = devicePixelRatioF();
  QImage mark = getUIKitShape(dark ? QStringLiteral("assets/marks/logomarkWhite.svg") : QStringLiteral("assets/marks/logomarkBlack.svg"),
                              std::nullopt, 32, dpr);
  logo->setPixmap(QPixmap::fromImage(mark));
  logo->setAlignment(Qt::AlignHCenter);
  logo->setAccessibleName(QString());
  v->addWidget(logo);
  v->addSpacing(24);
  auto* title = osMakeLabel(config_.title, tokens.heading, tokens.heading.color.value_or(UIKitColor::getTextColor(this)));
  title->setObjectName(QStringLiteral("os-waitlist-title"));
  title->setAlignment(Qt::AlignHCenter);
  title->setWordWrap(true);
  v->addWidget(title);
  v->addSpacing(12);
  auto* body = osMakeLabel(config_.body, tokens.body, tokens.body.color.value_or(tokens.textSecondary));
  body->setAlignment(Qt::AlignHCenter);
  body->setWordWrap(true);
  v->addWidget(body);
  v->addSpacing(24);
  auto* art = new QLabel;
  art->setPixmap(QPixmap::fromImage(getUIKitShape(QStringLiteral("assets/waitlist.svg"), std::nullopt, 72, dpr)));
  art->setAlignment(Qt::AlignHCenter);
  v->addWidget(art);
  v->addSpacing(24);
  check_ = new UIKitButton({.label = config_.checkAccessText, .style = UIKitButtonStyle::primary,
                            .size = UIKitButtonSize::lg, .action = config_.onCheckAccess, .enabled = !config_.isChecking});
  check_->setObjectName(QStringLiteral("waitlist_check_access"));
  v->addWidget(check_);
  v->addSpacing(12);
  if (config_.statusMessage) {
    status_ = osMakeLabel(*config_.statusMessage, tokens.body, tokens.body.color.value_or(tokens.textSecondary));
    status_->setObjectName(QStringLiteral("waitlist_status"));
    status_->setAlignment(Qt::AlignHCenter);
    status_->setWordWrap(true);
    v->addWidget(status_);
    v->addSpacing(12);
  }
  logout_ = new UIKitButton({.label = config_.logoutText, .style = UIKitButtonStyle::secondary, .size = UIKitButtonSize::lg,
                             .action = config_.onLogout});
  logout_->setObjectName(QStringLiteral("waitlist_logout"));
  v->addWidget(logout_);
  v->addSpacing(12);
  auto openUrl = config_.openUrl ? config_.openUrl : std::function<void(const QUrl&)>(openDefault);
  const QString email = config_.supportEmail;
  support_ = new UIKitButton({.label = config_.supportText, .style = UIKitButtonStyle::ghost, .size = UIKitButtonSize::lg,
                              .action = email.isEmpty() ? std::function<void()>() : [openUrl, email] {
                                openUrl(QUrl(QStringLiteral("mailto:") + email));
                              }});
  support_->setObjectName(QStringLiteral("waitlist_support"));
  v->addWidget(support_);
}

}  // namespace ostrel_ui_kit
