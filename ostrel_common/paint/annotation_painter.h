#pragma once
// Draws 2D polygon and polyline annotations onto a canvas. Stateless. Branched polylines are
// drawn edge by edge so each edge can be solid or dashed (occluded), carry a direction arrow and
// a dashed overlay in the inverted colour when required edge classifications are missing;
// edges can be cropped by camera distance and by a crop polygon. Sizes derive from the stroke
// width and, in editor style, from the canvas scale.
#include <QPainterPath>
#include <optional>
#include <utility>
#include <vector>

#include "ostrel_common/models/drawing_config/polygon_paint_config.h"
#include "ostrel_common/models/polygon/polyline2d.h"
#include "ostrel_common/paint/paint_utils.h"

class QPainter;

namespace ostrel_common {

struct AnnotationPainter {
  using Curves = std::vector<std::optional<Polyline2dEdgeCurve>>;

  // curves[i] runs from points[i] to points[i + 1]; curves[n − 1] closes the ring. A closing
  // curve leaves the contour open (it ends on the first point); otherwise it is closed.
  static QPainterPath getPolygonPath(const std::vector<Offset>& points, bool closePath = true, const Curves& curves = {});
  static void drawSingleLinePolygonFromParams(QPainter& canvas, bool closed, const Paint* fill, const Paint& stroke,
                                              const std::vector<Offset>& points, const Curves& curves);
  static void drawPolygonFromData(QPainter& canvas, const Paint* fill, const Polyline2d& polyline,
                                  const PolygonPaintConfig& config, const Paint& stroke);
  static void drawComplexPolyline(QPainter& canvas, const Paint* fill, const PolygonPaintConfig& config,
                                  const Polyline2d& polyline, const Paint& stroke);
  static void drawPolylineVertices(QPainter& canvas, bool editorStyle, const Paint& stroke,
                                   const std::vector<Offset>& points);

  struct DepthPoint {
    Offset point;
    double z = 0;
    bool operator==(const DepthPoint&) const = default;
  };
  // Keeps the part of the segment with 0 ≤ z ≤ maxZ; a segment with an end at negative x or y
  // is dropped whole.
  static std::optional<std::pair<DepthPoint, DepthPoint>> clipSegmentXyz(Offset start, Offset end, double zStart,
                                                                         double zEnd, double maxZ);
  // Dashes along a cubic, starting with a dash.
  static void addDashedCubicTo(QPainterPath& target, Offset p0, Offset cp1, Offset cp2, Offset p3, double dash, double gap);
};

}  // namespace ostrel_common
