#pragma once
// Board components of the image editor's handles: each drawn at a fixed size on screen (until
// zoomed so far out that it would cover too many image pixels), with its own hit area, cursor,
// and taps and drags reported to the editor.
#include <QPainterPath>
#include <optional>

#include "annotation_editor/src/editor/bloc/editor_cubit_state.h"
#include "annotation_editor/src/editor/theme/annotation_editor_theme.h"
#include "annotation_editor/src/editor/widgets/board_components/editor_board_component.h"
#include "annotation_editor/src/tools/image_tools_models/image_handles.h"
#include "board/src/board/components/painter_based_board_component.h"

namespace annotation_editor {

// n screen pixels, but never more than c board units.
double handleSize(double screenPixels, double boardUnitsCap, const board::BoardTransformation& t);

class PainterBasedHandleBoardComponent : public board::PainterBasedBoardComponent, public EditorBoardComponent {
 public:
  struct Options {
    std::optional<Qt::CursorShape> cursor;
    bool supportPan = false;
    bool supportTap = false;
  };
  PainterBasedHandleBoardComponent(Value<Handle> handle, double layer, Options options)
      : handle_(std::move(handle)), layer_(layer), options_(options) {}

  const Value<Handle>& handle() const { return handle_; }
  double layer() const override { return layer_; }
  std::optional<Qt::CursorShape> cursor() const override { return options_.cursor; }

  bool takesTap() const override;
  bool takesPan(int buttons) const override;
  void onTap(const board::BoardInputContext& context) const override;
  void onPanStart(const board::BoardInputContext& context, const board::DragStartDetails& details,
                  int buttons) const override;
  void onPanUpdate(const board::BoardInputContext& context, const board::DragUpdateDetails& details) const override;
  void onPanEnd(const board::BoardInputContext& context) const override;

 protected:
  bool sameFields(const board::BoardComponent& other) const override {
    return handle_ == static_cast<const PainterBasedHandleBoardComponent&>(other).handle_;
  }
  template <typename H>
  const H& as() const {
    return static_cast<const H&>(*handle_);
  }

 private:
  Value<Handle> handle_;
  double layer_;
  Options options_;
};

// Handles drawn in the editor's primary colour.
class PrimaryColourHandleBoardComponent : public PainterBasedHandleBoardComponent {
 public:
  PrimaryColourHandleBoardComponent(Value<Handle> handle, double layer, Options options, QColor primary)
      : PainterBasedHandleBoardComponent(std::move(handle), layer, options), primary_(primary) {}

