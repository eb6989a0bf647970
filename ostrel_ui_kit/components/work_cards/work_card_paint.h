#pragma once
// Painting shared by the work and learning cards: light-font icons by code point, the small
// "icon value description" statistic line, the thin progress line and tinted vector shapes.
#include <QRectF>
#include <QRgb>
#include <QString>

#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"
#include "ostrel_ui_kit/foundation/tokens/os_text_style.h"

class QPainter;
class QWidget;

namespace ostrel_ui_kit {

inline UIKitIcon osLightIcon(char32_t codePoint) { return UIKitIcon::fromCodePoint(codePoint, UIKitIconFamily::light); }
inline UIKitIcon osSolidIcon(char32_t codePoint) { return UIKitIcon::fromCodePoint(codePoint, UIKitIconFamily::solid); }

// One statistic: icon at 12.8, value (small body, weight 400), description (extra small, grey),
// 4 apart, vertically centred on `centreY`; returns its width.
double osPaintStatLine(QPainter& p, const QWidget* w, double x, double centreY, const UIKitIcon& icon,
                       const QString& value, const QString& description);
double osStatLineWidth(const QString& value, const QString& description);
double osStatLineHeight();

// A progress line `progress` (0..1) long in `color` along the bottom of `rect`, 1 high.
void osPaintProgressLine(QPainter& p, const QRectF& rect, double progress, QRgb color);

// An auto-sized text remembered for one width, so repaints do not measure again.
struct OsFittedText {
  double width = -1, size = 0;
  double fit(const QString& text, const OsTextStyle& style, double w, int lines, double minSize, double maxSize,
             double height = 0);
};

// A kit shape tinted `color`, scaled to `width` (height by its aspect) with its top left at
// `topLeft`; drawn from a small cache.
void osPaintShapeToWidth(QPainter& p, const QString& asset, QRgb color, QPointF topLeft, double width);

}  // namespace ostrel_ui_kit

namespace ostrel_ui_kit {
// `child` centred in a box that takes whatever room it is given (for fixed-size icons on buttons).
QWidget* osCentred(QWidget* child);
}  // namespace ostrel_ui_kit
