#include "varnook/common/table_cells/table_cells.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "ostrel_ui_kit/components/chips/ui_kit_chip.h"
#include "ostrel_ui_kit/components/platform_specific/web/cards/os_card.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_tokens.h"
#include "ostrel_ui_kit/components/platform_specific/web/media/ui_kit_web_media.h"
#include "ostrel_ui_kit/components/platform_specific/web/toolbar_button/ui_kit_web_text_button.h"
#include "varnook/common/owner/owner_avatar.h"
#include "varnook/common/views/network_image_view.h"
#include "varnook/i18n/texts_of.h"

namespace varnook::common {

namespace {

using ostrel_ui_kit::OstrelTokenTheme;
using ostrel_ui_kit::UIKitIcon;
using ostrel_ui_kit::UIKitIconFamily;

QHBoxLayout* row(QWidget* w, int spacing) {
  auto* layout = new QHBoxLayout(w);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(spacing);
  return layout;
}

QLabel* smallText(QWidget* parent, const QString& text, std::optional<QRgb> color = std::nullopt) {
  auto* label = new QLabel(text, parent);
  const auto tokens = OstrelTokenTheme::of(parent);
  label->setFont(tokens.caption.toFont());
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, QColor::fromRgba(color.value_or(tokens.textPrimary)));
  label->setPalette(p);
  label->setTextFormat(Qt::PlainText);
  return label;
}

// An icon drawn from the kit in a colour, 12.8 pixels.
class IconView : public QWidget {
 public:
  IconView(UIKitIcon icon, QRgb color, QWidget* parent) : QWidget(parent), icon_(std::move(icon)), color_(color) {
    setFixedSize(13, 13);
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    ostrel_ui_kit::paintUIKitIcon(p, QRectF(0, 0, 12.8, 12.8), icon_, color_);
  }

 private:
  UIKitIcon icon_;
  QRgb color_;
};

class Dot : public QWidget {
 public:
  Dot(QRgb color, int size, QWidget* parent) : QWidget(parent), color_(color) { setFixedSize(size, size); }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(color_));
    p.drawEllipse(rect());
  }

 private:
  QRgb color_;
};

}  // namespace

QString dateCellText(const std::optional<QDateTime>& dateTime, const QLocale& locale) {
  if (!dateTime) return {};
  return locale.toString(dateTime->toLocalTime().date(), QStringLiteral("MMM d, yyyy"));
}

DateCell::DateCell(std::optional<QDateTime> dateTime, QWidget* parent) : QWidget(parent), text_(dateCellText(dateTime)) {
  auto* layout = row(this, 0);
  if (!text_.isEmpty()) layout->addWidget(smallText(this, text_));
}

LicenseCell::LicenseCell(std::optional<QString> licenseName, bool showMissing, QWidget* parent) : QWidget(parent) {
  auto* layout = row(this, 6);
  const auto tokens = OstrelTokenTheme::of(this);
  if (licenseName && !licenseName->isEmpty()) {
    shown_ = *licenseName;
    layout->addWidget(new IconView(ostrel_ui_kit::UIKitIconFromString::getLight(QStringLiteral("ScaleBalanced")), tokens.textTertiary, this));
    auto* text = smallText(this, *licenseName);
    text->setToolTip(*licenseName);
    layout->addWidget(text, 1);
    setToolTip(*licenseName);
  } else if (showMissing) {
    shown_ = varnook::i18n::textsOf(this).feedback_datasetGridCard_missingLicenseLabel();
    layout->addWidget(smallText(this, shown_, tokens.textTertiary));
  }
}

StatCell::StatCell(UIKitIcon icon, std::optional<QString> value, QString tooltip, QWidget* parent) : QWidget(parent) {
  auto* layout = row(this, 6);
  if (!value || value->isEmpty()) return;
  empty_ = false;
  const auto tokens = OstrelTokenTheme::of(this);
  layout->addWidget(new IconView(std::move(icon), tokens.textSecondary, this));
  layout->addWidget(smallText(this, *value));
  layout->addSpacing(16);
  setToolTip(tooltip);
}

