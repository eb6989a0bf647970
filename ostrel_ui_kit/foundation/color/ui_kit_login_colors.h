#pragma once
// The fixed colours of the login screens and their one-time-code forms: the brand accents of
// the two palettes, the error line, the code boxes and the split screen's panels and hero.
#include <QRgb>

#include "ostrel_ui_kit/foundation/tokens/ostrel_tokens.h"

namespace ostrel_ui_kit {

struct UIKitLoginColors {
  // The code forms' accent (focused fields, filled boxes, the enabled main button).
  static QRgb formAccent() { return OstrelBrandPalette::standard().primary; }
  // Progress, links and the confirmation button of the code forms.
  static QRgb formHighlight() { return OstrelBrandPalette::product().primary; }
  static constexpr QRgb errorText = 0xFFD93636;
  static QRgb codeBoxBorder(bool dark) { return dark ? 0xFFD2D4D9 : 0xFF292C33; }
  static QRgb panelBackground(bool dark) { return dark ? 0xFF121212 : 0xFFFFFFFF; }

  // The diagonal hero gradient of a login kind.
  struct Hero {
    QRgb start, accent, end;
  };
  static Hero coworkerHero() {
    const auto& p = OstrelBrandPalette::standard();
    return {p.containerOnDark, p.primary, p.primaryPressed};
  }
  static Hero customerStandardHero() { return {0xFF411854, OstrelBrandPalette::standard().primary, 0xFF2D1B4E}; }
  static QRgb coworkerHighlight() { return OstrelBrandPalette::standard().containerOnLight; }
  static constexpr QRgb heroShade = 0x26000000;  // black at alpha 0.15
  static constexpr QRgb heroForeground = 0xFFFFFFFF;
  // The feature tiles' boxes: white (dark mode) or black (light mode) at alpha 0.05.
  static QRgb featureTileFill(bool dark) { return dark ? 0x0DFFFFFF : 0x0D000000; }
};

}  // namespace ostrel_ui_kit
