#include "varnook/theme/varnook_brand.h"

#include <QWidget>

#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

namespace varnook {

using ostrel_ui_kit::OstrelBrandPalette;
using ostrel_ui_kit::OstrelTokens;
using ostrel_ui_kit::UIKitAppTheme;
using ostrel_ui_kit::UIKitTheme;

namespace {

UIKitAppTheme withTypography(UIKitAppTheme theme) {
  theme.typographyPolicy.fontFamily = VarnookBrand::fontFamily();
  theme.typographyPolicy.fontFamilyFallback = VarnookBrand::fontFamilyFallback();
  return theme;
}

}  // namespace

const OstrelBrandPalette& VarnookBrand::palette() {
  static const OstrelBrandPalette p{0xFFFF5C00, 0xFFD84E00, 0xFFFFB499, 0xFFB24E2D,
                                    0xFF591D09, 0xFFFFECE5, 0xFFFFFFFF};
  return p;
}

QString VarnookBrand::fontFamily() { return QString::fromLatin1(ostrel_ui_kit::kOsPrimaryFont); }

const QStringList& VarnookBrand::fontFamilyFallback() {
  static const QStringList list{"Noto Sans",        "Noto Sans Sinhala",   "Noto Sans Tamil",
                                "Noto Sans CJK SC", "Noto Sans CJK KR",    "Droid Sans Fallback",
                                "Arial Unicode MS"};
  return list;
}

UIKitAppTheme VarnookBrand::lightTheme() { return withTypography(UIKitTheme::getLightTheme()); }

UIKitAppTheme VarnookBrand::darkTheme() { return withTypography(UIKitTheme::getDarkTheme(palette())); }

UIKitAppTheme VarnookBrand::themeFor(bool dark) { return dark ? darkTheme() : lightTheme(); }

OstrelTokens VarnookBrand::tokens(bool highContrast, bool dark) {
  return OstrelTokens::resolve(highContrast, dark, ostrel_ui_kit::OstrelDensity::compact, palette());
}

void VarnookBrand::scope(const QWidget* context, QWidget* child) {
  if (!child) return;
  ostrel_ui_kit::OstrelTokenTheme::setScope(
      child, tokens(platformHighContrast(), UIKitTheme::isDarkMode(context ? context : child)));
}

bool VarnookBrand::platformHighContrast() { return false; }

}  // namespace varnook
