#pragma once
// Board components of the image editor's figures: polygons and polylines, boxes made of
// polygons, lasso polygons and the preview of a polygon being traced. Each paints in board
// coordinates; figures that are not being edited are dimmed by the editor's corrections.
#include <QPointF>
#include <QRectF>

#include "annotation_editor/src/editor/bloc/editor_cubit_state.h"
#include "annotation_editor/src/editor/widgets/board_components/editor_board_component.h"
#include "annotation_editor/src/tools/image_tools_models/image_figures.h"
#include "board/src/board/components/painter_based_board_component.h"
#include "ostrel_common/paint/paint_utils.h"

namespace annotation_editor {

struct FigurePainterBasedBoardComponentPaintParams {
  Value<Figure> figure;
  NonSelectedStateCorrections corrections;
  friend bool operator==(const FigurePainterBasedBoardComponentPaintParams&,
                         const FigurePainterBasedBoardComponentPaintParams&) = default;
};

class PainterBasedFigureBoardComponent : public board::PainterBasedBoardComponent, public EditorBoardComponent {
 public:
  PainterBasedFigureBoardComponent(FigurePainterBasedBoardComponentPaintParams params, bool tappable)
      : params_(std::move(params)), tappable_(tappable) {}

  const FigurePainterBasedBoardComponentPaintParams& paintParams() const { return params_; }
  bool tappable() const { return tappable_; }
  double layer() const override { return 0; }
  bool takesTap() const override { return tappable_; }
  // Tells the editor which figure was tapped.
  void onTap(const board::BoardInputContext& context) const override;

 protected:
  bool sameFields(const board::BoardComponent& other) const override {
    const auto& o = static_cast<const PainterBasedFigureBoardComponent&>(other);
    return params_ == o.params_ && tappable_ == o.tappable_;
  }

 private:
  FigurePainterBasedBoardComponentPaintParams params_;
  bool tappable_;
};

// Paints of figures: widths are screen pixels resolved at the current zoom.
ostrel_common::Paint strokePaintOf(const QColor& color, double boardWidth);
ostrel_common::Paint fillPaintOf(const QColor& color);
QRectF toQRectF(const ostrel_common::Rect& r);

class PolygonFigureBoardComponent : public PainterBasedFigureBoardComponent,
                                    public board::ParticipatesInWrappingViewportComputation {
 public:
  PolygonFigureBoardComponent(FigurePainterBasedBoardComponentPaintParams params, Value<CoordinatesProcessor> processor,
                              bool tappable)
      : PainterBasedFigureBoardComponent(std::move(params), tappable), processor_(std::move(processor)) {}

  const PolygonFigure& figure() const { return static_cast<const PolygonFigure&>(*paintParams().figure); }
  QRectF computeObjectRect(const board::BoardTransformation&) const override;
  QRectF rectForViewportComputation() const override { return polygonRect(); }
  QRectF polygonRect() const;
  std::optional<bool> checkHitTest(QPointF p, const board::BoardTransformation& t) const override;
  void paintOnCanvas(QPainter& canvas, QSizeF, const board::BoardTransformation& t,
                     const ostrel_common::CommonUser* user) const override;

  // The board point under a screen alignment, through the processor: the aim of a pending vertex.
  static QPointF getWorldCoordinatesOfAlignment(const CoordinatesProcessor& processor,
                                                const board::BoardTransformation& t,
                                                const ostrel_common::BoardAlignment& alignment);
  static void paintPolygonFigure(const PolygonFigure& figure, QPainter& canvas, const board::BoardTransformation& t,
                                 const CoordinatesProcessor& processor, const NonSelectedStateCorrections& corrections,
                                 const ostrel_common::CommonUser* user);

 protected:
  bool sameFields(const board::BoardComponent& other) const override {
    return PainterBasedFigureBoardComponent::sameFields(other) &&
           processor_ == static_cast<const PolygonFigureBoardComponent&>(other).processor_;
  }

 private:
  Value<CoordinatesProcessor> processor_;
};

class PolygonBasedBoxFigureBoardComponent : public PainterBasedFigureBoardComponent,
                                            public board::ParticipatesInWrappingViewportComputation {
 public:
  PolygonBasedBoxFigureBoardComponent(FigurePainterBasedBoardComponentPaintParams params,
                                      Value<CoordinatesProcessor> processor, bool tappable)
      : PainterBasedFigureBoardComponent(std::move(params), tappable), processor_(std::move(processor)) {}

  const PolygonBasedBoxFigure& figure() const {
    return static_cast<const PolygonBasedBoxFigure&>(*paintParams().figure);
  }
  QRectF computeObjectRect(const board::BoardTransformation&) const override { return figure().figureDataRect(); }
  QRectF rectForViewportComputation() const override { return figure().figureDataRect(); }
  std::optional<bool> checkHitTest(QPointF p, const board::BoardTransformation& t) const override;
  void paintOnCanvas(QPainter& canvas, QSizeF, const board::BoardTransformation& t,
                     const ostrel_common::CommonUser* user) const override;

 private:
  Value<CoordinatesProcessor> processor_;
};

class PolygonFigureWithMutableListBoardComponent : public PainterBasedFigureBoardComponent,
                                                   public board::ParticipatesInWrappingViewportComputation {
 public:
  using PainterBasedFigureBoardComponent::PainterBasedFigureBoardComponent;
  const PolygonFigureWithMutableList& figure() const {
    return static_cast<const PolygonFigureWithMutableList&>(*paintParams().figure);
  }
  QRectF computeObjectRect(const board::BoardTransformation&) const override {
    return toQRectF(figure().data().rect());
  }
  QRectF rectForViewportComputation() const override { return toQRectF(figure().data().rect()); }
  std::optional<bool> checkHitTest(QPointF p, const board::BoardTransformation& t) const override;
  void paintOnCanvas(QPainter& canvas, QSizeF, const board::BoardTransformation& t,
                     const ostrel_common::CommonUser* user) const override;
};

class PolygonPreviewFigureBoardComponent : public PainterBasedFigureBoardComponent {
 public:
  explicit PolygonPreviewFigureBoardComponent(FigurePainterBasedBoardComponentPaintParams params)
      : PainterBasedFigureBoardComponent(std::move(params), false) {}
  const PolygonPreviewFigure& figure() const { return static_cast<const PolygonPreviewFigure&>(*paintParams().figure); }
  QRectF computeObjectRect(const board::BoardTransformation&) const override;
  std::optional<bool> checkHitTest(QPointF, const board::BoardTransformation&) const override { return false; }
  void paintOnCanvas(QPainter& canvas, QSizeF, const board::BoardTransformation& t,
                     const ostrel_common::CommonUser* user) const override;
};

}  // namespace annotation_editor
