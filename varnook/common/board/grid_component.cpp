#include "varnook/common/board/grid_component.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"

namespace varnook::common {

double GridComponent::cellSizeAt(double canvasScale) const {
  if (!(canvasScale > 0) || !std::isfinite(canvasScale) || levelFactor_ < 2 || !(minCellSize_ > 0)) return minCellSize_;
  // Smallest power of the factor whose screen size reaches the minimum.
  const double k = std::ceil(std::log(minCellSize_ / canvasScale) / std::log(static_cast<double>(levelFactor_)));
  double cell = std::pow(static_cast<double>(levelFactor_), k);
  // Rounding of the logarithm may land one level off either way.
  while (cell * canvasScale < minCellSize_) cell *= levelFactor_;
  while (cell / levelFactor_ * canvasScale >= minCellSize_) cell /= levelFactor_;
  return cell;
}

bool GridComponent::equals(const BoardComponent& other) const {
  const auto* o = dynamic_cast<const GridComponent*>(&other);
  return o && o->layer() == layer() && o->minCellSize_ == minCellSize_ && o->maxCellSize_ == maxCellSize_ &&
         o->solidColor_ == solidColor_ && o->lightColor_ == lightColor_ && o->levelFactor_ == levelFactor_ &&
         o->enabled_ == enabled_;
}

void GridComponent::paint(QPainter& painter) const {
  if (!enabled_ || !painter.device()) return;
  const QTransform t = painter.worldTransform();
  bool invertible = false;
  const QTransform inverse = t.inverted(&invertible);
  if (!invertible) return;
  const QRectF deviceArea = painter.hasClipping() ? t.mapRect(painter.clipBoundingRect())
                                                  : QRectF(0, 0, painter.device()->width(), painter.device()->height());
  const QRectF area = inverse.mapRect(deviceArea);
  const double scale = std::max(std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22()));
  const double cell = cellSizeAt(scale);
  const double major = cell * levelFactor_;
  // Too many lines would mean a degenerate area; nothing useful can be drawn then.
  if (!(cell > 0) || area.width() / cell > 20000 || area.height() / cell > 20000) return;

  painter.save();
  const auto drawLines = [&](double step, QRgb color, bool skipMajor) {
    painter.setPen(QPen(QColor::fromRgba(color), 0));  // cosmetic: one device pixel at any zoom
    for (double x = std::floor(area.left() / step) * step; x <= area.right(); x += step) {
      if (skipMajor && std::fmod(std::abs(x), major) < 1e-9 * major) continue;
      painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    }
    for (double y = std::floor(area.top() / step) * step; y <= area.bottom(); y += step) {
      if (skipMajor && std::fmod(std::abs(y), major) < 1e-9 * major) continue;
      painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    }
  };
  drawLines(cell, lightColor_, true);
  drawLines(major, solidColor_, false);
  painter.restore();
}

}  // namespace varnook::common

namespace varnook::common {

GridComponent GridComponentFactory::createGridComponent(const QWidget* context) {
  return GridComponent(kMinCellSize, kMaxCellSize, ostrel_ui_kit::UIKitColor::getSolidGridPaintColor(context),
                       ostrel_ui_kit::UIKitColor::getLightGridPaintColor(context), kLevelFactor, true);
}

}  // namespace varnook::common
