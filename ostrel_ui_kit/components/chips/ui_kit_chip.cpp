#include "ostrel_ui_kit/components/chips/ui_kit_chip.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "ostrel_ui_kit/components/common/os_color_transition.h"
#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/common/os_motion.h"
#include "ostrel_ui_kit/components/common/os_text_line.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

namespace ostrel_ui_kit {
namespace {

// Fill and optional 1 px border of a rounded chip inside `box`; the radius is capped at half
// the height so 9999 draws a pill.
void paintChipBox(QPainter& p, QRectF box, double radius, QRgb fill, QRgb border) {
  p.setRenderHint(QPainter::Antialiasing);
  const double r = std::min(radius, box.height() / 2);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor::fromRgba(fill));
  p.drawRoundedRect(box, r, r);
  if (qAlpha(border) > 0) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor::fromRgba(border), 1));
    const QRectF inner = box.adjusted(0.5, 0.5, -0.5, -0.5);
    p.drawRoundedRect(inner, std::max(0.0, r - 0.5), std::max(0.0, r - 0.5));
  }
}

// Gives the texts and icons inside a chip a new colour (after a theme change).
void recolourContent(QWidget* chip, const OsTextStyle& style, QRgb color) {
  for (auto* line : chip->findChildren<OsTextLine*>()) line->setColor(color);
  for (auto* icon : chip->findChildren<OsIconView*>()) icon->setColor(color);
  for (auto* label : chip->findChildren<QLabel*>()) osStyleLabel(label, style, color);
}

QMargins rounded(const QMarginsF& m) {
  return QMargins(qRound(m.left()), qRound(m.top()), qRound(m.right()), qRound(m.bottom()));
}

}  // namespace

// ---- filter chip ----

OsFilterChip::OsFilterChip(const QString& label, bool selected, std::function<void(bool)> onSelected, QWidget* parent)
    : QWidget(parent), label_(label), selected_(selected), onSelected_(std::move(onSelected)) {
  setAttribute(Qt::WA_Hover);
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setAccessibleName(label);
  colors_ = new OsColorTransition(150, [this] { update(); }, this);
  connect(&OstrelTokenTheme::instance(), &OstrelTokenTheme::changed, this, [this] { sync(); });
  sync();
}

QRgb OsFilterChip::fillColor() const {
  const bool dark = UIKitTheme::isDarkMode(this);
  if (selected_) return OstrelTokenTheme::of(this).brandContainer;
  if (hovered_) return dark ? 0xFF292C33 : 0xFFF0F2F7;
  return 0;
}

QRgb OsFilterChip::borderColor() const {
  const bool dark = UIKitTheme::isDarkMode(this);
  if (selected_) return osWithAlpha(OstrelTokenTheme::of(this).brand, 0.65);
  if (hovered_) return dark ? 0xFF676B73 : 0xFFD2D4D9;
  return dark ? 0xFF41454D : 0xFFD2D4D9;
}

QRgb OsFilterChip::textColor() const {
  if (selected_) return OstrelTokenTheme::of(this).brandText;
  return hovered_ ? UIKitColor::getTextColor(this) : UIKitColor::getTextColorL600D400(this);
}

void OsFilterChip::sync() { colors_->setTarget({fillColor(), borderColor(), textColor()}); }

QSize OsFilterChip::sizeHint() const {
  const OsTextStyle style = UIKitTheme::osLabelMedium();
  return QSize(qCeil(QFontMetricsF(style.toFont()).horizontalAdvance(label_)) + 24, qCeil(style.lineHeightPx()) + 12);
}

void OsFilterChip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const auto c = colors_->current();
  paintChipBox(p, QRectF(rect()), 4, c[0], c[1]);
  p.setFont(UIKitTheme::osLabelMedium().toFont());
  p.setPen(QColor::fromRgba(c[2]));
  p.drawText(rect().adjusted(12, 6, -12, -6), Qt::AlignCenter, label_);
}

void OsFilterChip::enterEvent(QEnterEvent* e) {
  hovered_ = true;
  sync();
  QWidget::enterEvent(e);
}

void OsFilterChip::leaveEvent(QEvent* e) {
  hovered_ = false;
  sync();
  QWidget::leaveEvent(e);
}

void OsFilterChip::mousePressEvent(QMouseEvent* e) { e->accept(); }

void OsFilterChip::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !rect().contains(e->position().toPoint())) return;
  // The caller keeps the selection; the chip only reports the wish.
  if (onSelected_) osCallSafely([&] { onSelected_(!selected_); });
}

// ---- label chip ----

UIKitChip::UIKitChip(Config config, QWidget* parent) : QWidget(parent), config_(std::move(config)) {
  osFollowTheme(this);
  setFocusPolicy(Qt::StrongFocus);
  if (config_.onTap) setCursor(Qt::PointingHandCursor);
  if (std::isfinite(config_.maxWidth)) setMaximumWidth(std::max(0, qRound(config_.maxWidth)));
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  auto* h = new QHBoxLayout(this);
  const QMargins m = config_.margin + rounded(config_.padding);
  h->setContentsMargins(m);
  h->setSpacing(0);
  h->setAlignment(Qt::AlignCenter);
  const QRgb color = contentColor();
  if (config_.icon) {
    h->addSpacing(6);
    h->addWidget(new OsIconView(*config_.icon, 12.8, color));
  }
  h->addSpacing(6);
  const OsTextStyle style = config_.textStyle.value_or(UIKitTheme::osLabelThin());
  if (config_.wrap) {
    auto* label = osMakeLabel(config_.label, style, color);
    label->setWordWrap(true);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    h->addWidget(label, 1);
  } else {
    h->addWidget(new OsTextLine(config_.label, style, color), 1);
  }
  h->addSpacing(6);
  if (!config_.wrap) setFixedHeight(h->sizeHint().height());
  setAccessibleName(config_.label);
  connect(&OstrelTokenTheme::instance(), &OstrelTokenTheme::changed, this,
          [this, style] { recolourContent(this, style, contentColor()); });
}

