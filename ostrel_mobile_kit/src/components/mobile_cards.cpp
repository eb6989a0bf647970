#include "ostrel_mobile_kit/src/components/mobile_cards.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "ostrel_mobile_kit/src/components/mobile_buttons.h"
#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/common/os_motion.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

namespace ostrel_mobile_kit {

using namespace ostrel_ui_kit;

MobileCard::MobileCard(QWidget* child, QMargins padding, double radius, QWidget* parent)
    : QWidget(parent), radius_(radius) {
  osFollowTheme(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(padding);
  if (child) layout->addWidget(child);
}

QRgb MobileCard::fillColor() const { return OstrelTokenTheme::of(this).surfaceRaised; }

void MobileCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor::fromRgba(fillColor()));
  const double r = std::min(radius_, std::min(width(), height()) / 2.0);
  p.drawRoundedRect(QRectF(rect()), r, r);
}

MobileRecoveryCard::MobileRecoveryCard(const QString& message, const QString& actionLabel,
                                       std::function<void()> onAction, bool, QWidget* parent)
    : QWidget(parent) {
  auto* column = new QWidget;
  auto* v = new QVBoxLayout(column);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  auto* row = new QHBoxLayout;
  row->setSpacing(12);
  row->addWidget(new MobileIcon(mobileSolidIcon(0xF071), 16, 0xFFD93636), 0, Qt::AlignTop);
  message_ = osMakeLabel(message, OstrelTokenTheme::of(this).body, OstrelTokenTheme::of(this).textPrimary);
  message_->setWordWrap(true);
  message_->setAccessibleName(message);
  row->addWidget(message_, 1);
  v->addLayout(row);
  v->addSpacing(12);
  button_ = new SecondaryButton(actionLabel, std::move(onAction));
  v->addWidget(button_);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(new MobileCard(column));
}

void MobileRecoveryCard::showEvent(QShowEvent*) {
  // The message is a live region: screen readers read it out when the card appears.
  QAccessibleEvent alert(message_, QAccessible::Alert);
  QAccessible::updateAccessibility(&alert);
}

}  // namespace ostrel_mobile_kit
