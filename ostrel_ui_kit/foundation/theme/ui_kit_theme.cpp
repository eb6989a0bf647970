#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>
#include <QVariant>
#include <QWidget>

#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

namespace ostrel_ui_kit {
namespace {

constexpr const char* kDarkProperty = "ostrelDarkMode";

QRgb withAlpha(QRgb c, double opacity) {
  return (c & 0x00FFFFFFu) | (static_cast<QRgb>(qRound(opacity * 255)) << 24);
}

OsTextStyle lexend(double size, int weight, std::optional<double> height = std::nullopt,
                   std::optional<double> spacing = std::nullopt) {
  OsTextStyle s;
  s.fontFamily = QString::fromLatin1(kOsPrimaryFont);
  s.fontFamilyFallback = osFontFallbacks();
  s.fontSize = size;
  s.fontWeight = weight;
  s.height = height;
  s.letterSpacing = spacing;
  return s;
}

OsTextStyle mono(double size, int weight, std::optional<double> height = std::nullopt) {
  OsTextStyle s;
  s.fontFamily = QString::fromLatin1(kOsMonoFont);
  s.fontSize = size;
  s.fontWeight = weight;
  s.height = height;
  return s;
}

UIKitAppTheme::Scheme schemeFor(const OstrelBrandPalette& p, QRgb container, QRgb onContainer) {
  UIKitAppTheme::Scheme s;
  s.primary = p.primary;
  s.onPrimary = 0xFFFFFFFF;
  s.primaryContainer = container;
  s.onPrimaryContainer = onContainer;
  s.actionForeground = onContainer;
  s.elevatedFill = p.primary;
  s.elevatedFillPressed = p.primaryPressed;
  s.elevatedForeground = 0xFFFFFFFF;
  s.elevatedFocusSide = 0xFFFFFFFF;
  return s;
}

}  // namespace

#define OS_STYLE(name, expr)                    \
  const OsTextStyle& UIKitTheme::name() {       \
    static const OsTextStyle style = (expr);    \
    return style;                               \
  }

OS_STYLE(osHeading1, lexend(40, 300))
OS_STYLE(osHeading2, lexend(32, 300))
OS_STYLE(osHeading3, lexend(24, 300))
OS_STYLE(osHeading4, lexend(20, 300))
OS_STYLE(osHeading5, lexend(16, 300))
OS_STYLE(osHeadingWallet, lexend(50, 200))
OS_STYLE(osBodyExtraLarge, lexend(22, 300))
OS_STYLE(osBodyLarge, lexend(18, 300))
OS_STYLE(osBodySmall, lexend(14, 300))
OS_STYLE(osBodySmall_w600, lexend(14, 600))
OS_STYLE(osBodyExtraSmall, lexend(12, 300))
OS_STYLE(osBodyTiny, lexend(8, 300))
OS_STYLE(osLabelLarge, lexend(14, 400))
OS_STYLE(osLabelMedium, lexend(12, 400))
OS_STYLE(osLabelExtraSmall, lexend(10, 500))
OS_STYLE(osTableCellText, lexend(12, 400))
OS_STYLE(displayLg, lexend(57, 300, 1.12))
OS_STYLE(displayMd, lexend(45, 300, 1.16))
OS_STYLE(displaySm, lexend(36, 300, 1.22))
OS_STYLE(headlineLg, lexend(32, 400, 1.25))
OS_STYLE(headlineMd, lexend(28, 400, 1.29))
OS_STYLE(headlineSm, lexend(24, 400, 1.33))
OS_STYLE(titleLg, lexend(22, 500, 1.27))
OS_STYLE(titleMd, lexend(16, 500, 1.5))
OS_STYLE(titleSm, lexend(14, 500, 1.43))
OS_STYLE(bodyLg, lexend(16, 400, 1.5))
OS_STYLE(bodyMd, lexend(14, 400, 1.43))
OS_STYLE(bodySm, lexend(12, 400, 1.33))
OS_STYLE(labelMd, lexend(12, 500, 1.33))
OS_STYLE(labelSm, lexend(11, 500, 1.45))
OS_STYLE(overline, lexend(10, 600, 1.6, 1.5))
OS_STYLE(osLoginHero, lexend(36, 600, 1.25, 0))
OS_STYLE(osLoginHeroWide, osLoginHero().withSize(48))
OS_STYLE(osLoginHeroBody, osLoginHero().withSize(18).withWeight(400).withHeight(1.625))
OS_STYLE(osLoginFooter, osLoginHero().withSize(14).withWeight(500).withHeight(1.4285714285714286))
OS_STYLE(osLoginTitle, osLoginHero().withSize(24).withWeight(600).withHeight(1.375))
OS_STYLE(osLoginTitleWide, osLoginTitle().withSize(30))
OS_STYLE(osLoginBody, osLoginHero().withSize(16).withWeight(400).withHeight(1.5))
OS_STYLE(osCode, mono(14, 300))
OS_STYLE(code, mono(14, 400, 1.43))
OS_STYLE(codeSm, mono(12, 400, 1.33))

#undef OS_STYLE

UIKitAppTheme UIKitTheme::getDarkTheme(const OstrelBrandPalette& palette) {
  UIKitAppTheme t;
  t.dark = true;
  t.palette = palette;
  t.standardPalette = palette == OstrelBrandPalette::standard();
  const bool standard = t.standardPalette;
  t.slider.active = standard ? 0xFFFF5C00 : palette.primary;
  t.slider.inactive = standard ? 0xFFA422E1 : 0xFF9C9FA6;
  t.slider.thumb = 0xFFFFFFFF;
  t.slider.overlay = withAlpha(t.slider.active, 0.5);
  t.slider.valueIndicator = 0xFF1A1A1A;
  t.slider.valueIndicatorText = 0xFFFFFFFF;
  t.bottomNavigation = {0xFF121212, palette.inkOnDark, 0xFFB8BABF, 20};
  t.appBar = {0xFF1A1A1A, 0xFFFFFFFF, 0xFFFFFFFF};
  t.text = 0xFFFFFFFF;
  t.input.fill = 0xFF121212;
  t.input.enabledBorder = 0xFF2A2A2A;
  t.input.focusedBorder = palette.primary;
  t.input.label = palette.inkOnDark;
  t.input.hint = 0xFFFFFFFF;
  t.primary = palette.primary;
  t.canvas = 0xFF121212;
  t.card = 0xFF1A1A1A;
  t.disabled = 0xFF41454D;
  t.dividerTheme = 0xFF2A2A2A;
  t.icon = 0xFFFFFFFF;
  t.cursor = palette.primary;
  if (!standard) t.scheme = schemeFor(palette, palette.containerOnDark, palette.inkOnDark);
  return t;
}

UIKitAppTheme UIKitTheme::getLightTheme() {
  const OstrelBrandPalette& palette = OstrelBrandPalette::product();
  UIKitAppTheme t;
  t.dark = false;
  t.palette = palette;
  t.standardPalette = false;
  t.slider.active = 0xFFFF5C00;
  t.slider.inactive = 0xFF676B73;
  t.slider.thumb = 0xFFFFFFFF;
  t.slider.overlay = withAlpha(0xFFFF5C00, 0.5);
  t.slider.valueIndicator = 0xFFFAFAFA;
  t.slider.valueIndicatorText = 0xFF000000;
  t.bottomNavigation = {0xFFFFFFFF, 0xFFFF5C00, 0xFF9E9E9E, 20};
  t.appBar = {0xFFFAFAFA, 0xFF141821, 0xFF141821};
  t.text = 0xFF141821;
  t.input.fill = 0xFFFFFFFF;
  t.input.enabledBorder = 0xFFE8E8E8;
  t.input.focusedBorder = 0xFFFF5C00;
  t.input.label = 0xFFB24E2D;
  t.input.hint = 0xFFB8BABF;
  t.primary = 0xFFFF5C00;
  t.canvas = 0xFFFFFFFF;
  t.card = 0xFFFAFAFA;
  t.disabled = 0xFFD2D4D9;
  t.dividerTheme = 0xFFE8E8E8;
  t.icon = 0xFF141821;
  t.cursor = 0xFFFF5C00;
  t.scheme = schemeFor(palette, 0xFFFFECE5, 0xFFB24E2D);
  return t;
}

std::optional<QRgb> UIKitTheme::elevatedActionBackground(const OstrelBrandPalette& p,
                                                         const UIKitControlState& s) {
  if (s.disabled) return std::nullopt;
  if (s.pressed || s.focused) return p.primaryPressed;
  return p.primary;
}

bool UIKitTheme::isDarkMode(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    const QVariant v = w->property(kDarkProperty);
    if (v.isValid()) return v.toBool();
  }
  if (const UIKitAppTheme* theme = OstrelTokenTheme::instance().currentTheme()) return theme->dark;
  return false;
}

