#include "ostrel_ui_kit/components/format_badge/os_format_badge.h"

#include "ostrel_ui_kit/components/platform_specific/web/cards/os_accent_foreground.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "ostrel_ui_kit/components/common/os_motion.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

namespace ostrel_ui_kit {

QRgb osHarmonizeForeground(QRgb color, bool dark) { return OsAccentForeground::harmonizeForeground(color, dark); }

OsFormatBadgeColors osFormatBadgeColors(OsFormatBadgeEmphasis emphasis, QRgb color, bool dark) {
  if (emphasis == OsFormatBadgeEmphasis::solid) return {color, std::nullopt, 0xFFFFFFFF};
  return {std::nullopt, osWithAlpha(color, 0.45), osHarmonizeForeground(color, dark)};
}

namespace {
OsTextStyle badgeStyle() {
  OsTextStyle s = osTechnicalTextStyle(UIKitTheme::codeSm()).withSize(11);
  s.letterSpacing = 0.3;
  return s;
}
}  // namespace

OsFormatBadge::OsFormatBadge(OsDataFormat format, OsFormatBadgeEmphasis emphasis, std::optional<QRgb> color,
                             QWidget* parent)
    : QWidget(parent), format_(std::move(format)), emphasis_(emphasis), color_(color) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setAccessibleName(format_.text);
  osFollowTheme(this);
}

OsFormatBadgeColors OsFormatBadge::colors() const {
  return osFormatBadgeColors(emphasis_, color_.value_or(OstrelTokenTheme::of(this).brand), UIKitTheme::isDarkMode(this));
}

QSize OsFormatBadge::sizeHint() const {
  const OsTextStyle s = badgeStyle();
  QFont font = s.toFont();
  return QSize(qCeil(QFontMetricsF(font).horizontalAdvance(format_.text) + 12), qCeil(s.lineHeightPx() + 2));
}

void OsFormatBadge::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const auto c = colors();
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setBrush(c.fill ? QBrush(QColor::fromRgba(*c.fill)) : QBrush(Qt::NoBrush));
  p.setPen(c.border ? QPen(QColor::fromRgba(*c.border), 1) : QPen(Qt::NoPen));
  p.drawRoundedRect(box, 4, 4);
  const OsTextStyle s = badgeStyle();
  const QFont font = s.toFont();
  p.setFont(font);
  p.setPen(QColor::fromRgba(c.text));
  // One line: a narrow badge cuts its label rather than wrapping it.
  const QRectF text = QRectF(rect()).adjusted(6, 1, -6, -1);
  p.drawText(text, Qt::AlignCenter | Qt::TextSingleLine,
             QFontMetricsF(font).elidedText(format_.text, Qt::ElideRight, text.width()));
}

}  // namespace ostrel_ui_kit
