#include "varnook/common/s3_auth/s3_auth_method_fields.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <cmath>
#include <nlohmann/json.hpp>

#include "ostrel_ui_kit/components/buttons/ui_kit_button.h"
#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/dialogs/os_dialog.h"
#include "ostrel_ui_kit/components/feedback/os_banner.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include "platform/app_services/clipboard.h"
#include "varnook/common/views/page_status_views.h"
#include "varnook/i18n/generated/l10n.h"
#include "varnook/common/views/rebuilt_content.h"

namespace varnook {

namespace {

using ostrel_ui_kit::OstrelTokenTheme;
using ostrel_ui_kit::UIKitButton;

// A rounded box: card fill with a border, or the brand border when selected.
class Box : public QWidget {
 public:
  Box(bool selected, QWidget* parent) : QWidget(parent), selected_(selected) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    const auto tokens = OstrelTokenTheme::of(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgba(selected_ ? tokens.brandText : tokens.border), 1));
    p.setBrush(QColor::fromRgba(selected_ ? ostrel_ui_kit::UIKitColor::getAppCardColor(this) : tokens.surface));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
  }

 private:
  bool selected_;
};

// A method tile: a radio row with its title and subtitle, pressable as a whole.
class OptionTile : public Box {
 public:
  OptionTile(const QString& value, const QString& title, const QString& subtitle, bool selected,
             std::function<void()> onChosen, QWidget* parent)
      : Box(selected, parent), onChosen_(std::move(onChosen)) {
    setObjectName("jx-common-s3-auth-method-option-" + value);
    setCursor(Qt::PointingHandCursor);
    const auto tokens = OstrelTokenTheme::of(parent);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    auto* radio = new QRadioButton(this);
    radio->setChecked(selected);
    radio->setAttribute(Qt::WA_TransparentForMouseEvents);
    radio->setAccessibleName(title);
    row->addWidget(radio);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    texts->addWidget(ostrel_ui_kit::osMakeLabel(title, tokens.bodySmall, tokens.textPrimary, this));
    if (!subtitle.isEmpty()) {
      texts->addWidget(ostrel_ui_kit::osMakeLabel(subtitle, tokens.caption.withWeight(400), tokens.textSecondary, this));
    }
    row->addLayout(texts, 1);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onChosen_) onChosen_();
  }

 private:
  std::function<void()> onChosen_;
};

}  // namespace

std::optional<QString> s3TrustPolicyDocument(const QString& accountId, const QString& externalId) {
  const QString account = accountId.trimmed();
  const QString external = externalId.trimmed();
  if (account.isEmpty() || external.isEmpty()) return std::nullopt;
  nlohmann::ordered_json statement;
  statement["Effect"] = "Allow";
  statement["Principal"] = {{"AWS", "arn:aws:iam::" + account.toStdString() + ":root"}};
  statement["Action"] = "sts:AssumeRole";
  statement["Condition"] = {{"StringEquals", {{"sts:ExternalId", external.toStdString()}}}};
  nlohmann::ordered_json policy;
  policy["Version"] = "2012-10-17";
  policy["Statement"] = nlohmann::ordered_json::array({statement});
  return QString::fromStdString(policy.dump(2));
}

bool s3AuthTilesSideBySide(double width, double textScale) {
  const double s = std::isfinite(textScale) && textScale > 0 ? textScale : 1.0;
  return width / s >= 840;
}

S3AuthMethodFields::S3AuthMethodFields(Config config, QWidget* parent) : QWidget(parent), config_(std::move(config)) {
  setObjectName("jx-common-s3-auth-method-fields");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  rebuild();
}

void S3AuthMethodFields::setConfig(Config config) {
  config_ = std::move(config);
  rebuild();
}

QString S3AuthMethodFields::valueOf(const QString& identifier) const {
  if (identifier == QLatin1String("account")) return config_.accountId;
  if (identifier == QLatin1String("external")) return config_.externalId;
  if (identifier == QLatin1String("trust-policy")) {
    if (config_.setupStatusView) return {};
    return s3TrustPolicyDocument(config_.accountId, config_.externalId).value_or(QString());
  }
  return {};
}

