#pragma once
// The design tokens: one immutable set of colours, type ramp and density per
// (dark, high contrast, density, brand palette).
#include <QRgb>
#include <QString>
#include <array>
#include <cstddef>

#include "ostrel_ui_kit/foundation/tokens/os_text_style.h"

namespace ostrel_ui_kit {

struct OstrelBrandPalette {
  QRgb primary;
  QRgb primaryPressed;
  QRgb inkOnDark;
  QRgb inkOnLight;
  QRgb containerOnDark;
  QRgb containerOnLight;
  QRgb onPrimary;

  bool operator==(const OstrelBrandPalette&) const = default;
  std::size_t hash() const;

  static const OstrelBrandPalette& standard();  // purple, the kit's default
  static const OstrelBrandPalette& product();   // orange, the app's
};

enum class OstrelDensity { comfortable, compact };

struct OstrelTypeEntry {
  double size;
  int weight;
  bool operator==(const OstrelTypeEntry&) const = default;
};

struct OstrelTypographyProfile {
  OstrelTypeEntry display{40, 500};
  OstrelTypeEntry headline{32, 500};
  OstrelTypeEntry heading{24, 500};
  OstrelTypeEntry title{20, 500};
  OstrelTypeEntry subtitle{16, 500};
  OstrelTypeEntry body{14, 400};
  OstrelTypeEntry bodySmall{13, 400};
  OstrelTypeEntry caption{12, 500};
  OstrelTypeEntry micro{10, 500};
  bool operator==(const OstrelTypographyProfile&) const = default;
  std::size_t hash() const;
};

struct OstrelTokens {
  OstrelBrandPalette brandPalette = OstrelBrandPalette::standard();
  OstrelDensity density = OstrelDensity::comfortable;
  OstrelTypographyProfile typography;

  QRgb canvas = 0, surface = 0, surfaceRaised = 0, border = 0, borderSubtle = 0;
  QRgb textPrimary = 0, textSecondary = 0, textTertiary = 0;
  QRgb staticWhite = 0, staticBlack = 0;
  QRgb brand = 0, brandPressed = 0, controlFill = 0, controlFillPressed = 0, onBrand = 0;
  QRgb brandText = 0, brandContainer = 0;
  QRgb accent = 0, success = 0, warning = 0, danger = 0, highlightText = 0;
  QRgb statusPositive = 0, statusCaution = 0, statusNegative = 0, statusInfo = 0, reviewed = 0;
  std::array<QRgb, 3> chartSeries{};

  OsTextStyle display, headline, heading, title, subtitle, body, bodySmall, caption, micro;

  static OstrelTokens resolve(bool highContrast, bool dark,
                              OstrelDensity density = OstrelDensity::comfortable,
                              const OstrelBrandPalette& brandPalette = OstrelBrandPalette::standard());

  double rowHeight() const { return density == OstrelDensity::compact ? 40 : 56; }
  double ghostAction() const { return density == OstrelDensity::compact ? 32 : 44; }
  double inlineIcon() const { return density == OstrelDensity::compact ? 14 : 16; }
  static QString resolvedMono() { return QString::fromLatin1(kOsMonoFont); }

  bool isBrandControlFill(QRgb color) const;
  QRgb foregroundForFilledControl(QRgb fill, std::optional<QRgb> requested = std::nullopt) const;

  // Equal when palette, density and the colours canvas..highlightText are equal; the status
  // colours, chart series and text styles do not take part.
  bool operator==(const OstrelTokens& other) const;
  std::size_t hash() const;
};

// Technical text (numbers, identifiers, formats) takes the family of this policy.
struct OsTypographyPolicy {
  QString fontFamily = QString::fromLatin1(kOsPrimaryFont);
  QStringList fontFamilyFallback = osFontFallbacks();

  bool operator==(const OsTypographyPolicy&) const = default;
  OsTextStyle resolve(const OsTextStyle& style) const;
  OsTypographyPolicy lerp(const OsTypographyPolicy* other, double t) const {
    return (other && t >= 0.5) ? *other : *this;
  }
};

}  // namespace ostrel_ui_kit
