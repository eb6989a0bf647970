#pragma once
// Whether a board point hits a 2D annotation, with tolerances given in screen pixels so that a
// line is as easy to hit at any zoom; and whether two polygons are nearly the same shape at
// nearly the same place.
#include <QPointF>
#include <QRectF>

#include "board/src/board/transformations/board_transformation.h"
#include "ostrel_common/models/annotation_data.h"
#include "ostrel_common/models/box2d_metadata/box_metadata.h"
#include "ostrel_common/models/polygon/polyline2d.h"

namespace annotation_editor {

struct HitTestUtils {
  // 32 screen pixels in board units; 32 board units without a transformation.
  static double hitWidth(const board::BoardTransformation* t);

  // Masks in run-length form and polygons; any other data misses.
  static bool hitTestAnnotation(QPointF point, const ostrel_common::AnnotationData& data,
                                const board::BoardTransformation* t = nullptr);
  // A band of width a centred on the box outline.
  static bool hitTestBox(QPointF point, const ostrel_common::BoxData& box, const board::BoardTransformation* t);
  // A band a wide on each side of the outline.
  static bool hitTestRect(QPointF point, const QRectF& rect, const board::BoardTransformation* t);
  // Closed polygons inside their area and near their outline; open polylines only near the line.
  static bool hitTestPolygon(QPointF point, const ostrel_common::Polyline2d& polygon,
                             const board::BoardTransformation* t);
};

struct PolygonSimilarityCheck {
  // Mutual touching: every vertex of each lies close to a side of the other. Throws
  // std::logic_error "Distance was not computed correctly" for a contour without sides.
  static bool isSimilar(const ostrel_common::Polyline2d& a, const ostrel_common::Polyline2d& b);
};

}  // namespace annotation_editor