void S3AuthMethodFields::copy(const QString& identifier) {
  const QString value = valueOf(identifier).trimmed();
  if (!isVisible() || copying_ || config_.setupStatusView || config_.authMethod != QLatin1String("iam_role") ||
      value.isEmpty()) {
    return;
  }
  copying_ = true;
  const auto* s = i18n::S::maybeOf(this);
  platform::SystemClipboard system;
  platform::Clipboard& clipboard = config_.clipboard ? *config_.clipboard : system;
  clipboard.setText(value);
  // Writing to the clipboard cannot fail here; the snackbar confirms it.
  ostrel_ui_kit::showOsSnackbar(this, s ? s->datasetPublicViewer_disclosure_copied() : QStringLiteral("Copied to clipboard"),
                                ostrel_ui_kit::OsFeedbackVariant::success);
  copying_ = false;
}

QWidget* S3AuthMethodFields::readOnlyValue(const QString& identifier, const QString& label, const QString& value,
                                           QWidget* parent) {
  const auto tokens = OstrelTokenTheme::of(this);
  const auto* s = i18n::S::maybeOf(this);
  auto* block = new QWidget(parent);
  auto* column = new QVBoxLayout(block);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  column->addWidget(ostrel_ui_kit::osMakeLabel(label, tokens.bodySmall, tokens.textSecondary, block));
  auto* box = new Box(false, block);
  // The IDs sit beside their button from 600 pixels (divided by the text scale) on.
  const double scale = std::isfinite(config_.textScale) && config_.textScale > 0 ? config_.textScale : 1.0;
  const bool inRow = identifier != QLatin1String("trust-policy") && config_.width / scale >= 600;
  auto* inner = new QBoxLayout(inRow ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, box);
  inner->setContentsMargins(12, 12, 12, 12);
  inner->setSpacing(inRow ? 12 : 8);
  auto* text = ostrel_ui_kit::osMakeLabel(value, tokens.bodySmall, tokens.textPrimary, box);
  text->setTextInteractionFlags(Qt::TextSelectableByMouse);
  text->setWordWrap(true);
  inner->addWidget(text, 1);
  auto* button = new UIKitButton({.label = s ? s->datasetPublicViewer_disclosure_copy() : QStringLiteral("Copy"),
                                  .style = ostrel_ui_kit::UIKitButtonStyle::secondary,
                                  .size = ostrel_ui_kit::UIKitButtonSize::md,
                                  .action = copying_ ? std::function<void()>()
                                                     : std::function<void()>([this, identifier] { copy(identifier); })},
                                 box);
  button->setObjectName("jx-s3-copy-" + identifier);
  button->setToolTip(label);
  inner->addWidget(button, 0, inRow ? Qt::AlignVCenter : Qt::AlignRight);
  column->addWidget(box);
  return block;
}

