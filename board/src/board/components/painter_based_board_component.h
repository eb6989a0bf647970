#pragma once
// A component that paints itself, hit-tests itself and may take taps and drags: the base of the
// figure and handle components of the image editor. Only positions inside its object rectangle
// can hit it; without a hit test of its own, the whole rectangle hits. Painting is not clipped to
// the rectangle.
#include <QRectF>
#include <optional>

#include "board/src/board/models/board_component.h"

namespace board {

class PainterBasedBoardComponent : public BoardComponent {
 public:
  // The bounding box in board coordinates; may depend on the zoom.
  virtual QRectF computeObjectRect(const BoardTransformation& t) const = 0;
  // Whether a board point hits; none means anywhere within the object rectangle.
  virtual std::optional<bool> checkHitTest(QPointF /*boardPoint*/, const BoardTransformation&) const {
    return std::nullopt;
  }
  // Paints in board coordinates; `size` is the object rectangle's size.
  virtual void paintOnCanvas(QPainter& canvas, QSizeF size, const BoardTransformation& t,
                             const ostrel_common::CommonUser* user) const = 0;
  // Components that paint much (masks) may keep their picture between paints.
  virtual bool useRepaintBoundary() const { return false; }

  void paint(QPainter& painter, const BoardPaintContext& context) const override;
  bool hits(QPointF boardPoint, const BoardTransformation& t) const override;
};

// Rectangle containment as the board uses it: left ≤ x < right and top ≤ y < bottom.
inline bool rectContains(const QRectF& r, QPointF p) {
  return r.left() <= p.x() && p.x() < r.right() && r.top() <= p.y() && p.y() < r.bottom();
}

}  // namespace board
