#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"

#include <QGraphicsOpacityEffect>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

namespace ostrel_ui_kit {
namespace {

QRgb pick(const QWidget* w, QRgb dark, QRgb light) {
  return UIKitTheme::isDarkMode(w) ? dark : light;
}

int channel8(double v) {
  v = std::clamp(v, 0.0, 255.0);
  return static_cast<int>(std::round(v));  // halves away from zero
}

}  // namespace

#define OS_GETTER(name, dark, light) \
  QRgb UIKitColor::name(W w) { return pick(w, dark, light); }

OS_GETTER(getWebCanvasColor, 0xFF121212, 0xFFFFFFFF)
OS_GETTER(getAppCanvasColor, 0xFF121212, 0xFFFFFFFF)
OS_GETTER(getAppToolbarColor, 0xFF1A1A1A, 0xFFFAFAFA)
OS_GETTER(getAppCardColor, 0xFF1E1E1E, 0xFFF5F5F5)
OS_GETTER(getWebBorderColor, 0xFF2A2A2A, 0xFFE8E8E8)
OS_GETTER(getBorder1, 0xFF676B73, 0xFFD2D4D9)
OS_GETTER(getBorder2, 0xFF292C33, 0xFFE6E8ED)
OS_GETTER(getBackground1, 0xFF121212, 0xFFF7F9FC)
OS_GETTER(getBackground3, 0xFF292C33, 0xFFFFFFFF)
OS_GETTER(getBackground4, 0xCC1B1B1B, 0xCCFFFFFF)
OS_GETTER(getForeground1, 0xFFFFFFFF, 0xFF1B1B1B)
OS_GETTER(getForeground3, 0xFF9C9FA6, 0xFF676B73)
OS_GETTER(getForeground4, 0xFF9C9FA6, 0xFF9C9FA6)
OS_GETTER(getForeground5, 0xFFB8BABF, 0xFFFFFFFF)
OS_GETTER(getTextColor, 0xFFFFFFFF, 0xFF000000)
OS_GETTER(getTextColorL600D400, 0xFFB8BABF, 0xFF676B73)
OS_GETTER(getTextColorL800D50, 0xFFFFFFFF, 0xFF292C33)
OS_GETTER(getSecondaryButton, 0xFF41454D, 0xFFE6E8ED)
OS_GETTER(getSuccess1, 0xFF50CC3D, 0xFF50CC3D)
OS_GETTER(getSuccess2, 0xFF227016, 0xFFD7F7D2)
OS_GETTER(getWarning1, 0xFFF7B100, 0xFFF7B100)
OS_GETTER(getWarning2, 0xFFCB950D, 0xFFFFF4D9)
OS_GETTER(getDanger1, 0xFFD93636, 0xFFD93636)
OS_GETTER(getBlue1, 0xFF6FC1E0, 0xFF6FC1E0)
OS_GETTER(getBlue2, 0xFF40A2C7, 0xFFCBE7EE)
OS_GETTER(getAccent2, 0xFFB24E2D, 0xFFFFB499)
OS_GETTER(getWhite, 0xFFFFFFFF, 0xFFFFFFFF)
OS_GETTER(getElevationShadowColor, 0xFF000000, 0xFF000000)
OS_GETTER(getServiceReadyColor, 0xFFD2D4D9, 0xFF292C33)
OS_GETTER(getKanbanInCalibrationColor, 0xFFCFC8D7, 0xFF8B7FA1)
OS_GETTER(getWebProjectBlockColor, 0xFF1B1B1B, 0xFFFFFFFF)
OS_GETTER(getFormatMetadataContainer, 0xFF390F4C, 0xFFF7E5FF)
OS_GETTER(getEpisodeCotEventTagColor, 0xFFD291F1, 0xFFA422E1)
OS_GETTER(getEpisodeOutcomeSuccessColor, 0xFF16A34A, 0xFF166534)
OS_GETTER(getEpisodeOutcomePartialColor, 0xFFF59E0B, 0xFFB45309)
OS_GETTER(getEpisodeOutcomeFailureColor, 0xFFDC2626, 0xFF991B1B)
OS_GETTER(getEpisodeOutcomeAbortedColor, 0xFF9CA3AF, 0xFF4B5563)
OS_GETTER(getEpisodeOutcomeInterventionColor, 0xFF60A5FA, 0xFF1D4ED8)
OS_GETTER(getEpisodeMotionActiveColor, 0xFF22C55E, 0xFF15803D)
OS_GETTER(getEpisodeMotionIdleColor, 0xFFEF4444, 0xFFB91C1C)
OS_GETTER(getEpisodeHandCoveragePresentColor, 0xFF34D399, 0xFF047857)
OS_GETTER(getEpisodeHandCoveragePartialColor, 0xFFFBBF24, 0xFFB88600)
OS_GETTER(getEpisodeHandCoveragePartialInkColor, 0xFFFBBF24, 0xFF806000)
OS_GETTER(getEpisodeHandCoverageMissingColor, 0xFFF87171, 0xFF9F1239)
OS_GETTER(getMarkdownAcceptedInk, 0xFFADF778, 0xFF227016)
OS_GETTER(getMarkdownPendingInk, 0xFFF7B100, 0xFF705000)
OS_GETTER(getMarkdownRejectedInk, 0xFFFFD9D9, 0xFFBC2929)
OS_GETTER(getMarkdownOverlookedInk, 0xFFCBE7EE, 0xFF1D6C89)
OS_GETTER(getMarkdownEmphasisInk, 0xFFD291F1, 0xFF6B238C)

#undef OS_GETTER

QRgb UIKitColor::getPrimary1(W w) { return OstrelTokenTheme::of(w).brandText; }
QRgb UIKitColor::getPrimaryButton(W w) { return OstrelTokenTheme::of(w).brand; }
QRgb UIKitColor::getReviewedColor(W w) { return OstrelTokenTheme::of(w).reviewed; }
QRgb UIKitColor::getLightGridPaintColor(W w) {
  return UIKitTheme::isDarkMode(w) ? lighten(0xFF121212, 5) : darken(0xFFFFFFFF, 5);
}
QRgb UIKitColor::getSolidGridPaintColor(W w) {
  return UIKitTheme::isDarkMode(w) ? lighten(0xFF121212, 10) : darken(0xFFFFFFFF, 10);
}

QRgb UIKitColor::lighten(QRgb color, int percent) {
  const double f = percent / 100.0;
  const double a = qAlpha(color) / 255.0;
  auto ch = [f](int v8) {
    const double c = v8 / 255.0;
    return channel8(c * 255 + (255 - c * 255) * f);
  };
  return qRgba(ch(qRed(color)), ch(qGreen(color)), ch(qBlue(color)), channel8(a * 255));
}

QRgb UIKitColor::darken(QRgb color, int percent) {
  const double f = 1 - percent / 100.0;
  const double a = qAlpha(color) / 255.0;
  auto ch = [f](int v8) {
    const double c = v8 / 255.0;
    return channel8((c * f) * 255);
  };
  return qRgba(ch(qRed(color)), ch(qGreen(color)), ch(qBlue(color)), channel8(a * 255));
}

void UIKitColor::desaturate(bool disabled, QWidget* widget) {
  if (!widget) return;
  if (!disabled) {
    widget->setGraphicsEffect(nullptr);
    return;
  }
  auto* effect = new QGraphicsOpacityEffect(widget);
  effect->setOpacity(0.3);
  widget->setGraphicsEffect(effect);
}

QRgb osAlphaBlend(QRgb top, QRgb bottom) {
  const int a = qAlpha(top);
  if (a == 255) return top;
  if (a == 0) return bottom | 0xFF000000u;
  auto mix = [a](int t, int b) { return (t * a + b * (255 - a) + 127) / 255; };
  return qRgba(mix(qRed(top), qRed(bottom)), mix(qGreen(top), qGreen(bottom)),
               mix(qBlue(top), qBlue(bottom)), 255);
}

double osRelativeLuminance(QRgb c) {
  auto lin = [](int v8) {
    const double v = v8 / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(qRed(c)) + 0.7152 * lin(qGreen(c)) + 0.0722 * lin(qBlue(c));
}

double osContrastRatio(QRgb a, QRgb b) {
  const double la = osRelativeLuminance(a), lb = osRelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace ostrel_ui_kit
