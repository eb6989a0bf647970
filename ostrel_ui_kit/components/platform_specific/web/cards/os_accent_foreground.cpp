#include "ostrel_ui_kit/components/platform_specific/web/cards/os_accent_foreground.h"

#include <algorithm>
#include <cmath>

#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

namespace ostrel_ui_kit {

namespace {
int mixChannel(int from, int to, double t) {
  const double v = from + (to - from) * t;
  return std::clamp(static_cast<int>(std::lround(v)), 0, 255);
}
}  // namespace

QRgb OsAccentForeground::harmonizeForeground(QRgb accent, bool dark) {
  const QRgb target = dark ? 0xFFFFFFFFu : 0xFF1B1B1Bu;
  const double t = dark ? 0.3 : 0.32;
  return qRgba(mixChannel(qRed(accent), qRed(target), t), mixChannel(qGreen(accent), qGreen(target), t),
               mixChannel(qBlue(accent), qBlue(target), t), mixChannel(qAlpha(accent), qAlpha(target), t));
}

QRgb OsAccentForeground::harmonizeForeground(QRgb accent, const QWidget* context) {
  return harmonizeForeground(accent, UIKitTheme::isDarkMode(context));
}

QRgb osBrandAccent(const QWidget* widget) { return OstrelTokenTheme::of(widget).brandPalette.primary; }

}  // namespace ostrel_ui_kit