void UIKitTheme::setDarkSubtree(QWidget* widget, bool dark) {
  if (!widget) return;
  widget->setProperty(kDarkProperty, dark);
  widget->update();
}

QPalette UIKitAppTheme::toPalette() const {
  QPalette p;
  const QColor textColor = QColor::fromRgba(text);
  const QColor canvasColor = QColor::fromRgba(canvas);
  const QColor cardColor = QColor::fromRgba(card);
  const QColor primaryColor = QColor::fromRgba(primary);
  for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    p.setColor(g, QPalette::Window, canvasColor);
    p.setColor(g, QPalette::Base, QColor::fromRgba(input.fill));
    p.setColor(g, QPalette::AlternateBase, cardColor);
    p.setColor(g, QPalette::Button, cardColor);
    p.setColor(g, QPalette::Highlight, primaryColor);
    p.setColor(g, QPalette::HighlightedText, Qt::white);
    p.setColor(g, QPalette::ToolTipBase, textColor);
    p.setColor(g, QPalette::ToolTipText, cardColor);
    p.setColor(g, QPalette::PlaceholderText, QColor::fromRgba(input.hint));
    p.setColor(g, QPalette::Link, primaryColor);
    p.setColor(g, QPalette::LinkVisited, primaryColor);
    p.setColor(g, QPalette::Mid, QColor::fromRgba(dividerTheme));
    p.setColor(g, QPalette::Dark, QColor::fromRgba(dividerTheme));
    p.setColor(g, QPalette::Shadow, QColor::fromRgba(shadow));
    const QColor fg = g == QPalette::Disabled ? QColor::fromRgba(disabled) : textColor;
    p.setColor(g, QPalette::WindowText, fg);
    p.setColor(g, QPalette::Text, fg);
    p.setColor(g, QPalette::ButtonText, fg);
    p.setColor(g, QPalette::BrightText, Qt::white);
  }
  return p;
}

void UIKitTheme::applyToApplication(const UIKitAppTheme& theme) {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app) return;
  static bool styled = false;
  if (!styled) {
    // Fusion draws standard widgets from the palette alone, the same on every desktop.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) app->setStyle(fusion);
    styled = true;
  }
  QApplication::setPalette(theme.toPalette());
  QApplication::setFont(lexend(14, 400).toFont());
}

OsTextStyle osTechnicalTextStyle(const OsTextStyle& style) {
  const UIKitAppTheme* theme = OstrelTokenTheme::instance().currentTheme();
  return theme ? theme->typographyPolicy.resolve(style) : style;
}

}  // namespace ostrel_ui_kit
