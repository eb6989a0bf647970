#pragma once
// A text style of the design system: family with fallbacks, size, weight, line height,
// letter spacing and an optional colour. Turned into a QFont where a widget draws text.
#include <QRgb>
#include <QString>
#include <QStringList>
#include <optional>

class QFont;

namespace ostrel_ui_kit {

struct OsTextStyle {
  QString fontFamily;
  QStringList fontFamilyFallback;
  double fontSize = 14;
  int fontWeight = 400;
  std::optional<double> height;         // line height as a multiple of the size
  std::optional<double> letterSpacing;  // logical pixels
  std::optional<QRgb> color;

  bool operator==(const OsTextStyle&) const = default;

  OsTextStyle withColor(QRgb c) const {
    OsTextStyle s = *this;
    s.color = c;
    return s;
  }
  OsTextStyle withSize(double size) const {
    OsTextStyle s = *this;
    s.fontSize = size;
    return s;
  }
  OsTextStyle withWeight(int weight) const {
    OsTextStyle s = *this;
    s.fontWeight = weight;
    return s;
  }
  OsTextStyle withHeight(std::optional<double> h) const {
    OsTextStyle s = *this;
    s.height = h;
    return s;
  }

  // The Qt font: the installed family behind the packaged name first, then the fallbacks.
  QFont toFont() const;
  // Line height in logical pixels (the font's own when no multiple is set).
  double lineHeightPx() const;
};

// Packaged family names and the fallback list every style of the kit carries.
inline constexpr const char* kOsPrimaryFont = "packages/ostrel_ui_kit/LexendDeca";
inline constexpr const char* kOsMonoFont = "packages/ostrel_ui_kit/RobotoMono";
const QStringList& osFontFallbacks();
// The family name the font files register under for a packaged name ("Lexend Deca" for the
// primary font); other names pass through.
QString installedFamilyFor(const QString& family);

}  // namespace ostrel_ui_kit
