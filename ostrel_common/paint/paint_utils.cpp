#include "ostrel_common/paint/paint_utils.h"

#include <algorithm>
#include <cmath>

namespace ostrel_common {

std::optional<QColor> colorFromHexString(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  std::string hex = *text;
  if (const auto hash = hex.find('#'); hash != std::string::npos) hex.erase(hash, 1);
  if (hex.size() == 6) hex = "ff" + hex;
  if (hex.size() != 8) return std::nullopt;
  std::uint32_t value = 0;
  for (char c : hex) {
    int digit = 0;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else throw ColorFormatException("Invalid radix-16 number: " + *text);
    value = value << 4 | std::uint32_t(digit);
  }
  return QColor::fromRgba(value);
}

namespace {

// Standard HSL of the colour's real-valued channels, the lightness changed, back to 8 bits.
QColor withLightness(const QColor& color, double delta) {
  const double r = color.redF(), g = color.greenF(), b = color.blueF();
  const double max = std::max({r, g, b}), min = std::min({r, g, b});
  const double chroma = max - min;
  const double lightness = (max + min) / 2;
  double hue = 0;
  if (chroma != 0) {
    if (max == r) hue = 60 * std::fmod((g - b) / chroma, 6);
    else if (max == g) hue = 60 * ((b - r) / chroma + 2);
    else hue = 60 * ((r - g) / chroma + 4);
  }
  if (hue < 0) hue += 360;
  const double saturation = lightness == 1 || lightness == 0 ? 0 : std::clamp(chroma / (1 - std::abs(2 * lightness - 1)), 0.0, 1.0);
  const double l = std::clamp(lightness + delta, 0.0, 1.0);
  const double c = (1 - std::abs(2 * l - 1)) * saturation;
  const double x = c * (1 - std::abs(std::fmod(hue / 60, 2) - 1));
  const double m = l - c / 2;
  double rr = 0, gg = 0, bb = 0;
  if (hue < 60) rr = c, gg = x;
  else if (hue < 120) rr = x, gg = c;
  else if (hue < 180) gg = c, bb = x;
  else if (hue < 240) gg = x, bb = c;
  else if (hue < 300) rr = x, bb = c;
  else rr = c, bb = x;
  const auto to8 = [](double v) { return int(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  return QColor(to8(rr + m), to8(gg + m), to8(bb + m), color.alpha());
}

double luma(const QColor& c) { return 0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue(); }

}  // namespace

QColor ColorExtension::darken(const QColor& color, double amount) { return withLightness(color, -amount); }
QColor ColorExtension::lighten(const QColor& color, double amount) { return withLightness(color, amount); }

QColor ColorExtension::inverted(const QColor& color) {
  QColor out = color;
  out.setRgbF(1 - color.redF(), 1 - color.greenF(), 1 - color.blueF(), color.alphaF());
  return out;
}

QColor ColorExtension::getHoverColor(const QColor& color) {
  return luma(color) > 128 ? darken(color, 0.15) : lighten(color, 0.15);
}

QColor ColorExtension::getRippleColor(const QColor& color) {
  return luma(color) > 128 ? darken(color, 0.4) : lighten(color, 0.4);
}

QPen Paint::pen() const {
  QPen p(color);
  p.setWidthF(strokeWidth);
  p.setCapStyle(strokeCap);
  p.setJoinStyle(strokeJoin);
  p.setMiterLimit(strokeMiterLimit);
  return p;
}

Paint PaintExtension::copyWith(const Paint& paint, const CopyArgs& args) {
  Paint out = paint;
  out.strokeWidth = args.strokeWidth.value_or(paint.strokeWidth);
  out.style = args.style.value_or(paint.style);
  out.color = ColorExtension::darken(ColorExtension::lighten(args.color.value_or(paint.color), 0), 0);
  return out;
}

std::optional<Rect> RectExtensions::intersectSafe(const Rect& a, const Rect& b) {
  if (a.right > b.left && b.right > a.left && a.bottom > b.top && b.bottom > a.top) {
    return Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  }
  return std::nullopt;
}

Rect RectExtensions::scaleFromCenter(const Rect& r, double factor) {
  const double cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  const double hw = r.width() * factor / 2, hh = r.height() * factor / 2;
  return {cx - hw, cy - hh, cx + hw, cy + hh};
}

}  // namespace ostrel_common
