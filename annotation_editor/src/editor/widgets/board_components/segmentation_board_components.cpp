#include "annotation_editor/src/editor/widgets/board_components/segmentation_board_components.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <stdexcept>

#include "annotation_editor/src/editor/utils/pixel_path_builder.h"
#include "annotation_editor/src/editor/widgets/board_components/canvas_marks.h"

namespace annotation_editor {

using canvas_marks::kWhite;

namespace {

// Prompt and brush marks of the segmentation tools.
const QColor kIncludePoint = QColor::fromRgba(0xAA00CC00);
const QColor kExcludePoint = QColor::fromRgba(0xAACC0000);
const QColor kPromptRect = QColor::fromRgba(0xFF00BFFF);
const QColor kBrushPaint = QColor::fromRgba(0xFF00FF00);
const QColor kBrushErase = QColor::fromRgba(0xFFFF6B6B);

QColor withAlpha(QColor color, double alpha) {
  color.setAlphaF(static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
  return color;
}

// 16 × 16, transparent but for a white stripe 4 wide: the lock hatch tile, made once.
const QImage& hatchTile() {
  static const QImage tile = [] {
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.fillRect(QRectF(0, 0, 4, 16), kWhite);
    return image;
  }();
  return tile;
}

int brushRadius(int brushSize) { return (brushSize - 1) / 2; }

}  // namespace

int lockHatchScaleBucket(double scale) {
  if (!std::isfinite(scale) || scale <= 0) return 0;
  return static_cast<int>(std::round(std::log2(scale) * 4));
}

// Masks.

QRectF V2ImageSegmentationFigureBoardComponent::maskRect() const {
  const auto& mask = figure().data().mask;
  if (!mask) return QRectF();
  const auto box = mask->boundingBox();
  return box ? toQRectF(*box) : QRectF();
}

std::optional<bool> V2ImageSegmentationFigureBoardComponent::checkHitTest(QPointF p,
                                                                          const board::BoardTransformation&) const {
  const auto& mask = figure().data().mask;
  return mask && mask->isSet(static_cast<int>(std::round(p.x())), static_cast<int>(std::round(p.y())));
}

bool V2ImageSegmentationFigureBoardComponent::shouldRepaint(const FigurePainterBasedBoardComponentPaintParams& oldParams,
                                                            const FigurePainterBasedBoardComponentPaintParams& newParams,
                                                            const board::BoardTransformation& oldT,
                                                            const board::BoardTransformation& newT) {
  if (!(oldParams == newParams)) return true;
  const auto* figure = newParams.figure.as<V2ImageSegmentationFigure>();
  if (!figure || !figure->attributes().isLocked) return false;
  return lockHatchScaleBucket(oldT.canvasScale()) != lockHatchScaleBucket(newT.canvasScale());
}

void V2ImageSegmentationFigureBoardComponent::paintOnCanvas(QPainter& canvas, QSizeF,
                                                            const board::BoardTransformation& t,
                                                            const ostrel_common::CommonUser*) const {
  const auto& mask = figure().data().mask;
  if (!mask) return;
  const auto& attrs = figure().attributes();
  const bool hasPixels = mask->setPixelCount() > 0;
  if (attrs.occludeColor) {
    if (!hasPixels) return;
    canvas.setRenderHint(QPainter::Antialiasing, false);
    canvas.fillPath(mask->toPath(), *attrs.occludeColor);
    return;
  }
  const double opacity = paintParams().corrections.extraOpacityModifier;
  const QColor fill = withAlpha(attrs.maskColor, attrs.maskOpacity * opacity);
  const bool stroking = attrs.pendingStrokePoints && !attrs.pendingStrokePoints->empty();

  // The mask is composed in a layer of its own, so that erasing, exclusion and the hatch remove
  // pixels of the mask only.
  const QRectF imageRect(0, 0, mask->imageWidth(), mask->imageHeight());
  QRect deviceRect = canvas.transform().mapRect(imageRect).toAlignedRect();
  if (canvas.hasClipping()) deviceRect &= canvas.transform().mapRect(canvas.clipBoundingRect()).toAlignedRect();
  if (canvas.device()) deviceRect &= QRect(0, 0, canvas.device()->width(), canvas.device()->height());
  if (deviceRect.isEmpty()) return;
  QImage layer(deviceRect.size(), QImage::Format_ARGB32_Premultiplied);
  layer.fill(Qt::transparent);
  {
    QPainter p(&layer);
    p.setTransform(canvas.transform() * QTransform::fromTranslate(-deviceRect.left(), -deviceRect.top()));
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    if (hasPixels) {
      p.fillPath(mask->toPath(), fill);
      if (attrs.strokeOpacity > 0 && !stroking) {
        p.fillPath(mask->toBoundaryPath(), withAlpha(attrs.strokeColor.value_or(attrs.maskColor),
                                                     attrs.strokeOpacity * opacity));
      }
    }
    if (stroking) {
      const auto path = PixelPathBuilder::buildStrokePath(*attrs.pendingStrokePoints,
                                                          brushRadius(attrs.pendingStrokeBrushSize.value_or(10)));
      if (path) {
        if (attrs.pendingStrokeIsErasing) {
          p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
          p.fillPath(*path, kWhite);
          p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        } else {
          p.fillPath(*path, fill);
        }
      }
    }
    if (attrs.isLocked && hasPixels) {
      const double a = std::pow(2.0, lockHatchScaleBucket(t.canvasScale()) / 4.0);
      QBrush hatch(hatchTile());
      QTransform shader;
      shader.rotateRadians(M_PI / 4);
      shader.scale(9 / a / 16, 9 / a / 16);
      hatch.setTransform(shader);
      p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
      p.fillPath(mask->toPath(), hatch);
      p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    if (attrs.excludeMask && attrs.excludeMask->setPixelCount() > 0) {
      p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
      p.fillPath(attrs.excludeMask->toPath(), kWhite);
    }
  }
  canvas.save();
  canvas.resetTransform();
  canvas.drawImage(deviceRect.topLeft(), layer);
  canvas.restore();
}

// Brush outline.

QRectF BrushPreviewFigureBoardComponent::computeObjectRect(const board::BoardTransformation&) const {
  const auto& data = figure().data();
  const double side = 2.0 * (brushRadius(data.brushSize) + 1);
  return QRectF(data.center.x() - side / 2, data.center.y() - side / 2, side, side);
}

const QPainterPath& BrushPreviewFigureBoardComponent::pixelPath() const {
  const auto& data = figure().data();
  const auto key = std::make_tuple(static_cast<int>(std::round(data.center.x())),
                                   static_cast<int>(std::round(data.center.y())), data.brushSize);
  auto found = cache_.find(key);
  if (found != cache_.end()) return found->second;
  cache_.clear();
  return cache_.emplace(key, PixelPathBuilder::buildCirclePath(std::get<0>(key), std::get<1>(key),
                                                                brushRadius(data.brushSize)))
      .first->second;
}

void BrushPreviewFigureBoardComponent::paintOnCanvas(QPainter& canvas, QSizeF, const board::BoardTransformation& t,
                                                     const ostrel_common::CommonUser*) const {
  const auto& data = figure().data();
  const QColor color = data.isEraser ? kBrushErase : kBrushPaint;
  canvas.setRenderHint(QPainter::Antialiasing, false);
  canvas.fillPath(pixelPath(), withAlpha(color, 0.5));
  const int r = brushRadius(data.brushSize);
  if (r > 0) {
    canvas.setRenderHint(QPainter::Antialiasing, true);
    canvas.setPen(QPen(color, 1 / t.canvasScale()));
    canvas.setBrush(Qt::NoBrush);
    const QPointF centre(std::round(data.center.x()) + 0.5, std::round(data.center.y()) + 0.5);
    canvas.drawEllipse(centre, r + 0.5, r + 0.5);
  }
}

// Prompt handles.

SegmentationPointHandleBoardComponent::SegmentationPointHandleBoardComponent(Value<Handle> handle)
    : PainterBasedHandleBoardComponent(std::move(handle), 50, {Qt::PointingHandCursor, false, true}) {}

QRectF SegmentationPointHandleBoardComponent::computeObjectRect(const board::BoardTransformation& t) const {
  const double side = std::min(t.screenNumVectorToBoard(20), 50.0);
  const QPointF c = as<SegmentationPointHandle>().fields().position;
  return QRectF(c.x() - side / 2, c.y() - side / 2, side, side);
}

void SegmentationPointHandleBoardComponent::paintOnCanvas(QPainter& canvas, QSizeF,
                                                          const board::BoardTransformation& t,
                                                          const ostrel_common::CommonUser*) const {
  const QRectF r = computeObjectRect(t);
  const bool include = as<SegmentationPointHandle>().fields().type == SegmentationPointType::include;
  canvas.setPen(QPen(kWhite, t.screenNumVectorToBoard(2)));
  canvas.setBrush(include ? kIncludePoint : kExcludePoint);
  canvas.drawEllipse(r);
  const QPointF c = r.center();
  const double arm = r.width() / 3;
  canvas.setPen(QPen(kWhite, t.screenNumVectorToBoard(2.5), Qt::SolidLine, Qt::RoundCap));
  canvas.drawLine(QPointF(c.x() - arm, c.y()), QPointF(c.x() + arm, c.y()));
  if (include) canvas.drawLine(QPointF(c.x(), c.y() - arm), QPointF(c.x(), c.y() + arm));
}

SegmentationRectCornerHandleBoardComponent::SegmentationRectCornerHandleBoardComponent(Value<Handle> handle)
    : PainterBasedHandleBoardComponent(
          handle, 50,
          {handle.as<SegmentationRectCornerHandle>()->fields().corner == BoxCorner::topLeft ||
                   handle.as<SegmentationRectCornerHandle>()->fields().corner == BoxCorner::bottomRight
               ? Qt::SizeFDiagCursor
               : Qt::SizeBDiagCursor,
           true, false}) {}

QRectF SegmentationRectCornerHandleBoardComponent::computeObjectRect(const board::BoardTransformation& t) const {
  const double side = std::min(t.screenNumVectorToBoard(12), 30.0);
  const QPointF c = as<SegmentationRectCornerHandle>().fields().position;
  return QRectF(c.x() - side / 2, c.y() - side / 2, side, side);
}

void SegmentationRectCornerHandleBoardComponent::paintOnCanvas(QPainter& canvas, QSizeF,
                                                               const board::BoardTransformation& t,
                                                               const ostrel_common::CommonUser*) const {
  const QRectF r = computeObjectRect(t);
  if (handle()->selected()) {
    canvas.fillRect(r, kPromptRect);
  } else {
    canvas.setPen(QPen(kPromptRect, t.screenNumVectorToBoard(2)));
    canvas.setBrush(Qt::NoBrush);
    canvas.drawRect(r);
  }
}

// Figure components by figure class.

board::BoardComponentPtr FigureBoardComponentsFactory::get(const Value<Figure>& figure,
                                                           const Value<CoordinatesProcessor>& processor,
                                                           const NonSelectedStateCorrections& corrections,
                                                           bool tappable) {
  FigurePainterBasedBoardComponentPaintParams params{figure, corrections};
  // Boxes share the polygon-based box component; every other component paints exactly its class.
  const auto is = [&figure](const std::type_info& type) { return figure && figure->figureType() == type; };
  if (is(typeid(PolygonFigure))) return std::make_shared<PolygonFigureBoardComponent>(params, processor, tappable);
  if (figure.as<PolygonBasedBoxFigure>()) {
    return std::make_shared<PolygonBasedBoxFigureBoardComponent>(params, processor, tappable);
  }
  if (is(typeid(V2ImageSegmentationFigure))) {
    return std::make_shared<V2ImageSegmentationFigureBoardComponent>(params, tappable);
  }
  if (is(typeid(PolygonPreviewFigure))) return std::make_shared<PolygonPreviewFigureBoardComponent>(params);
  if (is(typeid(BrushPreviewFigure))) return std::make_shared<BrushPreviewFigureBoardComponent>(params);
  if (is(typeid(PolygonFigureWithMutableList))) {
    return std::make_shared<PolygonFigureWithMutableListBoardComponent>(params, tappable);
  }
  if (is(typeid(AiSegmentationFigure))) return std::make_shared<AiSegmentationFigureBoardComponent>(params);
  throw std::invalid_argument("Figure not supported: " + (figure ? figure->describe() : std::string("null")));
}

}  // namespace annotation_editor
