#include "varnook/common/toolbar/toolbar_buttons.h"

#include <QEnterEvent>
#include <QFocusEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOption>

#include <algorithm>
#include <cmath>

#include "ostrel_ui_kit/components/tooltip/ui_kit_tooltip.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_tokens.h"

namespace varnook {

using ostrel_ui_kit::OstrelTokenTheme;
using ostrel_ui_kit::osWithAlpha;
using ostrel_ui_kit::UIKitColor;

namespace {

QRgb hoverFill(const QWidget* w, bool pressed) {
  const auto tokens = OstrelTokenTheme::of(w);
  return osWithAlpha(tokens.textPrimary, pressed ? 0.14 : 0.07);
}

void paintChevron(QPainter& p, const QRectF& r, QRgb color) {
  QPainterPath path;
  path.moveTo(r.left(), r.center().y() - r.height() / 4);
  path.lineTo(r.center().x(), r.center().y() + r.height() / 4);
  path.lineTo(r.right(), r.center().y() - r.height() / 4);
  p.setPen(QPen(QColor::fromRgba(color), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
}

void attachTooltip(QWidget* w, const QString& message) {
  if (!message.isEmpty()) ostrel_ui_kit::UIKitTooltip::attach(w, {.message = message});
}

}  // namespace

ToolbarButton::ToolbarButton(ToolbarButtonConfig config, QWidget* parent)
    : QAbstractButton(parent), config_(std::move(config)) {
  setObjectName(config_.key);
  setFixedSize(config_.size);
  setCursor(Qt::PointingHandCursor);
  setEnabled(static_cast<bool>(config_.action));
  setAccessibleName(config_.tooltip.isEmpty() ? config_.label : config_.tooltip);
  attachTooltip(this, config_.tooltip);
  connect(this, &QAbstractButton::clicked, this, [this] {
    // A copy: the action may rebuild the toolbar and so delete this button.
    if (auto action = config_.action) action();
  });
}

void ToolbarButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const auto tokens = OstrelTokenTheme::of(this);
  if (isEnabled() && (underMouse() || isDown())) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(hoverFill(this, isDown())));
    p.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 4, 4);
  }
  const QRgb ink = config_.iconColor.value_or(tokens.textSecondary);
  const QRgb shown = isEnabled() ? ink : osWithAlpha(ink, 0.4);
  const double chevronW = config_.chevron ? 18 : 0;

  // The picture, then an optional label and chevron, centred as one row.
  double pictureW = 0;
  QImage mark;
  if (!config_.markAsset.isEmpty()) {
    mark = ostrel_ui_kit::getUIKitShape(config_.markAsset, std::nullopt, config_.markHeight, devicePixelRatioF());
    pictureW = mark.isNull() ? 0 : mark.width() / mark.devicePixelRatio();
  } else if (!config_.avatarName.isEmpty() || !config_.avatarUid.isEmpty()) {
    pictureW = 24;
  } else if (config_.icon) {
    pictureW = config_.iconSize;
  }
  QFont font = ostrel_ui_kit::UIKitTheme::osLabelMedium().toFont();
  const double labelW = config_.label.isEmpty() ? 0 : QFontMetricsF(font).horizontalAdvance(config_.label) + 8;
  const double total = pictureW + labelW + chevronW;
  double x = config_.leftAligned ? 12 : (width() - total) / 2;
  const double cy = height() / 2.0;
  if (!mark.isNull()) {
    p.drawImage(QPointF(x, cy - config_.markHeight / 2), mark);
  } else if (pictureW == 24) {
    paintToolbarAvatar(p, QRectF(x, cy - 12, 24, 24), config_.avatarName, config_.avatarUid);
  } else if (config_.icon) {
    ostrel_ui_kit::paintUIKitIcon(p, QRectF(x, cy - config_.iconSize / 2, config_.iconSize, config_.iconSize),
                                  *config_.icon, shown);
  }
  x += pictureW;
  if (labelW > 0) {
    p.setFont(font);
    p.setPen(QColor::fromRgba(isEnabled() ? tokens.textPrimary : osWithAlpha(tokens.textPrimary, 0.4)));
    p.drawText(QRectF(x + 4, 0, labelW - 4, height()), Qt::AlignVCenter | Qt::AlignLeft, config_.label);
    x += labelW;
  }
  if (config_.chevron) paintChevron(p, QRectF(x + 6, cy - 4, 8, 8), shown);
  if (keyboardFocus_ && hasFocus()) {
    p.setPen(QPen(QColor::fromRgba(tokens.brand), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 4, 4);
  }
}

void ToolbarButton::focusInEvent(QFocusEvent* event) {
  // The outline is for keyboard users; a click or the window's first focus shows none.
  keyboardFocus_ = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
  QAbstractButton::focusInEvent(event);
}

void ToolbarButton::enterEvent(QEnterEvent* event) {
  QAbstractButton::enterEvent(event);
  if (auto hover = config_.onHover) hover(true);
}

void ToolbarButton::leaveEvent(QEvent* event) {
  QAbstractButton::leaveEvent(event);
  if (auto hover = config_.onHover) hover(false);
}

QString toolbarAvatarInitials(const QString& name) {
  const auto words = name.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
  QString out;
  for (const auto& word : words) {
    if (out.size() >= 2) break;
    out += word.front().toUpper();
  }
  return out;
}

void paintToolbarAvatar(QPainter& p, const QRectF& r, const QString& name, const QString& uid) {
  // A stable colour per account, so the same user always looks the same.
  const uint hash = qHash(uid.isEmpty() ? name : uid);
  const QColor fill = QColor::fromHsl(static_cast<int>(hash % 360), 110, 120);
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawEllipse(r);
  QFont font = ostrel_ui_kit::UIKitTheme::osLabelMedium().toFont();
  font.setPixelSize(std::max(8, static_cast<int>(r.height() * 0.42)));
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(r, Qt::AlignCenter, toolbarAvatarInitials(name));
  p.restore();
}

