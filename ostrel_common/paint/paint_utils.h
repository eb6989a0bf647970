#pragma once
// Value operations on colours, paints and rectangles shared by many views: colours from hex
// text, lighter, darker and inverted colours, hover and press colours of action buttons, paint
// copies, and rectangle intersection and scaling.
#include <QColor>
#include <QPainter>
#include <QPen>
#include <optional>
#include <stdexcept>
#include <string>

#include "ostrel_common/models/support/geometry_2d.h"

namespace ostrel_common {

// A hex text that is not all hexadecimal digits.
class ColorFormatException : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// "#AARRGGBB" or "#RRGGBB" (opaque), the first "#" anywhere removed; any other length gives
// none; a character that is no hex digit throws ColorFormatException.
std::optional<QColor> colorFromHexString(const std::optional<std::string>& text);

struct ColorExtension {
  // HSL lightness lowered or raised by `amount`, clamped to 0…1, alpha kept.
  static QColor darken(const QColor& color, double amount);
  static QColor lighten(const QColor& color, double amount);
  static QColor inverted(const QColor& color);
  // Darkened (luma above 128) or lightened by 0.15 for hover, 0.4 for press.
  static QColor getHoverColor(const QColor& color);
  static QColor getRippleColor(const QColor& color);
};

enum class PaintingStyle { fill, stroke };

// What a drawing command is drawn with: colour, stroke geometry and style.
struct Paint {
  QColor color = Qt::black;
  double strokeWidth = 0;
  PaintingStyle style = PaintingStyle::fill;
  Qt::PenCapStyle strokeCap = Qt::FlatCap;
  Qt::PenJoinStyle strokeJoin = Qt::MiterJoin;
  double strokeMiterLimit = 4;
  bool isAntiAlias = true;
  QPainter::CompositionMode blendMode = QPainter::CompositionMode_SourceOver;

  QPen pen() const;
  QBrush brush() const { return QBrush(color); }
  bool operator==(const Paint&) const = default;
};

struct PaintExtension {
  struct CopyArgs {
    std::optional<QColor> color;
    std::optional<double> strokeWidth;
    std::optional<PaintingStyle> style;
  };
  // Everything of the source, with the given replacements; the colour passes through
  // lighten(0) and darken(0), so it has 8-bit channels.
  static Paint copyWith(const Paint& paint, const CopyArgs& args);
};

struct RectExtensions {
  // The overlap when the rectangles overlap with a positive area; none when they only touch.
  static std::optional<Rect> intersectSafe(const Rect& a, const Rect& b);
  static Rect scaleFromCenter(const Rect& rect, double factor);
};

}  // namespace ostrel_common
