#include "varnook/ui_scale/chrome_scale.h"

#include <algorithm>
#include <cmath>

#include "ostrel_common/models/support/model_errors.h"

namespace varnook {

namespace {

void checkScale(double scale) {
  if (!std::isfinite(scale) || scale <= 0) {
    throw ostrel_common::ArgumentError("Invalid argument (scale): must be finite and greater than zero");
  }
}

// A width that is not a number (a broken stored value) falls back to the narrowest panel.
double clampPanelWidth(double width) {
  if (std::isnan(width)) return kChromePanelMinWidth;
  return std::clamp(width, kChromePanelMinWidth, kChromePanelMaxWidth);
}

}  // namespace

double resolveAutomaticChromeScale(QSizeF windowSize, double textScaleFactor) {
  if (textScaleFactor > 1) return 1.0;
  if (windowSize.width() < 1280) return 0.8;
  if (windowSize.height() < 800) return 0.8;
  if (windowSize.width() >= 1440 && windowSize.height() >= 900) return 1.0;
  return 0.9;
}

double resolveChromeScale(std::optional<double> scale, QSizeF windowSize, double textScaleFactor) {
  if (scale) return *scale;
  return resolveAutomaticChromeScale(windowSize, textScaleFactor);
}

ScaledChromePanelGeometry resolveScaledChromePanelGeometry(double storedWidth, double scale) {
  checkScale(scale);
  const double screenWidth = clampPanelWidth(storedWidth * scale);
  return {screenWidth / scale, screenWidth};
}

double resizeScaledChromePanelWidth(double storedWidth, double scale, double dragDistance) {
  checkScale(scale);
  return clampPanelWidth(storedWidth - dragDistance / scale);
}

}  // namespace varnook
