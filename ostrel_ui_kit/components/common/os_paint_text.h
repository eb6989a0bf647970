#pragma once
// Text drawn by the painted components: a block that wraps onto at most a number of lines and
// ends in an ellipsis, and the auto-sizing rule that shrinks a style's size in steps of 1 until
// the text fits.
#include <QRgb>
#include <QRectF>
#include <QString>

#include "ostrel_ui_kit/foundation/tokens/os_text_style.h"

class QPainter;

namespace ostrel_ui_kit {

// Height of `text` in `style` wrapped into `width` on at most `maxLines` lines.
double osTextBlockHeight(const QString& text, const OsTextStyle& style, double width, int maxLines);

// Whether `text` in `style` fits `width` (and `height`, when positive) on at most `maxLines`
// lines; a single word wider than the box never fits.
bool osTextFits(const QString& text, const OsTextStyle& style, double width, double height, int maxLines);

// The largest size from `maxSize` down to `minSize`, in steps of 1, at which the text fits;
// `minSize` when none does.
double osAutoSizeFontSize(const QString& text, const OsTextStyle& style, double width, double height,
                          int maxLines, double minSize, double maxSize);

// Draws `text` wrapped into `rect` on at most `maxLines` lines, the last one elided; returns the
// height used. `flags` takes Qt::AlignLeft / AlignHCenter / AlignRight for the lines.
double osDrawTextBlock(QPainter& painter, const QRectF& rect, const QString& text, const OsTextStyle& style,
                       QRgb color, int maxLines, int flags = 0);

}  // namespace ostrel_ui_kit