QString statusLabelFromUIKitStatus(const QWidget* context, ostrel_ui_kit::UIKitStatus status) {
  using S = ostrel_ui_kit::UIKitStatus;
  const char* name = "error";
  switch (status) {
    case S::draft: name = "draft"; break;
    case S::pending: name = "pending"; break;
    case S::pendingApproval: name = "pendingApproval"; break;
    case S::paused: name = "paused"; break;
    case S::canceled: name = "canceled"; break;
    case S::complete: name = "complete"; break;
    case S::archived: name = "archived"; break;
    case S::active: name = "active"; break;
    case S::customerReview: name = "customerReview"; break;
    case S::unattempted: name = "unattempted"; break;
    case S::error:
    case S::none: break;
  }
  return varnook::i18n::textsOf(context).entityTable_statusLabel(QString::fromLatin1(name));
}

QRgb statusCellColor(ostrel_ui_kit::UIKitStatus status) {
  using S = ostrel_ui_kit::UIKitStatus;
  switch (status) {
    case S::draft:
    case S::pending: return 0xFF6FC1E0;
    case S::paused:
    case S::pendingApproval:
    case S::customerReview: return 0xFFF7B100;
    case S::complete: return 0xFF50CC3D;
    case S::archived: return 0xFF676B73;
    case S::active: return 0xFFA422E1;
    case S::unattempted: return 0xFF9C9FA6;
    case S::canceled:
    case S::error:
    case S::none: break;
  }
  return 0xFFD93636;
}

StatusCell::StatusCell(ostrel_ui_kit::UIKitStatus status, QString label, QWidget* parent)
    : QWidget(parent), dotColor_(statusCellColor(status)), label_(std::move(label)) {
  auto* layout = row(this, 8);
  layout->addWidget(new Dot(dotColor_, 8, this), 0, Qt::AlignVCenter);
  const QRgb neutral = ostrel_ui_kit::UIKitTheme::isDarkMode(this) ? 0xFFD2D4D9 : 0xFF292C33;
  auto* text = smallText(this, label_, neutral);
  text->setMinimumWidth(0);
  text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  layout->addWidget(text, 1);
}

FavoriteCell::FavoriteCell(QString rowId, bool favorite, std::function<void()> onToggle, QString semanticLabel,
                           QWidget* parent)
    : QWidget(parent) {
  auto* layout = row(this, 0);
  auto* star = new ostrel_ui_kit::OsFavoriteStar(favorite, std::move(onToggle), std::move(semanticLabel), this);
  star->setObjectName(QStringLiteral("jx-table-favorite-") + rowId);
  layout->addWidget(star);
  layout->addStretch(1);
}

namespace {
void addVisibilityChip(QWidget* cell, bool isPrivate, QString label) {
  auto* layout = row(cell, 0);
  ostrel_ui_kit::UIKitChip::Config config;
  config.label = std::move(label);
  config.icon = UIKitIcon::fromCodePoint(isPrivate ? 0xF023 : 0xF0AC, UIKitIconFamily::light);
  config.outlined = true;
  layout->addWidget(new ostrel_ui_kit::UIKitChip(std::move(config), cell));
  layout->addStretch(1);
}

// The owner's name as a centred text button of up to four lines that may shrink.
ostrel_ui_kit::UIKitWebTextButton* ownerNameButton(QWidget* parent, const QString& name, std::function<void()> onTap) {
  auto* button = new ostrel_ui_kit::UIKitWebTextButton({.label = name,
                                                        .textStyle = ostrel_ui_kit::UIKitTheme::osBodyExtraSmall(),
                                                        .alignment = Qt::AlignCenter,
                                                        .onPressed = std::move(onTap),
                                                        .maxLines = 4},
                                                       parent);
  button->setMinimumWidth(0);
  return button;
}
}  // namespace

VisibilityCell::VisibilityCell(bool isPrivate, QString label, QWidget* parent) : QWidget(parent) {
  addVisibilityChip(this, isPrivate, std::move(label));
}

