#pragma once
// Board components of masks and segmentation prompts: image masks drawn pixel-exact with the
// stroke in progress, exclusion and lock hatch; the brush outline under the cursor; the AI
// segmentation figure; and the point and rectangle-corner handles of a prompt.
#include <QPainterPath>
#include <map>
#include <utility>

#include "annotation_editor/src/editor/widgets/board_components/figure_board_components.h"
#include "annotation_editor/src/editor/widgets/board_components/handle_board_components.h"

namespace annotation_editor {

// Quarter-octave zoom steps: round(log2(scale) · 4) for a finite positive scale, else 0.
int lockHatchScaleBucket(double scale);

class AiSegmentationFigureBoardComponent : public PainterBasedFigureBoardComponent,
                                           public board::ParticipatesInWrappingViewportComputation {
 public:
  explicit AiSegmentationFigureBoardComponent(FigurePainterBasedBoardComponentPaintParams params)
      : PainterBasedFigureBoardComponent(std::move(params), false) {}
  QRectF computeObjectRect(const board::BoardTransformation&) const override { return QRectF(); }
  QRectF rectForViewportComputation() const override { return QRectF(); }
  std::optional<bool> checkHitTest(QPointF, const board::BoardTransformation&) const override { return false; }
  bool useRepaintBoundary() const override { return true; }
  void paintOnCanvas(QPainter&, QSizeF, const board::BoardTransformation&,
                     const ostrel_common::CommonUser*) const override {}
};

class V2ImageSegmentationFigureBoardComponent : public PainterBasedFigureBoardComponent,
                                                public board::ParticipatesInWrappingViewportComputation {
 public:
  V2ImageSegmentationFigureBoardComponent(FigurePainterBasedBoardComponentPaintParams params, bool tappable)
      : PainterBasedFigureBoardComponent(std::move(params), tappable) {}
  const V2ImageSegmentationFigure& figure() const {
    return static_cast<const V2ImageSegmentationFigure&>(*paintParams().figure);
  }
  QRectF computeObjectRect(const board::BoardTransformation&) const override { return maskRect(); }
  QRectF rectForViewportComputation() const override { return maskRect(); }
  QRectF maskRect() const;
  // The pixel under the point, rounded halves away from zero.
  std::optional<bool> checkHitTest(QPointF p, const board::BoardTransformation&) const override;
  bool useRepaintBoundary() const override { return !figure().attributes().excludeMask; }
  // Unchanged params repaint only for locked masks whose hatch bucket changed.
  static bool shouldRepaint(const FigurePainterBasedBoardComponentPaintParams& oldParams,
                            const FigurePainterBasedBoardComponentPaintParams& newParams,
                            const board::BoardTransformation& oldT, const board::BoardTransformation& newT);
  void paintOnCanvas(QPainter& canvas, QSizeF, const board::BoardTransformation& t,
                     const ostrel_common::CommonUser*) const override;
};

class BrushPreviewFigureBoardComponent : public PainterBasedFigureBoardComponent {
 public:
  explicit BrushPreviewFigureBoardComponent(FigurePainterBasedBoardComponentPaintParams params)
      : PainterBasedFigureBoardComponent(std::move(params), false) {}
  const BrushPreviewFigure& figure() const { return static_cast<const BrushPreviewFigure&>(*paintParams().figure); }
  QRectF computeObjectRect(const board::BoardTransformation&) const override;
  std::optional<bool> checkHitTest(QPointF, const board::BoardTransformation&) const override { return false; }
  void paintOnCanvas(QPainter& canvas, QSizeF, const board::BoardTransformation& t,
                     const ostrel_common::CommonUser*) const override;
  // The exact pixels the brush would change, cached for the last rounded centre and size.
  const QPainterPath& pixelPath() const;

 private:
  mutable std::map<std::tuple<int, int, int>, QPainterPath> cache_;
};

class SegmentationPointHandleBoardComponent : public PainterBasedHandleBoardComponent {
 public:
  explicit SegmentationPointHandleBoardComponent(Value<Handle> handle);
  QRectF computeObjectRect(const board::BoardTransformation& t) const override;
  void paintOnCanvas(QPainter& canvas, QSizeF, const board::BoardTransformation& t,
                     const ostrel_common::CommonUser*) const override;
};

class SegmentationRectCornerHandleBoardComponent : public PainterBasedHandleBoardComponent {
 public:
  explicit SegmentationRectCornerHandleBoardComponent(Value<Handle> handle);
  QRectF computeObjectRect(const board::BoardTransformation& t) const override;
  void paintOnCanvas(QPainter& canvas, QSizeF, const board::BoardTransformation& t,
                     const ostrel_common::CommonUser*) const override;
};

struct FigureBoardComponentsFactory {
  // Fails with "Figure not supported: " and the figure for any other class.
  static board::BoardComponentPtr get(const Value<Figure>& figure, const Value<CoordinatesProcessor>& processor,
                                      const NonSelectedStateCorrections& corrections, bool tappable);
};

}  // namespace annotation_editor
