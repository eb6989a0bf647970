#include "annotation_editor/src/utils/hit_test_utils.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "ostrel_common/models/mask/mask_annotation_data.h"
#include "ostrel_common/paint/annotation_painter.h"

namespace annotation_editor {

using ostrel_common::Offset;
using ostrel_common::Polyline2d;
using ostrel_common::Polyline2dType;

double HitTestUtils::hitWidth(const board::BoardTransformation* t) {
  if (!t) return 32;
  return t->toBoardVector(board::vectorToVector4X(32)).x;
}

bool HitTestUtils::hitTestAnnotation(QPointF point, const ostrel_common::AnnotationData& data,
                                     const board::BoardTransformation* t) {
  if (const auto* mask = dynamic_cast<const ostrel_common::ImageSegmentationAnnotationData*>(&data)) {
    const ostrel_common::Rect r = mask->data().getAnnotationEnclosingRect();
    const bool inside = r.left <= point.x() && point.x() < r.right && r.top <= point.y() && point.y() < r.bottom;
    return inside && mask->data().getPath().contains(point);
  }
  if (const auto* polygon = dynamic_cast<const Polyline2d*>(&data)) return hitTestPolygon(point, *polygon, t);
  return false;
}

bool HitTestUtils::hitTestBox(QPointF point, const ostrel_common::BoxData& box, const board::BoardTransformation* t) {
  const double h = hitWidth(t) / 2;
  const QRectF rect(box.left, box.top, box.width, box.height);
  const QRectF grown = rect.adjusted(-h, -h, h, h);
  const QRectF shrunk = rect.adjusted(h, h, -h, -h);
  auto contains = [&](const QRectF& r) {
    return r.left() <= point.x() && point.x() < r.right() && r.top() <= point.y() && point.y() < r.bottom();
  };
  return contains(grown) && !contains(shrunk);
}

bool HitTestUtils::hitTestRect(QPointF point, const QRectF& r, const board::BoardTransformation* t) {
  const double a = hitWidth(t);
  const double x = point.x();
  const double y = point.y();
  const bool nearOutside = r.left() - a < x && x < r.right() + a && r.top() - a < y && y < r.bottom() + a;
  const bool nearEdge = x < r.left() + a || x > r.right() - a || y < r.top() + a || y > r.bottom() - a;
  return nearOutside && nearEdge;
}

bool HitTestUtils::hitTestPolygon(QPointF point, const Polyline2d& polygon, const board::BoardTransformation* t) {
  const double a = hitWidth(t);
  const double x = point.x();
  const double y = point.y();
  const ostrel_common::Rect r = polygon.rect();
  if (!(r.left - a <= x && x < r.right + a && r.top - a <= y && y < r.bottom + a)) return false;
  if (polygon.vertices().size() == 1) {
    const Offset v = polygon.vertices().front().position;
    return v.x - a < x && x < v.x + a && v.y - a < y && y < v.y + a;
  }
  switch (polygon.type()) {
    case Polyline2dType::singleLineClosed: {
      const auto vertices = polygon.getVerticesIfSingleLineWithNoBranches();
      if (!vertices) throw std::logic_error("A closed single line must have a vertex list");
      const auto curves = polygon.getEdgesCurvesIfSingleLineWithNoBranches();
      QPainterPath path = ostrel_common::AnnotationPainter::getPolygonPath(
          *vertices, true, curves ? *curves : ostrel_common::AnnotationPainter::Curves{});
      path.setFillRule(Qt::WindingFill);
      if (path.contains(point)) return true;
      break;
    }
    case Polyline2dType::complex:
      for (const auto& ring : polygon.polygons()) {
        std::vector<Offset> positions;
        ostrel_common::AnnotationPainter::Curves curves;
        for (std::size_t i = 0; i < ring.vertices.size(); ++i) {
          const auto& from = ring.vertices[i];
          const auto& to = ring.vertices[(i + 1) % ring.vertices.size()];
          positions.push_back(from.position);
          curves.push_back(polygon.findEdgeCurveBetween(from, to));
        }
        QPainterPath path = ostrel_common::AnnotationPainter::getPolygonPath(positions, true, curves);
        path.setFillRule(Qt::WindingFill);
        if (path.contains(point)) return true;
      }
      break;
    case Polyline2dType::singleLineOpen:
      break;
  }
  for (const QPainterPath& band : polygon.getInflatedContour(a)) {
    if (band.contains(point)) return true;
  }
  return false;
}

namespace {

double squaredDistanceToSegment(Offset w, Offset s, Offset e) {
  const Offset d = e - s;
  const double lengthSq = d.x * d.x + d.y * d.y;
  // A side of zero length is a point.
  double u = lengthSq > 0 ? ((w.x - s.x) * d.x + (w.y - s.y) * d.y) / lengthSq : 0;
  u = std::clamp(u, 0.0, 1.0);
  const Offset foot = s + d * u;
  const Offset diff = w - foot;
  return diff.x * diff.x + diff.y * diff.y;
}

bool touches(const Polyline2d& contour, const Polyline2d& target) {
  const ostrel_common::Rect r = contour.rect();
  const double t = std::min(0.1 * std::max(r.width(), r.height()), 4.0);
  for (const auto& vertex : target.vertices()) {
    double best = std::numeric_limits<double>::infinity();
    contour.forEachSide([&](Offset start, int, Offset end, int, const auto&, auto, auto) {
      best = std::min(best, squaredDistanceToSegment(vertex.position, start, end));
    });
    if (std::isinf(best)) throw std::logic_error("Distance was not computed correctly");
    if (!(best < t * t)) return false;
  }
  return true;
}

}  // namespace

bool PolygonSimilarityCheck::isSimilar(const Polyline2d& a, const Polyline2d& b) {
  const bool closedOpen = (a.type() == Polyline2dType::singleLineClosed && b.type() == Polyline2dType::singleLineOpen) ||
                          (a.type() == Polyline2dType::singleLineOpen && b.type() == Polyline2dType::singleLineClosed);
  if (closedOpen) return false;
  const bool aEmpty = a.vertices().empty();
  const bool bEmpty = b.vertices().empty();
  if (aEmpty != bEmpty) return false;
  if (aEmpty) return true;
  if (a.vertices().size() == 1 || b.vertices().size() == 1) {
    const bool aSingle = a.vertices().size() == 1;
    const Offset v = (aSingle ? a : b).vertices().front().position;
    const Polyline2d& other = aSingle ? b : a;
    return other.everyVertex([&](Offset w) { return std::abs(w.x - v.x) < 2 && std::abs(w.y - v.y) < 2; });
  }
  return touches(a, b) && touches(b, a);
}

}  // namespace annotation_editor
