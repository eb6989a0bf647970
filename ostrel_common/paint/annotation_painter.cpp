#include "ostrel_common/paint/annotation_painter.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <set>

#include "ostrel_common/models/support/polyline_bezier.h"
#include "ostrel_common/paint/dashed_line.h"
#include "ostrel_common/paint/polygon_mask_clipping.h"
#include "ostrel_telemetry/telemetry.h"

namespace ostrel_common {

namespace {

bool nearZero(double v) { return v == 0 || std::abs(v) < 1e-4; }

void drawWith(QPainter& canvas, const Paint& paint, const QPainterPath& path) {
  canvas.save();
  canvas.setRenderHint(QPainter::Antialiasing, paint.isAntiAlias);
  canvas.setCompositionMode(paint.blendMode);
  if (paint.style == PaintingStyle::stroke) {
    canvas.setPen(paint.pen());
    canvas.setBrush(Qt::NoBrush);
  } else {
    canvas.setPen(Qt::NoPen);
    canvas.setBrush(paint.brush());
  }
  canvas.drawPath(path);
  canvas.restore();
}

void drawCircle(QPainter& canvas, const Paint& paint, Offset centre, double radius) {
  QPainterPath path;
  path.addEllipse(centre.toQPointF(), radius, radius);
  drawWith(canvas, paint, path);
}

double length(Offset v) { return std::hypot(v.x, v.y); }

struct Sizes {
  double occludedDash, occludedGap, missingDash, missingGap, arrowSize, overlayWidth, arrowAt;
  Paint arrowPaint;
  bool editor;
};

Sizes sizesFor(const QPainter& canvas, const Paint& stroke, bool editor) {
  const double w = stroke.strokeWidth;
  if (!editor) {
    return {w / 16, 4 * w, 2 * w, 8 * w, 2 * w, w, 0.5, PaintExtension::copyWith(stroke, {.strokeWidth = w / 2}), false};
  }
  const QTransform& m = canvas.worldTransform();
  const double scale = std::sqrt(m.m11() * m.m11() + m.m12() * m.m12() + m.m13() * m.m13());
  const bool thin = scale * w < 2;
  return {w, 3 * w, thin ? 4 * w : 3 * w, thin ? 16 * w : 6 * w, 8 * w, thin ? 4 * w : w, 0.65, stroke, true};
}

struct Batch {
  QPainterPath main, overlay, arrows;
};

bool isOccluded(const Polyline2dClassifications& results) {
  return std::any_of(results.begin(), results.end(), [](const auto& r) { return r.label == "occluded"; });
}

bool lowerEquals(const std::string& a, const std::string& b) {
  return QString::fromStdString(a).toLower() == QString::fromStdString(b).toLower();
}

bool missesClassification(const Polyline2d& polyline, const Polyline2dClassifications& results) {
  const auto& pipeline = polyline.classificationPipeline();
  if (!pipeline || pipeline->empty()) return false;
  return std::any_of(pipeline->begin(), pipeline->end(), [&](const Polyline2dEdgeClassificationBy& by) {
    return std::none_of(results.begin(), results.end(),
                        [&](const auto& r) { return lowerEquals(r.classification.name, by.name); });
  });
}

void addDashes(QPainterPath& path, Offset from, Offset to, const std::optional<Polyline2dEdgeCurve>& curve, double dash,
               double gap) {
  if (curve) {
    AnnotationPainter::addDashedCubicTo(path, from, curve->cp1, curve->cp2, to, dash, gap);
  } else {
    dashedLine(path, gap, dash, from.x, from.y, to.x, to.y);
  }
}

void drawSegment(Batch& batch, const Sizes& sizes, const Polyline2d& polyline, const PolygonPaintConfig& config,
                 Offset from, Offset to, const std::optional<Polyline2dEdgeCurve>& curve,
                 const Polyline2dClassifications& results) {
  if (isOccluded(results)) {
    addDashes(batch.main, from, to, curve, sizes.occludedDash, sizes.occludedGap);
  } else {
    batch.main.moveTo(from.toQPointF());
    if (curve) {
      batch.main.cubicTo(curve->cp1.toQPointF(), curve->cp2.toQPointF(), to.toQPointF());
    } else {
      batch.main.lineTo(to.toQPointF());
    }
  }
  const Offset piece = to - from;
  if (config.showDirection && piece.x * piece.x + piece.y * piece.y > 4 * sizes.arrowSize * sizes.arrowSize) {
    const double len = length(piece);
    Offset tip, direction{piece.x / len, piece.y / len};
    if (curve) {
      tip = PolylineBezier::evaluate(from, curve->cp1, curve->cp2, to, sizes.arrowAt);
      const Offset tangent = PolylineBezier::tangent(from, curve->cp1, curve->cp2, to, sizes.arrowAt);
      const double tl = length(tangent);
      if (tl > 0) direction = {tangent.x / tl, tangent.y / tl};
    } else {
      tip = from + piece * 0.5;
      if (sizes.editor) tip = tip + piece * 0.15;
    }
    const Offset back = direction * sizes.arrowSize;
    const Offset side = Offset{-back.y, back.x} * 0.5;
    batch.arrows.moveTo((tip - back - side).toQPointF());
    batch.arrows.lineTo(tip.toQPointF());
    batch.arrows.lineTo((tip - back + side).toQPointF());
  }
  if (missesClassification(polyline, results)) addDashes(batch.overlay, from, to, curve, sizes.missingDash, sizes.missingGap);
}

bool within(Offset a, Offset b, double d) { return std::abs(a.x - b.x) <= d && std::abs(a.y - b.y) <= d && length(a - b) <= d; }

}  // namespace

QPainterPath AnnotationPainter::getPolygonPath(const std::vector<Offset>& points, bool closePath, const Curves& curves) {
  QPainterPath path;
  if (points.empty()) return path;
  const auto curveAt = [&](std::size_t i) -> const std::optional<Polyline2dEdgeCurve>* {
    return i < curves.size() && curves[i] ? &curves[i] : nullptr;
  };
  path.moveTo(points[0].toQPointF());
  for (std::size_t i = 1; i < points.size(); ++i) {
    if (const auto* c = curveAt(i - 1)) {
      path.cubicTo((*c)->cp1.toQPointF(), (*c)->cp2.toQPointF(), points[i].toQPointF());
    } else {
      path.lineTo(points[i].toQPointF());
    }
  }
  if (closePath && points.size() >= 2) {
    if (const auto* c = curveAt(points.size() - 1)) {
      path.cubicTo((*c)->cp1.toQPointF(), (*c)->cp2.toQPointF(), points[0].toQPointF());
    } else {
      path.closeSubpath();
    }
  }
  return path;
}

void AnnotationPainter::drawSingleLinePolygonFromParams(QPainter& canvas, bool closed, const Paint* fill,
                                                        const Paint& stroke, const std::vector<Offset>& points,
                                                        const Curves& curves) {
  if (!points.empty() && std::all_of(points.begin(), points.end(), [&](Offset p) { return p == points[0]; })) {
    drawCircle(canvas, stroke, points[0], 0.5);
    return;
  }
  const QPainterPath path = getPolygonPath(points, closed, curves);
  if (closed && fill) drawWith(canvas, *fill, path);
  drawWith(canvas, stroke, path);
}

void AnnotationPainter::drawPolygonFromData(QPainter& canvas, const Paint* fill, const Polyline2d& polyline,
                                            const PolygonPaintConfig& config, const Paint& stroke) {
  if (polyline.type() == Polyline2dType::complex) {
    drawComplexPolyline(canvas, fill, config, polyline, stroke);
    return;
  }
  const auto points = polyline.getVerticesIfSingleLineWithNoBranches();
  if (!points) {
    ostrel_telemetry::debugPrintException(std::runtime_error("Simple polylines must return vertices list"));
    return;
  }
  const auto curves = polyline.getEdgesCurvesIfSingleLineWithNoBranches().value_or(Curves{});
  drawSingleLinePolygonFromParams(canvas, polyline.type() == Polyline2dType::singleLineClosed, fill, stroke, *points,
                                  curves);
  drawPolylineVertices(canvas, config.largeVertices, stroke, *points);
}

void AnnotationPainter::drawComplexPolyline(QPainter& canvas, const Paint* fill, const PolygonPaintConfig& config,
                                            const Polyline2d& polyline, const Paint& stroke) {
  if (nearZero(stroke.color.alphaF()) && (!fill || nearZero(fill->color.alphaF()))) return;
  const double w = stroke.strokeWidth;
  std::vector<P> crop;
  if (config.cropPolygonMask) {
    for (const Offset& p : *config.cropPolygonMask) crop.push_back({p.x, p.y, std::nullopt});
  }
  const bool cropApplies = crop.size() >= 3;

  if (config.highlightDuplicatedPoints) {
    Paint red = stroke;
    red.style = PaintingStyle::fill;
    red.color = QColor::fromRgba(0xFFD93636);
    for (const Offset& p : polyline.duplicatedPoints()) drawCircle(canvas, red, p, 3 * w);
  }

  const auto& metrics = polyline.metrics();
  for (std::size_t i = 0; i < metrics.verticesWithNoConnections.size(); ++i) {
    const Offset p = metrics.verticesWithNoConnections[i].position;
    if (config.cropFromCameraDistance && metrics.verticesWithNoConnectionsZ &&
        i < metrics.verticesWithNoConnectionsZ->size() &&
        (*metrics.verticesWithNoConnectionsZ)[i] > *config.cropFromCameraDistance) {
      continue;
    }
    if (cropApplies && !pointInPolygonMask({p.x, p.y, std::nullopt}, crop, true)) continue;
    drawCircle(canvas, stroke, p, 1);
  }

  std::optional<std::pair<int, int>> splitting;
  if (config.pendingVertexPaintConfig) {
    const auto& pending = config.pendingVertexPaintConfig->first;
    if (pending.firstConnectionVertexIndex && pending.secondConnectionVertexIndex) {
      splitting = std::pair{*pending.firstConnectionVertexIndex, *pending.secondConnectionVertexIndex};
    }
  }

  const Sizes sizes = sizesFor(canvas, stroke, config.largeVertices);
  Batch batch;
  std::vector<Offset> ends;
  const auto& vertices = polyline.vertices();
  const auto& zValues = polyline.zValues();
  const auto indexOf = [&](const QUuid& uid) {
    for (std::size_t i = 0; i < vertices.size(); ++i) {
      if (vertices[i].uid == uid) return int(i);
    }
    return -1;
  };
  const auto zAt = [&](int index) -> std::optional<double> {
    if (!zValues || index < 0 || std::size_t(index) >= zValues->size()) return std::nullopt;
    return (*zValues)[std::size_t(index)];
  };

  for (const Polyline2dEdge& side : polyline.sidesList()) {
    const int a = indexOf(side.from.uid), b = indexOf(side.to.uid);
    Offset start = side.from.position, end = side.to.position;
    if (start == end) continue;
    if (splitting && ((splitting->first == a && splitting->second == b) || (splitting->first == b && splitting->second == a))) {
      continue;
    }
    std::optional<double> zStart = zAt(a), zEnd = zAt(b);
    if (config.cropFromCameraDistance && zStart && zEnd) {
      const auto clipped = clipSegmentXyz(start, end, *zStart, *zEnd, *config.cropFromCameraDistance);
      if (!clipped) continue;
      start = clipped->first.point;
      end = clipped->second.point;
      zStart = clipped->first.z;
      zEnd = clipped->second.z;
    }
    std::vector<std::pair<Offset, Offset>> pieces;
    if (cropApplies) {
      for (const auto& [p, q] : clipSegmentWithPolygonMask({{start.x, start.y, zStart.value_or(0)}, {end.x, end.y, zEnd.value_or(0)}}, crop)) {
        pieces.emplace_back(Offset{p.x, p.y}, Offset{q.x, q.y});
      }
    } else {
      pieces.emplace_back(start, end);
    }
    for (const auto& [from, to] : pieces) {
      ends.push_back(from);
      ends.push_back(to);
      const bool uncut = within(from, side.from.position, 0.05) && within(to, side.to.position, 0.05);
      drawSegment(batch, sizes, polyline, config, from, to, uncut ? side.curve : std::nullopt, side.classifications);
    }
  }

  drawWith(canvas, stroke, batch.main);
  Paint overlay = PaintExtension::copyWith(stroke, {.color = ColorExtension::inverted(stroke.color), .strokeWidth = sizes.overlayWidth});
  drawWith(canvas, overlay, batch.overlay);
  if (config.showDirection) drawWith(canvas, sizes.arrowPaint, batch.arrows);

  if (config.pendingVertexPaintConfig) {
    const auto& [pending, aim] = *config.pendingVertexPaintConfig;
    const auto& preview = pending.previewPath;
    const bool tracing = preview && preview->size() >= 2;
    const Offset pendingAt = tracing ? preview->back() : aim();
    QPainterPath path;
    const auto vertexAt = [&](int index) -> std::optional<Offset> {
      if (index < 0 || std::size_t(index) >= vertices.size()) return std::nullopt;
      return vertices[std::size_t(index)].position;
    };
    if (pending.firstConnectionVertexIndex) {
      if (tracing) {
        path.moveTo(preview->front().toQPointF());
        for (std::size_t i = 1; i < preview->size(); ++i) path.lineTo((*preview)[i].toQPointF());
      } else if (const auto first = vertexAt(*pending.firstConnectionVertexIndex)) {
        path.moveTo(first->toQPointF());
        path.lineTo(pendingAt.toQPointF());
      }
    }
    if (pending.secondConnectionVertexIndex) {
      if (const auto second = vertexAt(*pending.secondConnectionVertexIndex)) {
        path.moveTo(pendingAt.toQPointF());
        path.lineTo(second->toQPointF());
      }
    }
    drawWith(canvas, stroke, path);
  }

  if (fill) {
    for (const Polyline2dPolygon& polygon : polyline.polygons()) {
      std::vector<Polyline2dVertex> ring = polygon.vertices;
      if (ring.size() > 1 && ring.back().uid == ring.front().uid) ring.pop_back();
      std::vector<Offset> points;
      Curves curves;
      for (std::size_t i = 0; i < ring.size(); ++i) {
        points.push_back(ring[i].position);
        curves.push_back(polyline.findEdgeCurveBetween(ring[i], ring[(i + 1) % ring.size()]));
      }
      drawSingleLinePolygonFromParams(canvas, true, fill, stroke, points, curves);
    }
  }
  drawPolylineVertices(canvas, config.largeVertices, stroke, ends);
}

void AnnotationPainter::drawPolylineVertices(QPainter& canvas, bool editorStyle, const Paint& stroke,
                                             const std::vector<Offset>& points) {
  if (points.empty()) return;
  const double w = stroke.strokeWidth;
  const double r = editorStyle ? 2 * w : 0.8 * w;
  QPainterPath path;
  for (const Offset& p : points) path.addEllipse(QRectF(p.x - r, p.y - r, 2 * r, 2 * r));
  Paint filled = stroke;
  filled.style = PaintingStyle::fill;
  drawWith(canvas, filled, path);
  Paint outline = stroke;
  outline.style = PaintingStyle::stroke;
  outline.color = QColor(255, 255, 255, stroke.color.alpha());
  outline.strokeWidth = w / 4;
  drawWith(canvas, outline, path);
}

std::optional<std::pair<AnnotationPainter::DepthPoint, AnnotationPainter::DepthPoint>> AnnotationPainter::clipSegmentXyz(
    Offset start, Offset end, double zStart, double zEnd, double maxZ) {
  enum : int { left = 1, top = 2, behind = 4, beyond = 8 };
  const auto code = [maxZ](Offset p, double z) {
    int c = 0;
    if (p.x < 0) c |= left;
    if (p.y < 0) c |= top;
    if (z < 0) c |= behind;
    if (z > maxZ) c |= beyond;
    return c;
  };
  int c0 = code(start, zStart), c1 = code(end, zEnd);
  while (c0 != 0 || c1 != 0) {
    if (c0 & c1) return std::nullopt;
    const bool first = c0 != 0;
    const int c = first ? c0 : c1;
    double target = 0;
    if (c & beyond) {
      target = maxZ;
    } else if (c & behind) {
      target = 0;
    } else {
      return std::nullopt;
    }
    const double t = (target - zStart) / (zEnd - zStart);
    const Offset at = start + (end - start) * t;
    if (first) {
      start = at;
      zStart = target;
      c0 = code(start, zStart);
    } else {
      end = at;
      zEnd = target;
      c1 = code(end, zEnd);
    }
  }
  return std::pair{DepthPoint{start, zStart}, DepthPoint{end, zEnd}};
}

void AnnotationPainter::addDashedCubicTo(QPainterPath& target, Offset p0, Offset cp1, Offset cp2, Offset p3, double dash,
                                         double gap) {
  if (!(dash + gap > 0)) return;
  // Arc length against the curve parameter, from 128 chords.
  constexpr int kSteps = 128;
  std::vector<double> lengthAt(kSteps + 1, 0);
  Offset previous = p0;
  for (int i = 1; i <= kSteps; ++i) {
    const Offset p = PolylineBezier::evaluate(p0, cp1, cp2, p3, double(i) / kSteps);
    lengthAt[std::size_t(i)] = lengthAt[std::size_t(i - 1)] + length(p - previous);
    previous = p;
  }
  const double total = lengthAt.back();
  const auto tAt = [&](double distance) {
    const auto it = std::lower_bound(lengthAt.begin(), lengthAt.end(), distance);
    if (it == lengthAt.begin()) return 0.0;
    if (it == lengthAt.end()) return 1.0;
    const auto i = std::size_t(it - lengthAt.begin());
    const double span = lengthAt[i] - lengthAt[i - 1];
    const double f = span > 0 ? (distance - lengthAt[i - 1]) / span : 0;
    return (double(i - 1) + f) / kSteps;
  };
  double distance = 0;
  bool drawing = true;
  while (distance < total) {
    const double next = std::min(distance + (drawing ? dash : gap), total);
    if (drawing) {
      const double t0 = tAt(distance), t1 = tAt(next);
      // The piece t0…t1: split at t1, then split the first half at t0 / t1.
      const BezierSplit head = PolylineBezier::split(p0, cp1, cp2, p3, t1);
      const double local = t1 > 0 ? t0 / t1 : 0;
      const BezierSplit piece = PolylineBezier::split(p0, head.first.cp1, head.first.cp2, head.point, local);
      target.moveTo(piece.point.toQPointF());
      target.cubicTo(piece.second.cp1.toQPointF(), piece.second.cp2.toQPointF(), head.point.toQPointF());
    }
    distance = next;
    drawing = !drawing;
  }
}

}  // namespace ostrel_common
