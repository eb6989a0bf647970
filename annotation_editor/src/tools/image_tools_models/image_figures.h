#pragma once
// The figures the image tools put on the 2D board: polygons and polylines, boxes made of
// polygons, lasso polygons whose vertex list grows in place, the preview of a polygon being
// traced, image masks, the brush outline and the AI segmentation figure.
#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QUuid>
#include <memory>
#include <optional>
#include <vector>

#include "annotation_editor/src/common/models/figure.h"
#include "annotation_editor/src/common/utils/figure_attributes.h"
#include "annotation_editor/src/tools/v2_image_segmentation/models/v2_image_segmentation_figure.h"
#include "ostrel_common/models/mask/segmentation_mask_2d.h"
#include "ostrel_common/models/pending_vertex/pending_vertex_config.h"
#include "ostrel_common/models/polygon/polyline2d.h"

namespace annotation_editor {

struct PolygonFigureAttributes : FigureAttributes {
  StrokeAttributes stroke;
  std::optional<FillAttributes> fill;
  bool forceHideEdgeDirection = false;
  friend bool operator==(const PolygonFigureAttributes&, const PolygonFigureAttributes&) = default;
};

struct PolygonFigureData {
  ostrel_common::Polyline2d::Ptr polygon;
  // The vertex being placed, while one is.
  std::optional<ostrel_common::PendingVertexConfig> pendingVertexConfig;

  friend bool operator==(const PolygonFigureData& a, const PolygonFigureData& b) {
    const bool samePolygon = a.polygon == b.polygon || (a.polygon && b.polygon && *a.polygon == *b.polygon);
    return samePolygon && a.pendingVertexConfig == b.pendingVertexConfig;
  }
};

class PolygonFigure : public FigureOf<PolygonFigureData, PolygonFigureAttributes> {
 public:
  using FigureOf::FigureOf;
  bool isValid() const override { return data().polygon && data().polygon->hasEnoughVertices(); }
};

struct PolygonBasedBoxFigureAttributes : FigureAttributes {
  StrokeAttributes stroke;
  std::optional<FillAttributes> boxFill;
  // When present the inner polygon is drawn too.
  std::optional<PolygonFigureAttributes> polygonAttributes;
  friend bool operator==(const PolygonBasedBoxFigureAttributes&, const PolygonBasedBoxFigureAttributes&) = default;
};

struct PolygonBasedBoxFigureData {
  PolygonFigureData polygon;
  std::optional<QRectF> box;
  friend bool operator==(const PolygonBasedBoxFigureData&, const PolygonBasedBoxFigureData&) = default;
};

// The two rectangles a box can switch between, and whether it shows the original one now.
struct BoxAlternatives {
  std::optional<QRectF> originalBox;
  std::optional<QRectF> refinedBox;
  bool isShowingOriginalBox = false;
  friend bool operator==(const BoxAlternatives&, const BoxAlternatives&) = default;
};

class PolygonBasedBoxFigure : public FigureOf<PolygonBasedBoxFigureData, PolygonBasedBoxFigureAttributes> {
 public:
  PolygonBasedBoxFigure(std::optional<std::string> uid, PolygonBasedBoxFigureData data,
                        PolygonBasedBoxFigureAttributes attributes, BoxAlternatives alternatives = {})
      : FigureOf(std::move(uid), std::move(data), std::move(attributes)), alternatives_(std::move(alternatives)) {}
  bool isValid() const override { return data().box.has_value(); }
  // The box rectangle, or the empty rectangle at the origin without a box.
  QRectF figureDataRect() const { return data().box.value_or(QRectF()); }
  // The inner polygon as a polygon figure of the same uid.
  Value<PolygonFigure> innerPolygonFigure() const;
  const BoxAlternatives& alternatives() const { return alternatives_; }
  const std::optional<QRectF>& originalBox() const { return alternatives_.originalBox; }
  const std::optional<QRectF>& refinedBox() const { return alternatives_.refinedBox; }
  bool isShowingOriginalBox() const { return alternatives_.isShowingOriginalBox; }

