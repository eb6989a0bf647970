#pragma once
// The application's look: the design system's themes and tokens with the product's brand palette
// and typeface.
#include <QStringList>

#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_tokens.h"

class QWidget;

namespace varnook {

class VarnookBrand {
 public:
  static const ostrel_ui_kit::OstrelBrandPalette& palette();
  static QString fontFamily();
  static const QStringList& fontFamilyFallback();

  static ostrel_ui_kit::UIKitAppTheme lightTheme();
  static ostrel_ui_kit::UIKitAppTheme darkTheme();
  static ostrel_ui_kit::UIKitAppTheme themeFor(bool dark);
  // Compact density with the brand palette.
  static ostrel_ui_kit::OstrelTokens tokens(bool highContrast, bool dark);
  // Gives `child` the tokens for the platform's contrast setting and for whether the theme
  // around `context` is dark.
  static void scope(const QWidget* context, QWidget* child);
  // Whether the platform asks for more contrast (never, where Qt cannot tell).
  static bool platformHighContrast();
};

}  // namespace varnook
