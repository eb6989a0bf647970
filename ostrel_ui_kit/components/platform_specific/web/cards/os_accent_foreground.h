#pragma once
// Text drawn in an accent colour: the accent moved toward the mode's foreground so it stays
// readable on the card and table surfaces.
#include <QRgb>

class QWidget;

namespace ostrel_ui_kit {

class OsAccentForeground {
 public:
  // Dark mode: 30 % toward white; light mode: 32 % toward 0xFF1B1B1B; all four channels.
  static QRgb harmonizeForeground(QRgb accent, bool dark);
  static QRgb harmonizeForeground(QRgb accent, const QWidget* context);
};

// The brand-palette primary colour of the tokens that apply to `widget`.
QRgb osBrandAccent(const QWidget* widget);

}  // namespace ostrel_ui_kit
