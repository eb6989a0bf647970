#include "ostrel_ui_kit/foundation/tokens/ostrel_tokens.h"

#include <functional>

namespace ostrel_ui_kit {
namespace {

void hashMix(std::size_t& seed, std::size_t v) {
  seed ^= v + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

OsTextStyle rampStyle(const OstrelTypeEntry& e, double height, std::optional<double> spacing,
                      QRgb color) {
  OsTextStyle s;
  s.fontFamily = QString::fromLatin1(kOsPrimaryFont);
  s.fontFamilyFallback = osFontFallbacks();
  s.fontSize = e.size;
  s.fontWeight = e.weight;
  s.height = height;
  s.letterSpacing = spacing;
  s.color = color;
  return s;
}

}  // namespace

const OstrelBrandPalette& OstrelBrandPalette::standard() {
  static const OstrelBrandPalette p{0xFFA422E1, 0xFF6B238C, 0xFFD291F1, 0xFF6B238C,
                                    0xFF390F4C, 0xFFF7E5FF, 0xFFFFFFFF};
  return p;
}

const OstrelBrandPalette& OstrelBrandPalette::product() {
  static const OstrelBrandPalette p{0xFFFF5C00, 0xFFD84E00, 0xFFFFB499, 0xFFB24E2D,
                                    0xFF591D09, 0xFFFFECE5, 0xFFFFFFFF};
  return p;
}

std::size_t OstrelBrandPalette::hash() const {
  std::size_t h = 0;
  for (QRgb c : {primary, primaryPressed, inkOnDark, inkOnLight, containerOnDark,
                 containerOnLight, onPrimary}) {
    hashMix(h, c);
  }
  return h;
}

std::size_t OstrelTypographyProfile::hash() const {
  std::size_t h = 0;
  for (const auto& e : {display, headline, heading, title, subtitle, body, bodySmall, caption,
                        micro}) {
    hashMix(h, std::hash<double>{}(e.size));
    hashMix(h, static_cast<std::size_t>(e.weight));
  }
  return h;
}

OstrelTokens OstrelTokens::resolve(bool highContrast, bool dark, OstrelDensity density,
                                   const OstrelBrandPalette& palette) {
  OstrelTokens t;
  t.brandPalette = palette;
  t.density = density;
  t.textPrimary = dark ? 0xFFFFFFFF : 0xFF000000;
  if (dark) {
    t.textSecondary = highContrast ? 0xFFD2D4D9 : 0xFFB8BABF;
    t.textTertiary = highContrast ? 0xFFB8BABF : 0xFF9C9FA6;
  } else {
    t.textSecondary = highContrast ? 0xFF292C33 : 0xFF41454D;
    t.textTertiary = highContrast ? 0xFF41454D : 0xFF676B73;
  }
  t.canvas = dark ? 0xFF121212 : 0xFFFFFFFF;
  t.surface = dark ? 0xFF1A1A1A : 0xFFFAFAFA;
  t.surfaceRaised = dark ? 0xFF1E1E1E : 0xFFF5F5F5;
  t.border = dark ? 0xFF2A2A2A : 0xFFE8E8E8;
  t.borderSubtle = dark ? 0xFF292C33 : 0xFFE6E8ED;
  t.staticWhite = 0xFFFFFFFF;
  t.staticBlack = 0xFF000000;
  t.brand = palette.primary;
  t.brandPressed = palette.primaryPressed;
  t.controlFill = palette.primary;
  t.controlFillPressed = palette.primaryPressed;
  t.onBrand = 0xFFFFFFFF;
  t.brandText = dark ? palette.inkOnDark : palette.inkOnLight;
  t.brandContainer = dark ? palette.containerOnDark : palette.containerOnLight;
  t.accent = 0xFFFF5C00;
  t.success = 0xFF50CC3D;
  t.warning = 0xFFF7B100;
  t.danger = 0xFFD93636;
  t.highlightText = dark ? 0xFFD291F1 : 0xFF6B238C;
  t.statusPositive = 0xFF50CC3D;
  t.statusCaution = 0xFFF7B100;
  t.statusNegative = 0xFFD93636;
  t.statusInfo = 0xFF6FC1E0;
  t.reviewed = dark ? 0xFFD291F1 : 0xFFA422E1;
  t.chartSeries = dark ? std::array<QRgb, 3>{0xFFA422E1, 0xFF2E8CAF, 0xFFB24E2D}
                       : std::array<QRgb, 3>{0xFFA422E1, 0xFF40A2C7, 0xFFB24E2D};
  const auto& p = t.typography;
  t.display = rampStyle(p.display, 1.1, std::nullopt, t.textPrimary);
  t.headline = rampStyle(p.headline, 1.25, std::nullopt, t.textPrimary);
  t.heading = rampStyle(p.heading, 1.33, std::nullopt, t.textPrimary);
  t.title = rampStyle(p.title, 1.4, std::nullopt, t.textPrimary);
  t.subtitle = rampStyle(p.subtitle, 1.5, std::nullopt, t.textPrimary);
  t.body = rampStyle(p.body, 1.43, std::nullopt, t.textSecondary);
  t.bodySmall = rampStyle(p.bodySmall, 1.38, std::nullopt, t.textTertiary);
  t.caption = rampStyle(p.caption, 1.33, 0.6, t.textTertiary);
  t.micro = rampStyle(p.micro, 1.3, 0.6, t.textTertiary);
  return t;
}

bool OstrelTokens::isBrandControlFill(QRgb c) const {
  return c == 0xFFFF5C00 || c == 0xFFD84E00 || c == controlFill || c == controlFillPressed ||
         c == brand || c == brandPressed;
}

QRgb OstrelTokens::foregroundForFilledControl(QRgb fill, std::optional<QRgb> requested) const {
  if (fill == 0xFFFF5C00 || fill == 0xFFD84E00) return 0xFFFFFFFF;
  return requested.value_or(0xFFFFFFFF);
}

bool OstrelTokens::operator==(const OstrelTokens& o) const {
  return brandPalette == o.brandPalette && density == o.density && canvas == o.canvas &&
         surface == o.surface && surfaceRaised == o.surfaceRaised && border == o.border &&
         borderSubtle == o.borderSubtle && textPrimary == o.textPrimary &&
         textSecondary == o.textSecondary && textTertiary == o.textTertiary &&
         staticWhite == o.staticWhite && staticBlack == o.staticBlack && brand == o.brand &&
         brandPressed == o.brandPressed && controlFill == o.controlFill &&
         controlFillPressed == o.controlFillPressed && onBrand == o.onBrand &&
         brandText == o.brandText && brandContainer == o.brandContainer && accent == o.accent &&
         success == o.success && warning == o.warning && danger == o.danger &&
         highlightText == o.highlightText;
}

std::size_t OstrelTokens::hash() const {
  std::size_t h = brandPalette.hash();
  hashMix(h, static_cast<std::size_t>(density));
  hashMix(h, typography.hash());
  for (QRgb c : {canvas, surface, surfaceRaised, border, borderSubtle, textPrimary, textSecondary,
                 textTertiary, staticWhite, staticBlack, brand, brandPressed, controlFill,
                 controlFillPressed, onBrand, brandText, brandContainer, accent, success, warning,
                 danger, highlightText}) {
    hashMix(h, c);
  }
  return h;
}

OsTextStyle OsTypographyPolicy::resolve(const OsTextStyle& style) const {
  OsTextStyle s = style;
  s.fontFamily = fontFamily;
  s.fontFamilyFallback = fontFamilyFallback;
  return s;
}

}  // namespace ostrel_ui_kit
