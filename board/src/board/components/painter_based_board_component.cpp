#include "board/src/board/components/painter_based_board_component.h"

namespace board {

void PainterBasedBoardComponent::paint(QPainter& painter, const BoardPaintContext& context) const {
  const QRectF r = computeObjectRect(*context.transformation);
  paintOnCanvas(painter, r.size(), *context.transformation, context.user);
}

bool PainterBasedBoardComponent::hits(QPointF boardPoint, const BoardTransformation& t) const {
  if (!rectContains(computeObjectRect(t), boardPoint)) return false;
  return checkHitTest(boardPoint, t).value_or(true);
}

}  // namespace board
