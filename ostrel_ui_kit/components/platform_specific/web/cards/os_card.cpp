#include "ostrel_ui_kit/components/platform_specific/web/cards/os_card.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "ostrel_ui_kit/components/common/os_color_transition.h"
#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/common/os_text_line.h"
#include "ostrel_ui_kit/components/platform_specific/web/cards/os_accent_foreground.h"
#include "ostrel_ui_kit/components/platform_specific/web/common/os_web_keys.h"
#include "ostrel_ui_kit/components/toolbar/ui_kit_web_toolbar_buttons.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/os_text_style.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

namespace ostrel_ui_kit {

namespace {
QColor qc(QRgb c) { return QColor::fromRgba(c); }
}  // namespace

// ---------------------------------------------------------------------------------------------

OsCard::OsCard(Config config, QWidget* child, QWidget* parent) : QWidget(parent), config_(std::move(config)) {
  setObjectName(QStringLiteral("os-card"));
  setFocusPolicy(Qt::TabFocus);
  if (config_.interactive) setCursor(Qt::PointingHandCursor);
  if (child) {
    child_ = child;
    child->setParent(this);
    child->show();
  }
  look_ = new OsColorTransition(120, [this] { update(); }, this);
  updateLook();
  // A theme change repaints at once, without the glide.
  connect(&OstrelTokenTheme::instance(), &OstrelTokenTheme::changed, this,
          [this] { look_->setTarget({backgroundColor(), borderColor(), 0}, true); });
}

void OsCard::updateLook() { look_->setTarget({backgroundColor(), borderColor(), 0}); }

void OsCard::setSelected(bool selected) {
  if (config_.selected == selected) return;
  config_.selected = selected;
  updateLook();
}

bool OsCard::highlighted() const { return config_.selected || (hovered_ && config_.interactive) || focused_; }

QRgb OsCard::backgroundColor() const {
  const QRgb accent = config_.accentColor.value_or(osBrandAccent(this));
  return config_.selected ? osWithAlpha(accent, 0.08) : UIKitColor::getAppCardColor(this);
}

QRgb OsCard::borderColor() const {
  const QRgb accent = config_.accentColor.value_or(osBrandAccent(this));
  return highlighted() ? accent : UIKitColor::getWebBorderColor(this);
}

QRect OsCard::frameRect() const { return rect().marginsRemoved(config_.margin); }

QSize OsCard::sizeHint() const {
  const QSize inner = child_ ? child_->sizeHint() : QSize(0, 0);
  return inner.grownBy(config_.margin) + QSize(2, 2);
}

QSize OsCard::minimumSizeHint() const {
  const QSize inner = child_ ? child_->minimumSizeHint().expandedTo(QSize(0, 0)) : QSize(0, 0);
  return inner.grownBy(config_.margin) + QSize(2, 2);
}

void OsCard::resizeEvent(QResizeEvent*) {
  if (!child_) return;
  const QRect inner = frameRect().adjusted(1, 1, -1, -1);
  child_->setGeometry(inner);
  // The content is clipped to the rounded box inside the border.
  const double r = std::max(0.0, config_.radius - 1);
  QPainterPath path;
  path.addRoundedRect(QRectF(0, 0, inner.width(), inner.height()), r, r);
  child_->setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void OsCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const auto shown = look_->current();
  p.setPen(QPen(qc(shown[1]), 1));
  p.setBrush(qc(shown[0]));
  p.drawRoundedRect(QRectF(frameRect()).adjusted(0.5, 0.5, -0.5, -0.5), config_.radius, config_.radius);
}

void OsCard::enterEvent(QEnterEvent*) {
  if (!config_.interactive) return;
  hovered_ = true;
  updateLook();
}

void OsCard::leaveEvent(QEvent*) {
  if (!hovered_) return;
  hovered_ = false;
  updateLook();
}

void OsCard::focusInEvent(QFocusEvent* e) {
  focused_ = osIsKeyboardFocusReason(e->reason());
  updateLook();
}

void OsCard::focusOutEvent(QFocusEvent*) {
  focused_ = false;
  updateLook();
}

void OsCard::keyPressEvent(QKeyEvent* e) {
  if (config_.onTap && osIsActivateKey(e)) {
    auto tap = config_.onTap;
    tap();
    return;
  }
  QWidget::keyPressEvent(e);
}

// ---------------------------------------------------------------------------------------------

OsFavoriteStar::OsFavoriteStar(bool favorited, std::function<void()> onToggle, QString semanticLabel, QWidget* parent)
    : QWidget(parent), favorited_(favorited), onToggle_(std::move(onToggle)) {
  setObjectName(QStringLiteral("os-favorite-star"));
  setAccessibleName(semanticLabel);
  if (onToggle_) {
    setFixedSize(40, 40);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
  } else {
    setFixedSize(20, 20);
    setFocusPolicy(Qt::NoFocus);
  }
}

QRgb OsFavoriteStar::glyphColor() const { return favorited_ ? 0xFFF7B100 : UIKitColor::getForeground3(this); }

void OsFavoriteStar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF glyph(width() / 2.0 - 10, height() / 2.0 - 10, 20, 20);
  paintUIKitIcon(p, glyph, UIKitIcon::fromCodePoint(0xF005, favorited_ ? UIKitIconFamily::solid : UIKitIconFamily::light),
                 glyphColor());
  if (onToggle_ && focused_) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(qc(osBrandAccent(this)), 2));
    p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
  }
}