VisibilityChipCellRenderer::VisibilityChipCellRenderer(QString label, bool isPrivate, QWidget* parent)
    : QWidget(parent) {
  addVisibilityChip(this, isPrivate, std::move(label));
}

OwnerCell::OwnerCell(Options options, bool profileFree, QWidget* parent) : QWidget(parent) {
  auto* layout = row(this, 8);
  if (options.ownerName.isEmpty()) return;
  empty_ = false;
  auto* avatar = new OwnerAvatar({.ownerName = options.ownerName,
                                  .ownerSummary = std::move(options.ownerSummary),
                                  .onTap = options.onTap,
                                  .ownerIdentity = std::move(options.identity),
                                  .profileFree = profileFree,
                                  .profiles = std::move(options.profiles)},
                                 this);
  avatar->setObjectName(QStringLiteral("jx-table-owner-avatar-") + options.rowId);
  layout->addWidget(avatar, 0, Qt::AlignVCenter);
  auto* name = ownerNameButton(this, options.ownerName, std::move(options.onTap));
  name->setObjectName(QStringLiteral("jx-table-owner-name-") + options.rowId);
  layout->addWidget(name, 0, Qt::AlignVCenter);
  layout->addStretch(1);
}

ThumbnailCell::ThumbnailCell(std::vector<QString> imageUrls, std::function<void()> onTap,
                             std::shared_ptr<NetworkImageLoader> images, int width, QWidget* parent)
    : QWidget(parent) {
  auto* layout = row(this, 0);
  if (imageUrls.empty()) return;
  empty_ = false;
  setFixedWidth(width);
  QWidget* preview = ostrel_ui_kit::datasetImagesPreview(
      imageUrls, std::move(onTap),
      [images](const QString& url) -> QWidget* { return new NetworkImageView(images, url); });
  preview->setParent(this);
  layout->addWidget(preview);
}

NavigationTextCellRenderer::NavigationTextCellRenderer(QString text, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent) {
  auto* layout = row(this, 0);
  layout->addWidget(new ostrel_ui_kit::UIKitWebTextButton(
      {.label = std::move(text),
       .textStyle = ostrel_ui_kit::UIKitTheme::osBodyExtraSmall().withWeight(500),
       .alignment = Qt::AlignLeft | Qt::AlignVCenter,
       .onPressed = std::move(onTap),
       .maxLines = 4},
      this));
}

OwnerAvatarCellRenderer::OwnerAvatarCellRenderer(QString ownerName, std::function<void()> onTap,
                                                 std::shared_ptr<UserCubitProvider> profiles, QWidget* parent)
    : QWidget(parent) {
  auto* layout = row(this, 16);
  layout->addWidget(new OwnerAvatar({.ownerName = ownerName, .onTap = onTap, .profiles = std::move(profiles)}, this),
                    0, Qt::AlignVCenter);
  layout->addWidget(ownerNameButton(this, ownerName, std::move(onTap)), 0, Qt::AlignVCenter);
  layout->addStretch(1);
}

ClassificationLabelsCellRenderer::ClassificationLabelsCellRenderer(std::vector<QString> labels, QWidget* parent)
    : QWidget(parent) {
  auto* layout = row(this, 6);
  for (auto& label : labels) {
    ostrel_ui_kit::UIKitChip::Config config;
    config.label = std::move(label);
    config.outlined = true;
    layout->addWidget(new ostrel_ui_kit::UIKitChip(std::move(config), this));
    ++chips_;
  }
  layout->addStretch(1);
}

StatusIndicatorCellRenderer::StatusIndicatorCellRenderer(QString text, QRgb color, QWidget* parent) : QWidget(parent) {
  auto* layout = row(this, 8);
  layout->addWidget(new Dot(color, 12, this));
  auto* label = smallText(this, text);
  label->setMinimumWidth(0);
  layout->addWidget(label, 1);
}

}  // namespace varnook::common
