#include "varnook/common/annotated_image/annotation_drawer.h"

#include <QPainter>
#include <algorithm>
#include <map>

#include "ostrel_common/paint/annotation_painter.h"
#include "ostrel_common/paint/dashed_line.h"

namespace varnook::common {

using ostrel_common::AnnotationDataWithColor;
using ostrel_common::Offset;
using ostrel_common::Paint;
using ostrel_common::PaintingStyle;

namespace {

std::string lower(const std::string& text) { return QString::fromStdString(text).toLower().toStdString(); }

std::optional<double> largestCrop(const std::vector<std::string>& labels, const std::vector<CropRangeConfig>& configs) {
  if (configs.empty()) return std::nullopt;
  std::map<std::string, double> byClass;
  for (const auto& config : configs) {
    for (const auto& name : config.classNames) {
      auto [it, inserted] = byClass.emplace(lower(name), config.value);
      if (!inserted) it->second = std::max(it->second, config.value);
    }
  }
  std::optional<double> best;
  for (const auto& label : labels) {
    const auto found = byClass.find(lower(label));
    if (found == byClass.end() || !(found->second > 0)) continue;
    if (!best || found->second > *best) best = found->second;
  }
  return best;
}

QColor withOpacity(const QColor& color, double opacity) {
  QColor out = color;
  out.setAlphaF(static_cast<float>(std::clamp(opacity, 0.0, 1.0)));
  return out;
}

// Edges with the stroke paint, the inverted dashes over them when asked, then the fill.
void drawStrokedPolygon(QPainter& canvas, const std::vector<Offset>& points, const Paint& fill, const Paint& stroke,
                        bool stroked, bool dashedOverlay) {
  if (points.empty()) return;
  if (stroked) {
    canvas.save();
    canvas.setPen(stroke.pen());
    for (size_t i = 0; i < points.size(); ++i) {
      canvas.drawLine(points[i].toQPointF(), points[(i + 1) % points.size()].toQPointF());
    }
    canvas.restore();
    if (dashedOverlay) {
      QPen pen = stroke.pen();
      pen.setColor(ostrel_common::ColorExtension::inverted(stroke.color));
      const double w = stroke.strokeWidth;
      for (size_t i = 0; i < points.size(); ++i) {
        ostrel_common::drawDashedLineCommon(canvas, points[i], points[(i + 1) % points.size()], pen, 4 * w, w);
      }
    }
  }
  if (fill.color.alpha() == 0) return;
  QPainterPath path;
  path.moveTo(points.front().toQPointF());
  for (size_t i = 1; i < points.size(); ++i) path.lineTo(points[i].toQPointF());
  path.closeSubpath();
  canvas.fillPath(path, fill.brush());
}

Offset first(const Edge& e) { return {e.x, e.yy.first}; }
Offset second(const Edge& e) { return {e.x, e.yy.second}; }

// True when `e` lies outside both others (left of both or right of both).
bool outermost(double e, double a, double b) { return (e < a && e < b) || (e > a && e > b); }

}  // namespace

std::optional<double> AnnotationCroppingUtils::getCropFromCameraDistanceFromAnnotation(
    const Annotation& annotation, const std::vector<CropRangeConfig>& configs) {
  std::vector<std::string> labels;
  for (const auto& child : annotation.children()) {
    const auto* classification = dynamic_cast<const Classification*>(child.get());
    if (!classification || child->status() != AnnotationStatus::accepted) continue;
    labels.push_back(classification->classificationData().value());
  }
  return largestCrop(labels, configs);
}

std::optional<double> AnnotationCroppingUtils::getCropFromCameraDistanceFromAnnotationDataWithColorAndChildrenLabels(
    const ostrel_common::AnnotationDataWithColorAndChildLabels& drawable, const std::vector<CropRangeConfig>& configs) {
  return largestCrop(drawable.childLabels, configs);
}

std::array<CuboidFaceStroke, 6> cuboidFaces(const CuboidData& c) {
  const Edge &n = c.near(), &e = c.end(), &s = c.side(), &f = c.far();
  const bool endOutermost = outermost(e.x, f.x, n.x);
  const bool nearOutermost = outermost(n.x, s.x, e.x);
  const bool hideSecond = n.yy.second > s.yy.second && e.yy.second > f.yy.second;
  const bool hideFirst = n.yy.first < s.yy.first && e.yy.first < f.yy.first;
  return {{
      {CuboidFace::front, {first(n), second(n), second(e), first(e)}, true},
      {CuboidFace::back, {first(f), first(s), second(s), second(f)}, false},
      {CuboidFace::endFar, {first(e), first(f), second(f), second(e)}, !endOutermost},
      {CuboidFace::nearSide, {first(n), first(s), second(s), second(n)}, !nearOutermost},
      {CuboidFace::secondY, {second(n), second(e), second(f), second(s)}, !hideSecond},
      {CuboidFace::firstY, {first(n), first(e), first(f), first(s)}, !hideFirst},
  }};
}

Paint AnnotationDrawer::fillPaint(const QColor& color, double opacity) {
  Paint paint;
  paint.color = withOpacity(color, opacity);
  paint.style = PaintingStyle::fill;
  return paint;
}

Paint AnnotationDrawer::strokePaint(const QColor& color, double opacity, double strokeWidth, double scale) {
  Paint paint;
  paint.color = withOpacity(color, opacity);
  paint.style = PaintingStyle::stroke;
  paint.strokeWidth = strokeWidth / scale;
  paint.strokeCap = Qt::SquareCap;
  return paint;
}

AnnotationDataWithColor AnnotationDrawer::withColor(const Annotation& annotation, const DrawOptions& options) {
  AnnotationDataWithColor item;
  item.annotationData = annotation.data();
  item.color = options.color ? *options.color
                             : QColor::fromRgba(AnnotationColors::getColor(
                                   annotation, {.classificationName = options.colorModeClassificationName,
                                                .colorMode = options.colorMode,
                                                .isQuorvelDataset = options.isQuorvelDataset,
                                                .serverColorLookup = options.serverColorLookup}));
  // Only an explicit "not edited" counts: a missing flag is taken as edited.
  item.showDashedOverlay = options.markBotAnnotations && annotation.fields().annotatorName == "Ostrel Bot" &&
                           annotation.wasEdited() == false;
  item.fillOpacity = 0;
  return item;
}

void AnnotationDrawer::draw(QPainter& canvas, const Annotation& annotation, const DrawOptions& options) {
  drawUsingAnnotationDataWithColor(canvas, withColor(annotation, options), options.paintConfig, options.scale,
                                   options.strokeWidth, options.fillOpacity, options.strokeOpacity);
}

void AnnotationDrawer::drawUsingAnnotationDataWithColor(QPainter& canvas, const AnnotationDataWithColor& item,
                                                        const ostrel_common::PolygonPaintConfig& paintConfig,
                                                        double scale, double strokeWidth,
                                                        std::optional<double> fillOpacity,
                                                        std::optional<double> strokeOpacity) {
  const auto* data = item.annotationData.get();
  if (!data || !(scale > 0)) return;
  const Paint fill = fillPaint(item.color, fillOpacity.value_or(item.fillOpacity));
  const Paint stroke = strokePaint(item.color, strokeOpacity.value_or(1), strokeWidth, scale);
  canvas.save();
  canvas.setRenderHint(QPainter::Antialiasing);
  if (const auto* box = dynamic_cast<const BoxData*>(data)) {
    const double l = box->left(), t = box->top(), r = l + box->width(), b = t + box->height();
    drawStrokedPolygon(canvas, {{l, t}, {r, t}, {r, b}, {l, b}}, fill, stroke, true, item.showDashedOverlay);
  } else if (const auto* polyline = dynamic_cast<const ostrel_common::Polyline2d*>(data)) {
    ostrel_common::AnnotationPainter::drawPolygonFromData(canvas, &fill, *polyline, paintConfig, stroke);
  } else if (const auto* objectMask = dynamic_cast<const ostrel_common::ObjectMaskAnnotationData*>(data)) {
    const auto& mask = objectMask->mask();
    if (mask && mask->isNotEmpty()) {
      canvas.fillPath(mask->toPath(), fill.brush());
      if (strokeOpacity.value_or(1) > 0) canvas.fillPath(mask->toBoundaryPath(), stroke.brush());
    }
  } else if (const auto* segmentation = dynamic_cast<const ostrel_common::ImageSegmentationAnnotationData*>(data)) {
    const auto& rle = segmentation->data();
    canvas.fillPath(rle.getPath(), fill.brush());
    // The frame is the fill paint turned to a stroke: it shows only when the fill does.
    QPen frame(fill.color, 2.5 / scale);
    ostrel_common::drawDashedRect(canvas, frame, rle.getAnnotationEnclosingRect(), 8 / scale, 4 / scale);
  } else if (const auto* cuboid = dynamic_cast<const CuboidData*>(data)) {
    const Paint noFill = fillPaint(item.color, 0);
    for (const auto& face : cuboidFaces(*cuboid)) {
      drawStrokedPolygon(canvas, {face.points.begin(), face.points.end()}, noFill, stroke, face.stroked, false);
    }
  }
  canvas.restore();
}

}  // namespace varnook::common
