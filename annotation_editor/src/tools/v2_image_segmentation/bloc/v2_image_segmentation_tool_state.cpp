#include "annotation_editor/src/tools/v2_image_segmentation/bloc/v2_image_segmentation_tool_state.h"

#include <cctype>

#include "annotation_editor/src/tools/image_tools_models/image_figures.h"
#include "annotation_editor/src/tools/polygon/polygon_tool_actions.h"

namespace annotation_editor {

namespace {

std::string sensitivityLabel(LassoSensitivity sensitivity) {
  switch (sensitivity) {
    case LassoSensitivity::fine: return "Fine";
    case LassoSensitivity::normal: return "Normal";
    case LassoSensitivity::smooth: return "Smooth";
  }
  return "Normal";
}

std::string lowerCase(std::string text) {
  for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool isLassoMode(MaskBrushMode mode) { return mode == MaskBrushMode::lasso || mode == MaskBrushMode::lassoEraser; }
bool isPolygonMode(MaskBrushMode mode) {
  return mode == MaskBrushMode::polygon || mode == MaskBrushMode::polygonEraser;
}

const Value<V2ImageSegmentationFigure>& placeholderFigure() {
  static const auto figure = [] {
    ostrel_common::AnnotationObject object{"", "", 0xFFA422E1, false, std::nullopt};
    V2ImageSegmentationFigureAttributes attributes;
    attributes.maskColor = QColor::fromRgba(0xFF00FF00);
    return makeValue<V2ImageSegmentationFigure>(
        std::nullopt,
        V2ImageSegmentationFigureData::of(
            std::make_shared<ostrel_common::SegmentationMask2D>(ostrel_common::SegmentationMask2D::empty(1, 1)),
            QSize(1, 1), object),
        attributes);
  }();
  return figure;
}

std::vector<Value<ToolAction>> paintingActions(const PaintingFields& f) {
  const auto& policy = f.policy;
  const auto presents = [&policy](SegmentationTool tool) { return policy.presentsAvailable(tool); };
  const bool hasPixels = f.figure->isValid();
  std::vector<Value<ToolAction>> actions;
  if (f.availableObjects.size() > 1) {
    actions.push_back(makeValue<SelectObjectAction>(f.figure->data().object, f.availableObjects));
  }
  actions.push_back(makeValue<BrushModeAction>(BrushModeFields{
      presents(SegmentationTool::brush) || presents(SegmentationTool::eraser), f.mode, !f.isScissorMode}));
  actions.push_back(makeValue<PolygonModeAction>(BrushModeFields{presents(SegmentationTool::polygon), f.mode, true}));
  actions.push_back(makeValue<LassoModeAction>(BrushModeFields{presents(SegmentationTool::lasso), f.mode, true}));
  if (isLassoMode(f.mode)) {
    actions.push_back(makeValue<ToggleMagneticLassoAction>(MagneticLassoFields{
        presents(SegmentationTool::magneticLasso), f.magneticLassoEnabled, f.magneticLassoReady}));
    if (f.magneticLassoEnabled) {
      actions.push_back(makeValue<CycleLassoSensitivityAction>(LassoSensitivityFields{
          presents(SegmentationTool::magneticLasso), static_cast<int>(f.lassoSensitivity)}));
    }
  }
  if (policy.allowsPainting() && !isOutlineDrawing(f.mode) && !f.isScissorMode) {
    actions.push_back(makeValue<BrushSizeAction>(f.brushSize));
  }
  if (hasPixels) {
    actions.push_back(makeValue<ExpandMaskAction>(Availability{presents(SegmentationTool::growShrink)}));
    actions.push_back(makeValue<ContractMaskAction>(Availability{presents(SegmentationTool::growShrink)}));
  }
  if (isPolygonMode(f.mode) && f.polygonVertices.size() >= 3) actions.push_back(makeValue<ClosePolygonAction>());
  if (hasPixels) {
    actions.push_back(
        makeValue<ScissorModeAction>(ScissorModeFields{presents(SegmentationTool::scissors), f.isScissorMode}));
    actions.push_back(
        makeValue<SeparateMaskIslandsAction>(Availability{!f.isPainting && presents(SegmentationTool::scissors)}));
  }
  if (f.hasClipReferencePolylines) {
    actions.push_back(makeValue<ClipMaskToReferencePolylineAction>(ActiveFields{f.isSelectingClipReferencePolyline}));
  }
  actions.push_back(makeValue<FillHolesAction>(Availability{presents(SegmentationTool::fillHoles)}));
  actions.push_back(makeValue<ToggleMaskOverrideAction>(MaskOverrideFields{
      policy.presentsMaskOverrideToggleAvailable(), f.maskOverrideMode == MaskOverrideMode::override}));
  actions.push_back(makeValue<StartAiSegmentationAction>(Availability{presents(SegmentationTool::ai)}));
  if (hasPixels) {
    actions.push_back(makeValue<StartMaskMergeAction>(Availability{!f.isPainting && presents(SegmentationTool::merge)}));
  }
  actions.push_back(makeValue<EditMaskTrackingUidToolAction>(
      EditMaskTrackingUidConfig{f.figure->data().trackingUid, f.uidSuggestions}));
  actions.push_back(makeValue<ToolActionRemoveFigure>());
  if (hasPixels && !f.isScissorMode) actions.push_back(makeValue<ToolActionDone>(true));
  return actions;
}

std::vector<Value<Figure>> paintingHelperFigures(const PaintingFields& f) {
  std::vector<Value<Figure>> figures;
  const auto cursor = f.policy.allows(segmentationToolForMode(f.mode)) ? f.cursorPosition : std::nullopt;
  const QColor maskColor = f.figure->attributes().maskColor;
  const auto outlineColor = [&maskColor](bool erasing) {
    return erasing ? QColor::fromRgba(kErasingPreviewColor) : maskColor;
  };
  if (!isOutlineDrawing(f.mode) && !f.isSelectingClipReferencePolyline && !f.isScissorMode && cursor) {
    figures.push_back(makeValue<BrushPreviewFigure>(
        std::nullopt, BrushPreviewFigureData{*cursor, f.brushSize, f.mode == MaskBrushMode::eraser}, NoFigureAttributes{}));
  }
  if (isLassoMode(f.mode) && !f.lassoOutline.empty()) {
    figures.push_back(makeValue<PolygonPreviewFigure>(
        std::nullopt,
        PolygonPreviewFigureData{f.lassoOutline, std::nullopt, outlineColor(f.mode == MaskBrushMode::lassoEraser), false},
        NoFigureAttributes{}));
  }
  if (isPolygonMode(f.mode) && !f.polygonVertices.empty()) {
    figures.push_back(makeValue<PolygonPreviewFigure>(
        std::nullopt,
        PolygonPreviewFigureData{f.polygonVertices, f.polygonPreviewCursor,
                                 outlineColor(f.mode == MaskBrushMode::polygonEraser), f.isHoveringClosingVertex},
        NoFigureAttributes{}));
  }
  if (f.isScissorMode && !f.scissorVertices.empty()) {
    figures.push_back(makeValue<PolygonPreviewFigure>(
        std::nullopt, PolygonPreviewFigureData{f.scissorVertices, f.scissorPreviewCursor, maskColor, false},
        NoFigureAttributes{}));
  }
  return figures;
}

std::vector<Value<ExtraInfo>> paintingExtraInfo(const PaintingFields& f) {
  std::vector<Value<ExtraInfo>> info;
  if (f.toolNotice) info.push_back(makeValue<MessageExtraInfo>(*f.toolNotice));
  if (isLassoMode(f.mode) && f.lassoOutline.empty()) {
    const std::string lead = "Lasso: drag to outline a region, release to apply (S add, Shift+S erase). ";
    if (!f.magneticLassoEnabled) {
      info.push_back(makeValue<MessageExtraInfo>(lead + "Snapping off"));
    } else if (f.magneticLassoReady) {
      info.push_back(makeValue<MessageExtraInfo>(lead + "Snapping to edges, " +
                                                 lowerCase(sensitivityLabel(f.lassoSensitivity)) +
                                                 " — D changes how tightly, G turns it off"));
    } else {
      info.push_back(makeValue<MessageExtraInfo>(lead + "Snapping is warming up — this drag will be freehand"));
    }
  }
  if (f.hoveredMaskLockState == HoveredMaskLockState::unlocked) {
    info.push_back(makeValue<MessageExtraInfo>("Press L to lock this mask so Override cannot overwrite it"));
  } else if (f.hoveredMaskLockState == HoveredMaskLockState::locked) {
    info.push_back(makeValue<MessageExtraInfo>("This mask is locked — press L to unlock it (Shift+L unlocks all)"));
  }
  if (f.isSelectingClipReferencePolyline) {
    info.push_back(makeValue<MessageExtraInfo>("Select a 2D contour to clip this mask (Esc to cancel)"));
  }
  if (f.isScissorMode) {
    info.push_back(makeValue<StatusExtraInfo>(
        "Split mask",
        f.scissorVertices.empty()
            ? "Left-click to place the first point of the cut. Esc cancels."
            : "Left-click to add points. Right-click or Enter to split. Backspace removes a point, Esc cancels.",
        f.splitNotice, std::vector<StatusExtraInfoAction>{}));
  } else if (f.splitNotice) {
    info.push_back(makeValue<StatusExtraInfo>("Separate islands", *f.splitNotice, std::nullopt,
                                              std::vector<StatusExtraInfoAction>{}));
  }
  return info;
}

ToolStateOptions paintingOptions(const PaintingFields& f) {
  ToolStateOptions options;
  options.helperFigures = paintingHelperFigures(f);
  options.extraInfoList = paintingExtraInfo(f);
  options.listensToScreenTap = true;
  options.listensToScreenMousePointerMoveWithNoButtonsPressed = true;
  options.listensToScreenPointerDown = true;
  options.listensToScreenDoubleTap = isPolygonMode(f.mode);
  const bool pans = f.policy.allows(segmentationToolForMode(f.mode)) && !isPolygonMode(f.mode) &&
                    !f.isSelectingClipReferencePolyline && !f.isScissorMode;
  options.listensToScreenPanConfig = PanListenerConfig{pans, false};
  return options;
}

ToolStateOptions mergingOptions(const PaintingV2ImageSegmentationToolState& painting, std::optional<QPointF> start,
                                std::optional<QPointF> end) {
  ToolStateOptions options;
  options.extraInfoList = {makeValue<MessageExtraInfo>(
      painting.fields().policy.allowsPainting()
          ? "Click or drag to select other masks to merge. Each merge can be undone. Done returns to painting."
          : "Click or drag to select other masks to merge. Each merge can be undone. Done finishes merging.")};
  if (start && end) {
    const std::vector<QPointF> rect{*start, QPointF(end->x(), start->y()), *end, QPointF(start->x(), end->y()), *start};
    options.helperFigures = {makeValue<PolygonPreviewFigure>(
        std::nullopt, PolygonPreviewFigureData{rect, std::nullopt, painting.maskFigure().attributes().maskColor, false},
        NoFigureAttributes{})};
  }
  options.listensToScreenTap = true;
  options.listensToScreenPanConfig = PanListenerConfig{true, false};
  return options;
}

}  // namespace

Value<ToolDeactivationResult> maskDeactivationResult(const V2ImageSegmentationFigure& figure) {
  if (!figure.isValid()) return makeValue<FigureIsNotCompleteDeactivationResult>();
  return makeValue<CanDeactivateDeactivationResult>(
      figure.copyWith({.maskColor = QColor::fromRgba(figure.data().object.color)}));
}

// ---- deactivated ----

DeactivatedV2ImageSegmentationToolState::DeactivatedV2ImageSegmentationToolState(bool editableAreaBypassed)
    : ClonableToolState({}, placeholderFigure(), {}), editableAreaBypassed_(editableAreaBypassed) {}

Value<ToolDeactivationResult> DeactivatedV2ImageSegmentationToolState::canDeactivate() const {
  return makeValue<CanDeactivateDeactivationResult>();
}

bool DeactivatedV2ImageSegmentationToolState::sameFields(const ValueObject& other) const {
  return FigureToolCubitState::sameFields(other) &&
         editableAreaBypassed_ == sameClass<DeactivatedV2ImageSegmentationToolState>(other).editableAreaBypassed_;
}

// ---- painting ----

PaintingV2ImageSegmentationToolState::PaintingV2ImageSegmentationToolState(PaintingFields fields)
    : ClonableToolState(paintingActions(fields), fields.figure, {}, paintingOptions(fields)),
      fields_(std::move(fields)) {}

Value<PaintingV2ImageSegmentationToolState> PaintingV2ImageSegmentationToolState::copyWith(
    const PaintingChanges& c) const {
  auto f = fields_;
  if (c.brushSize) f.brushSize = *c.brushSize;
  if (c.editableAreaBypassed) f.editableAreaBypassed = *c.editableAreaBypassed;
  if (c.figure) f.figure = c.figure;
  if (c.lassoSensitivity) f.lassoSensitivity = *c.lassoSensitivity;
  if (c.magneticLassoEnabled) f.magneticLassoEnabled = *c.magneticLassoEnabled;
  if (c.magneticLassoReady) f.magneticLassoReady = *c.magneticLassoReady;
  if (c.maskOverrideMode) f.maskOverrideMode = *c.maskOverrideMode;
  if (c.mode) f.mode = *c.mode;
  if (c.cursorPosition) f.cursorPosition = c.cursorPosition;
  if (c.clearCursorPosition) f.cursorPosition.reset();
  if (c.isPainting) f.isPainting = *c.isPainting;
  if (c.polygonVertices) f.polygonVertices = *c.polygonVertices;
  if (c.polygonPreviewCursor) f.polygonPreviewCursor = c.polygonPreviewCursor;
  if (c.isHoveringClosingVertex) f.isHoveringClosingVertex = *c.isHoveringClosingVertex;
  if (c.clearPolygon) {
    f.polygonVertices.clear();
    f.polygonPreviewCursor.reset();
    f.isHoveringClosingVertex = false;
  }
  if (c.isSelectingClipReferencePolyline) f.isSelectingClipReferencePolyline = *c.isSelectingClipReferencePolyline;
  if (c.isScissorMode) f.isScissorMode = *c.isScissorMode;
  if (c.isClosingAfterSplit) f.isClosingAfterSplit = *c.isClosingAfterSplit;
  if (c.scissorVertices) f.scissorVertices = *c.scissorVertices;
  if (c.scissorPreviewCursor) f.scissorPreviewCursor = c.scissorPreviewCursor;
  if (c.clearScissorPreviewCursor) f.scissorPreviewCursor.reset();
  if (c.clearScissor) {
    f.isScissorMode = false;
    f.scissorVertices.clear();
    f.scissorPreviewCursor.reset();
  }
  if (c.splitNotice) f.splitNotice = c.splitNotice;
  // A notice belongs to the figure and mode it was raised for.
  if (c.clearScissor || c.clearSplitNotice || c.figure || c.mode) f.splitNotice.reset();
  if (c.hoveredMaskLockState) f.hoveredMaskLockState = *c.hoveredMaskLockState;
  if (c.lassoOutline) f.lassoOutline = *c.lassoOutline;
  if (c.clearLasso) f.lassoOutline.clear();
  if (c.toolNotice) f.toolNotice = c.toolNotice;
  if (c.clearToolNotice) f.toolNotice.reset();
  return makeValue<PaintingV2ImageSegmentationToolState>(std::move(f));
}

Value<ToolDeactivationResult> PaintingV2ImageSegmentationToolState::canDeactivate() const {
  return maskDeactivationResult(maskFigure());
}

bool PaintingV2ImageSegmentationToolState::sameFields(const ValueObject& other) const {
  return FigureToolCubitState::sameFields(other) &&
         fields_ == sameClass<PaintingV2ImageSegmentationToolState>(other).fields_;
}

// ---- merging ----

MergingV2ImageSegmentationToolState::MergingV2ImageSegmentationToolState(
    Value<PaintingV2ImageSegmentationToolState> paintingState, std::optional<QPointF> dragStart,
    std::optional<QPointF> dragEnd)
    : ClonableToolState({makeValue<FinishMaskMergeAction>(true)}, paintingState->figure(), {},
                        mergingOptions(*paintingState, dragStart, dragEnd)),
      paintingState_(std::move(paintingState)),
      dragStart_(dragStart),
      dragEnd_(dragEnd) {}

Value<MergingV2ImageSegmentationToolState> MergingV2ImageSegmentationToolState::copyWith(
    Value<V2ImageSegmentationFigure> figure, Value<PaintingV2ImageSegmentationToolState> paintingState,
    std::optional<QPointF> dragStart, std::optional<QPointF> dragEnd, bool clearDrag) const {
  const auto& base = paintingState ? paintingState : paintingState_;
  auto painting = figure ? base->copyWith({.figure = figure}) : base;
  auto start = dragStart ? dragStart : dragStart_;
  auto end = dragEnd ? dragEnd : dragEnd_;
  if (clearDrag) start.reset(), end.reset();
  return makeValue<MergingV2ImageSegmentationToolState>(std::move(painting), start, end);
}

bool MergingV2ImageSegmentationToolState::sameFields(const ValueObject& other) const {
  const auto& o = sameClass<MergingV2ImageSegmentationToolState>(other);
  return FigureToolCubitState::sameFields(other) && paintingState_ == o.paintingState_ && dragStart_ == o.dragStart_ &&
         dragEnd_ == o.dragEnd_;
}

}  // namespace annotation_editor
