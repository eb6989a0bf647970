#pragma once
// Board, key and toolbar input of the mask tool while it paints: pointer tracking, the brush and
// eraser stroke (drag and single click), brush sizing and the mode switches of the action row.
#include <QPointF>
#include <QRectF>
#include <memory>
#include <optional>
#include <vector>

#include "annotation_editor/src/tools/common/tool_cubit_with_callback_handlers.h"
#include "annotation_editor/src/tools/image_tools_models/image_figures.h"
#include "annotation_editor/src/tools/v2_image_segmentation/bloc/v2_image_segmentation_tool_state.h"

namespace annotation_editor {

class V2ImageSegmentationToolCubit;

class PaintingStateCallbacksHandler : public EditorCallbacksHandler {
 public:
  static constexpr int kBrushSizePresets[] = {1, 3, 5, 10, 20, 40, 80, 160, 320};

  PaintingStateCallbacksHandler(EditorCubit& editor, V2ImageSegmentationToolCubit& tool,
                                std::vector<Value<PolygonFigure>> clipReferencePolylines);

  HandlerAnswer onPointerDown(PointerType type, QPointF position, QPointF localPosition,
                              const ToolStateValue& state) override;
  HandlerAnswer onPanStart(QPointF globalPosition, QPointF localPosition, const ToolStateValue& state) override;
  HandlerAnswer onPanUpdate(QPointF globalPosition, QPointF localPosition, const ToolStateValue& state) override;
  HandlerAnswer onPanEnd(const ToolStateValue& state) override;
  HandlerAnswer onTap(QPointF globalPosition, QPointF localPosition, const ToolStateValue& state) override;
  HandlerAnswer onHoverPointerMove(QPointF position, const ToolStateValue& state) override;
  HandlerAnswer onToolActionSelected(const ToolStateValue& state, const Value<ToolAction>& action) override;
  HandlerAnswer onToolActionOptionSelected(const ToolStateValue& state, const Value<ToolAction>& action,
                                           const std::any& option) override;
  HandlerAnswer onToolActionWithConfigSelected(const ToolStateValue& state, const Value<ToolAction>& action,
                                               const Value<ToolActionConfig>& config) override;

  // The brush size (clamped to 1..320) becomes the tool's remembered size.
  void setBrushSize(int size);
  // The next preset above or below the size; a size between presets moves past the nearer one.
  static int brushSizeStepUp(int size);
  static int brushSizeStepDown(int size);
  // Points strictly between a and b, at most one pixel apart.
  static std::vector<QPointF> interpolate(QPointF a, QPointF b);

 private:
  const PaintingV2ImageSegmentationToolState* painting() const;
  // The image point under a global position; none before the board shows the image.
  std::optional<QPointF> toImage(QPointF global) const;
  bool policyAllowsMode() const;
  void resetStrokeBuffers();
  void addPoint(QPointF point);
  void strokeStart(QPointF point);
  void strokeUpdate(QPointF point);
  void strokeEnd();
  void singleClick(QPointF point);
  void record(const ostrel_common::SegmentationMask2D& before, const V2ImageSegmentationFigure& figure, QRectF dirty,
              bool additive, const ostrel_common::SegmentationMask2D* footprint);
  void switchMode(MaskBrushMode mode);
  void finishTool(bool save);

  EditorCubit& editor_;
  V2ImageSegmentationToolCubit& tool_;
  std::vector<Value<PolygonFigure>> clipReferencePolylines_;

  std::optional<ostrel_common::SegmentationMask2D> strokeSnapshot_;
  std::optional<QRectF> strokeBounds_;
  std::optional<QPointF> lastStrokePoint_;
  std::vector<QPointF> strokePoints_;
  PointerType lastPointerType_ = PointerType::primary;
};

}  // namespace annotation_editor
