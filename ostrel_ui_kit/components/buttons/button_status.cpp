#include "ostrel_ui_kit/components/buttons/button_status.h"

#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

namespace ostrel_ui_kit {
namespace {

constexpr QRgb kStandardPurple = 0xFFA422E1;

bool standardPalette(const OstrelTokens& tokens) {
  return tokens.brandPalette == OstrelBrandPalette::standard();
}

QRgb neutralInk(bool dark) { return dark ? 0xFFFFFFFF : 0xFF141821; }

}  // namespace

QRgb defaultButtonBaseColor(const QWidget* context, ButtonStatus status) {
  const bool dark = UIKitTheme::isDarkMode(context);
  switch (status) {
    case ButtonStatus::hover: return dark ? 0xFF000000 : 0xFFF0F2F7;
    case ButtonStatus::tap:
    case ButtonStatus::selected: {
      const OstrelTokens tokens = OstrelTokenTheme::of(context);
      return standardPalette(tokens) && dark ? kStandardPurple : tokens.brandContainer;
    }
    case ButtonStatus::selectedAlt:
    case ButtonStatus::disabled:
    case ButtonStatus::idle:
    case ButtonStatus::idleAlt: return UIKitColor::getAppCardColor(context);
    case ButtonStatus::transparent: return 0;
  }
  return 0;
}

QRgb defaultButtonIconColor(const QWidget* context, ButtonStatus status) {
  const bool dark = UIKitTheme::isDarkMode(context);
  switch (status) {
    case ButtonStatus::hover:
    case ButtonStatus::selectedAlt:
    case ButtonStatus::idle: return neutralInk(dark);
    case ButtonStatus::tap:
    case ButtonStatus::selected: {
      const OstrelTokens tokens = OstrelTokenTheme::of(context);
      if (standardPalette(tokens)) return dark ? 0xFFFFFFFF : kStandardPurple;
      return tokens.brandText;
    }
    case ButtonStatus::disabled: return dark ? 0xFF676B73 : 0xFFD2D4D9;
    case ButtonStatus::idleAlt: return dark ? 0xFFB8BABF : 0xFF9C9FA6;
    case ButtonStatus::transparent: return 0;
  }
  return 0;
}

QRgb defaultButtonTextColor(const QWidget* context, ButtonStatus status) {
  const bool dark = UIKitTheme::isDarkMode(context);
  switch (status) {
    case ButtonStatus::hover:
    case ButtonStatus::selectedAlt:
    case ButtonStatus::idle:
    case ButtonStatus::idleAlt: return neutralInk(dark);
    case ButtonStatus::tap:
    case ButtonStatus::selected: {
      const OstrelTokens tokens = OstrelTokenTheme::of(context);
      return standardPalette(tokens) ? neutralInk(dark) : tokens.brandText;
    }
    case ButtonStatus::disabled: return dark ? 0xFF41454D : 0xFFE6E8ED;
    case ButtonStatus::transparent: return 0;
  }
  return 0;
}

}  // namespace ostrel_ui_kit
