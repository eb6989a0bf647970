#include "annotation_editor/src/tools/lidar_cuboid/bloc/lidar_cuboid_tool_cubit_state.h"

#include <algorithm>
#include <cctype>

#include "annotation_editor/src/tools/lidar_cuboid/utils/frame_scope.h"

namespace annotation_editor {

namespace {

using Actions = std::vector<Value<ToolAction>>;
using Status = LidarToolActionStatus;

std::string lowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

template <typename Action>
bool contains(const Actions& actions) {
  return std::any_of(actions.begin(), actions.end(), [](const Value<ToolAction>& a) { return a.as<Action>() != nullptr; });
}

Actions headActions(const LidarCuboidStateContext& context) {
  return {makeValue<ChangeActiveFrameLidarCuboidToolAction>(),
          makeValue<ChangeCategoryLidarCuboidToolAction>(context.availableObjects)};
}

Actions withHead(const LidarCuboidStateContext& context, const Actions& own) {
  auto actions = headActions(context);
  actions.insert(actions.end(), own.begin(), own.end());
  return actions;
}

std::optional<PointCloudCuboid> cuboidAt(const LidarCuboidInstanceFigure& track, const LidarFrameKey& frame) {
  const auto* entry = findFrame(track.data().framesToCuboids, frame);
  return entry ? std::optional<PointCloudCuboid>(entry->cuboid()) : std::nullopt;
}

// A key frame that does not continue on both sides: the ends of a track stay fixed.
bool isTerminalKeyFrame(const PointCloudCuboid& cuboid) {
  return cuboid.isKeyFrame() && (!cuboid.continuesBackward() || !cuboid.continuesForward());
}

bool hasMatchingCategory(const LidarCuboidInstanceFigure& track, const std::vector<AnnotationObject>& available) {
  const auto& object = track.data().annotationObject;
  if (!object) return false;
  const auto name = lowerCase(object->objectName);
  return std::any_of(available.begin(), available.end(),
                     [&name](const AnnotationObject& o) { return lowerCase(o.objectName) == name; });
}

Status switchStatus(CuboidEditingMode mode, CuboidEditingMode of) {
  return mode == of ? Status::activated : Status::notActivated;
}

// The full action list of an editing state: the common block, the frame and category actions,
// the state's own, then the tail.
Actions editingActions(const LidarCuboidStateContext& context, const LidarCuboidInstanceFigure& track,
                       const EditingStateFields& editing, CuboidEditingMode mode, const Actions& own,
                       const std::optional<PointCloudCuboid>& active) {
  const bool hasCuboids = track.isValid();
  const auto trackMode = track.data().editingMode();
  const bool keyFrames = trackMode == CuboidTrackEditingMode::keyFrames;

  std::vector<CloneCuboidToolActionOption> cloneOptions{CloneCuboidToolActionOption::entireTrack};
  if (active) cloneOptions.push_back(CloneCuboidToolActionOption::currentFrame);
  Actions actions{makeValue<CloneTrackCuboidToolAction>(hasCuboids, cloneOptions),
                  makeValue<DeleteTrackLidarCuboidToolAction>(),
                  makeValue<RemoveCuboidFromFrameLidarCuboidToolAction>(active ? Status::notActivated : Status::unavailable)};
  if (active) {
    actions.push_back(makeValue<SwitchToRotationLidarCuboidToolAction>(switchStatus(mode, CuboidEditingMode::rotating)));
    actions.push_back(
        makeValue<SwitchToChangingPositionLidarCuboidToolAction>(switchStatus(mode, CuboidEditingMode::changingPosition)));
    actions.push_back(makeValue<SwitchToFaceMovementLidarCuboidToolAction>(switchStatus(mode, CuboidEditingMode::movingFaces)));
    if (!keyFrames) {
      actions.push_back(makeValue<CopyToAllPreviousFramesToolAction>());
      actions.push_back(makeValue<CopyToPreviousFrameToolAction>());
      actions.push_back(makeValue<CopyToNextFrameToolAction>());
      actions.push_back(makeValue<CopyToAllNextFramesToolAction>());
    }
  }
  if (hasCuboids) actions.push_back(makeValue<AlignWithGroundCuboidToolAction>());
  actions.push_back(makeValue<AlignWithGroundFromOtherCuboidToolAction>(false));
  actions.push_back(makeValue<AlignWithZFromOtherCuboidToolAction>());
  const auto rest = withHead(context, own);
  actions.insert(actions.end(), rest.begin(), rest.end());

  if (!contains<ToolActionDone>(actions)) {
    actions.push_back(makeValue<ToolActionDone>(hasMatchingCategory(track, context.availableObjects) && hasCuboids));
  }
  if (active) {
    actions.push_back(makeValue<ToggleSizeLockCuboidToolAction>(active->uniqueSize()));
    actions.push_back(makeValue<EditCuboidDimensionsToolAction>(active->dx(), active->dy(), active->dz()));
    actions.push_back(makeValue<EditCuboidTrackingUidToolAction>(track.data().trackingUid()));
    if (keyFrames) {
      const bool fixed = isTerminalKeyFrame(*active);
      actions.push_back(makeValue<ToggleKeyFrameCuboidToolAction>(KeyFrameToggleFields{
          active->isKeyFrame(), !fixed,
          fixed ? std::optional<std::string>("The first and last cuboids of a track stay fixed. Remove the cuboid to "
                                             "shorten the track.")
                : std::nullopt}));
    }
  }
  if (!keyFrames && hasCuboids) {
    actions.push_back(
        makeValue<ConvertToKeyFrameTrackCuboidToolAction>(static_cast<std::int64_t>(track.data().framesToCuboids.size())));
  }
  if (!contains<LidarToolActionUndo>(actions)) {
    actions.push_back(makeValue<LidarToolActionUndo>(editing.canUndo ? Status::notActivated : Status::unavailable));
  }
  if (!contains<LidarToolActionRedo>(actions)) {
    actions.push_back(makeValue<LidarToolActionRedo>(editing.canRedo ? Status::notActivated : Status::unavailable));
  }
  return actions;
}

Value<ExtraInfo> removalNote(CuboidFrameRemovalOutcome outcome, bool canUndo) {
  std::string title = "Cuboid removed from this frame";
  std::string text;
  switch (outcome) {
    case CuboidFrameRemovalOutcome::fillStopsOnBothSides:
      text = "The fill now stops on both sides. Nearby auto-filled cuboids may adjust.";
      break;
    case CuboidFrameRemovalOutcome::fillStopsHere:
      text = "The fill now stops here. Nearby auto-filled cuboids may adjust.";
      break;
    case CuboidFrameRemovalOutcome::trackIsShorter:
      title = "Cuboid removed";
      text = "The track is now shorter.";
      break;
    case CuboidFrameRemovalOutcome::plain:
      break;
  }
  std::vector<StatusExtraInfoAction> actions;
  if (canUndo) actions.push_back({"Undo", makeValue<LidarToolActionUndo>(Status::notActivated)});
  return makeValue<StatusExtraInfo>(std::move(title), std::move(text), std::nullopt, std::move(actions));
}

ToolStateOptions editingOptions(const LidarCuboidInstanceFigure& track, const EditingStateFields& editing,
                                ToolStateOptions options) {
  options.listensToScreenTap = options.listensToScreenTap || static_cast<bool>(editing.actionThatTriggeredFigureSelection);
  std::vector<Value<ExtraInfo>> notes;
  if (editing.actionThatTriggeredFigureSelection) {
    notes.push_back(makeValue<MessageExtraInfo>("Select any other cuboid (Esc to cancel)"));
  }
  if (editing.firstCuboidPlacementGuidance && !track.isValid() && !editing.recentRemoval) {
    notes.push_back(makeValue<StatusExtraInfo>("New cuboid", *editing.firstCuboidPlacementGuidance, std::nullopt,
                                               std::vector<StatusExtraInfoAction>{}));
  }
  if (editing.recentRemoval) notes.push_back(removalNote(*editing.recentRemoval, editing.canUndo));
  notes.insert(notes.end(), options.extraInfoList.begin(), options.extraInfoList.end());
  options.extraInfoList = std::move(notes);
  return options;
}

Actions scopeAction(const LidarCuboidStateContext& context, const LidarCuboidInstanceFigure& track) {
  std::vector<std::int64_t> indices;
  for (const auto& entry : track.data().framesToCuboids) indices.push_back(entry.first.index);
  std::sort(indices.begin(), indices.end());
  std::optional<std::string> text;
  if (const auto* specified = std::get_if<SpecifiedFramesChangesScope>(&context.changesScope)) {
    text = formatFrameScopeSpec(FrameIndexSet(specified->frames.begin(), specified->frames.end()));
  }
  return {makeValue<ChangeScopeCuboidToolAction>(ChangeScopeFields{context.changesScope, std::move(indices), text})};
}

}  // namespace

// ---- Base ----

LidarCuboidToolCubitState::LidarCuboidToolCubitState(LidarCuboidStateContext context, const CuboidTrack& figure,
                                                     std::vector<Value<ToolAction>> actions,
                                                     std::vector<Value<Handle>> handles, ToolStateOptions options)
    : FigureWithDownstreamClassificationsFigureToolCubitState(std::move(actions), Value<Figure>(figure), std::move(handles),
                                                              std::move(options)),
      context_(std::move(context)) {}

bool LidarCuboidToolCubitState::sameFields(const ValueObject& other) const {
  const auto& o = sameClass<LidarCuboidToolCubitState>(other);
  return FigureToolCubitState::sameFields(other) && context_.allFramesInOrder == o.context_.allFramesInOrder &&
         context_.activeFrame == o.context_.activeFrame;
}

LidarCuboidStateContext LidarCuboidToolCubitState::copiedContext(const LidarCuboidStateCopy& copy) const {
  auto context = context_;
  if (copy.activeFrame) context.activeFrame = *copy.activeFrame;
  if (copy.allFramesInOrder) context.allFramesInOrder = *copy.allFramesInOrder;
  if (copy.changesScope) context.changesScope = *copy.changesScope;
  return context;
}

bool LidarCuboidToolCubitState::handleInteractionInProgress() const {
  // A dragged handle marks itself and the others of its group.
  return std::any_of(handles().begin(), handles().end(), [](const Value<Handle>& handle) {
    const auto* grouped = handle.as<LidarHandle>();
    return grouped && grouped->statusInGroup() != HandleStatusInSimilarHandlesGroup::noneActive;
  });
}

// ---- Deactivated and view-only ----

namespace {

CuboidTrack emptyTrackFor(const LidarCuboidStateContext& context) {
  std::optional<AnnotationObject> object;
  if (context.availableObjects.size() == 1) object = context.availableObjects.front();
  return LidarCuboidInstanceFigure::empty(std::move(object));
}

}  // namespace

DeactivatedLidarCuboidToolCubitState::DeactivatedLidarCuboidToolCubitState(LidarCuboidStateContext context,
                                                                           CuboidTrack existingFigure)
    : ClonableToolState(context, existingFigure ? existingFigure : emptyTrackFor(context), headActions(context), {}, {}) {}

CuboidStateValue DeactivatedLidarCuboidToolCubitState::copyWith(const LidarCuboidStateCopy& copy) const {
  auto context = copiedContext(copy);
  context.changesScope = changesScope();
  return makeValue<DeactivatedLidarCuboidToolCubitState>(std::move(context), copiedTrack(copy));
}

ViewOnlyLidarCuboidToolCubitState::ViewOnlyLidarCuboidToolCubitState(LidarCuboidStateContext context,
                                                                     const CuboidTrack& figure)
    : ClonableToolState(context, figure, withHead(context, {makeValue<ToolActionDone>(true)}), {}, {}),
      activeCuboid_(cuboidAt(*figure, context.activeFrame)) {}

CuboidStateValue ViewOnlyLidarCuboidToolCubitState::copyWith(const LidarCuboidStateCopy& copy) const {
  auto context = copiedContext(copy);
  context.changesScope = changesScope();
  return makeValue<ViewOnlyLidarCuboidToolCubitState>(std::move(context), track());
}

// ---- Editing ----

EditingLidarCuboidToolCubitState::EditingLidarCuboidToolCubitState(LidarCuboidStateContext context,
                                                                   const CuboidTrack& figure, EditingStateFields editing,
                                                                   CuboidEditingMode mode,
                                                                   std::vector<Value<ToolAction>> ownActions,
                                                                   std::vector<Value<Handle>> handles,
                                                                   ToolStateOptions options, ActionFilter filter)
    : LidarCuboidToolCubitState(context, figure,
                                filter(editingActions(context, *figure, editing, mode, ownActions,
                                                      cuboidAt(*figure, context.activeFrame))),
                                std::move(handles), editingOptions(*figure, editing, std::move(options))),
      activeCuboid_(cuboidAt(*figure, context.activeFrame)),
      editing_(std::move(editing)) {
  editing_.firstCuboidPlacementGuidance.reset();
}

bool EditingLidarCuboidToolCubitState::sameFields(const ValueObject& other) const {
  const auto& o = sameClass<EditingLidarCuboidToolCubitState>(other);
  return LidarCuboidToolCubitState::sameFields(other) && editing_.workflowGuidance == o.editing_.workflowGuidance &&
         editing_.recentRemoval == o.editing_.recentRemoval;
}

EditingStateFields EditingLidarCuboidToolCubitState::copiedEditing(const LidarCuboidStateCopy& copy) const {
  auto editing = editing_;
  editing.recentRemoval.reset();
  if (copy.changesHistory) {
    editing.canUndo = copy.changesHistory->canUndo();
    editing.canRedo = copy.changesHistory->canRedo();
  }
  if (copy.actionThatTriggeredFigureSelection) {
    editing.actionThatTriggeredFigureSelection = copy.actionThatTriggeredFigureSelection->value.value_or(Value<ToolAction>());
  }
  if (copy.workflowGuidance) {
    editing.workflowGuidance = copy.workflowGuidance->value.value_or(Value<KeyFrameWorkflowGuidance>());
  }
  return editing;
}

HandleDragFields HandleDragFields::copied(const LidarCuboidStateCopy& copy) const {
  auto drag = *this;
  if (copy.activeHandleUid) drag.activeHandleUid = copy.activeHandleUid->value;
  if (copy.lastConsumedHandlePosition) drag.lastConsumedHandlePosition = copy.lastConsumedHandlePosition->value;
  return drag;
}

namespace {

using Group = HandleStatusInSimilarHandlesGroup;

// Move and face handles all hide while any of them is dragged.
Group sharedStatus(const HandleDragFields& drag) { return drag.activeHandleUid ? Group::otherActive : Group::noneActive; }

template <typename... Kinds>
std::vector<Value<Handle>> boundHandles(const LidarCuboidStateContext& context, const LidarCuboidInstanceFigure& track,
                                        const HandleDragFields& drag) {
  const auto cuboid = cuboidAt(track, context.activeFrame);
  if (!cuboid) return {};
  return {makeValue<Kinds>(CuboidHandleFields{*cuboid, sharedStatus(drag), context.activeFrame}, Kinds::kUid)...};
}

std::vector<Value<Handle>> positionHandles(const LidarCuboidStateContext& context, const LidarCuboidInstanceFigure& track,
                                           const HandleDragFields& drag) {
  return boundHandles<MoveCuboidForward3dHandle, MoveCuboidLeft3dHandle, MoveCuboidUp3dHandle, MoveOnXYPlane3dHandle,
                      MoveOnXZPlane3dHandle, MoveOnYZPlane3dHandle>(context, track, drag);
}

std::vector<Value<Handle>> faceHandles(const LidarCuboidStateContext& context, const LidarCuboidInstanceFigure& track,
                                       const HandleDragFields& drag) {
  return boundHandles<MoveFace3dHandleLidarFrontFace, MoveFace3dHandleLidarRearFace, MoveFace3dHandleLidarLeftFace,
                      MoveFace3dHandleLidarRightFace, MoveFace3dHandleLidarTopFace, MoveFace3dHandleLidarBottomFace>(
      context, track, drag);
}

template <typename Kind>
Value<Handle> ring(const PointCloudCuboid& cuboid, const LidarFrameKey& frame, const HandleDragFields& drag) {
  return makeValue<Kind>(RotateHandleFields{cuboid.worldPositionCached(), cuboid.worldRotationCached(),
                                            cuboid.biggestDiagonal(),
                                            handleStatusFromUids(drag.activeHandleUid, Kind::kUid), frame},
                         Kind::kUid);
}

std::vector<Value<Handle>> rotationHandles(const LidarCuboidStateContext& context, const LidarCuboidInstanceFigure& track,
                                           const HandleDragFields& drag) {
  const auto cuboid = cuboidAt(track, context.activeFrame);
  if (!cuboid) return {};
  return {ring<ForwardAxisRotateObject3dHandleLidar>(*cuboid, context.activeFrame, drag),
          ring<LeftAxisRotateObject3dHandleLidar>(*cuboid, context.activeFrame, drag),
          ring<UpAxisRotateObject3dHandleLidar>(*cuboid, context.activeFrame, drag)};
}

}  // namespace

ChangingPositionLidarCuboidToolCubitState::ChangingPositionLidarCuboidToolCubitState(LidarCuboidStateContext context,
                                                                                     const CuboidTrack& figure,
                                                                                     EditingStateFields editing,
                                                                                     HandleDragFields drag)
    : ClonableToolState(context, figure, std::move(editing), CuboidEditingMode::changingPosition,
                        scopeAction(context, *figure), positionHandles(context, *figure, drag), drag) {}

CuboidStateValue ChangingPositionLidarCuboidToolCubitState::copyWith(const LidarCuboidStateCopy& copy) const {
  return makeValue<ChangingPositionLidarCuboidToolCubitState>(copiedContext(copy), copiedTrack(copy), copiedEditing(copy),
                                                              drag().copied(copy));
}

RotatingLidarCuboidToolCubitState::RotatingLidarCuboidToolCubitState(LidarCuboidStateContext context,
                                                                     const CuboidTrack& figure, EditingStateFields editing,
                                                                     HandleDragFields drag)
    : ClonableToolState(context, figure, std::move(editing), CuboidEditingMode::rotating, scopeAction(context, *figure),
                        rotationHandles(context, *figure, drag), drag) {}

CuboidStateValue RotatingLidarCuboidToolCubitState::copyWith(const LidarCuboidStateCopy& copy) const {
  return makeValue<RotatingLidarCuboidToolCubitState>(copiedContext(copy), copiedTrack(copy), copiedEditing(copy),
                                                      drag().copied(copy));
}

MovingFacesLidarCuboidToolCubitState::MovingFacesLidarCuboidToolCubitState(LidarCuboidStateContext context,
                                                                           const CuboidTrack& figure,
                                                                           EditingStateFields editing,
                                                                           HandleDragFields drag)
    : ClonableToolState(context, figure, std::move(editing), CuboidEditingMode::movingFaces, {},
                        faceHandles(context, *figure, drag), drag) {}

CuboidStateValue MovingFacesLidarCuboidToolCubitState::copyWith(const LidarCuboidStateCopy& copy) const {
  return makeValue<MovingFacesLidarCuboidToolCubitState>(copiedContext(copy), copiedTrack(copy), copiedEditing(copy),
                                                         drag().copied(copy));
}

bool MovingFacesLidarCuboidToolCubitState::sameFields(const ValueObject& other) const {
  return EditingLidarCuboidToolCubitState::sameFields(other) &&
         drag().lastConsumedHandlePosition ==
             sameClass<MovingFacesLidarCuboidToolCubitState>(other).drag().lastConsumedHandlePosition;
}

// ---- Placement ----

namespace {

Actions pointCloudPlacementActions(const LidarCuboidStateContext& context, const LidarCuboidInstanceFigure& track,
                                   const PointsSelectionFields& selection) {
  Actions actions;
  if (selection.selectionState) {
    for (const auto& action : selection.selectionState->toolActions()) {
      if (!action.as<LidarToolActionUndo>() && !action.as<LidarToolActionRedo>()) actions.push_back(action);
    }
  }
  const auto& frames = track.data().framesToCuboids;
  if (std::any_of(frames.begin(), frames.end(), [&context](const auto& e) { return e.first != context.activeFrame; })) {
    actions.push_back(makeValue<UseOtherFrameAsReferenceCuboidToolAction>());
  }
  actions.push_back(makeValue<ToolActionDone>(selection.hasPointsSelected));
  return actions;
}

ToolStateOptions selectionOptions(const PointsSelectionFields& selection) {
  ToolStateOptions options;
  if (const auto& s = selection.selectionState) {
    options.helperFigures = s->helperFigures();
    options.listensToScreenTap = s->listensToScreenTap();
    options.listensToScreenDoubleTap = s->listensToScreenDoubleTap();
    options.listensToScreenPanConfig = s->listensToScreenPanConfig();
    options.listensToScreenMousePointerMoveWithNoButtonsPressed = s->listensToScreenMousePointerMoveWithNoButtonsPressed();
    options.listensToScreenPointerDown = s->listensToScreenPointerDown();
  }
  return options;
}

EditingStateFields withGuidance(EditingStateFields editing, const PointsSelectionFields& selection) {
  editing.firstCuboidPlacementGuidance =
      selection.hasPointsSelected
          ? InitialPlacementWithPointCloudLidarCuboidToolCubitState::kGuidanceWithPoints
          : InitialPlacementWithPointCloudLidarCuboidToolCubitState::kGuidanceWithoutPoints;
  return editing;
}

}  // namespace

InitialPlacementWithPointCloudLidarCuboidToolCubitState::InitialPlacementWithPointCloudLidarCuboidToolCubitState(
    LidarCuboidStateContext context, const CuboidTrack& figure, EditingStateFields editing, PointsSelectionFields selection,
    std::optional<PointCloudCuboid> previewCuboid)
    : ClonableToolState(context, figure, withGuidance(std::move(editing), selection), CuboidEditingMode::placement,
                        pointCloudPlacementActions(context, *figure, selection), {}, selectionOptions(selection)),
      selection_(std::move(selection)),
      previewCuboid_(std::move(previewCuboid)) {}

CuboidStateValue InitialPlacementWithPointCloudLidarCuboidToolCubitState::copyWith(const LidarCuboidStateCopy& copy) const {
  auto editingFields = copiedEditing(copy);
  if (!copy.clearRecentRemoval) editingFields.recentRemoval = recentRemoval();
  auto selection = selection_;
  if (copy.imageRayPlacementAvailable) selection.imageRayPlacementAvailable = *copy.imageRayPlacementAvailable;
  auto preview = copy.previewCuboid ? copy.previewCuboid->value : previewCuboid_;
  return makeValue<InitialPlacementWithPointCloudLidarCuboidToolCubitState>(
      copiedContext(copy), copiedTrack(copy), std::move(editingFields), std::move(selection), std::move(preview));
}

bool InitialPlacementWithPointCloudLidarCuboidToolCubitState::sameFields(const ValueObject& other) const {
  return EditingLidarCuboidToolCubitState::sameFields(other) &&
         previewCuboid_ == sameClass<InitialPlacementWithPointCloudLidarCuboidToolCubitState>(other).previewCuboid_;
}

namespace {

// The reference-cuboid placement offers only undo, redo, removal and the frame and category
// actions of the editing list.
Actions keepPlacementActions(const Actions& all) {
  Actions kept;
  for (const auto& action : all) {
    if (action.as<LidarToolActionRedo>() || action.as<LidarToolActionUndo>() || action.as<ToolActionRemoveFigure>() ||
        action.as<DeleteTrackLidarCuboidToolAction>() || action.as<ChangeCategoryLidarCuboidToolAction>() ||
        action.as<ChangeActiveFrameLidarCuboidToolAction>()) {
      kept.push_back(action);
    }
  }
  return kept;
}

ToolStateOptions pointerOptions() {
  ToolStateOptions options;
  options.listensToScreenMousePointerMoveWithNoButtonsPressed = true;
  options.listensToScreenPointerDown = true;
  return options;
}

}  // namespace

InitialPlacementWithReferenceCuboidLidarCuboidToolCubitState::InitialPlacementWithReferenceCuboidLidarCuboidToolCubitState(
    LidarCuboidStateContext context, const CuboidTrack& figure, EditingStateFields editing, PointCloudCuboid referenceCuboid)
    : ClonableToolState(context, figure, std::move(editing), CuboidEditingMode::placement, {}, {}, pointerOptions(),
                        keepPlacementActions),
      referenceCuboid_(std::move(referenceCuboid)) {}

CuboidStateValue InitialPlacementWithReferenceCuboidLidarCuboidToolCubitState::copyWith(
    const LidarCuboidStateCopy& copy) const {
  return makeValue<InitialPlacementWithReferenceCuboidLidarCuboidToolCubitState>(copiedContext(copy), copiedTrack(copy),
                                                                                 copiedEditing(copy), referenceCuboid_);
}

}  // namespace annotation_editor