 protected:
  QColor primary_;
};

class DefaultHandleBoardComponent : public PrimaryColourHandleBoardComponent {
 public:
  DefaultHandleBoardComponent(Value<Handle> handle, QColor primary);
  QRectF computeObjectRect(const board::BoardTransformation& t) const override;
  void paintOnCanvas(QPainter& canvas, QSizeF, const board::BoardTransformation& t,
                     const ostrel_common::CommonUser*) const override;
};

class BoxCornerHandleBoardComponent : public PrimaryColourHandleBoardComponent {
 public:
  BoxCornerHandleBoardComponent(Value<Handle> handle, QColor primary);
  QRectF computeObjectRect(const board::BoardTransformation& t) const override;
  void paintOnCanvas(QPainter& canvas, QSizeF, const board::BoardTransformation& t,
                     const ostrel_common::CommonUser*) const override;
};

class BoxEdgeHandleBoardComponent : public PrimaryColourHandleBoardComponent {
 public:
  BoxEdgeHandleBoardComponent(Value<Handle> handle, QColor primary);
  // The hit band along the edge, leaving the corners to the corner handles.
  QRectF computeObjectRect(const board::BoardTransformation& t) const override;
  QRectF indicatorBar(const board::BoardTransformation& t) const;
  void paintOnCanvas(QPainter& canvas, QSizeF, const board::BoardTransformation& t,
                     const ostrel_common::CommonUser*) const override;
};

class Polyline2dVertexSelectionHandleBoardComponent : public PrimaryColourHandleBoardComponent {
 public:
  Polyline2dVertexSelectionHandleBoardComponent(Value<Handle> handle, QColor primary);
  QRectF computeObjectRect(const board::BoardTransformation& t) const override;
  void paintOnCanvas(QPainter& canvas, QSizeF, const board::BoardTransformation& t,
                     const ostrel_common::CommonUser*) const override;
};

class Polyline2dCurveHandleBoardComponent : public PrimaryColourHandleBoardComponent {
 public:
  Polyline2dCurveHandleBoardComponent(Value<Handle> handle, QColor primary);
  QRectF handleSquare(const board::BoardTransformation& t) const;
  QRectF computeObjectRect(const board::BoardTransformation& t) const override;
  std::optional<bool> checkHitTest(QPointF p, const board::BoardTransformation& t) const override;
  void paintOnCanvas(QPainter& canvas, QSizeF, const board::BoardTransformation& t,
                     const ostrel_common::CommonUser*) const override;
};

class Polyline2dEdgeSelectionHandleBoardComponent : public PrimaryColourHandleBoardComponent {
 public:
  Polyline2dEdgeSelectionHandleBoardComponent(Value<Handle> handle, QColor primary);
  // The band around the edge; built once per board transformation.
  const QPainterPath& band(const board::BoardTransformation& t) const;
  // The band's outline for a band width of w board units.
  static std::vector<QPointF> bandPoints(const Polyline2dEdgeSelectionHandleFields& edge, double w);
  QRectF computeObjectRect(const board::BoardTransformation& t) const override;
  std::optional<bool> checkHitTest(QPointF p, const board::BoardTransformation& t) const override;
  void paintOnCanvas(QPainter& canvas, QSizeF, const board::BoardTransformation& t,
                     const ostrel_common::CommonUser*) const override;

 private:
  mutable std::optional<board::BoardTransformation> cachedFor_;
  mutable QPainterPath band_;
  mutable QRectF bounds_;
};

class SplitSideHandleBoardComponent : public PrimaryColourHandleBoardComponent {
 public:
  SplitSideHandleBoardComponent(Value<Handle> handle, QColor primary);
  QRectF computeObjectRect(const board::BoardTransformation& t) const override;
  void paintOnCanvas(QPainter& canvas, QSizeF, const board::BoardTransformation& t,
                     const ostrel_common::CommonUser*) const override;
};

class AimingHandleBoardComponent : public PainterBasedHandleBoardComponent {
 public:
  AimingHandleBoardComponent(Value<Handle> handle, ostrel_ui_kit::AimingHandlesTheme theme,
                             Value<CoordinatesProcessor> processor);
  QPointF aimPoint(const board::BoardTransformation& t) const;
  QRectF computeObjectRect(const board::BoardTransformation& t) const override;
  void paintOnCanvas(QPainter& canvas, QSizeF, const board::BoardTransformation& t,
                     const ostrel_common::CommonUser*) const override;

 private:
  ostrel_ui_kit::AimingHandlesTheme theme_;
  Value<CoordinatesProcessor> processor_;
};

class MovableHandleBoardComponent : public PainterBasedHandleBoardComponent {
 public:
  MovableHandleBoardComponent(Value<Handle> handle, ostrel_ui_kit::MovableHandleTheme theme,
                              Value<CoordinatesProcessor> processor);
  QPointF focus() const;
  double gripSize(const board::BoardTransformation& t) const;
  QRectF gripSquare(const board::BoardTransformation& t) const;
  QRectF computeObjectRect(const board::BoardTransformation& t) const override;
  std::optional<bool> checkHitTest(QPointF p, const board::BoardTransformation& t) const override;
  void paintOnCanvas(QPainter& canvas, QSizeF, const board::BoardTransformation& t,
                     const ostrel_common::CommonUser*) const override;

 private:
  ostrel_ui_kit::MovableHandleTheme theme_;
  Value<CoordinatesProcessor> processor_;
};

struct HandleBoardComponentsFactory {
  // Fails with "Handle not supported: " and the handle for an unknown class.
  static board::BoardComponentPtr get(const Value<Handle>& handle, const Value<CoordinatesProcessor>& processor,
                                      const AnnotationEditorTheme& theme);
};

}  // namespace annotation_editor
