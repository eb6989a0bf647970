#pragma once
// The app themes (dark and light) and the kit's named text styles.
#include <QRgb>
#include <optional>

#include "ostrel_ui_kit/foundation/tokens/ostrel_tokens.h"

class QPalette;
class QWidget;

namespace ostrel_ui_kit {

// The colours and styles of one app theme, the Qt side of the toolkit theme object.
struct UIKitAppTheme {
  bool dark = false;
  OstrelBrandPalette palette = OstrelBrandPalette::product();
  bool standardPalette = false;  // the dark theme built for the standard palette keeps defaults

  QRgb primary = 0, canvas = 0, card = 0, disabled = 0, divider = 0xFF9E9E9E, dividerTheme = 0;
  QRgb shadow = 0xFF000000, icon = 0, cursor = 0, text = 0;
  double iconSize = 20;

  struct Slider {
    double trackHeight = 2;
    QRgb active = 0, inactive = 0, thumb = 0xFFFFFFFF, overlay = 0;
    QRgb valueIndicator = 0, valueIndicatorText = 0;
    double overlayRadius = 16, thumbRadius = 8;
    bool operator==(const Slider&) const = default;
  } slider;
  struct BottomNavigation {
    QRgb background = 0, selected = 0, unselected = 0;
    double iconSize = 20;
    bool operator==(const BottomNavigation&) const = default;
  } bottomNavigation;
  struct AppBar {
    QRgb background = 0, icon = 0, title = 0;
    bool operator==(const AppBar&) const = default;
  } appBar;
  struct Input {
    QRgb fill = 0, enabledBorder = 0, focusedBorder = 0, errorBorder = 0xFFD93636;
    QRgb label = 0, hint = 0;
    double radius = 4;
    bool operator==(const Input&) const = default;
  } input;
  // Colour scheme and button overrides (absent: the toolkit defaults).
  struct Scheme {
    QRgb primary = 0, onPrimary = 0xFFFFFFFF, primaryContainer = 0, onPrimaryContainer = 0;
    QRgb actionForeground = 0;  // text/outlined buttons and expansion tiles
    QRgb elevatedFill = 0, elevatedFillPressed = 0, elevatedForeground = 0xFFFFFFFF;
    QRgb elevatedFocusSide = 0xFFFFFFFF;
    bool operator==(const Scheme&) const = default;
  };
  std::optional<Scheme> scheme;
  OsTypographyPolicy typographyPolicy;

  bool operator==(const UIKitAppTheme&) const = default;

  // The palette the Qt style draws standard widgets with.
  QPalette toPalette() const;
};

// Button states for the state-dependent colours.
struct UIKitControlState {
  bool disabled = false, pressed = false, focused = false, hovered = false;
};

class UIKitTheme {
 public:
  static UIKitAppTheme getDarkTheme(const OstrelBrandPalette& palette);
  static UIKitAppTheme getLightTheme();

  // Dark when the nearest dark/light override above `widget` says so, else the app theme's.
  static bool isDarkMode(const QWidget* widget);
  // Marks a sub-tree as drawn with the dark (or light) theme whatever the app's mode.
  static void setDarkSubtree(QWidget* widget, bool dark);

  // Sets the app-wide Qt palette, style and font for `theme`.
  static void applyToApplication(const UIKitAppTheme& theme);

  // State-dependent colours of the theme's buttons; absent means the toolkit default.
  static std::optional<double> elevatedActionFocusSide(const UIKitControlState& s) {
    return (s.focused && !s.disabled) ? std::optional<double>(2.0) : std::nullopt;
  }
  static std::optional<QRgb> elevatedActionBackground(const OstrelBrandPalette& p,
                                                      const UIKitControlState& s);
  static std::optional<QRgb> enabledActionColor(QRgb c, const UIKitControlState& s) {
    return s.disabled ? std::nullopt : std::optional<QRgb>(c);
  }

  // Named text styles.
  static const OsTextStyle& osHeading1();
  static const OsTextStyle& osHeading2();
  static const OsTextStyle& osHeading3();
  static const OsTextStyle& osHeading4();
  static const OsTextStyle& osHeading5();
  static const OsTextStyle& osBodyRegular() { return osHeading5(); }
  static const OsTextStyle& osHeadingWallet();
  static const OsTextStyle& osBodyExtraLarge();
  static const OsTextStyle& osBodyLarge();
  static const OsTextStyle& osBodySmall();
  static const OsTextStyle& osBodySmall_w600();
  static const OsTextStyle& osBodyExtraSmall();
  static const OsTextStyle& osLabelThin() { return osBodyExtraSmall(); }
  static const OsTextStyle& osBodyTiny();
  static const OsTextStyle& osLabelLarge();
  static const OsTextStyle& osButton() { return osLabelLarge(); }
  static const OsTextStyle& osLabelMedium();
  static const OsTextStyle& osLabelSmall() { return osLabelMedium(); }
  static const OsTextStyle& osLabelExtraSmall();
  static const OsTextStyle& osTableCellText();
  static const OsTextStyle& displayLg();
  static const OsTextStyle& displayMd();
  static const OsTextStyle& displaySm();
  static const OsTextStyle& headlineLg();
  static const OsTextStyle& headlineMd();
  static const OsTextStyle& headlineSm();
  static const OsTextStyle& titleLg();
  static const OsTextStyle& titleMd();
  static const OsTextStyle& titleSm();
  static const OsTextStyle& labelLg() { return titleSm(); }
  static const OsTextStyle& bodyLg();
  static const OsTextStyle& bodyMd();
  static const OsTextStyle& bodySm();
  static const OsTextStyle& labelMd();
  static const OsTextStyle& labelSm();
  static const OsTextStyle& overline();
  static const OsTextStyle& osLoginHero();
  static const OsTextStyle& osLoginHeroWide();
  static const OsTextStyle& osLoginHeroBody();
  static const OsTextStyle& osLoginFooter();
  static const OsTextStyle& osLoginTitle();
  static const OsTextStyle& osLoginTitleWide();
  static const OsTextStyle& osLoginBody();
  static const OsTextStyle& osCode();
  static const OsTextStyle& code();
  static const OsTextStyle& codeSm();

  static QString osPrimaryFont() { return QString::fromLatin1(kOsPrimaryFont); }
  static QString osTertiaryFont() { return QStringLiteral("Roboto Mono"); }
};

// A technical value's style (format names, codes, counters) as the app theme's typography
// policy resolves it; unchanged without an app theme.
OsTextStyle osTechnicalTextStyle(const OsTextStyle& style);

}  // namespace ostrel_ui_kit
