#pragma once
// The background grid: its cells stay between 10 and 100 pixels on screen, switching by factors
// of five while zooming, with every fifth line solid.
#include <QColor>
#include <QLineF>
#include <vector>

#include "board/src/board/models/board_component.h"

class QWidget;

namespace board {

struct GridLines {
  std::vector<QLineF> solid;
  std::vector<QLineF> light;
};

class GridComponent : public BoardComponent {
 public:
  GridComponent(double minCellScreenSize, double maxCellScreenSize, QColor solidLineColor, QColor lightLineColor,
                int solidLineInterval)
      : minCellScreenSize_(minCellScreenSize),
        maxCellScreenSize_(maxCellScreenSize),
        solidLineColor_(solidLineColor),
        lightLineColor_(lightLineColor),
        solidLineInterval_(solidLineInterval) {}
  // The grid every board uses, in the theme's grid colours of `view`.
  static GridComponent standard(const QWidget* view);

  double layer() const override { return -100; }
  void paint(QPainter& painter, const BoardPaintContext& context) const override;

  // The cell size (board units) for the board matrix.
  static double cellSize(const Matrix4& matrix);
  // The lines that cover the area shown in a view of `areaSize`.
  static GridLines lines(const BoardTransformation& t, QSizeF areaSize, int solidLineInterval = 5);

 protected:
  bool sameFields(const BoardComponent& other) const override;

 private:
  double minCellScreenSize_;
  double maxCellScreenSize_;
  QColor solidLineColor_;
  QColor lightLineColor_;
  int solidLineInterval_;
};

}  // namespace board
