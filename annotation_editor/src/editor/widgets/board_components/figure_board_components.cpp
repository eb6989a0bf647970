#include "annotation_editor/src/editor/widgets/board_components/figure_board_components.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "annotation_editor/src/utils/hit_test_utils.h"
#include "ostrel_common/models/drawing_config/polygon_paint_config.h"
#include "ostrel_common/paint/annotation_painter.h"

namespace annotation_editor {

using ostrel_common::Offset;
using ostrel_common::Paint;
using ostrel_common::PaintingStyle;
using ostrel_common::Polyline2d;
using ostrel_common::Polyline2dType;

namespace {

Offset toOffset(QPointF p) { return {p.x(), p.y()}; }
QPointF toPoint(Offset o) { return {o.x, o.y}; }

Paint corrected(Paint paint, const NonSelectedStateCorrections& corrections) {
  paint.color = corrections.applyToColor(paint.color);
  return paint;
}

}  // namespace

void PainterBasedFigureBoardComponent::onTap(const board::BoardInputContext& context) const {
  if (auto* editor = editorFrom(context)) editor->onFigureTapped(params_.figure);
}

Paint strokePaintOf(const QColor& color, double boardWidth) {
  Paint paint;
  paint.color = color;
  paint.strokeWidth = boardWidth;
  paint.style = PaintingStyle::stroke;
  return paint;
}

Paint fillPaintOf(const QColor& color) {
  Paint paint;
  paint.color = color;
  paint.style = PaintingStyle::fill;
  // The figure's antialiased outline covers the fill's edge; an aliased fill is many times
  // cheaper to rasterise, which matters with a thousand figures on a board.
  paint.isAntiAlias = false;
  return paint;
}

QRectF toQRectF(const ostrel_common::Rect& r) {
  if (!std::isfinite(r.left) || !std::isfinite(r.top) || !std::isfinite(r.right) || !std::isfinite(r.bottom)) {
    return QRectF();
  }
  return QRectF(QPointF(r.left, r.top), QPointF(r.right, r.bottom));
}

// Polygons.

QRectF PolygonFigureBoardComponent::polygonRect() const {
  const auto& polygon = figure().data().polygon;
  return polygon ? toQRectF(polygon->rect()) : QRectF();
}

QRectF PolygonFigureBoardComponent::computeObjectRect(const board::BoardTransformation&) const { return polygonRect(); }

std::optional<bool> PolygonFigureBoardComponent::checkHitTest(QPointF p, const board::BoardTransformation& t) const {
  const auto& polygon = figure().data().polygon;
  return polygon && HitTestUtils::hitTestPolygon(p, *polygon, &t);
}

void PolygonFigureBoardComponent::paintOnCanvas(QPainter& canvas, QSizeF, const board::BoardTransformation& t,
                                                const ostrel_common::CommonUser* user) const {
  paintPolygonFigure(figure(), canvas, t, *processor_, paintParams().corrections, user);
}

QPointF PolygonFigureBoardComponent::getWorldCoordinatesOfAlignment(const CoordinatesProcessor& processor,
                                                                    const board::BoardTransformation& t,
                                                                    const ostrel_common::BoardAlignment& alignment) {
  return processor.process(board::toOffset(t.screenAlignmentCoordsToBoardSpace(alignment.x, alignment.y)));
}

void PolygonFigureBoardComponent::paintPolygonFigure(const PolygonFigure& figure, QPainter& canvas,
                                                     const board::BoardTransformation& t,
                                                     const CoordinatesProcessor& processor,
                                                     const NonSelectedStateCorrections& corrections,
                                                     const ostrel_common::CommonUser* user) {
  const auto& polygonPtr = figure.data().polygon;
  if (!polygonPtr) return;
  const Polyline2d& polygon = *polygonPtr;
  const auto& attrs = figure.attributes();
  const double width = t.screenNumVectorToBoard(attrs.stroke.strokeWidth);
  const Paint strokePaint = corrected(strokePaintOf(attrs.stroke.color, width), corrections);
  std::optional<Paint> fillPaint;
  if (attrs.fill) fillPaint = corrected(fillPaintOf(attrs.fill->color), corrections);
  const auto& pending = figure.data().pendingVertexConfig;

  auto aimPoint = [&]() -> QPointF {
    if (pending->previewPath && pending->previewPath->size() >= 2) return toPoint(pending->previewPath->back());
    return getWorldCoordinatesOfAlignment(processor, t, pending->aimAlignment);
  };

  if (polygon.type() == Polyline2dType::complex || !pending) {
    ostrel_common::PolygonPaintConfig::UserArgs args;
    args.forceHideDirection = attrs.forceHideEdgeDirection;
    if (pending) args.pendingVertexPaintConfig = ostrel_common::PendingVertexPaintConfig{*pending, [&] {
      return toOffset(aimPoint());
    }};
    const auto config = ostrel_common::PolygonPaintConfig::withUser(true, user, std::move(args));
    ostrel_common::AnnotationPainter::drawPolygonFromData(canvas, fillPaint ? &*fillPaint : nullptr, polygon, config,
                                                          strokePaint);
    return;
  }

  // The polygon with the segment of the vertex being placed.
  const Paint pendingPaint = strokePaintOf(attrs.stroke.color, width);
  for (const auto& vertex : polygon.verticesWithNoConnections()) {
    canvas.setPen(strokePaint.pen());
    canvas.setBrush(Qt::NoBrush);
    canvas.drawEllipse(toPoint(vertex.position), 1.0, 1.0);
  }
  const auto first = pending->firstConnectionVertexIndex;
  const auto second = pending->secondConnectionVertexIndex;
  const bool splitting = ostrel_common::isSplittingPolylineSide(first, polygon, second);
  QPainterPath edges;
  for (const auto& edge : polygon.sidesList()) {
    const int from = polygon.vertexIndexOf(edge.from.position);
    const int to = polygon.vertexIndexOf(edge.to.position);
    if (splitting && ((from == *first && to == *second) || (from == *second && to == *first))) continue;
    edges.moveTo(toPoint(edge.from.position));
    if (edge.curve) {
      edges.cubicTo(toPoint(edge.curve->cp1), toPoint(edge.curve->cp2), toPoint(edge.to.position));
    } else {
      edges.lineTo(toPoint(edge.to.position));
    }
  }
  canvas.strokePath(edges, strokePaint.pen());

  const QPointF aim = aimPoint();
  QPainterPath pendingPath;
  if (first) {
    if (pending->previewPath && pending->previewPath->size() >= 2) {
      const auto& preview = *pending->previewPath;
      pendingPath.moveTo(toPoint(preview.front()));
      for (std::size_t i = 1; i < preview.size(); ++i) pendingPath.lineTo(toPoint(preview[i]));
    } else {
      pendingPath.moveTo(toPoint(polygon.vertexAt(static_cast<std::size_t>(*first))));
      pendingPath.lineTo(aim);
    }
  }
  if (second) {
    pendingPath.moveTo(aim);
    pendingPath.lineTo(toPoint(polygon.vertexAt(static_cast<std::size_t>(*second))));
  }
  canvas.strokePath(pendingPath, pendingPaint.pen());

  if (!fillPaint || polygon.type() != Polyline2dType::singleLineClosed || polygon.vertices().size() < 2) return;
  const auto& line = polygon.singleLineVertices();
  if (!line) return;
  QPainterPath fill;
  bool inserted = false;
  for (std::size_t i = 0; i < line->size(); ++i) {
    const QPointF here = toPoint((*line)[i].position);
    if (i == 0) {
      fill.moveTo(here);
    } else {
      fill.lineTo(here);
    }
    if (inserted || !first || !second) continue;
    const int a = polygon.vertexIndexOf((*line)[i].position);
    const int b = polygon.vertexIndexOf((*line)[(i + 1) % line->size()].position);
    if ((a == *first && b == *second) || (a == *second && b == *first)) {
      fill.lineTo(aim);
      inserted = true;
    }
  }
  fill.closeSubpath();
  canvas.fillPath(fill, fillPaint->brush());
}

// Boxes.

std::optional<bool> PolygonBasedBoxFigureBoardComponent::checkHitTest(QPointF p,
                                                                      const board::BoardTransformation& t) const {
  if (dynamic_cast<const BoxFigure*>(&figure())) return HitTestUtils::hitTestRect(p, figure().figureDataRect(), &t);
  const auto& polygon = figure().data().polygon.polygon;
  return polygon && HitTestUtils::hitTestPolygon(p, *polygon, &t);
}

void PolygonBasedBoxFigureBoardComponent::paintOnCanvas(QPainter& canvas, QSizeF, const board::BoardTransformation& t,
                                                        const ostrel_common::CommonUser* user) const {
  const auto& box = figure();
  const auto& corrections = paintParams().corrections;
  const auto inner = box.innerPolygonFigure();
  if (box.attributes().polygonAttributes) {
    PolygonFigureBoardComponent::paintPolygonFigure(*inner, canvas, t, *processor_, corrections, user);
  }
  QRectF r;
  if (box.data().box) {
    r = *box.data().box;
  } else if (const auto& polygon = box.data().polygon.polygon) {
    r = toQRectF(polygon->rect());
  }
  if (const auto& pending = box.data().polygon.pendingVertexConfig) {
    QPointF aim;
    if (pending->previewPath && pending->previewPath->size() >= 2) {
      aim = toPoint(pending->previewPath->back());
    } else {
      aim = PolygonFigureBoardComponent::getWorldCoordinatesOfAlignment(*processor_, t, pending->aimAlignment);
    }
    r = QRectF(QPointF(std::min(r.left(), aim.x()), std::min(r.top(), aim.y())),
               QPointF(std::max(r.right(), aim.x()), std::max(r.bottom(), aim.y())));
  }
  if (box.attributes().boxFill) {
    canvas.fillRect(r, corrected(fillPaintOf(box.attributes().boxFill->color), corrections).brush());
  }
  const double width = t.screenNumVectorToBoard(box.attributes().stroke.strokeWidth);
  canvas.setPen(corrected(strokePaintOf(box.attributes().stroke.color, width), corrections).pen());
  canvas.setBrush(Qt::NoBrush);
  canvas.drawRect(r);
}

// Lasso polygons.

std::optional<bool> PolygonFigureWithMutableListBoardComponent::checkHitTest(QPointF p,
                                                                             const board::BoardTransformation&) const {
  const auto& list = figure().data().vertices().list();
  if (list.empty()) return false;
  QPainterPath path;
  path.moveTo(toPoint(list.front()));
  for (std::size_t i = 1; i < list.size(); ++i) path.lineTo(toPoint(list[i]));
  path.closeSubpath();
  path.setFillRule(Qt::WindingFill);
  return path.contains(p);
}

void PolygonFigureWithMutableListBoardComponent::paintOnCanvas(QPainter& canvas, QSizeF,
                                                               const board::BoardTransformation& t,
                                                               const ostrel_common::CommonUser*) const {
  std::vector<Offset> points(figure().data().vertices().list().begin(), figure().data().vertices().list().end());
  if (const auto& pending = figure().data().pendingVertex()) points.push_back(*pending);
  const double width = t.screenNumVectorToBoard(figure().attributes().stroke.strokeWidth);
  const Paint stroke = corrected(strokePaintOf(figure().attributes().stroke.color, width), paintParams().corrections);
  ostrel_common::AnnotationPainter::drawSingleLinePolygonFromParams(canvas, false, nullptr, stroke, points, {});
}

// Preview of a polygon being traced.

QRectF PolygonPreviewFigureBoardComponent::computeObjectRect(const board::BoardTransformation&) const {
  const auto& data = figure().data();
  if (data.points.empty()) return QRectF();
  QRectF r(data.points.front(), QSizeF(0, 0));
  auto include = [&r](QPointF p) {
    r = QRectF(QPointF(std::min(r.left(), p.x()), std::min(r.top(), p.y())),
               QPointF(std::max(r.right(), p.x()), std::max(r.bottom(), p.y())));
  };
  for (const QPointF& p : data.points) include(p);
  if (data.cursor) include(*data.cursor);
  return r.adjusted(-16, -16, 16, 16);
}

void PolygonPreviewFigureBoardComponent::paintOnCanvas(QPainter& canvas, QSizeF, const board::BoardTransformation& t,
                                                       const ostrel_common::CommonUser*) const {
  const auto& data = figure().data();
  if (data.points.empty()) return;
  const double s = t.canvasScale();
  QPen line(data.color, 1.5 / s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  canvas.setBrush(Qt::NoBrush);
  if (data.points.size() >= 2) {
    QPainterPath path;
    path.moveTo(data.points.front());
    for (std::size_t i = 1; i < data.points.size(); ++i) path.lineTo(data.points[i]);
    canvas.strokePath(path, line);
  }
  if (data.cursor) {
    QColor dashColor = data.color;
    dashColor.setAlphaF(0.6f);
    QPen dashPen(dashColor, 1.5 / s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const QPointF from = data.points.back();
    const QPointF towards = *data.cursor - from;
    const double length = std::hypot(towards.x(), towards.y());
    if (length > 0) {
      const QPointF d = towards / length;
      canvas.setPen(dashPen);
      for (double t0 = 0; t0 < length; t0 = std::min(t0 + 6 / s, length) + 4 / s) {
        canvas.drawLine(from + d * t0, from + d * std::min(t0 + 6 / s, length));
      }
    }
  }
  const bool enlargeFirst = data.isHoveringClosingVertex && data.points.size() >= 3;
  for (std::size_t i = 0; i < data.points.size(); ++i) {
    double r = 4 / s;
    const bool enlarged = i == 0 && enlargeFirst;
    if (enlarged) r *= 1.8;
    canvas.setPen(Qt::NoPen);
    canvas.setBrush(data.color);
    canvas.drawEllipse(data.points[i], r, r);
    canvas.setBrush(Qt::NoBrush);
    canvas.setPen(QPen(Qt::white, 1.5 / s));
    canvas.drawEllipse(data.points[i], r, r);
    if (enlarged) {
      canvas.setPen(QPen(data.color, 2.25 / s));
      canvas.drawEllipse(data.points[i], 2 * r, 2 * r);
    }
  }
}

}  // namespace annotation_editor
