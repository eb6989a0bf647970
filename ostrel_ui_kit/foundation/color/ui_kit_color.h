#pragma once
// Named colour roles for the current mode, and the lighten/darken operations.
#include <QRgb>

class QWidget;
class QColor;

namespace ostrel_ui_kit {

class UIKitColor {
 public:
  using W = const QWidget*;
  static QRgb getWebCanvasColor(W w);
  static QRgb getAppCanvasColor(W w);
  static QRgb getAppToolbarColor(W w);
  static QRgb getAppCardColor(W w);
  static QRgb getWebCardColor(W w) { return getAppCardColor(w); }
  static QRgb getWebBorderColor(W w);
  static QRgb getBorderColor(W w) { return getWebBorderColor(w); }
  static QRgb getBorder1(W w);
  static QRgb getBorder2(W w);
  static QRgb getBackground1(W w);
  static QRgb getBackground3(W w);
  static QRgb getBackground4(W w);
  static QRgb getForeground1(W w);
  static QRgb getForeground3(W w);
  static QRgb getForeground4(W w);
  static QRgb getForeground5(W w);
  static QRgb getTextColor(W w);
  static QRgb getTextColorL600D400(W w);
  static QRgb getTextColorL800D50(W w);
  static QRgb getPrimary1(W w);
  static QRgb getPrimaryButton(W w);
  static QRgb getReviewedColor(W w);
  static QRgb getSecondaryButton(W w);
  static QRgb getSuccess1(W w);
  static QRgb getSuccess2(W w);
  static QRgb getWarning1(W w);
  static QRgb getWarning2(W w);
  static QRgb getDanger1(W w);
  static QRgb getBlue1(W w);
  static QRgb getBlue2(W w);
  static QRgb getAccent2(W w);
  static QRgb getWhite(W w);
  static QRgb getElevationShadowColor(W w);
  static QRgb getServiceReadyColor(W w);
  static QRgb getKanbanInCalibrationColor(W w);
  static QRgb getWebProjectBlockColor(W w);
  static QRgb getFormatMetadataContainer(W w);
  static QRgb getLightGridPaintColor(W w);
  static QRgb getSolidGridPaintColor(W w);
  static QRgb getEpisodeCotEventTagColor(W w);
  static QRgb getEpisodeOutcomeSuccessColor(W w);
  static QRgb getEpisodeOutcomePartialColor(W w);
  static QRgb getEpisodeOutcomeFailureColor(W w);
  static QRgb getEpisodeOutcomeAbortedColor(W w);
  static QRgb getEpisodeOutcomeInterventionColor(W w);
  static QRgb getEpisodeMotionActiveColor(W w);
  static QRgb getEpisodeMotionIdleColor(W w);
  static QRgb getEpisodeHandCoveragePresentColor(W w);
  static QRgb getEpisodeHandCoveragePartialColor(W w);
  static QRgb getEpisodeHandCoveragePartialInkColor(W w);
  static QRgb getEpisodeHandCoverageMissingColor(W w);
  static QRgb getMarkdownAcceptedInk(W w);
  static QRgb getMarkdownPendingInk(W w);
  static QRgb getMarkdownRejectedInk(W w);
  static QRgb getMarkdownOverlookedInk(W w);
  static QRgb getMarkdownEmphasisInk(W w);

  static QRgb getColorWhenCuboidHasUniqueSize() { return 0xFFFF5C00; }
  static constexpr QRgb overlayBackgroundDim = 0x99000000;

  static QRgb lighten(QRgb color, int percent);
  static QRgb darken(QRgb color, int percent = 10);

  // Draws `widget` at opacity 0.3 while disabled, unchanged otherwise.
  static void desaturate(bool disabled, QWidget* widget);
};

// Helpers shared by the painted components.
inline QRgb osWithAlpha(QRgb c, double opacity) {
  const double a = opacity < 0 ? 0 : (opacity > 1 ? 1 : opacity);
  return (c & 0x00FFFFFFu) | (static_cast<QRgb>(a * 255 + 0.5) << 24);
}
// Source-over blend of `top` onto an opaque `bottom`.
QRgb osAlphaBlend(QRgb top, QRgb bottom);
// WCAG 2 relative luminance and contrast ratio.
double osRelativeLuminance(QRgb c);
double osContrastRatio(QRgb a, QRgb b);

}  // namespace ostrel_ui_kit
