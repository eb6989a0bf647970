#include "ostrel_ui_kit/components/platform_specific/web/status_indicator/ui_kit_web_status_indicator.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVariantAnimation>
#include <cmath>

#include "ostrel_ui_kit/components/chips/ui_kit_chip.h"
#include "ostrel_ui_kit/components/common/os_motion.h"
#include "ostrel_ui_kit/components/tooltip/ui_kit_tooltip.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"

namespace ostrel_ui_kit {

std::optional<UIKitStatusLook> uiKitStatusLook(UIKitStatus status) {
  switch (status) {
    case UIKitStatus::draft: return UIKitStatusLook{"draft", 0xFF6FC1E0, 0xF044, false};
    case UIKitStatus::pending: return UIKitStatusLook{"pending", 0xFF6FC1E0, 0xF251, true};
    case UIKitStatus::paused: return UIKitStatusLook{"paused", 0xFFF7B100, 0xF04C, false};
    case UIKitStatus::pendingApproval: return UIKitStatusLook{"pending-approval", 0xFFF7B100, 0xF002, true};
    case UIKitStatus::customerReview: return UIKitStatusLook{"customer-review", 0xFFF7B100, 0xF002, true};
    case UIKitStatus::canceled: return UIKitStatusLook{"canceled", 0xFFD93636, 0xF05E, false};
    case UIKitStatus::complete: return UIKitStatusLook{"complete", 0xFF50CC3D, 0xF00C, false};
    case UIKitStatus::archived: return UIKitStatusLook{"archived", 0xFF676B73, 0xF187, false};
    case UIKitStatus::active: return UIKitStatusLook{"live", 0xFFA422E1, 0xF04B, true};
    case UIKitStatus::error: return UIKitStatusLook{"Error", 0xFFD93636, 0xF00D, false};
    case UIKitStatus::unattempted: return UIKitStatusLook{"unattempted", 0xFF9C9FA6, 0xF141, false};
    case UIKitStatus::none: return std::nullopt;
  }
  return std::nullopt;
}

UIKitWebStatusIndicator::UIKitWebStatusIndicator(Config config, QWidget* parent)
    : QWidget(parent), config_(config) {
  setObjectName(QStringLiteral("os-status-indicator"));
  const auto look = uiKitStatusLook(config_.status);
  if (!look) {
    setFixedSize(0, 0);
    return;
  }
  if (config_.chip) {
    UIKitChip::Config c;
    c.label = look->text;
    c.icon = UIKitIcon::fromCodePoint(look->glyph, UIKitIconFamily::light);
    c.color = look->color;
    c.padding = config_.chipPadding ? QMarginsF(*config_.chipPadding) : QMarginsF(0, 0, 0, 0);
    c.bordered = true;
    c.borderColor = 0x00000000;
    chip_ = new UIKitChip(c, this);
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(chip_);
  } else {
    const int side = static_cast<int>(std::ceil(1.5 * config_.size));
    setFixedSize(side, side);
  }
  if (showsRing()) {
    spin_ = new QVariantAnimation(this);
    spin_->setStartValue(0.0);
    spin_->setEndValue(360.0);
    spin_->setDuration(1400);
    spin_->setLoopCount(-1);
    connect(spin_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
      angle_ = v.toDouble();
      update();
    });
  }
  // Focusable for the tooltip's sake, with the click pointer, though it has no action.
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  UIKitTooltip::attach(this, {.message = look->text, .preferBelow = true, .waitMs = 400, .verticalOffset = 32});
}

UIKitWebStatusIndicator::~UIKitWebStatusIndicator() = default;

bool UIKitWebStatusIndicator::showsRing() const {
  const auto look = uiKitStatusLook(config_.status);
  return look && look->ring && !config_.chip;
}

QString UIKitWebStatusIndicator::tooltipText() const {
  const auto look = uiKitStatusLook(config_.status);
  return look ? look->text : QString();
}

QSize UIKitWebStatusIndicator::sizeHint() const {
  if (chip_) return chip_->sizeHint();
  return minimumSize();
}

void UIKitWebStatusIndicator::showEvent(QShowEvent*) {
  if (spin_ && !OsMotion::reduced()) spin_->start();
}

void UIKitWebStatusIndicator::hideEvent(QHideEvent*) {
  if (spin_) spin_->stop();
}

void UIKitWebStatusIndicator::paintEvent(QPaintEvent*) {
  const auto look = uiKitStatusLook(config_.status);
  if (!look || chip_) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const double s = config_.size;
  const QRectF box(0, 0, 1.5 * s, 1.5 * s);
  const QColor color = QColor::fromRgba(look->color);
  if (look->ring) {
    const double stroke = 0.2 * s;
    const QRectF ring = box.adjusted(0.1 * s + stroke / 2, 0.1 * s + stroke / 2, -0.1 * s - stroke / 2,
                                     -0.1 * s - stroke / 2);
    const QRgb track = UIKitTheme::isDarkMode(this) ? UIKitColor::darken(look->color, 25)
                                                    : UIKitColor::lighten(look->color, 50);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor::fromRgba(track), stroke));
    p.drawEllipse(ring);
    QPen arc(color, stroke);
    arc.setCapStyle(Qt::FlatCap);
    p.setPen(arc);
    p.drawArc(ring, static_cast<int>(-angle_ * 16), 100 * 16);
    const double d = 0.7 * s;
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QRectF(box.center().x() - d / 2, box.center().y() - d / 2, d, d));
  } else {
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(box);
    const QRectF glyph(box.center().x() - s / 2, box.center().y() - s / 2, s, s);
    // The canvas colour makes the glyph look cut out of the dot.
    paintUIKitIcon(p, glyph.adjusted(s * 0.15, s * 0.15, -s * 0.15, -s * 0.15),
                   UIKitIcon::fromCodePoint(look->glyph, UIKitIconFamily::solid), UIKitColor::getWebCanvasColor(this));
  }
  if (hasFocus()) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor::fromRgba(UIKitColor::getPrimary1(this)), 2));
    p.drawEllipse(box.adjusted(1, 1, -1, -1));
  }
}

}  // namespace ostrel_ui_kit
