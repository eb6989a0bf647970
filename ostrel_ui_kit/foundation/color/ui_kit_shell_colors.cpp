#include "ostrel_ui_kit/foundation/color/ui_kit_shell_colors.h"

#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"

namespace ostrel_ui_kit {

QRgb UIKitShellColors::getMaintenanceSurface(W w) {
  return UIKitTheme::isDarkMode(w) ? 0xFF1A1A2E : 0xFFF5F5FA;
}

QRgb UIKitShellColors::getMaintenanceHeading(W w) {
  return UIKitTheme::isDarkMode(w) ? 0xFFFFFFFF : 0xFF1A1A2E;
}

QRgb UIKitShellColors::getMaintenanceBody(W w) {
  return UIKitTheme::isDarkMode(w) ? osWithAlpha(0xFFFFFFFF, 0.70) : 0xFF555566;
}

QRgb UIKitShellColors::getMaintenanceCaption(W w) {
  return UIKitTheme::isDarkMode(w) ? osWithAlpha(0xFFFFFFFF, 0.54) : 0xFF888899;
}

}  // namespace ostrel_ui_kit