void OsFavoriteStar::mouseReleaseEvent(QMouseEvent* e) {
  if (onToggle_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) {
    auto toggle = onToggle_;
    toggle();
    return;
  }
  QWidget::mouseReleaseEvent(e);
}

void OsFavoriteStar::keyPressEvent(QKeyEvent* e) {
  if (onToggle_ && osIsActivateKey(e)) {
    auto toggle = onToggle_;
    toggle();
    return;
  }
  QWidget::keyPressEvent(e);
}

void OsFavoriteStar::focusInEvent(QFocusEvent* e) {
  focused_ = osIsKeyboardFocusReason(e->reason());
  update();
}

void OsFavoriteStar::focusOutEvent(QFocusEvent*) {
  focused_ = false;
  update();
}

// ---------------------------------------------------------------------------------------------

namespace {
// Glyph at 11.2 pixels, a 6-pixel gap and a shrinking text line, all in the tertiary colour.
void addIconText(QHBoxLayout* row, QWidget* owner, const UIKitIcon& icon, const QString& text) {
  const QRgb color = UIKitColor::getForeground3(owner);
  row->addWidget(new OsIconView(icon, 11.2, color));
  row->addSpacing(6);
  auto* line = new OsTextLine(text, UIKitTheme::bodySm(), color);
  line->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
  row->addWidget(line, 0);
}
}  // namespace

OsCardStatsLine::OsCardStatsLine(std::vector<Entry> entries, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("os-card-stats"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  for (const auto& e : entries) {
    if (!e.text || e.text->isEmpty()) continue;
    if (shown_ > 0) {
      auto* dot = new OsTextLine(QStringLiteral("·"), UIKitTheme::bodySm(), UIKitColor::getForeground3(this));
      row->addSpacing(6);
      row->addWidget(dot);
      row->addSpacing(6);
    }
    addIconText(row, this, e.icon, *e.text);
    ++shown_;
  }
  row->addStretch(1);
  if (shown_ == 0) setFixedSize(0, 0);
}

OsLicenseChip::OsLicenseChip(const QString& label, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("os-license-chip"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  addIconText(row, this, UIKitIcon::fromCodePoint(0xF24E, UIKitIconFamily::light), label);
}

// ---------------------------------------------------------------------------------------------

namespace {
std::vector<UIKitDropdownMenuItem> menuEntries(std::vector<UIKitDropdownMenuButtonItem> items) {
  std::vector<UIKitDropdownMenuItem> entries;
  entries.reserve(items.size());
  for (auto& i : items) entries.emplace_back(std::move(i));
  return entries;
}
}  // namespace

OsCardMenuButton::OsCardMenuButton(std::vector<UIKitDropdownMenuButtonItem> items, double menuWidth, QWidget* parent)
    : UIKitWebToolbarIconButtonWithMenu({.items = menuEntries(std::move(items)),
                                         .icon = UIKitIcon::fromCodePoint(0xF141, UIKitIconFamily::light),
                                         .width = 40,
                                         .height = 40,
                                         .menuWidth = menuWidth,
                                         .flat = true,
                                         .radius = 9999},
                                        parent) {
  setObjectName(QStringLiteral("os-card-menu"));
}

// ---------------------------------------------------------------------------------------------

}  // namespace ostrel_ui_kit
