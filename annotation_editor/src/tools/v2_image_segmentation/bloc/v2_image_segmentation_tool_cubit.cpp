#include "annotation_editor/src/tools/v2_image_segmentation/bloc/v2_image_segmentation_tool_cubit.h"

#include "annotation_editor/src/editor/bloc/editor_cubit.h"
#include "annotation_editor/src/tools/v2_image_segmentation/bloc/painting_state_callbacks_handler.h"
#include "annotation_editor/src/undo_redo/segmentation_undo_commands.h"
#include "ostrel_common/models/support/model_errors.h"

namespace annotation_editor {

namespace {

constexpr LogicalKey kDeleteKey = 0x10000007f;
constexpr LogicalKey kBackspaceKey = 0x100000008;

std::string describe(const ostrel_common::AnnotationObject& object) {
  return "AnnotationObject(" + object.objectName + ")";
}

}  // namespace

std::optional<std::string>& V2ImageSegmentationToolCubit::rememberedClassName() {
  static std::optional<std::string> name;
  return name;
}

std::optional<ostrel_common::AnnotationObject> V2ImageSegmentationToolCubit::rememberedObject() const {
  const auto& remembered = rememberedClassName();
  if (!remembered) return std::nullopt;
  for (const auto& object : availableObjects_) {
    if (object.objectName == *remembered) return object;
  }
  return std::nullopt;
}

V2ImageSegmentationToolCubit::V2ImageSegmentationToolCubit(Args args)
    : ToolCubitWithCallbackHandlers(makeValue<DeactivatedV2ImageSegmentationToolState>(false)),
      availableObjects_(std::move(args.availableObjects)),
      clipReferencePolylines_(std::move(args.clipReferencePolylines)),
      editableArea_(std::move(args.editableArea)),
      imageSize_(args.imageSize),
      policy_(std::move(args.policy)),
      uidSuggestions_(std::move(args.uidSuggestions)),
      timers_(args.timers ? *args.timers : platform::QtTimerService::instance()) {
  if (availableObjects_.empty()) throw ostrel_common::ArgumentError("availableObjects must not be empty");
  selectedObject_ = rememberedObject().value_or(availableObjects_.front());
  if (policy_.maskOverride()) maskOverrideMode_ = *policy_.maskOverride();
  magneticLassoEnabled_ = policy_.allows(SegmentationTool::magneticLasso);
}

V2ImageSegmentationToolCubit::~V2ImageSegmentationToolCubit() { noticeTimer_.cancel(); }

EditorCallbacksHandlers V2ImageSegmentationToolCubit::createEditorCallbacksHandlers(EditorCubit& editor) {
  auto coordinates = [this](QPointF p) { return processCoordinates(p); };
  auto idle = std::make_shared<EditorCallbacksHandler>(coordinates);
  return {
      {typeid(DeactivatedV2ImageSegmentationToolState), idle},
      {typeid(PaintingV2ImageSegmentationToolState),
       std::make_shared<PaintingStateCallbacksHandler>(editor, *this, clipReferencePolylines_)},
      {typeid(MergingV2ImageSegmentationToolState), idle},
  };
}

Value<PaintingV2ImageSegmentationToolState> V2ImageSegmentationToolCubit::newPaintingState(
    const Value<V2ImageSegmentationFigure>& figure, MaskBrushMode mode) const {
  PaintingFields fields;
  fields.availableObjects = availableObjects_;
  fields.brushSize = rememberedBrushSize_;
  fields.hasClipReferencePolylines = hasClipReferencePolylines();
  fields.editableAreaBypassed = editableAreaBypassed_;
  fields.figure = figure;
  fields.lassoSensitivity = lassoSensitivity_;
  fields.magneticLassoEnabled = magneticLassoEnabled_;
  fields.magneticLassoReady = false;
  fields.maskOverrideMode = maskOverrideMode_;
  fields.mode = mode;
  fields.policy = policy_;
  fields.uidSuggestions = uidSuggestions_;
  return makeValue<PaintingV2ImageSegmentationToolState>(std::move(fields));
}

void V2ImageSegmentationToolCubit::activate(const Value<Figure>& figure) {
  const auto* given = figure.as<V2ImageSegmentationFigure>();
  if (!given && !policy_.allowsPainting()) return;
  inputLockedAfterSplit_ = false;
  if (given) {
    selectedObject_ = given->data().object;
  } else if (auto remembered = rememberedObject()) {
    selectedObject_ = std::move(*remembered);
  }
  Value<V2ImageSegmentationFigure> edited;
  if (given) {
    if (given->data().mask) clipToEditableArea(*given->data().mask);
    edited = given->copyWith({.maskColor = QColor::fromRgba(V2ImageSegmentationFigure::kEditedMaskColor)});
  } else {
    edited = V2ImageSegmentationFigure::emptyFor(imageSize_, selectedObject_);
  }
  emit(newPaintingState(edited, policy_.initialMode()));
}

void V2ImageSegmentationToolCubit::onDeactivated() {
  inputLockedAfterSplit_ = false;
  emit(makeValue<DeactivatedV2ImageSegmentationToolState>(editableAreaBypassed_));
}

bool V2ImageSegmentationToolCubit::onKeyEvent(const EditorKeyEvent& event, const LogicalKeySet& keysHeld) {
  const bool onlyThisKey =
      std::all_of(keysHeld.begin(), keysHeld.end(), [&event](LogicalKey k) { return k == event.logicalKey; });
  const bool deactivated = state().as<DeactivatedV2ImageSegmentationToolState>() != nullptr;
  if (event.kind == EditorKeyEvent::Kind::down && onlyThisKey && !inputLockedAfterSplit_ && !deactivated) {
    const auto discard = [this] {
      if (hasEditorCubit()) {
        auto finish = editorCubit().onFigureToolFinished(false);
        (void)finish;
      }
      return true;
    };
    if (event.logicalKey == kDeleteKey) return discard();
    if (event.logicalKey == kBackspaceKey) {
      const auto* painting = state().as<PaintingV2ImageSegmentationToolState>();
      const bool handlerTakesIt =
          painting && (painting->fields().isScissorMode ||
                       ((painting->fields().mode == MaskBrushMode::polygon ||
                         painting->fields().mode == MaskBrushMode::polygonEraser) &&
                        !painting->fields().polygonVertices.empty()));
      if (!handlerTakesIt) return discard();
    }
  }
  return ToolCubitWithCallbackHandlers::onKeyEvent(event, keysHeld);
}

void V2ImageSegmentationToolCubit::restoreState(const ToolStateValue& state) {
  inputLockedAfterSplit_ = false;
  ToolCubitWithCallbackHandlers::restoreState(state);
}

void V2ImageSegmentationToolCubit::close() {
  noticeTimer_.cancel();
  refusals_.close();
  ToolCubitWithCallbackHandlers::close();
}

std::shared_ptr<EditorUndoCommand> V2ImageSegmentationToolCubit::interceptUndo() {
  const PaintingV2ImageSegmentationToolState* painting = state().as<PaintingV2ImageSegmentationToolState>();
  if (const auto* merging = state().as<MergingV2ImageSegmentationToolState>()) painting = merging->paintingState().get();
  if (!painting || painting->fields().polygonVertices.empty()) return nullptr;
  return std::make_shared<SegmentationPolygonDraftRestoreCommand>(
      painting->figure()->uid(), painting->fields().polygonVertices, painting->fields().mode);
}

// ---- operations ----

Value<V2ImageSegmentationFigure> V2ImageSegmentationToolCubit::activeFigure() const {
  if (state().as<DeactivatedV2ImageSegmentationToolState>()) return {};
  const auto* mask = state().as<V2ImageSegmentationToolState>();
  return mask ? mask->maskFigureValue() : Value<V2ImageSegmentationFigure>();
}

void V2ImageSegmentationToolCubit::emitWithFigure(const Value<V2ImageSegmentationFigure>& figure) {
  if (const auto* painting = state().as<PaintingV2ImageSegmentationToolState>()) {
    emit(painting->copyWith({.figure = figure}));
  } else if (const auto* merging = state().as<MergingV2ImageSegmentationToolState>()) {
    emit(merging->copyWith(figure));
  }
}

void V2ImageSegmentationToolCubit::selectObject(const ostrel_common::AnnotationObject& object) {
  if (std::find(availableObjects_.begin(), availableObjects_.end(), object) == availableObjects_.end()) {
    throw ostrel_common::ArgumentError("Object not in availableObjects: " + describe(object));
  }
  selectedObject_ = object;
  rememberedClassName() = object.objectName;
  if (const auto* painting = state().as<PaintingV2ImageSegmentationToolState>()) {
    emit(painting->copyWith({.figure = painting->maskFigure().copyWith({.object = object})}));
  }
}

void V2ImageSegmentationToolCubit::setActiveFigureMetadata(const V2ImageSegmentationMaskMetadata& metadata) {
  const auto figure = activeFigure();
  if (!figure || figure->data().metadata == metadata) return;
  emitWithFigure(figure->copyWith({.metadata = metadata}));
}

int V2ImageSegmentationToolCubit::setCommittedFiguresMetadata(
    const std::map<std::string, V2ImageSegmentationMaskMetadata>& metadataByUid) {
  if (!state().as<DeactivatedV2ImageSegmentationToolState>() || !hasEditorCubit()) return 0;
  auto& editor = editorCubit();
  SegmentationBulkMetadataCommand::MetadataByUid before;
  SegmentationBulkMetadataCommand::MetadataByUid after;
  for (const auto& figure : editor.state().figures) {
    const auto* mask = figure.as<V2ImageSegmentationFigure>();
    if (!mask) continue;
    const auto it = metadataByUid.find(mask->uid());
    if (it == metadataByUid.end() || mask->data().metadata == it->second) continue;
    before.emplace(mask->uid(), mask->data().metadata);
    after.emplace(mask->uid(), it->second);
  }
  if (after.empty()) return 0;
  SegmentationBulkMetadataCommand::apply(editor, after);
  if (auto* history = editor.undoRedoCubit) {
    history->pushCommand(std::make_shared<SegmentationBulkMetadataCommand>(before, after));
    history->refreshLatestSnapshotBaseline();
  }
  return static_cast<int>(after.size());
}

void V2ImageSegmentationToolCubit::setActiveFigureExcludeMask(
    std::shared_ptr<const ostrel_common::SegmentationMask2D> mask) {
  const auto figure = activeFigure();
  if (!figure || figure->attributes().excludeMask == mask) return;
  emitWithFigure(mask ? figure->copyWith({.excludeMask = std::move(mask)}) : figure->copyWith({.clearExcludeMask = true}));
}

void V2ImageSegmentationToolCubit::setActiveFigureOpacity(double maskOpacity, double strokeOpacity) {
  const auto figure = activeFigure();
  if (!figure) return;
  if (figure->attributes().maskOpacity == maskOpacity && figure->attributes().strokeOpacity == strokeOpacity) return;
  emitWithFigure(figure->copyWith({.maskOpacity = maskOpacity, .strokeOpacity = strokeOpacity}));
}

void V2ImageSegmentationToolCubit::setActiveFigureOccludeColor(std::optional<QColor> color) {
  const auto figure = activeFigure();
  if (!figure || figure->attributes().occludeColor == color) return;
  emitWithFigure(color ? figure->copyWith({.occludeColor = color}) : figure->copyWith({.clearOccludeColor = true}));
}

void V2ImageSegmentationToolCubit::setActiveFigureTrackingUid(const std::optional<std::string>& uid, bool pushUndo) {
  const auto figure = activeFigure();
  if (!figure || figure->data().trackingUid == uid) return;
  const auto before = figure->data().trackingUid;
  emitWithFigure(uid ? figure->copyWith({.trackingUid = uid}) : figure->copyWith({.clearTrackingUid = true}));
  if (pushUndo && hasEditorCubit() && editorCubit().undoRedoCubit) {
    editorCubit().undoRedoCubit->pushCommand(std::make_shared<SegmentationTrackingUidCommand>(figure->uid(), before, uid));
  }
}

Value<V2ImageSegmentationFigure> V2ImageSegmentationToolCubit::findCollidingSegmentationFigure(
    const std::string& trackingUid) const {
  if (!hasEditorCubit()) return {};
  const auto active = state().as<PaintingV2ImageSegmentationToolState>() ? activeFigure() : Value<V2ImageSegmentationFigure>();
  for (const auto& figure : editorCubit().state().figures) {
    const auto* mask = figure.as<V2ImageSegmentationFigure>();
    if (!mask || mask->data().trackingUid != trackingUid) continue;
    if (active && mask->uid() == active->uid()) continue;
    return figure.cast<V2ImageSegmentationFigure>();
  }
  return {};
}

void V2ImageSegmentationToolCubit::assignTrackingUidWithCollisionTakeover(const V2ImageSegmentationFigure& colliding,
                                                                          const std::string& uid) {
  const auto* painting = state().as<PaintingV2ImageSegmentationToolState>();
  if (!painting || !hasEditorCubit()) return;
  const auto figure = painting->maskFigureValue();
  const auto before = figure->data().trackingUid;
  emit(painting->copyWith({.figure = figure->copyWith({.trackingUid = uid})}));
  auto& editor = editorCubit();
  const auto removed = colliding.copyWith({});
  editor.removeFigureByUid(colliding.uid());
  if (auto* history = editor.undoRedoCubit) {
    history->pushCommand(std::make_shared<SegmentationUidTakeoverCommand>(
        SegmentationTrackingUidCommand(figure->uid(), before, uid), SegmentationRemoveFigureCommand(removed)));
    history->refreshLatestSnapshotBaseline();
  }
}

void V2ImageSegmentationToolCubit::notifyActiveFigureMaskChanged() {
  const auto figure = activeFigure();
  if (!figure) return;
  emitWithFigure(figure->copyWith({.mask = figure->data().mask}));
}

bool V2ImageSegmentationToolCubit::replaceActiveFigureForMerge(const Value<V2ImageSegmentationFigure>& figure) {
  const auto active = activeFigure();
  if (!active || !figure || figure->uid() != active->uid()) return false;
  if (const auto* merging = state().as<MergingV2ImageSegmentationToolState>()) {
    emit(merging->copyWith(figure, {}, std::nullopt, std::nullopt, true));
  } else {
    emitWithFigure(figure);
  }
  return true;
}

void V2ImageSegmentationToolCubit::restorePolygonDraft(MaskBrushMode mode, const std::vector<QPointF>& vertices) {
  if (const auto* painting = state().as<PaintingV2ImageSegmentationToolState>()) {
    emit(painting->copyWith({.mode = mode, .polygonVertices = vertices}));
  } else if (const auto* merging = state().as<MergingV2ImageSegmentationToolState>()) {
    emit(merging->copyWith({}, merging->paintingState()->copyWith({.mode = mode, .polygonVertices = vertices})));
  }
}

void V2ImageSegmentationToolCubit::clearPolygonDraft() {
  if (const auto* painting = state().as<PaintingV2ImageSegmentationToolState>()) {
    emit(painting->copyWith({.clearPolygon = true}));
  } else if (const auto* merging = state().as<MergingV2ImageSegmentationToolState>()) {
    emit(merging->copyWith({}, merging->paintingState()->copyWith({.clearPolygon = true})));
  }
}

void V2ImageSegmentationToolCubit::setEditableAreaBypassed(bool bypassed) {
  if (!editableArea_ || bypassed == editableAreaBypassed_) return;
  editableAreaBypassed_ = bypassed;
  if (const auto* painting = state().as<PaintingV2ImageSegmentationToolState>()) {
    emit(painting->copyWith({.editableAreaBypassed = bypassed}));
  } else if (const auto* merging = state().as<MergingV2ImageSegmentationToolState>()) {
    emit(merging->copyWith({}, merging->paintingState()->copyWith({.editableAreaBypassed = bypassed})));
  } else if (state().as<DeactivatedV2ImageSegmentationToolState>()) {
    emit(makeValue<DeactivatedV2ImageSegmentationToolState>(bypassed));
  }
}

void V2ImageSegmentationToolCubit::toggleMaskOverrideMode() {
  if (policy_.maskOverride()) {
    const ToolNotAllowed refusal{std::nullopt, {}};
    if (!refusals_.isClosed()) refusals_.add(refusal);
    showNotice(refusal.message());
    return;
  }
  setMaskOverrideMode(maskOverrideMode_ == MaskOverrideMode::override ? MaskOverrideMode::preserve
                                                                       : MaskOverrideMode::override);
}

void V2ImageSegmentationToolCubit::setMaskOverrideMode(MaskOverrideMode mode) {
  if (mode == maskOverrideMode_) return;
  maskOverrideMode_ = mode;
  if (const auto* painting = state().as<PaintingV2ImageSegmentationToolState>()) {
    const auto hovered = hasEditorCubit()
                             ? hoveredMaskLockStateAt(editorCubit().state(), painting->fields().cursorPosition, mode)
                             : HoveredMaskLockState::none;
    emit(painting->copyWith({.maskOverrideMode = mode, .hoveredMaskLockState = hovered}));
  }
}

void V2ImageSegmentationToolCubit::toggleMagneticLasso() {
  if (refuseIfNotAllowed(SegmentationTool::magneticLasso)) return;
  setMagneticLassoEnabled(!magneticLassoEnabled_);
}

void V2ImageSegmentationToolCubit::setMagneticLassoEnabled(bool enabled) {
  if (enabled == magneticLassoEnabled_) return;
  magneticLassoEnabled_ = enabled;
  if (const auto* painting = state().as<PaintingV2ImageSegmentationToolState>()) {
    emit(painting->copyWith({.magneticLassoEnabled = enabled}));
  }
}

void V2ImageSegmentationToolCubit::cycleLassoSensitivity() {
  if (refuseIfNotAllowed(SegmentationTool::magneticLasso)) return;
  lassoSensitivityChosen_ = true;
  lassoSensitivity_ = static_cast<LassoSensitivity>((static_cast<int>(lassoSensitivity_) + 1) % 3);
  if (const auto* painting = state().as<PaintingV2ImageSegmentationToolState>()) {
    emit(painting->copyWith({.lassoSensitivity = lassoSensitivity_}));
  }
}

bool V2ImageSegmentationToolCubit::refuseIfNotAllowed(SegmentationTool tool) {
  const auto refusal = policy_.refusalFor(tool);
  if (!refusal) return false;
  if (!refusals_.isClosed()) refusals_.add(*refusal);
  showNotice(refusal->message());
  return true;
}

void V2ImageSegmentationToolCubit::showNotice(const std::string& message) {
  const auto* painting = state().as<PaintingV2ImageSegmentationToolState>();
  if (!painting || isClosed()) return;
  emit(painting->copyWith({.toolNotice = message}));
  noticeTimer_ = timers_.singleShot(kNoticeDuration, [this, message] {
    if (isClosed()) return;
    const auto* current = state().as<PaintingV2ImageSegmentationToolState>();
    if (current && current->fields().toolNotice == message) emit(current->copyWith({.clearToolNotice = true}));
  });
}

void V2ImageSegmentationToolCubit::clipToEditableArea(ostrel_common::SegmentationMask2D& mask) const {
  if (!editableArea_ || editableAreaBypassed_) return;
  if (editableArea_->imageWidth() != mask.imageWidth() || editableArea_->imageHeight() != mask.imageHeight()) return;
  mask.intersect(*editableArea_);
}

}  // namespace annotation_editor
