#pragma once
// The learning screens' seven theme colours, with the default sets per brightness and the
// colour-by-colour interpolation used when the theme changes.
#include <QRgb>
#include <array>

namespace ostrel_ui_kit {

struct LearningPalette {
  std::array<QRgb, 7> colors{};
  bool operator==(const LearningPalette&) const = default;

  static LearningPalette defaults(bool dark);
  // Each colour interpolated linearly per channel; without another palette this one.
  LearningPalette lerp(const LearningPalette* other, double t) const;
};

// Linear interpolation of the four channels, each truncated to an integer and clamped.
QRgb osLerpColor(QRgb a, QRgb b, double t);

}  // namespace ostrel_ui_kit