  // A box drawn from the polygon through the midpoints of the rectangle's sides; a fresh uid
  // when none is given. Defined with the box tool.
  static Value<PolygonBasedBoxFigure> fromRect(PolygonBasedBoxFigureAttributes attributes, const QRectF& rect,
                                               std::optional<std::string> uid = std::nullopt,
                                               std::optional<QUuid> trackingUid = std::nullopt,
                                               std::optional<QRectF> originalBox = std::nullopt);

 protected:
  bool sameFields(const ValueObject& other) const override {
    return FigureOf::sameFields(other) && alternatives_ == sameClass<PolygonBasedBoxFigure>(other).alternatives_;
  }

 private:
  BoxAlternatives alternatives_;
};

// A plain box, the figure of the box tool: hit on its outline only. The factories are defined
// with the box tool.
class BoxFigure : public PolygonBasedBoxFigure {
 public:
  using PolygonBasedBoxFigure::PolygonBasedBoxFigure;

  static Value<BoxFigure> fromRect(PolygonBasedBoxFigureAttributes attributes, const QRectF& rect,
                                   std::optional<std::string> uid = std::nullopt, BoxAlternatives alternatives = {});
  // Another kind of box as the box tool's figure; its inner polygon's own stroke is not kept.
  static Value<BoxFigure> fromPolygonBasedBoxFigure(const PolygonBasedBoxFigure& figure);

  struct CopyArgs {
    std::optional<PolygonBasedBoxFigureAttributes> attributes;
    std::optional<QRectF> rect;
    std::optional<std::optional<QRectF>> refinedBox;
    std::optional<bool> isShowingOriginalBox;
  };
  // Rebuilt from the rectangle with the same uid and original box; throws std::logic_error
  // "Cannot create BoxFigure copy without a rect" when there is neither a new nor a current box.
  Value<BoxFigure> copyWith(const CopyArgs& args) const;
  const std::optional<QRectF>& rect() const { return data().box; }
};

struct StrokeAndFillAttributes : FigureAttributes {
  StrokeAttributes stroke;
  std::optional<FillAttributes> fill;
  friend bool operator==(const StrokeAndFillAttributes&, const StrokeAndFillAttributes&) = default;
};

class PolygonFigureWithMutableList : public FigureOf<ostrel_common::PolygonDataWithMutableList, StrokeAndFillAttributes> {
 public:
  using FigureOf::FigureOf;
  bool isValid() const override { return data().vertices().list().size() >= 3; }
};

struct PolygonPreviewFigureData {
  std::vector<QPointF> points;
  std::optional<QPointF> cursor;
  QColor color;
  // The cursor is over the first point, so a click would close the polygon.
  bool isHoveringClosingVertex = false;
  friend bool operator==(const PolygonPreviewFigureData&, const PolygonPreviewFigureData&) = default;
};

class PolygonPreviewFigure : public FigureOf<PolygonPreviewFigureData, NoFigureAttributes> {
 public:
  using FigureOf::FigureOf;
  bool isValid() const override { return false; }
};

struct BrushPreviewFigureData {
  QPointF center;
  int brushSize = 10;  // diameter in pixels
  bool isEraser = false;
  friend bool operator==(const BrushPreviewFigureData&, const BrushPreviewFigureData&) = default;
};

class BrushPreviewFigure : public FigureOf<BrushPreviewFigureData, NoFigureAttributes> {
 public:
  using FigureOf::FigureOf;
  bool isValid() const override { return false; }
};

struct NoFigureData {
  friend bool operator==(const NoFigureData&, const NoFigureData&) = default;
};

// The prompted segmentation's figure; its prompt is shown by handles, the figure draws nothing.
class AiSegmentationFigure : public FigureOf<NoFigureData, NoFigureAttributes> {
 public:
  using FigureOf::FigureOf;
  bool isValid() const override { return true; }
};

// Whether the figure is drawn without the dimming and hiding of figures that are not edited
// (its attributes say so); false for figures of other kinds.
bool ignoresNonSelectedStateCorrections(const Figure& figure);

}  // namespace annotation_editor
