#include "varnook/maintenance/maintenance_warning_banner.h"

#include <QHBoxLayout>
#include <QPainter>

#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/feedback/ui_kit_animated_banner_text.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include "varnook/common/shell_icon_button.h"
#include "varnook/common/texts_for.h"

namespace varnook {

using ostrel_common::MaintenanceState;
using ostrel_common::MaintenanceWarningTier;
using ostrel_ui_kit::UIKitColor;
using ostrel_ui_kit::UIKitIcon;
using ostrel_ui_kit::UIKitIconFamily;

QString maintenanceBannerText(const i18n::S& texts, const MaintenanceState& state) {
  QString text = texts.maintenance_bannerTitle();
  const std::string countdown = state.countdownText();
  if (!countdown.empty()) text += " " + QString::fromStdString(countdown);
  if (state.estimatedDurationMinutes) {
    const auto minutes = static_cast<qint64>(*state.estimatedDurationMinutes);
    text += state.warningTier() == MaintenanceWarningTier::info ? texts.maintenance_bannerExpectedDowntime(minutes)
                                                                : texts.maintenance_bannerEstimate(minutes);
  }
  if (state.message && !state.message->empty()) text += QStringLiteral(" — ") + QString::fromStdString(*state.message);
  return text;
}

MaintenanceWarningBanner::MaintenanceWarningBanner(std::shared_ptr<ostrel_common::MaintenanceCubit> cubit,
                                                   QWidget* parent)
    : QWidget(parent), cubit_(std::move(cubit)) {
  setObjectName("jx-maintenance-warning-banner");
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  row_ = new QHBoxLayout(this);
  row_->setContentsMargins(16, 8, 16, 8);
  row_->setSpacing(8);
  hide();
  if (!cubit_) return;
  subscription_ = cubit_->listen([this](const MaintenanceState& s) { onState(s, false); });
  onState(cubit_->state(), true);
}

QString MaintenanceWarningBanner::text() const { return text_; }

QRgb MaintenanceWarningBanner::backgroundColor() const {
  const auto tokens = ostrel_ui_kit::OstrelTokenTheme::of(this);
  switch (tier_) {
    case MaintenanceWarningTier::info: return UIKitColor::getSecondaryButton(this);
    case MaintenanceWarningTier::warning: return tokens.warning;
    case MaintenanceWarningTier::urgent: return tokens.danger;
    case MaintenanceWarningTier::none: break;
  }
  return 0;
}

QRgb MaintenanceWarningBanner::inkColor() const {
  const auto tokens = ostrel_ui_kit::OstrelTokenTheme::of(this);
  switch (tier_) {
    case MaintenanceWarningTier::info: return UIKitColor::getTextColor(this);
    case MaintenanceWarningTier::warning: return tokens.staticBlack;
    case MaintenanceWarningTier::urgent: return tokens.staticWhite;
    case MaintenanceWarningTier::none: break;
  }
  return 0;
}

void MaintenanceWarningBanner::onState(const MaintenanceState& state, bool force) {
  Shown next{state.showWarningBanner(), state.warningTier(), state.countdownText(),
             state.message,             state.estimatedDurationMinutes, state.isDismissed};
  if (!force && shown_ == next) return;
  shown_ = next;
  rebuild(state);
}

void MaintenanceWarningBanner::rebuild(const MaintenanceState& state) {
  tier_ = state.warningTier();
  if (!state.showWarningBanner() || tier_ == MaintenanceWarningTier::none) {
    text_.clear();
    hide();
    return;
  }
  text_ = maintenanceBannerText(textsFor(this), state);
  // A countdown tick only changes the text: the strip and its sweep stay.
  if (content_ && builtTier_ == tier_) {
    label_->setText(text_);
    show();
    return;
  }
  if (content_) {
    // Deleted later: this may run inside a click of the old strip's close button.
    row_->removeWidget(content_);
    content_->hide();
    content_->deleteLater();
  }
  close_ = nullptr;
  content_ = new QWidget(this);
  builtTier_ = tier_;
  auto* line = new QHBoxLayout(content_);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(8);
  const QRgb ink = inkColor();
  const UIKitIcon icon = tier_ == MaintenanceWarningTier::info
                             ? UIKitIcon{QStringLiteral("CircleInfo"), UIKitIconFamily::light, 0xF05A}
                         : tier_ == MaintenanceWarningTier::warning
                             ? UIKitIcon{QStringLiteral("TriangleExclamation"), UIKitIconFamily::light, 0xF071}
                             : UIKitIcon{QStringLiteral("CircleExclamation"), UIKitIconFamily::light, 0xF06A};
  auto* iconView = new ostrel_ui_kit::OsIconView(icon, 18, ink, content_);
  iconView->setObjectName("jx-maintenance-banner-icon");
  line->addStretch(1);
  line->addWidget(iconView);
  label_ = new ostrel_ui_kit::UIKitAnimatedBannerText(
      text_, ostrel_ui_kit::UIKitTheme::osLabelSmall().withWeight(600), ink, 2000, content_);
  label_->setObjectName("jx-maintenance-banner-text");
  line->addWidget(label_, 0);
  if (tier_ == MaintenanceWarningTier::info) {
    close_ = new ShellIconButton(UIKitIcon{QStringLiteral("Xmark"), UIKitIconFamily::light, 0xF00D}, 14, 20, {},
                                 content_);
    close_->setObjectName("jx-maintenance-banner-close");
    close_->setIconColor(ink);
    connect(close_, &QAbstractButton::clicked, this, [this] {
      if (cubit_) cubit_->dismiss();
    });
    line->addWidget(close_);
  }
  line->addStretch(1);
  row_->addWidget(content_);
  show();
  update();
}

void MaintenanceWarningBanner::paintEvent(QPaintEvent*) {
  QPainter(this).fillRect(rect(), QColor::fromRgba(backgroundColor()));
}

}  // namespace varnook