QRgb UIKitChip::fillColor() const {
  if (config_.outlined || !config_.color) return osWithAlpha(UIKitColor::getAppCardColor(this), 0.5);
  return *config_.color;
}

QRgb UIKitChip::shownBorderColor() const {
  if (!config_.bordered) return 0;
  if (config_.borderColor) return *config_.borderColor;
  if (!config_.color) return UIKitColor::getTextColor(this);
  return config_.outlined ? *config_.color : 0;
}

QRgb UIKitChip::contentColor() const {
  if (config_.outlined && config_.color) return *config_.color;
  if (!config_.color) return config_.textColor.value_or(UIKitColor::getTextColor(this));
  return OstrelTokenTheme::of(this).foregroundForFilledControl(*config_.color, config_.textColor);
}

void UIKitChip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paintChipBox(p, QRectF(rect().marginsRemoved(config_.margin)), config_.borderRadius, fillColor(),
               shownBorderColor());
}

void UIKitChip::mousePressEvent(QMouseEvent* e) {
  if (config_.onTap) e->accept();
  else QWidget::mousePressEvent(e);
}

void UIKitChip::mouseReleaseEvent(QMouseEvent* e) {
  if (config_.onTap && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) {
    osCallSafely(config_.onTap);
    return;
  }
  QWidget::mouseReleaseEvent(e);
}

// ---- annotation chip ----

UIKitChipAnnotation::UIKitChipAnnotation(Config config, QWidget* parent) : QWidget(parent), config_(std::move(config)) {
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  auto* h = new QHBoxLayout(this);
  h->setContentsMargins(config_.margin + config_.padding);
  h->setSpacing(0);
  const QRgb color = contentColor();
  h->addWidget(new OsTextLine(shownLabel(), textStyle(), color), 1);
  if (config_.icon) {
    h->addSpacing(6);
    h->addWidget(new OsIconView(*config_.icon, 12, color));
  }
  setFixedHeight(h->sizeHint().height());
  setAccessibleName(shownLabel());
}

QRgb UIKitChipAnnotation::contentColor() const {
  return osRelativeLuminance(config_.color) > 0.5 ? 0xFF000000 : 0xFFFFFFFF;
}

QString UIKitChipAnnotation::shownLabel() const { return config_.lowercase ? config_.label.toLower() : config_.label; }

OsTextStyle UIKitChipAnnotation::textStyle() const {
  OsTextStyle style = UIKitTheme::osLabelSmall().withWeight(700);
  style.fontFamily = UIKitTheme::osTertiaryFont();
  return osTechnicalTextStyle(style);
}

void UIKitChipAnnotation::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paintChipBox(p, QRectF(rect().marginsRemoved(config_.margin)), 4, config_.color, 0);
}

// ---- status chip ----

UIKitStatusChip::UIKitStatusChip(UIKitStatusChipType type, std::optional<QString> label, std::optional<QRgb> dotColor,
                                 std::optional<QRgb> textColor, QWidget* parent)
    : QWidget(parent), label_(label.value_or(defaultLabel(type))), dot_(dotColor.value_or(defaultDotColor(type))) {
  osFollowTheme(this);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  auto* h = new QHBoxLayout(this);
  h->setContentsMargins(8 + 8 + 6, 4, 8, 4);  // the dot and its gap are painted
  const OsTextStyle style = UIKitTheme::osLabelSmall().withWeight(500);
  h->addWidget(new OsTextLine(label_, style, textColor.value_or(UIKitColor::getTextColor(parent))));
  setAccessibleName(label_);
  if (!textColor) {
    connect(&OstrelTokenTheme::instance(), &OstrelTokenTheme::changed, this,
            [this, style] { recolourContent(this, style, UIKitColor::getTextColor(this)); });
  }
}

QRgb UIKitStatusChip::defaultDotColor(UIKitStatusChipType type) {
  switch (type) {
    case UIKitStatusChipType::active: return 0xFF50CC3D;
    case UIKitStatusChipType::inactive: return 0xFFB8BABF;
    case UIKitStatusChipType::warning: return 0xFF705000;
    case UIKitStatusChipType::error: return 0xFFD93636;
    case UIKitStatusChipType::info: return 0xFF390F4C;
  }
  return 0xFFB8BABF;
}

QString UIKitStatusChip::defaultLabel(UIKitStatusChipType type) {
  switch (type) {
    case UIKitStatusChipType::active: return QStringLiteral("Active");
    case UIKitStatusChipType::inactive: return QStringLiteral("Inactive");
    case UIKitStatusChipType::warning: return QStringLiteral("Warning");
    case UIKitStatusChipType::error: return QStringLiteral("Error");
    case UIKitStatusChipType::info: return QStringLiteral("Info");
  }
  return {};
}

QRgb UIKitStatusChip::backgroundColor() const { return UIKitTheme::isDarkMode(this) ? 0x4D000000 : 0xFFE6E8ED; }

void UIKitStatusChip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paintChipBox(p, QRectF(rect()), 4, backgroundColor(), 0);
  p.setBrush(QColor::fromRgba(dot_));
  p.drawEllipse(QRectF(8, (height() - 8) / 2.0, 8, 8));
}

}  // namespace ostrel_ui_kit