ToolbarSearchControlGeometry toolbarSearchControlGeometry(std::optional<double> maxWidth, double maxHeight,
                                                          bool expandable, double textScale, double rowHeight) {
  if (!std::isfinite(textScale) || textScale <= 0) textScale = 1;
  const double available = maxWidth && std::isfinite(*maxWidth) ? std::max(*maxWidth, 0.0) : 600.0;
  // The hint (12 px, line 1.33) and the label (13 px, line 1.38) with their paddings.
  const double contentHeight = std::max(12 * textScale * 1.33 + 4 + 2, 13 * textScale * 1.38 + 8);
  const bool expanded = expandable && available >= 240 * textScale && maxHeight >= 8 + contentHeight;
  const double width = std::min(available, expanded ? 600.0 : 51.0);
  const double height = expanded ? std::max(rowHeight, contentHeight) : 51.0;
  return {QSizeF(width, height), expanded};
}

QString toolbarSearchShortcutHint(bool applePlatform) {
  return applePlatform ? QStringLiteral("\u2318 K") : QStringLiteral("Ctrl K");
}

ToolbarSearchControl::ToolbarSearchControl(QString placeholder, std::function<void()> onPressed, bool expandable,
                                           QWidget* parent)
    : QAbstractButton(parent), placeholder_(std::move(placeholder)), expandable_(expandable) {
  setObjectName("jx-common-toolbar-search-button");
  setCursor(Qt::PointingHandCursor);
  setAccessibleName(placeholder_);
  setSizePolicy(expandable_ ? QSizePolicy::Preferred : QSizePolicy::Fixed, QSizePolicy::Fixed);
  attachTooltip(this, placeholder_);
  setEnabled(static_cast<bool>(onPressed));
  connect(this, &QAbstractButton::clicked, this, [onPressed = std::move(onPressed)] {
    if (onPressed) onPressed();
  });
}

ToolbarSearchControlGeometry ToolbarSearchControl::geometryFor(QSize slot) const {
  // Inside a bar the control stays a compact row rather than the tall standard row.
  return toolbarSearchControlGeometry(slot.width(), slot.height(), expandable_, 1.0, 36);
}

bool ToolbarSearchControl::isExpanded() const { return geometryFor(size()).expanded; }

QSize ToolbarSearchControl::sizeHint() const {
  const auto g = toolbarSearchControlGeometry(std::nullopt, 51, expandable_, 1.0, 36);
  return {static_cast<int>(g.size.width()), 51};
}

void ToolbarSearchControl::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const auto tokens = OstrelTokenTheme::of(this);
  const auto g = geometryFor(size());
  const QRectF box(QPointF((width() - g.size.width()) / 2, (height() - g.size.height()) / 2), g.size);
  if (g.expanded) {
    p.setPen(QPen(QColor::fromRgba(tokens.border), 1));
    p.setBrush(QColor::fromRgba(underMouse() ? hoverFill(this, isDown()) : 0));
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
  } else if (underMouse() || isDown()) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(hoverFill(this, isDown())));
    p.drawRoundedRect(box.adjusted(2, 2, -2, -2), 4, 4);
  }
  const double icon = std::min(16.0, box.width());
  const auto glass = ostrel_ui_kit::UIKitIconFromString::get(QStringLiteral("lightMagnifyingGlass"));
  if (!g.expanded) {
    ostrel_ui_kit::paintUIKitIcon(p, QRectF(box.center().x() - icon / 2, box.center().y() - icon / 2, icon, icon),
                                  glass, tokens.textSecondary);
    return;
  }
  double x = box.left() + 12;
  ostrel_ui_kit::paintUIKitIcon(p, QRectF(x, box.center().y() - icon / 2, icon, icon), glass, tokens.textSecondary);
  x += icon + 8;
  QFont hintFont = tokens.caption.toFont();
  const QString hint = toolbarSearchShortcutHint(false);
  const double hintW = QFontMetricsF(hintFont).horizontalAdvance(hint) + 8;
  const double hintH = QFontMetricsF(hintFont).height() + 4;
  const QRectF hintBox(box.right() - 12 - hintW, box.center().y() - hintH / 2, hintW, hintH);
  QFont labelFont = tokens.bodySmall.toFont();
  p.setFont(labelFont);
  p.setPen(QColor::fromRgba(tokens.textSecondary));
  const QRectF labelBox(x, box.top(), std::max(0.0, hintBox.left() - 8 - x), box.height());
  p.drawText(labelBox, Qt::AlignVCenter | Qt::AlignLeft,
             QFontMetricsF(labelFont).elidedText(placeholder_, Qt::ElideRight, labelBox.width()));
  p.setPen(QPen(QColor::fromRgba(tokens.border), 1));
  p.setBrush(QColor::fromRgba(tokens.surface));
  p.drawRoundedRect(hintBox, 4, 4);
  p.setFont(hintFont);
  p.setPen(QColor::fromRgba(tokens.textSecondary));
  p.drawText(hintBox, Qt::AlignCenter, hint);
}

bool toolbarThemeIsDark(ThemeMode mode, bool platformDark) {
  return mode == ThemeMode::dark || (mode == ThemeMode::system && platformDark);
}

ThemeMode toolbarThemeToggleTarget(ThemeMode mode, bool platformDark) {
  return toolbarThemeIsDark(mode, platformDark) ? ThemeMode::light : ThemeMode::dark;
}

int toolbarSignInHeight(const std::optional<QSize>& allocation) {
  return allocation ? std::max(allocation->height(), 0) : 48;
}

}  // namespace varnook
