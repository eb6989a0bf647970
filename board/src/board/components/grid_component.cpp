#include "board/src/board/components/grid_component.h"

#include <QPainter>
#include <QWidget>
#include <cmath>

#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"

namespace board {

GridComponent GridComponent::standard(const QWidget* view) {
  using ostrel_ui_kit::UIKitColor;
  return GridComponent(10, 100, QColor::fromRgba(UIKitColor::getSolidGridPaintColor(view)),
                       QColor::fromRgba(UIKitColor::getLightGridPaintColor(view)), 5);
}

bool GridComponent::sameFields(const BoardComponent& other) const {
  const auto& o = static_cast<const GridComponent&>(other);
  return minCellScreenSize_ == o.minCellScreenSize_ && maxCellScreenSize_ == o.maxCellScreenSize_ &&
         solidLineInterval_ == o.solidLineInterval_;
}

double GridComponent::cellSize(const Matrix4& matrix) {
  double c = 100;
  bool shrunk = false;
  bool grown = false;
  while (true) {
    const double length = (matrix * vectorToVector4X(c)).x;
    if (length > 100) {
      c /= 5;
      shrunk = true;
    } else if (length < 10) {
      c *= 5;
      grown = true;
    } else {
      break;
    }
    if (shrunk && grown) break;
  }
  return c;
}

GridLines GridComponent::lines(const BoardTransformation& t, QSizeF areaSize, int solidLineInterval) {
  GridLines out;
  const double c = cellSize(t.matrix());
  if (!(c > 0) || !std::isfinite(c)) return out;
  const double onScreen = (t.matrix() * vectorToVector4X(c)).x;
  const QRectF v = t.getUpdatedBoardViewport(areaSize).rect;
  const double sx = std::floor(v.left() / c) * c;
  const double sy = std::floor(v.top() / c) * c;
  const double ex = std::ceil(v.right() / c) * c;
  const double ey = std::ceil(v.bottom() / c) * c;
  if (onScreen > 55) {
    for (double x = sx; x < ex; x += c) out.solid.emplace_back(x, sy, x, ey);
    for (double y = sy; y < ey; y += c) out.solid.emplace_back(sx, y, ex, y);
    return out;
  }
  const int n = solidLineInterval > 0 ? solidLineInterval : 5;
  const double group = n * c;
  for (double b = std::floor(sx / group) * group; b < ex; b += group) {
    out.solid.emplace_back(b, sy, b, ey);
    for (int i = 1; i < n; ++i) out.light.emplace_back(b + i * c, sy, b + i * c, ey);
  }
  for (double b = std::floor(sy / group) * group; b < ey; b += group) {
    out.solid.emplace_back(sx, b, ex, b);
    for (int i = 1; i < n; ++i) out.light.emplace_back(sx, b + i * c, ex, b + i * c);
  }
  return out;
}

void GridComponent::paint(QPainter& painter, const BoardPaintContext& context) const {
  const QSizeF area = context.boardSize.isEmpty() ? context.transformation->widgetAndWindowSize().widgetRect.size()
                                                  : context.boardSize;
  const GridLines grid = lines(*context.transformation, area, solidLineInterval_);
  painter.setRenderHint(QPainter::Antialiasing, false);
  QPen light(lightLineColor_, 0);  // hairlines: one device pixel at any zoom
  painter.setPen(light);
  painter.drawLines(grid.light.data(), static_cast<int>(grid.light.size()));
  QPen solid(solidLineColor_, 0);
  painter.setPen(solid);
  painter.drawLines(grid.solid.data(), static_cast<int>(grid.solid.size()));
}

}  // namespace board