void S3AuthMethodFields::rebuild() {
  const auto tokens = OstrelTokenTheme::of(this);
  const auto* s = i18n::S::maybeOf(this);
  auto t = [s](QString (i18n::S::*message)() const, const char* english) {
    return s ? (s->*message)() : QString::fromUtf8(english);
  };
  QWidget* content = replaceRebuiltContent(this, content_);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  // The method choice.
  auto* tiles = new QBoxLayout(s3AuthTilesSideBySide(config_.width, config_.textScale) ? QBoxLayout::LeftToRight
                                                                                       : QBoxLayout::TopToBottom);
  tiles->setSpacing(8);
  auto tile = [&](const QString& value, const QString& title, const QString& subtitle) {
    auto* option = new OptionTile(value, title, subtitle, config_.authMethod == value,
                                  [this, value] {
                                    if (value != config_.authMethod && isVisible() && config_.onAuthMethodChanged) {
                                      config_.onAuthMethodChanged(value);
                                    }
                                  },
                                  content);
    tiles->addWidget(option, 1);
  };
  tile("iam_role", t(&i18n::S::s3_auth_iamRole, "IAM role"), t(&i18n::S::uploadItemsFormRecommended, "Recommended"));
  tile("access_key", t(&i18n::S::s3_auth_accessKey, "Access key"), QString());
  column->addLayout(tiles);
  column->addSpacing(24);

  auto field = [&](const char* key, const QString& label, const QString& value,
                   const std::function<void(const QString&)>& onChanged, bool secret) {
    column->addWidget(ostrel_ui_kit::osMakeLabel(label, tokens.bodySmall, tokens.textSecondary, content));
    column->addSpacing(8);
    auto* edit = new QLineEdit(value, content);
    edit->setObjectName(QString::fromLatin1(key));
    edit->setAccessibleName(label);
    if (secret) edit->setEchoMode(QLineEdit::Password);
    QObject::connect(edit, &QLineEdit::textEdited, content, [onChanged](const QString& text) {
      if (onChanged) onChanged(text);
    });
    column->addWidget(edit);
  };

  if (config_.authMethod == QLatin1String("iam_role")) {
    if (config_.setupStatusView) {
      if (QWidget* status = config_.setupStatusView()) {
        status->setParent(content);
        column->addWidget(status);
      }
    } else if (config_.setupInfoLoaded || !config_.accountId.isEmpty() || !config_.externalId.isEmpty()) {
      column->addWidget(ostrel_ui_kit::osMakeLabel(t(&i18n::S::s3_auth_setupTitle, "IAM role setup"),
                                                   tokens.subtitle, tokens.textPrimary, content));
      column->addSpacing(8);
      auto* instructions = ostrel_ui_kit::osMakeLabel(
          t(&i18n::S::s3_auth_setupInstructions,
            "Create a role in AWS, add this trust policy, attach S3 read permissions for your bucket, then paste the "
            "role ARN below."),
          tokens.bodySmall, tokens.textSecondary, content);
      instructions->setWordWrap(true);
      column->addWidget(instructions);
      column->addSpacing(16);
      if (!config_.accountId.trimmed().isEmpty()) {
        column->addWidget(readOnlyValue("account", t(&i18n::S::s3_auth_accountId, "Ostrel AWS account ID"),
                                        config_.accountId, content));
      } else {
        column->addWidget(ostrel_ui_kit::osMakeLabel(
            t(&i18n::S::s3_auth_accountPending, "Contact Ostrel to finish your organization's AWS setup."),
            tokens.bodySmall, tokens.textPrimary, content));
      }
      if (!config_.externalId.trimmed().isEmpty()) {
        column->addSpacing(16);
        column->addWidget(
            readOnlyValue("external", t(&i18n::S::s3_auth_externalId, "External ID"), config_.externalId, content));
      }
      if (const auto policy = s3TrustPolicyDocument(config_.accountId, config_.externalId)) {
        column->addSpacing(16);
        const QString title = t(&i18n::S::s3_auth_trustPolicy, "Trust policy");
        auto* expander = new UIKitButton(
            {.label = title,
             .style = ostrel_ui_kit::UIKitButtonStyle::ghost,
             .size = ostrel_ui_kit::UIKitButtonSize::sm,
             .leadingIcon = ostrel_ui_kit::UIKitIcon::fromCodePoint(trustPolicyExpanded_ ? 0xF078 : 0xF054,
                                                                    ostrel_ui_kit::UIKitIconFamily::solid),
             .action =
                 [this] {
                   trustPolicyExpanded_ = !trustPolicyExpanded_;
                   // After the press: the rebuild replaces this button.
                   QMetaObject::invokeMethod(this, [this] { rebuild(); }, Qt::QueuedConnection);
                 }},
            content);
        expander->setObjectName("jx-common-s3-trust-policy-expander");
        expander->setAccessibleDescription(trustPolicyExpanded_ ? QStringLiteral("expanded")
                                                                : QStringLiteral("collapsed"));
        column->addWidget(expander, 0, Qt::AlignLeft);
        if (trustPolicyExpanded_) {
          column->addSpacing(12);
          auto* hint = ostrel_ui_kit::osMakeLabel(
              t(&i18n::S::s3_auth_permissionsHint,
                "The trust policy controls who can assume the role. S3 access is configured separately in the role's "
                "permissions policy."),
              tokens.bodySmall, tokens.textSecondary, content);
          hint->setWordWrap(true);
          column->addWidget(hint);
          column->addSpacing(12);
          column->addWidget(readOnlyValue("trust-policy", QStringLiteral("Trust policy"), *policy, content));
        }
      }
    } else {
      column->addWidget(new JxProgressIndicator(content, 32));
    }
    column->addSpacing(16);
    field("jx-s3-role-arn", t(&i18n::S::s3_auth_roleArn, "Role ARN"), config_.roleArn, config_.onRoleArnChanged, false);
  } else if (config_.authMethod == QLatin1String("access_key")) {
    field("jx-s3-access-key", t(&i18n::S::uploadItemsFormS3PublicKey, "AWS Access Key"), config_.accessKeyId,
          config_.onAccessKeyIdChanged, false);
    column->addSpacing(16);
    field("jx-s3-secret-key", t(&i18n::S::uploadItemsFormS3PrivateKey, "AWS Secret Access Key"),
          config_.secretAccessKey, config_.onSecretAccessKeyChanged, true);
  }
}

}  // namespace varnook
