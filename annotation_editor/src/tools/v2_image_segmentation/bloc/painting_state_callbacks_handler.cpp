#include "annotation_editor/src/tools/v2_image_segmentation/bloc/painting_state_callbacks_handler.h"

#include <algorithm>
#include <cmath>

#include "annotation_editor/src/editor/view/image_annotation_editor.h"
#include "annotation_editor/src/tools/v2_image_segmentation/bloc/v2_image_segmentation_tool_cubit.h"
#include "annotation_editor/src/tools/v2_image_segmentation/utils/mask_overlap_rule.h"

namespace annotation_editor {

using ostrel_common::SegmentationMask2D;

namespace {

int radiusOf(int brushSize) { return (brushSize - 1) / 2; }

// The square of side 2 (r + 1) around the pixel.
QRectF discBounds(int cx, int cy, int r) { return QRectF(cx - r - 1, cy - r - 1, 2 * (r + 1), 2 * (r + 1)); }

bool isPolygonMode(MaskBrushMode mode) {
  return mode == MaskBrushMode::polygon || mode == MaskBrushMode::polygonEraser;
}
bool isLassoMode(MaskBrushMode mode) { return mode == MaskBrushMode::lasso || mode == MaskBrushMode::lassoEraser; }

}  // namespace

PaintingStateCallbacksHandler::PaintingStateCallbacksHandler(EditorCubit& editor, V2ImageSegmentationToolCubit& tool,
                                                             std::vector<Value<PolygonFigure>> clipReferencePolylines)
    : EditorCallbacksHandler([&tool](QPointF p) { return tool.processCoordinates(p); }),
      editor_(editor),
      tool_(tool),
      clipReferencePolylines_(std::move(clipReferencePolylines)) {}

const PaintingV2ImageSegmentationToolState* PaintingStateCallbacksHandler::painting() const {
  return tool_.state().as<PaintingV2ImageSegmentationToolState>();
}

std::optional<QPointF> PaintingStateCallbacksHandler::toImage(QPointF global) const {
  const auto* common = dynamic_cast<const CommonEditorCubit*>(&editor_);
  if (!common) return global;
  try {
    return common->boardTransformation().globalOffsetToBoard(global);
  } catch (const std::exception&) {
    return std::nullopt;  // the board does not show the image yet
  }
}

bool PaintingStateCallbacksHandler::policyAllowsMode() const {
  const auto* state = painting();
  return state && state->fields().policy.allows(segmentationToolForMode(state->fields().mode));
}

void PaintingStateCallbacksHandler::resetStrokeBuffers() {
  strokeSnapshot_.reset();
  strokeBounds_.reset();
  lastStrokePoint_.reset();
  strokePoints_ = {};
}

std::vector<QPointF> PaintingStateCallbacksHandler::interpolate(QPointF a, QPointF b) {
  const double d = std::hypot(b.x() - a.x(), b.y() - a.y());
  std::vector<QPointF> points;
  if (!(d > 1) || !std::isfinite(d)) return points;
  const int n = static_cast<int>(std::ceil(d));
  points.reserve(static_cast<std::size_t>(n - 1));
  for (int i = 1; i < n; ++i) {
    const double t = static_cast<double>(i) / n;
    points.emplace_back(a.x() + (b.x() - a.x()) * t, a.y() + (b.y() - a.y()) * t);
  }
  return points;
}

void PaintingStateCallbacksHandler::addPoint(QPointF point) {
  auto points = lastStrokePoint_ ? interpolate(*lastStrokePoint_, point) : std::vector<QPointF>{};
  points.push_back(point);
  lastStrokePoint_ = point;
  const int r = radiusOf(painting()->fields().brushSize);
  for (const auto& q : points) {
    strokePoints_.push_back(q);
    const auto square = discBounds(roundToPixel(q.x()), roundToPixel(q.y()), r);
    strokeBounds_ = strokeBounds_ ? strokeBounds_->united(square) : square;
  }
}

void PaintingStateCallbacksHandler::strokeStart(QPointF point) {
  if (!policyAllowsMode()) return;
  const auto* state = painting();
  const auto& figure = state->maskFigure();
  strokeSnapshot_ = figure.mask().copy();
  strokeBounds_.reset();
  lastStrokePoint_.reset();
  strokePoints_ = {};
  figure.data().mask->freezePathCache();
  addPoint(point);
  tool_.emitState(state->copyWith(
      {.figure = figure.copyWith({.pendingStrokePoints = std::make_shared<const std::vector<QPointF>>(strokePoints_),
                                  .pendingStrokeBrushSize = state->fields().brushSize,
                                  .pendingStrokeIsErasing = isErasingMode(state->fields().mode)}),
       .isPainting = true}));
}

void PaintingStateCallbacksHandler::strokeUpdate(QPointF point) {
  if (!policyAllowsMode() || !painting()->fields().isPainting) return;
  addPoint(point);
  const auto* state = painting();
  tool_.emitState(state->copyWith(
      {.figure = state->maskFigure().copyWith(
           {.pendingStrokePoints = std::make_shared<const std::vector<QPointF>>(strokePoints_)}),
       .cursorPosition = point}));
}

void PaintingStateCallbacksHandler::strokeEnd() {
  if (!policyAllowsMode() || !painting()->fields().isPainting) return;
  const auto* state = painting();
  const auto& figure = state->maskFigure();
  const auto& attributes = figure.attributes();
  const int r = radiusOf(attributes.pendingStrokeBrushSize.value_or(state->fields().brushSize));
  const bool erasing = attributes.pendingStrokeIsErasing;
  auto& mask = *figure.data().mask;
  std::optional<SegmentationMask2D> footprint;
  if (!erasing && state->fields().maskOverrideMode == MaskOverrideMode::override) {
    footprint = SegmentationMask2D::empty(mask.imageWidth(), mask.imageHeight());
  }
  for (const auto& point : strokePoints_) {
    const int cx = roundToPixel(point.x());
    const int cy = roundToPixel(point.y());
    if (erasing) {
      mask.clearCircle(cx, cy, r);
    } else {
      mask.fillCircle(cx, cy, r);
      if (footprint) footprint->fillCircle(cx, cy, r);
    }
  }
  mask.unfreezePathCache();
  if (strokeSnapshot_ && strokeBounds_) {
    record(*strokeSnapshot_, figure, *strokeBounds_, !erasing, footprint ? &*footprint : nullptr);
  }
  resetStrokeBuffers();
  const auto* current = painting();
  tool_.emitState(current->copyWith(
      {.figure = current->maskFigure().copyWith({.mask = current->maskFigure().data().mask, .clearPendingStroke = true}),
       .isPainting = false}));
}

void PaintingStateCallbacksHandler::singleClick(QPointF point) {
  if (!policyAllowsMode()) return;
  const auto* state = painting();
  const auto& figure = state->maskFigure();
  auto& mask = *figure.data().mask;
  const auto before = mask.copy();
  const int cx = roundToPixel(point.x());
  const int cy = roundToPixel(point.y());
  const int r = radiusOf(state->fields().brushSize);
  const bool erasing = isErasingMode(state->fields().mode);
  std::optional<SegmentationMask2D> footprint;
  if (erasing) {
    mask.clearCircle(cx, cy, r);
  } else {
    mask.fillCircle(cx, cy, r);
    if (state->fields().maskOverrideMode == MaskOverrideMode::override) {
      footprint = SegmentationMask2D::empty(mask.imageWidth(), mask.imageHeight());
      footprint->fillCircle(cx, cy, r);
    }
  }
  record(before, figure, discBounds(cx, cy, r), !erasing, footprint ? &*footprint : nullptr);
  const auto* current = painting();
  tool_.emitState(current->copyWith({.figure = current->maskFigure().copyWith({.mask = current->maskFigure().data().mask})}));
}

void PaintingStateCallbacksHandler::record(const SegmentationMask2D& before, const V2ImageSegmentationFigure& figure,
                                           QRectF dirty, bool additive, const SegmentationMask2D* footprint) {
  const auto mode = painting()->fields().maskOverrideMode;
  auto command = buildCommandWithOverlapEnforcement(
      editor_, MaskEdit{before, figure, dirty, additive, mode, footprint},
      [this](SegmentationMask2D& mask) { tool_.clipToEditableArea(mask); });
  if (command && editor_.undoRedoCubit) editor_.undoRedoCubit->pushCommand(std::move(command));
}

// ---- input ----

HandlerAnswer PaintingStateCallbacksHandler::onPointerDown(PointerType type, QPointF, QPointF, const ToolStateValue&) {
  lastPointerType_ = type;
  return ToolStateStream::empty();
}

namespace {
bool takesPans(const PaintingFields& f) {
  return !isPolygonMode(f.mode) && !f.isSelectingClipReferencePolyline && !f.isScissorMode;
}
}  // namespace

HandlerAnswer PaintingStateCallbacksHandler::onPanStart(QPointF globalPosition, QPointF, const ToolStateValue&) {
  const auto* state = painting();
  if (!state || tool_.inputLockedAfterSplit() || !takesPans(state->fields())) return ToolStateStream::empty();
  // Lasso outlines are drawn by the lasso input.
  if (isLassoMode(state->fields().mode)) return ToolStateStream::empty();
  if (const auto point = toImage(globalPosition)) strokeStart(*point);
  return ToolStateStream::empty();
}

HandlerAnswer PaintingStateCallbacksHandler::onPanUpdate(QPointF globalPosition, QPointF, const ToolStateValue&) {
  const auto* state = painting();
  if (!state || tool_.inputLockedAfterSplit() || !takesPans(state->fields())) return ToolStateStream::empty();
  if (isLassoMode(state->fields().mode)) return ToolStateStream::empty();
  if (const auto point = toImage(globalPosition)) strokeUpdate(*point);
  return ToolStateStream::empty();
}

HandlerAnswer PaintingStateCallbacksHandler::onPanEnd(const ToolStateValue&) {
  const auto* state = painting();
  if (!state || tool_.inputLockedAfterSplit() || !takesPans(state->fields())) return ToolStateStream::empty();
  if (isLassoMode(state->fields().mode)) return ToolStateStream::empty();
  strokeEnd();
  return ToolStateStream::empty();
}

HandlerAnswer PaintingStateCallbacksHandler::onTap(QPointF globalPosition, QPointF, const ToolStateValue&) {
  const auto* state = painting();
  if (!state || tool_.inputLockedAfterSplit()) return ToolStateStream::empty();
  const auto& f = state->fields();
  if (f.isSelectingClipReferencePolyline || f.isScissorMode || isOutlineDrawing(f.mode)) {
    return ToolStateStream::empty();
  }
  if (const auto point = toImage(globalPosition)) singleClick(*point);
  return ToolStateStream::empty();
}

HandlerAnswer PaintingStateCallbacksHandler::onHoverPointerMove(QPointF position, const ToolStateValue&) {
  const auto* state = painting();
  const auto point = toImage(position);
  if (!state || !point) return ToolStateStream::empty();
  const auto& f = state->fields();
  const auto hovered = hoveredMaskLockStateAt(editor_.state(), *point, f.maskOverrideMode);
  if (f.isScissorMode && !f.isSelectingClipReferencePolyline) {
    tool_.emitState(state->copyWith({.cursorPosition = *point, .scissorPreviewCursor = *point,
                                     .hoveredMaskLockState = hovered}));
  } else if (isPolygonMode(f.mode) && !f.isSelectingClipReferencePolyline) {
    tool_.emitState(state->copyWith({.cursorPosition = *point, .polygonPreviewCursor = *point,
                                     .hoveredMaskLockState = hovered}));
  } else {
    tool_.emitState(state->copyWith({.cursorPosition = *point, .hoveredMaskLockState = hovered}));
  }
  return ToolStateStream::empty();
}

// ---- brush size ----

void PaintingStateCallbacksHandler::setBrushSize(int size) {
  const int clamped = std::clamp(size, V2ImageSegmentationToolCubit::kMinBrushSize,
                                 V2ImageSegmentationToolCubit::kMaxBrushSize);
  tool_.rememberBrushSize(clamped);
  if (const auto* state = painting()) tool_.emitState(state->copyWith({.brushSize = clamped}));
}

int PaintingStateCallbacksHandler::brushSizeStepUp(int size) {
  const auto* first = std::find_if(std::begin(kBrushSizePresets), std::end(kBrushSizePresets),
                                   [size](int preset) { return preset >= size; });
  const auto i = static_cast<int>(first - std::begin(kBrushSizePresets));
  return kBrushSizePresets[std::clamp(i + 1, 0, 8)];
}

int PaintingStateCallbacksHandler::brushSizeStepDown(int size) {
  int j = -1;
  for (int i = 0; i < 9; ++i) {
    if (kBrushSizePresets[i] <= size) j = i;
  }
  return kBrushSizePresets[std::clamp(j - 1, 0, 8)];
}

// ---- tool actions ----

void PaintingStateCallbacksHandler::switchMode(MaskBrushMode mode) {
  const auto* state = painting();
  if (!state || state->fields().mode == mode) return;
  // Brush and eraser share the stroke in progress: it ends with the sense it started with.
  if (!isOutlineDrawing(mode) && !isOutlineDrawing(state->fields().mode) && !state->fields().isScissorMode) {
    tool_.emitState(state->copyWith({.mode = mode}));
    return;
  }
  if (state->fields().isPainting) state->maskFigure().data().mask->unfreezePathCache();
  resetStrokeBuffers();
  PaintingChanges changes{.mode = mode, .isPainting = false, .clearPolygon = true, .clearScissor = true, .clearLasso = true};
  if (state->fields().isPainting) changes.figure = state->maskFigure().copyWith({.clearPendingStroke = true});
  tool_.emitState(state->copyWith(changes));
}

void PaintingStateCallbacksHandler::finishTool(bool save) {
  auto finish = editor_.onFigureToolFinished(save);
  (void)finish;  // applied on the next turn of the event loop
}

HandlerAnswer PaintingStateCallbacksHandler::onToolActionSelected(const ToolStateValue&, const Value<ToolAction>& action) {
  const auto* state = painting();
  if (!state) return std::nullopt;
  if (tool_.inputLockedAfterSplit()) return ToolStateStream::empty();
  const auto mode = state->fields().mode;
  const bool erasing = isErasingMode(mode);
  if (action.as<BrushModeAction>()) {
    const MaskBrushMode next = isOutlineDrawing(mode)    ? (erasing ? MaskBrushMode::eraser : MaskBrushMode::brush)
                               : state->fields().isScissorMode ? MaskBrushMode::brush
                               : mode == MaskBrushMode::brush  ? MaskBrushMode::eraser
                                                               : MaskBrushMode::brush;
    if (tool_.refuseIfNotAllowed(segmentationToolForMode(next))) return ToolStateStream::empty();
    if (state->fields().isScissorMode && next == mode) {
      tool_.emitState(state->copyWith({.clearScissor = true}));
    } else {
      switchMode(next);
    }
    return ToolStateStream::empty();
  }
  if (action.as<PolygonModeAction>() || action.as<LassoModeAction>()) {
    const bool polygon = action.as<PolygonModeAction>() != nullptr;
    if (tool_.refuseIfNotAllowed(polygon ? SegmentationTool::polygon : SegmentationTool::lasso)) {
      return ToolStateStream::empty();
    }
    const auto adding = polygon ? MaskBrushMode::polygon : MaskBrushMode::lasso;
    const auto removing = polygon ? MaskBrushMode::polygonEraser : MaskBrushMode::lassoEraser;
    const bool inFamily = mode == adding || mode == removing;
    switchMode(inFamily ? (mode == adding ? removing : adding) : (erasing ? removing : adding));
    return ToolStateStream::empty();
  }
  if (action.as<ToggleMagneticLassoAction>()) {
    tool_.toggleMagneticLasso();
    return ToolStateStream::empty();
  }
  if (action.as<CycleLassoSensitivityAction>()) {
    tool_.cycleLassoSensitivity();
    return ToolStateStream::empty();
  }
  if (action.as<ToggleMaskOverrideAction>()) {
    tool_.toggleMaskOverrideMode();
    return ToolStateStream::empty();
  }
  if (action.as<ToolActionRemoveFigure>()) {
    finishTool(false);
    return ToolStateStream::empty();
  }
  if (action.as<ToolActionDone>()) {
    finishTool(true);
    return ToolStateStream::empty();
  }
  // The whole-mask operations are gated here like every restricted action.
  const std::optional<SegmentationTool> gate =
      action.as<ExpandMaskAction>() || action.as<ContractMaskAction>()            ? SegmentationTool::growShrink
      : action.as<ScissorModeAction>() || action.as<SeparateMaskIslandsAction>() ? SegmentationTool::scissors
      : action.as<FillHolesAction>()                                             ? SegmentationTool::fillHoles
                                                                                 : std::optional<SegmentationTool>();
  if (gate && tool_.refuseIfNotAllowed(*gate)) return ToolStateStream::empty();
  return std::nullopt;
}

HandlerAnswer PaintingStateCallbacksHandler::onToolActionOptionSelected(const ToolStateValue& state,
                                                                        const Value<ToolAction>& action,
                                                                        const std::any& option) {
  if (tool_.inputLockedAfterSplit()) return ToolStateStream::empty();
  if (action.as<BrushSizeAction>()) {
    if (const auto* size = std::any_cast<int>(&option)) {
      setBrushSize(*size);
      return ToolStateStream::empty();
    }
  }
  if (action.as<SelectObjectAction>()) {
    if (const auto* object = std::any_cast<ostrel_common::AnnotationObject>(&option)) {
      tool_.selectObject(*object);
      return ToolStateStream::empty();
    }
  }
  return EditorCallbacksHandler::onToolActionOptionSelected(state, action, option);
}

HandlerAnswer PaintingStateCallbacksHandler::onToolActionWithConfigSelected(const ToolStateValue& state,
                                                                            const Value<ToolAction>& action,
                                                                            const Value<ToolActionConfig>& config) {
  if (tool_.inputLockedAfterSplit()) return ToolStateStream::empty();
  return EditorCallbacksHandler::onToolActionWithConfigSelected(state, action, config);
}

}  // namespace annotation_editor
