#pragma once
// The background grid of boards: light lines at the finest level whose on-screen cell is at
// least the smallest size, solid lines every `levelFactor` cells.
#include <QRgb>

#include "varnook/common/board/board_component.h"

namespace varnook::common {

class GridComponent : public BoardComponent {
 public:
  GridComponent(double minCellSize, double maxCellSize, QRgb solidColor, QRgb lightColor, int levelFactor, bool enabled)
      : minCellSize_(minCellSize), maxCellSize_(maxCellSize), solidColor_(solidColor), lightColor_(lightColor),
        levelFactor_(levelFactor), enabled_(enabled) {}

  double minCellSize() const { return minCellSize_; }
  double maxCellSize() const { return maxCellSize_; }
  QRgb solidColor() const { return solidColor_; }
  QRgb lightColor() const { return lightColor_; }
  int levelFactor() const { return levelFactor_; }
  bool enabled() const { return enabled_; }

  // The board-unit size of the light cells at the canvas scale: a power of the level factor
  // whose on-screen size lies in [minCellSize, maxCellSize).
  double cellSizeAt(double canvasScale) const;

  bool equals(const BoardComponent& other) const override;
  // Fills the painter's visible area (its clip, else its device) under the painter's transform.
  void paint(QPainter& painter) const override;

 private:
  double minCellSize_;
  double maxCellSize_;
  QRgb solidColor_;
  QRgb lightColor_;
  int levelFactor_;
  bool enabled_;
};

}  // namespace varnook::common

class QWidget;

namespace varnook::common {

// Every board of the program that shows a grid takes it from here, in the theme of `context`.
struct GridComponentFactory {
  static constexpr double kMinCellSize = 10.0;
  static constexpr double kMaxCellSize = 100.0;
  static constexpr int kLevelFactor = 5;
  static GridComponent createGridComponent(const QWidget* context);
};

}  // namespace varnook::common
