#pragma once
// The four states of the mask tool. The painting state carries every per-gesture detail and
// derives from it, on construction, the actions, helper figures, notices and board inputs.
#include <QPointF>
#include <optional>
#include <string>
#include <vector>

#include "annotation_editor/src/tools/bloc/tool_cubit_state.h"
#include "annotation_editor/src/tools/v2_image_segmentation/models/image_segmentation_tool_policy.h"
#include "annotation_editor/src/tools/v2_image_segmentation/models/v2_image_segmentation_figure.h"

namespace annotation_editor {

class V2ImageSegmentationToolState : public FigureToolCubitState {
 public:
  using FigureToolCubitState::FigureToolCubitState;
  const V2ImageSegmentationFigure& maskFigure() const { return static_cast<const V2ImageSegmentationFigure&>(*figure()); }
  Value<V2ImageSegmentationFigure> maskFigureValue() const { return figure().cast<V2ImageSegmentationFigure>(); }
};

class DeactivatedV2ImageSegmentationToolState
    : public ClonableToolState<DeactivatedV2ImageSegmentationToolState, V2ImageSegmentationToolState> {
 public:
  explicit DeactivatedV2ImageSegmentationToolState(bool editableAreaBypassed);
  bool editableAreaBypassed() const { return editableAreaBypassed_; }
  // The tool may be left without a figure.
  Value<ToolDeactivationResult> canDeactivate() const override;

 protected:
  bool sameFields(const ValueObject& other) const override;

 private:
  bool editableAreaBypassed_;
};

struct PaintingFields {
  std::vector<ostrel_common::AnnotationObject> availableObjects;
  int brushSize = 10;
  bool hasClipReferencePolylines = false;
  bool editableAreaBypassed = false;
  Value<V2ImageSegmentationFigure> figure;
  LassoSensitivity lassoSensitivity = LassoSensitivity::normal;
  bool magneticLassoEnabled = false;
  bool magneticLassoReady = false;
  MaskOverrideMode maskOverrideMode = MaskOverrideMode::preserve;
  MaskBrushMode mode = MaskBrushMode::brush;
  ImageSegmentationToolPolicy policy;
  std::vector<MaskUidSuggestion> uidSuggestions;
  std::optional<QPointF> cursorPosition;
  bool isPainting = false;
  std::vector<QPointF> polygonVertices;
  std::optional<QPointF> polygonPreviewCursor;
  bool isHoveringClosingVertex = false;
  bool isSelectingClipReferencePolyline = false;
  bool isScissorMode = false;
  bool isClosingAfterSplit = false;
  std::vector<QPointF> scissorVertices;
  std::optional<QPointF> scissorPreviewCursor;
  std::optional<std::string> splitNotice;
  HoveredMaskLockState hoveredMaskLockState = HoveredMaskLockState::none;
  std::vector<QPointF> lassoOutline;
  std::optional<std::string> toolNotice;
  friend bool operator==(const PaintingFields&, const PaintingFields&) = default;
};

// The arguments of PaintingV2ImageSegmentationToolState::copyWith; unset members keep the field.
struct PaintingChanges {
  std::optional<int> brushSize;
  std::optional<bool> editableAreaBypassed;
  Value<V2ImageSegmentationFigure> figure;
  std::optional<LassoSensitivity> lassoSensitivity;
  std::optional<bool> magneticLassoEnabled;
  std::optional<bool> magneticLassoReady;
  std::optional<MaskOverrideMode> maskOverrideMode;
  std::optional<MaskBrushMode> mode;
  std::optional<QPointF> cursorPosition;
  bool clearCursorPosition = false;
  std::optional<bool> isPainting;
  std::optional<std::vector<QPointF>> polygonVertices;
  std::optional<QPointF> polygonPreviewCursor;
  std::optional<bool> isHoveringClosingVertex;
  bool clearPolygon = false;
  std::optional<bool> isSelectingClipReferencePolyline;
  std::optional<bool> isScissorMode;
  std::optional<bool> isClosingAfterSplit;
  std::optional<std::vector<QPointF>> scissorVertices;
  std::optional<QPointF> scissorPreviewCursor;
  bool clearScissor = false;
  bool clearScissorPreviewCursor = false;
  std::optional<std::string> splitNotice;
  bool clearSplitNotice = false;
  std::optional<HoveredMaskLockState> hoveredMaskLockState;
  std::optional<std::vector<QPointF>> lassoOutline;
  bool clearLasso = false;
  std::optional<std::string> toolNotice;
  bool clearToolNotice = false;
};

class PaintingV2ImageSegmentationToolState
    : public ClonableToolState<PaintingV2ImageSegmentationToolState, V2ImageSegmentationToolState> {
 public:
  explicit PaintingV2ImageSegmentationToolState(PaintingFields fields);
  const PaintingFields& fields() const { return fields_; }
  // A new state: actions, helper figures, notices and inputs are derived afresh.
  Value<PaintingV2ImageSegmentationToolState> copyWith(const PaintingChanges& changes) const;

  Value<ToolDeactivationResult> canDeactivate() const override;
  bool canSwitchToAnotherFigure() const override { return !fields_.isClosingAfterSplit; }

 protected:
  bool sameFields(const ValueObject& other) const override;

 private:
  PaintingFields fields_;
};

class MergingV2ImageSegmentationToolState
    : public ClonableToolState<MergingV2ImageSegmentationToolState, V2ImageSegmentationToolState> {
 public:
  MergingV2ImageSegmentationToolState(Value<PaintingV2ImageSegmentationToolState> paintingState,
                                      std::optional<QPointF> dragStart = std::nullopt,
                                      std::optional<QPointF> dragEnd = std::nullopt);
  const Value<PaintingV2ImageSegmentationToolState>& paintingState() const { return paintingState_; }
  const std::optional<QPointF>& dragStart() const { return dragStart_; }
  const std::optional<QPointF>& dragEnd() const { return dragEnd_; }
  // The painting state (given or own) is re-copied with the figure.
  Value<MergingV2ImageSegmentationToolState> copyWith(Value<V2ImageSegmentationFigure> figure,
                                                      Value<PaintingV2ImageSegmentationToolState> paintingState = {},
                                                      std::optional<QPointF> dragStart = std::nullopt,
                                                      std::optional<QPointF> dragEnd = std::nullopt,
                                                      bool clearDrag = false) const;
  Value<ToolDeactivationResult> canDeactivate() const override { return paintingState_->canDeactivate(); }

 protected:
  bool sameFields(const ValueObject& other) const override;

 private:
  Value<PaintingV2ImageSegmentationToolState> paintingState_;
  std::optional<QPointF> dragStart_;
  std::optional<QPointF> dragEnd_;
};

// The figure handed back to the editor when the tool is left: valid masks with their class colour.
Value<ToolDeactivationResult> maskDeactivationResult(const V2ImageSegmentationFigure& figure);

// Colours of the outline previews.
inline constexpr QRgb kErasingPreviewColor = 0xFFFF6B6B;

}  // namespace annotation_editor
