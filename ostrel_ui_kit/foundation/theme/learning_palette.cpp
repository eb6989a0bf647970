#include "ostrel_ui_kit/foundation/theme/learning_palette.h"

#include <algorithm>
#include <cmath>

namespace ostrel_ui_kit {

LearningPalette LearningPalette::defaults(bool dark) {
  if (dark) return {{0xFF121212, 0xFF1E1E1E, 0xFF292C33, 0xFF2A2A2A, 0xFFFFFFFF, 0xFFB8BABF, 0xFF9C9FA6}};
  return {{0xFFFFFFFF, 0xFFF5F5F5, 0xFFF7F9FC, 0xFFE8E8E8, 0xFF000000, 0xFF676B73, 0xFF9C9FA6}};
}

QRgb osLerpColor(QRgb a, QRgb b, double t) {
  if (!std::isfinite(t)) t = 0;
  const auto channel = [t](int x, int y) {
    const double v = x + (y - x) * t;
    return std::clamp(static_cast<int>(v), 0, 255);
  };
  return qRgba(channel(qRed(a), qRed(b)), channel(qGreen(a), qGreen(b)), channel(qBlue(a), qBlue(b)),
               channel(qAlpha(a), qAlpha(b)));
}

LearningPalette LearningPalette::lerp(const LearningPalette* other, double t) const {
  if (!other) return *this;
  LearningPalette out;
  for (size_t i = 0; i < colors.size(); ++i) out.colors[i] = osLerpColor(colors[i], other->colors[i], t);
  return out;
}

}  // namespace ostrel_ui_kit
