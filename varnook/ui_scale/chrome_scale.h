#pragma once
// The automatic chrome scale and the geometry of side panels drawn at a chrome scale.
#include <optional>

#include <QSizeF>

namespace varnook {

inline constexpr double kChromePanelMinWidth = 220;
inline constexpr double kChromePanelMaxWidth = 560;
// The text size on which the text scale factor is measured.
inline constexpr double kChromeTextReferenceSize = 14;

// The automatic scale for a window (logical pixels) and a text scale factor.
double resolveAutomaticChromeScale(QSizeF windowSize, double textScaleFactor);
// A given scale as it is; none (automatic) from the window and the text scale.
double resolveChromeScale(std::optional<double> scale, QSizeF windowSize, double textScaleFactor);

struct ScaledChromePanelGeometry {
  // Width inside the scaled region.
  double innerWidth;
  // Width on screen.
  double screenWidth;
  bool operator==(const ScaledChromePanelGeometry&) const = default;
};

// Throws ostrel_common::ArgumentError when `scale` is not finite or not above 0.
ScaledChromePanelGeometry resolveScaledChromePanelGeometry(double storedWidth, double scale);
// The new stored width after a drag of `dragDistance` screen pixels (a panel on the right edge
// grows when dragged left). Same check on `scale`.
double resizeScaledChromePanelWidth(double storedWidth, double scale, double dragDistance);

}  // namespace varnook
