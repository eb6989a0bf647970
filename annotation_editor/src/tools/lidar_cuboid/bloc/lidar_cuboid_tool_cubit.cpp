#include "annotation_editor/src/tools/lidar_cuboid/bloc/lidar_cuboid_tool_cubit.h"

#include <algorithm>
#include <utility>
#include <stdexcept>

#include "annotation_editor/src/common/utils/figure_classification_result_forest_utils.h"
#include "annotation_editor/src/lidar/lidar_universal_editor_cubit.h"
#include "annotation_editor/src/lidar/surface_resolver.h"
#include "ostrel_common/models/support/uuid_util.h"
#include "ostrel_telemetry/telemetry.h"
#include "platform/async/detached.h"

namespace annotation_editor {

namespace {

using Status = LidarToolActionStatus;

bool isKeyDown(const EditorKeyEvent& event, LogicalKey key) {
  return event.kind == EditorKeyEvent::Kind::down && event.logicalKey == key;
}

// The states whose placement preview sits in the track at the active frame, or that place
// without the mode keys.
bool isPlacementInTrack(const LidarCuboidToolCubitState& state) {
  const auto* editing = dynamic_cast<const EditingLidarCuboidToolCubitState*>(&state);
  return editing && editing->keepsPlacementPreviewInTrack();
}

bool isHandleEditingState(const LidarCuboidToolCubitState& state) {
  return dynamic_cast<const HandleEditingLidarCuboidToolCubitState*>(&state) != nullptr;
}

// The track with only the given frames, in the given order, where it has them.
CuboidTrack restrictedTo(const CuboidTrack& track, const std::vector<LidarFrameKey>& keys) {
  auto data = track->data();
  data.framesToCuboids.clear();
  for (const auto& key : keys) {
    if (const auto* entry = findFrame(track->data().framesToCuboids, key)) data.framesToCuboids.emplace_back(key, *entry);
  }
  return track->copyWith(std::move(data));
}

std::vector<LidarFrameKey> trackFrames(const LidarCuboidInstanceFigure& track) {
  std::vector<LidarFrameKey> keys;
  for (const auto& entry : track.data().framesToCuboids) keys.push_back(entry.first);
  return keys;
}

// The editing state of `mode` for the same track and frame, with the history's availability.
CuboidStateValue editingStateIn(CuboidEditingMode mode, const EditingLidarCuboidToolCubitState& from,
                                const LidarCuboidChangesHistory& history) {
  EditingStateFields editing;
  editing.canUndo = history.canUndo();
  editing.canRedo = history.canRedo();
  editing.workflowGuidance = from.workflowGuidance();
  switch (mode) {
    case CuboidEditingMode::rotating:
      return makeValue<RotatingLidarCuboidToolCubitState>(from.context(), from.track(), editing);
    case CuboidEditingMode::movingFaces:
      return makeValue<MovingFacesLidarCuboidToolCubitState>(from.context(), from.track(), editing);
    default:
      return makeValue<ChangingPositionLidarCuboidToolCubitState>(from.context(), from.track(), editing);
  }
}

}  // namespace

// ---- Handlers ----

BaseLidarCuboidToolStateCallbacksHandler::BaseLidarCuboidToolStateCallbacksHandler(LidarCuboidToolCubit& tool)
    : EditorCallbacksHandler([&tool](QPointF offset) { return tool.processCoordinates(offset); }), tool_(tool) {}

HandlerAnswer BaseLidarCuboidToolStateCallbacksHandler::switchMode(const ToolStateValue& state, CuboidEditingMode mode) {
  // The three editing modes exist only while the active frame has a cuboid.
  const auto* editing = state.as<EditingLidarCuboidToolCubitState>();
  if (!editing || !editing->activeCuboid()) return std::nullopt;
  // A nudge burst of the old mode is its own entry; this handler publishes right after.
  tool_.flushPendingKeyboardChanges(*editing);
  return ToolStateStream::of({editingStateIn(mode, *editing, tool_.changesHistory())});
}

HandlerAnswer BaseLidarCuboidToolStateCallbacksHandler::onKeyEvent(const ToolStateValue& state, const EditorKeyEvent& event,
                                                                   const LogicalKeySet&) {
  if (event.kind != EditorKeyEvent::Kind::down) return std::nullopt;
  const auto* editing = state.as<EditingLidarCuboidToolCubitState>();
  const auto switchUnlessIn = [&](CuboidEditingMode mode) -> HandlerAnswer {
    if (editing && editing->editingMode() == mode) return std::nullopt;
    return switchMode(state, mode);
  };
  switch (event.logicalKey) {
    case logical_keys::digit7: return switchUnlessIn(CuboidEditingMode::rotating);
    case logical_keys::digit8: return switchUnlessIn(CuboidEditingMode::changingPosition);
    case logical_keys::digit9: return switchUnlessIn(CuboidEditingMode::movingFaces);
    case logical_keys::escape:
      if (!editing || !editing->listensToScreenTap()) return std::nullopt;
      return ToolStateStream::of({editing->copyWith({.actionThatTriggeredFigureSelection = Nullable<Value<ToolAction>>()})});
    default: return std::nullopt;
  }
}

HandlerAnswer BaseLidarCuboidToolStateCallbacksHandler::onToolActionSelected(const ToolStateValue& state,
                                                                             const Value<ToolAction>& action) {
  // Aligning with another cuboid waits for the user to click it.
  if (action.as<AlignWithZFromOtherCuboidToolAction>() || action.as<AlignWithGroundFromOtherCuboidToolAction>()) {
    const auto* editing = state.as<EditingLidarCuboidToolCubitState>();
    if (!editing) return std::nullopt;
    return ToolStateStream::of({editing->copyWith({.actionThatTriggeredFigureSelection = Nullable<Value<ToolAction>>(action)})});
  }
  if (action.as<SwitchToRotationLidarCuboidToolAction>()) return switchMode(state, CuboidEditingMode::rotating);
  if (action.as<SwitchToChangingPositionLidarCuboidToolAction>()) {
    return switchMode(state, CuboidEditingMode::changingPosition);
  }
  if (action.as<SwitchToFaceMovementLidarCuboidToolAction>()) return switchMode(state, CuboidEditingMode::movingFaces);
  if (const auto* done = action.as<ToolActionDone>(); done && state.as<ViewOnlyLidarCuboidToolCubitState>()) {
    platform::runDetached(tool_.editorCubit().onFigureToolFinished(true));
    return ToolStateStream::empty();
  }
  return std::nullopt;
}

namespace {

using ostrel_common::PointCloudCuboid;
using Vec3 = ostrel_common::three::Vec3;

double bottomZ(const PointCloudCuboid& cuboid) {
  return cuboid.worldPositionCached().z() - cuboid.worldTopVector().z() * cuboid.dz() / 2;
}

// The cuboid resting on the plane (unit normal n, constant c), its heading kept.
PointCloudCuboid seatedOnPlane(const PointCloudCuboid& cuboid, const Eigen::Vector3d& n, double c) {
  const auto rotation = SurfaceResolver::orientationAlignedToNormalPreservingYaw(n, cuboid.worldRotationCached());
  const Eigen::Vector3d p = cuboid.worldPositionCached().cast<double>();
  const double d = n.dot(p) + c;
  const Eigen::Vector3d moved = p - n * (d - cuboid.dz() / 2);
  return cuboid.copyWithNewWorldBasedParams({.position = moved.cast<float>(), .rotation = rotation});
}

CuboidFrames entriesAt(const CuboidFrames& frames, const std::vector<LidarFrameKey>& keys) {
  CuboidFrames out;
  for (const auto& key : keys) {
    if (const auto* entry = findFrame(frames, key)) out.emplace_back(key, *entry);
  }
  return out;
}

}  // namespace

HandlerAnswer BaseLidarCuboidToolStateCallbacksHandler::onTap(QPointF globalPosition, QPointF,
                                                              const ToolStateValue& state) {
  const auto* editing = state.as<EditingLidarCuboidToolCubitState>();
  if (!editing || !editing->actionThatTriggeredFigureSelection()) return std::nullopt;
  const auto cleared = [editing](const CuboidTrack& track) {
    return ToolStateStream::of({editing->copyWith({.figure = track,
                                                   .actionThatTriggeredFigureSelection = Nullable<Value<ToolAction>>()})});
  };
  const auto hit = tool_.pickCuboidAt(globalPosition);
  if (!hit) return cleared(nullptr);
  const LidarCuboidInstanceFigure* other = nullptr;
  for (const auto& figure : tool_.editorCubit().state().editableAndActiveFigures()) {
    const auto* track = figure.as<LidarCuboidInstanceFigure>();
    if (track && track->data().trackingUid() == hit->objectUid) {
      other = track;
      break;
    }
  }
  if (!other) {
    ostrel_telemetry::debugPrint("Cannot find cuboid figure under tap");
    return cleared(nullptr);
  }
  const auto* reference = findFrame(other->data().framesToCuboids, hit->frameKey);
  if (!reference) {
    ostrel_telemetry::debugPrint("Cannot find cuboid under frame from the raycast info");
    return cleared(nullptr);
  }
  const auto& waiting = editing->actionThatTriggeredFigureSelection();
  const auto track = editing->track();
  auto data = track->data();
  std::vector<LidarFrameKey> frames;
  if (waiting.as<AlignWithZFromOtherCuboidToolAction>()) {
    const auto* active = findFrame(data.framesToCuboids, editing->activeFrame());
    if (!active) return cleared(nullptr);
    const auto& cuboid = active->cuboid();
    Vec3 position = cuboid.worldPositionCached();
    position.z() += static_cast<float>(bottomZ(reference->cuboid()) - bottomZ(cuboid));
    frames.push_back(editing->activeFrame());
    data.framesToCuboids.set(editing->activeFrame(),
                             active->copyWith({.cuboid = cuboid.copyWithNewWorldBasedParams({.position = position})}));
  } else if (const auto* ground = waiting.as<AlignWithGroundFromOtherCuboidToolAction>()) {
    for (const auto& entry : std::as_const(data.framesToCuboids)) {
      if (ground->fields().isActive || entry.first == editing->activeFrame()) frames.push_back(entry.first);
    }
    for (auto& entry : data.framesToCuboids) {
      if (std::find(frames.begin(), frames.end(), entry.first) == frames.end()) continue;
      const auto* r = findFrame(other->data().framesToCuboids, entry.first);
      if (!r) continue;
      const Eigen::Vector3d normal = r->cuboid().worldTopVector().cast<double>();
      Eigen::Vector3d point = r->cuboid().worldPositionCached().cast<double>();
      point.z() -= r->cuboid().dz() / 2;
      const auto seated = seatedOnPlane(entry.second.cuboid(), normal, -point.dot(normal));
      entry.second = entry.first == editing->activeFrame()
                         ? entry.second.copyWith({.cuboid = seated})
                         : LidarFrameCuboidData(seated, ostrel_common::DatasetObjectEditionOrigin::copiedFromFrame, seated);
    }
  } else {
    ostrel_telemetry::debugPrint("Cuboid is found but action is not handled: " + waiting->describe());
    return cleared(nullptr);
  }
  const auto moved = track->copyWith(data);
  if (!frames.empty()) {
    tool_.changesHistory().changeAdded(std::make_shared<const CuboidTransformChange>(
        entriesAt(data.framesToCuboids, frames), entriesAt(track->data().framesToCuboids, frames)));
  }
  return ToolStateStream::of({editing->copyWith({.figure = moved,
                                                 .changesHistory = &tool_.changesHistory(),
                                                 .actionThatTriggeredFigureSelection = Nullable<Value<ToolAction>>()})});
}

BaseEditingLidarCuboidToolStateCallbacksHandler::BaseEditingLidarCuboidToolStateCallbacksHandler(
    LidarCuboidToolCubit& tool, platform::TimerService& timers)
    : BaseLidarCuboidToolStateCallbacksHandler(tool), debouncer_(timers) {}

CuboidTrackEditingMode BaseEditingLidarCuboidToolStateCallbacksHandler::editingModeForNewCuboidIn(
    const CuboidFrames& frames) const {
  return tool().editingModeForNewCuboidIn(frames);
}

bool BaseEditingLidarCuboidToolStateCallbacksHandler::flushPendingKeyboardChange(
    const EditingLidarCuboidToolCubitState& state) {
  const auto change = debouncer_.finalizeNow(state.track()->data().framesToCuboids);
  return change && tool().changesHistory().changeAdded(change);
}

HandlerAnswer BaseEditingLidarCuboidToolStateCallbacksHandler::undoOrRedo(const EditingLidarCuboidToolCubitState& state,
                                                                          bool undo) {
  tool().flushPendingKeyboardChanges(state);
  auto& history = tool().changesHistory();
  const auto change = undo ? history.undoRequested() : history.redoRequested();
  if (!change) return ToolStateStream::empty();
  const auto track = undo ? (*change)->undo(state.track()) : (*change)->redo(state.track());
  tool().followActiveFrameContentForUndoRedo(track);
  return ToolStateStream::empty();
}

HandlerAnswer BaseEditingLidarCuboidToolStateCallbacksHandler::onToolActionSelected(const ToolStateValue& state,
                                                                                    const Value<ToolAction>& action) {
  const auto* editing = state.as<EditingLidarCuboidToolCubitState>();
  if (editing && action.as<LidarToolActionUndo>()) return undoOrRedo(*editing, true);
  if (editing && action.as<LidarToolActionRedo>()) return undoOrRedo(*editing, false);
  if (editing && editing->editingMode() != CuboidEditingMode::placement && action.as<ToolActionDone>()) {
    platform::runDetached(tool().editorCubit().onFigureToolFinished(editing->track()->isValid()));
    return ToolStateStream::empty();
  }
  return BaseLidarCuboidToolStateCallbacksHandler::onToolActionSelected(state, action);
}

HandlerAnswer BaseEditingLidarCuboidToolStateCallbacksHandler::changeScope(const EditingLidarCuboidToolCubitState& state,
                                                                           const std::any& option) {
  CuboidToolChangesScope scope = state.changesScope();
  if (const auto* menu = std::any_cast<CuboidScopeMenuOption>(&option)) {
    if (*menu == CuboidScopeMenuOption::currentFrame) scope = CurrentFrameChangesScope{};
    if (*menu == CuboidScopeMenuOption::allFrames) scope = AllFramesChangesScope{};
  } else if (const auto* specified = std::any_cast<SpecifiedFramesChangesScope>(&option)) {
    scope = *specified;
  }
  return ToolStateStream::of({state.copyWith({.changesScope = scope})});
}

HandlerAnswer BaseEditingLidarCuboidToolStateCallbacksHandler::clone(const EditingLidarCuboidToolCubitState& state,
                                                                     const std::any& option) {
  const auto* kind = std::any_cast<CloneCuboidToolActionOption>(&option);
  if (!kind) {
    return ToolStateStream::failing(std::make_exception_ptr(std::invalid_argument("Unsupported clone option: (option)")));
  }
  const bool currentFrame = *kind == CloneCuboidToolActionOption::currentFrame;
  if (tool().onAnalyticsEvent()) {
    tool().onAnalyticsEvent()({"lidar_cuboid_clone_used", {{"clone_type", currentFrame ? "currentFrame" : "entireTrack"}}});
  }
  auto clone = state.track()->cloneWithNewUid();
  if (currentFrame) {
    const auto* entry = findFrame(clone->data().framesToCuboids, state.activeFrame());
    if (!entry) {
      return ToolStateStream::failing(std::make_exception_ptr(
          std::logic_error("Current frame clone should not be called without a cuboid at current frame")));
    }
    auto data = clone->data();
    data.framesToCuboids = {{state.activeFrame(), entry->copyWithKeyFrameFlag(true, false, false)}};
    clone = clone->copyWith(std::move(data));
  }
  auto* lidar = dynamic_cast<LidarUniversalEditorCubit*>(&tool().editorCubit());
  if (lidar) {
    lidar->applyCuboidDocumentTransaction(CuboidDocumentTransaction(
        state.track(), clone, {CuboidDocumentFigureTransition(clone, nullptr, !currentFrame)}));
  }
  return ToolStateStream::empty();
}

HandlerAnswer BaseEditingLidarCuboidToolStateCallbacksHandler::onToolActionOptionSelected(const ToolStateValue& state,
                                                                                          const Value<ToolAction>& action,
                                                                                          const std::any& option) {
  const auto* editing = state.as<EditingLidarCuboidToolCubitState>();
  if (editing && action.as<ChangeScopeCuboidToolAction>()) return changeScope(*editing, option);
  if (editing && action.as<CloneTrackCuboidToolAction>()) return clone(*editing, option);
  return EditorCallbacksHandler::onToolActionOptionSelected(state, action, option);
}

namespace {

// Tool not active: it answers nothing.
class DeactivatedLidarCuboidToolStateCallbacksHandler : public EditorCallbacksHandler {
 public:
  DeactivatedLidarCuboidToolStateCallbacksHandler() : EditorCallbacksHandler([](QPointF p) { return p; }) {}
  HandlerAnswer onToolActionOptionSelected(const ToolStateValue&, const Value<ToolAction>&, const std::any&) override {
    return std::nullopt;
  }
};

// A track shown read-only: nothing but "Done".
class ViewOnlyLidarCuboidToolStateCallbacksHandler : public BaseLidarCuboidToolStateCallbacksHandler {
 public:
  using BaseLidarCuboidToolStateCallbacksHandler::BaseLidarCuboidToolStateCallbacksHandler;
  HandlerAnswer onToolActionOptionSelected(const ToolStateValue&, const Value<ToolAction>&, const std::any&) override {
    return std::nullopt;
  }
};

}  // namespace

// ---- The tool ----

LidarCuboidToolCubit::LidarCuboidToolCubit(Config config)
    : ToolCubitWithCallbackHandlers(makeValue<DeactivatedLidarCuboidToolCubitState>(
          LidarCuboidStateContext{config.sequence.framesOrder, config.activeFrame, CurrentFrameChangesScope{},
                                  config.availableObjects})),
      config_(std::move(config)) {}

LidarCuboidToolCubit::~LidarCuboidToolCubit() = default;

const LidarCuboidToolCubitState& LidarCuboidToolCubit::cuboidState() const {
  return dynamic_cast<const LidarCuboidToolCubitState&>(*state());
}

const EditingLidarCuboidToolCubitState* LidarCuboidToolCubit::editingState() const {
  return state().as<EditingLidarCuboidToolCubitState>();
}

void LidarCuboidToolCubit::publishToolState(const ToolStateValue& state) {
  const auto cuboid = state.cast<LidarCuboidToolCubitState>();
  if (!cuboid) throw std::logic_error("The cuboid tool publishes only cuboid tool states, not " + state->describe());
  publish(cuboid);
}

void LidarCuboidToolCubit::publish(const CuboidStateValue& next) {
  // Mutations stay in the history until a publication can carry them.
  if (isClosed()) return;
  CuboidStateValue state = next;
  if (const auto* placement = state.as<InitialPlacementWithPointCloudLidarCuboidToolCubitState>()) {
    auto preview = selectionPreviewCuboidFor(placement->activeFrame(), placement->track(),
                                             placement->selection().selectionState);
    if (preview != placement->previewCuboid()) {
      state = placement->copyWith({.previewCuboid = Nullable<PointCloudCuboid>(std::move(preview))});
    }
  }
  auto mutations = history_.hasPendingDocumentMutations() ? history_.takePendingDocumentMutations()
                                                          : std::vector<PendingCuboidDocumentMutation>{};
  emit(state);
  if (mutations.empty() || batches_.isClosed()) return;

  std::vector<LidarFrameKey> affected;
  for (const auto& mutation : mutations) {
    for (const auto& key : mutation.change->affectedFrameKeys()) {
      if (std::find(affected.begin(), affected.end(), key) == affected.end()) affected.push_back(key);
    }
  }
  // What the document holds for those frames: the document sides may leave out part of what
  // the history sides did.
  const auto& track = state->track();
  auto applied = restrictedTo(track, affected);
  for (const auto& mutation : mutations) {
    applied = mutation.application == CuboidDocumentMutationApplication::undo ? mutation.change->undo(applied)
                                                                              : mutation.change->redo(applied);
  }
  auto frameCount = static_cast<std::int64_t>(track->data().framesToCuboids.size());
  if (isPlacementInTrack(*state) && state->hasAnnotationAtFrame(state->activeFrame())) --frameCount;
  batches_.add({state.cast<FigureToolCubitState>(), applied, frameCount, track->data().trackingUid(), std::move(mutations)});
}

std::optional<PointCloudCuboid> LidarCuboidToolCubit::selectionPreviewCuboidFor(const LidarFrameKey& frame,
                                                                                 const CuboidTrack& track,
                                                                                 const Value<ToolCubitState>& selection) {
  auto& cache = previewCache_;
  const auto& points = config_.pointsSelection;
  if (!points || !selection || !points->hasPointsSelected(*selection)) {
    cache.selectionFigure = {};
    cache.preview.reset();
    return std::nullopt;
  }
  const auto figure = points->selectionFigure(*selection);
  if (cache.selectionFigure && figure.sameObject(cache.selectionFigure) && cache.frame == frame && cache.track == track) {
    return cache.preview;
  }
  cache.selectionFigure = figure;
  cache.frame = frame;
  cache.track = track;
  if (!cache.reservedUid) cache.reservedUid = ostrel_common::newTimeBasedUuid();
  cache.preview = config_.fitSelectionPreview
                      ? config_.fitSelectionPreview(frame, *track, *selection,
                                                    editingModeForNewCuboidIn(track->data().framesToCuboids),
                                                    *cache.reservedUid)
                      : std::nullopt;
  return cache.preview;
}

// ---- Lifecycle ----

std::optional<LidarFrameKey> LidarCuboidToolCubit::editorActiveFrame() const {
  if (!hasEditorCubit()) return std::nullopt;
  const auto* lidar = dynamic_cast<const LidarUniversalEditorCubit*>(&editorCubit());
  return lidar ? lidar->activeFrame() : std::nullopt;
}

void LidarCuboidToolCubit::deactivatePointsSelection() {
  previewCache_ = {};
  placementFlow_.reset();
  if (!config_.pointsSelection) return;
  auto& subTool = config_.pointsSelection->tool();
  subTool.onDeactivated();
  removeDelegate(subTool, false);
}

void LidarCuboidToolCubit::activate(const Value<Figure>& figure) {
  history_.clear();
  deactivatePointsSelection();
  LidarCuboidStateCopy moved;
  moved.activeFrame = editorActiveFrame();
  publish(cuboidState().copyWith(moved));
  const auto track = figure.cast<LidarCuboidInstanceFigure>().shared();
  if (!track) {
    startInitialPlacementFlow();
    return;
  }
  const auto& current = cuboidState();
  if (config_.isReadOnly) {
    publish(makeValue<ViewOnlyLidarCuboidToolCubitState>(current.context(), track));
    return;
  }
  if (findFrame(track->data().framesToCuboids, current.activeFrame())) {
    publish(defaultFirstStateForCuboidEditing(current, track));
    return;
  }
  publish(current.copyWith({.figure = track}));
  startInitialPlacementFlow();
}

void LidarCuboidToolCubit::onDeactivated() {
  if (const auto* editing = editingState()) {
    flushPendingKeyboardChanges(*editing);
    // Clearing the history below would drop what the document has not seen yet.
    if (history_.hasPendingDocumentMutations()) publish(withHistoryEntryAdded(*editing, editing->track()));
  }
  history_.clear();
  deactivatePointsSelection();
  auto context = cuboidState().context();
  publish(makeValue<DeactivatedLidarCuboidToolCubitState>(std::move(context)));
}

void LidarCuboidToolCubit::onCreationVariantSelected(const std::optional<std::string>& variantId) {
  newCuboidEditingMode_ =
      variantId == kKeyFramesCreationVariant ? CuboidTrackEditingMode::keyFrames : CuboidTrackEditingMode::legacy;
}

void LidarCuboidToolCubit::close() {
  batches_.close();
  if (config_.pointsSelection) config_.pointsSelection->tool().close();
  for (const auto& handler : editingHandlers_) handler->keyboardDebouncer().clear();
  ToolCubitWithCallbackHandlers::close();
}

std::vector<LidarFrameKey> LidarCuboidToolCubit::allFramesWithData() const { return trackFrames(*cuboidState().track()); }

CuboidStateValue LidarCuboidToolCubit::defaultFirstStateForCuboidEditing(
    const LidarCuboidToolCubitState& state, const CuboidTrack& track,
    std::optional<Nullable<Value<KeyFrameWorkflowGuidance>>> workflowGuidance) const {
  EditingStateFields editing;
  editing.canUndo = history_.canUndo();
  editing.canRedo = history_.canRedo();
  if (workflowGuidance) {
    editing.workflowGuidance = workflowGuidance->value.value_or(Value<KeyFrameWorkflowGuidance>());
  } else if (const auto* current = dynamic_cast<const EditingLidarCuboidToolCubitState*>(&state)) {
    editing.workflowGuidance = current->workflowGuidance();
  }
  return makeValue<ChangingPositionLidarCuboidToolCubitState>(state.context(), track, std::move(editing));
}

CuboidStateValue LidarCuboidToolCubit::withHistoryEntryAdded(const LidarCuboidToolCubitState& state,
                                                             const CuboidTrack& track) const {
  return state.copyWith({.figure = track, .changesHistory = &history_, .clearRecentRemoval = true});
}

// ---- Placement from selected points ----

void LidarCuboidToolCubit::startInitialPlacementFlow(CuboidTrack figureToInject,
                                                     std::optional<LidarFrameKey> newActiveFrameKey,
                                                     std::optional<CuboidFrameRemovalOutcome> recentRemoval) {
  deactivatePointsSelection();
  imageRayPlacementEnabled_ = config_.cursorRayNotifierAvailable && config_.cursorRayNotifierAvailable();
  placementFlow_ = PlacementFlow{std::move(figureToInject), std::move(newActiveFrameKey), recentRemoval, true};
  if (!config_.pointsSelection) {
    // Without a sub-tool the placement state carries no selection.
    onPointsSelectionState({});
    return;
  }
  auto& subTool = config_.pointsSelection->tool();
  addDelegate(subTool, [this](const ToolStateValue& selection) {
    try {
      onPointsSelectionState(selection);
    } catch (...) {
      ostrel_telemetry::debugPrintException(std::current_exception());
    }
  });
  config_.pointsSelection->activateForPlacement(config_.sequence);
}

void LidarCuboidToolCubit::onPointsSelectionState(const Value<ToolCubitState>& selection) {
  if (!placementFlow_) return;
  auto& flow = *placementFlow_;
  const auto& current = cuboidState();
  if (dynamic_cast<const ViewOnlyLidarCuboidToolCubitState*>(&current)) {
    throw std::logic_error("Point cloud selection should not be active for state: " + current.describe());
  }
  CuboidTrack track = flow.figureToInject ? std::exchange(flow.figureToInject, nullptr) : current.track();
  const bool pointsSelected = selection && config_.pointsSelection && config_.pointsSelection->hasPointsSelected(*selection);
  std::optional<CuboidFrameRemovalOutcome> removal;
  if (flow.firstCall) {
    removal = flow.recentRemoval;
  } else if (const auto* editing = editingState()) {
    removal = editing->recentRemoval();
  }
  flow.firstCall = false;
  if (pointsSelected) removal.reset();

  auto context = current.context();
  if (flow.newActiveFrameKey) context.activeFrame = *flow.newActiveFrameKey;
  EditingStateFields editing;
  editing.canUndo = history_.canUndo();
  editing.canRedo = history_.canRedo();
  editing.recentRemoval = removal;
  publish(makeValue<InitialPlacementWithPointCloudLidarCuboidToolCubitState>(
      std::move(context), track, std::move(editing),
      PointsSelectionFields{selection, pointsSelected, imageRayPlacementEnabled_}));
}

// ---- Following the active frame ----

void LidarCuboidToolCubit::emitStateForActiveFrameContent(
    const LidarFrameKey& activeFrame, const CuboidTrack& track,
    std::optional<Nullable<Value<KeyFrameWorkflowGuidance>>> workflowGuidance) {
  const auto* editing = editingState();
  if (!findFrame(track->data().framesToCuboids, activeFrame)) {
    if (editing && editing->activeFrame() == activeFrame && !editing->activeCuboid()) {
      publish(editing->copyWith(
          {.figure = track, .changesHistory = &history_, .workflowGuidance = workflowGuidance, .clearRecentRemoval = true}));
    } else {
      startInitialPlacementFlow(track, activeFrame);
    }
    return;
  }
  if (isHandleEditingState(cuboidState())) {
    publish(editing->copyWith(
        {.activeFrame = activeFrame, .figure = track, .changesHistory = &history_, .workflowGuidance = workflowGuidance}));
    return;
  }
  if (state().as<InitialPlacementWithPointCloudLidarCuboidToolCubitState>()) deactivatePointsSelection();
  const auto moved = cuboidState().copyWith({.activeFrame = activeFrame});
  publish(defaultFirstStateForCuboidEditing(*moved, track, workflowGuidance));
}

void LidarCuboidToolCubit::followActiveFrameContentForUndoRedo(const CuboidTrack& track) {
  emitStateForActiveFrameContent(cuboidState().activeFrame(), track, Nullable<Value<KeyFrameWorkflowGuidance>>());
}

void LidarCuboidToolCubit::transitionToEditingStateForUndoRedo(const CuboidStateValue& state) {
  deactivatePointsSelection();
  publish(state);
}

// ---- Key nudges and flushing ----

bool LidarCuboidToolCubit::flushPendingKeyboardChanges(const EditingLidarCuboidToolCubitState& state) {
  bool added = false;
  for (const auto& handler : editingHandlers_) added = handler->flushPendingKeyboardChange(state) || added;
  return added;
}

void LidarCuboidToolCubit::flushPendingKeyboardChangesAndPublish() {
  const auto* editing = editingState();
  if (!editing || !flushPendingKeyboardChanges(*editing)) return;
  publish(withHistoryEntryAdded(*editing, editing->track()));
}

void LidarCuboidToolCubit::applyKeyboardChange(const CuboidChange& change) {
  const auto* editing = editingState();
  if (!editing || !change) return;
  history_.changeAdded(change);
  publish(withHistoryEntryAdded(*editing, editing->track()));
}

bool LidarCuboidToolCubit::prepareForCuboidDocumentTransaction() {
  if (editingState()) flushPendingKeyboardChangesAndPublish();
  return !history_.hasPendingDocumentMutations();
}

// ---- Input ----

void LidarCuboidToolCubit::onTap(QPointF globalPosition, QPointF localPosition) {
  // Only a pick of another cuboid is an edit of its own.
  if (const auto* editing = editingState(); editing && editing->actionThatTriggeredFigureSelection()) {
    flushPendingKeyboardChangesAndPublish();
  }
  ToolCubitWithCallbackHandlers::onTap(globalPosition, localPosition);
}

void LidarCuboidToolCubit::onHandle3dMoveStarts(const Value<Handle>& handle, QVector3D position) {
  if (editingState()) flushPendingKeyboardChangesAndPublish();
  ToolCubitWithCallbackHandlers::onHandle3dMoveStarts(handle, position);
}

bool LidarCuboidToolCubit::onToolActionWithConfigSelected(const Value<ToolAction>& action,
                                                          const Value<ToolActionConfig>& config) {
  if (editingState()) flushPendingKeyboardChangesAndPublish();
  ToolCubitWithCallbackHandlers::onToolActionWithConfigSelected(action, config);
  return true;
}

bool LidarCuboidToolCubit::onKeyEvent(const EditorKeyEvent& event, const LogicalKeySet& keysHeld) {
  const bool blocked = isKeyDown(event, logical_keys::digit7) || isKeyDown(event, logical_keys::digit8) ||
                       isKeyDown(event, logical_keys::digit9) || isKeyDown(event, logical_keys::keyC);
  const auto* editing = editingState();
  const bool placesWithoutModes = editing && editing->editingMode() == CuboidEditingMode::placement &&
                                  !state().as<InitialPlacementWithPointCloudLidarCuboidToolCubitState>();
  if (blocked && placesWithoutModes) return true;
  if (isKeyDown(event, logical_keys::keyC) && editing && editing->activeCuboid()) flushPendingKeyboardChangesAndPublish();
  const bool removes = isKeyDown(event, logical_keys::deleteKey) || isKeyDown(event, logical_keys::backspace);
  if (removes && isHandleEditingState(cuboidState()) && editing->activeCuboid()) {
    return onToolActionSelected(makeValue<RemoveCuboidFromFrameLidarCuboidToolAction>(Status::notActivated));
  }
  return ToolCubitWithCallbackHandlers::onKeyEvent(event, keysHeld);
}

bool LidarCuboidToolCubit::onToolActionSelected(const Value<ToolAction>& action) {
  // Undo and redo flush the burst into the history themselves, without publishing it first.
  if (editingState() && !action.as<LidarToolActionUndo>() && !action.as<LidarToolActionRedo>()) {
    flushPendingKeyboardChangesAndPublish();
  }
  return ToolCubitWithCallbackHandlers::onToolActionSelected(action);
}

bool LidarCuboidToolCubit::onToolActionOptionSelected(const Value<ToolAction>& action, const std::any& option) {
  flushPendingKeyboardChangesAndPublish();
  if (action.as<ChangeActiveFrameLidarCuboidToolAction>()) {
    const auto* frame = std::any_cast<LidarFrameKey>(&option);
    if (!frame) return true;
    if (editingState()) {
      emitStateForActiveFrameContent(*frame, cuboidState().track(), std::nullopt);
    } else {
      publish(cuboidState().copyWith({.activeFrame = *frame}));
    }
    return true;
  }
  return ToolCubitWithCallbackHandlers::onToolActionOptionSelected(action, option);
}

// ---- Sequence, category and answers ----

void LidarCuboidToolCubit::updateLidarSequence(const LidarSequence& sequence) {
  config_.sequence = sequence;
  LidarCuboidStateCopy copy;
  copy.allFramesInOrder = sequence.framesOrder;
  if (state().as<InitialPlacementWithPointCloudLidarCuboidToolCubitState>()) {
    copy.imageRayPlacementAvailable = imageRayPlacementEnabled_;
  }
  publish(cuboidState().copyWith(copy));
}

bool LidarCuboidToolCubit::isGroundSnapEnabled() const {
  if (!config_.groundSnapEnabledProvider) return true;
  return config_.groundSnapEnabledProvider().value_or(true);
}

CuboidTrackEditingMode LidarCuboidToolCubit::editingModeForNewCuboidIn(const CuboidFrames& frames) const {
  return frames.empty() ? newCuboidEditingMode_ : LidarCuboidInstanceFigureData::editingModeOf(frames);
}

void LidarCuboidToolCubit::recordObjectAndClassifications(const std::optional<AnnotationObject>& object,
                                                          ClassificationList results) {
  flushPendingKeyboardChangesAndPublish();
  const auto& current = cuboidState();
  const auto track = current.track();
  const bool objectChanged = object != track->data().annotationObject;
  const auto frames = objectChanged ? trackFrames(*track) : std::vector<LidarFrameKey>{};
  auto change = std::make_shared<const ObjectAndClassificationsChange>(
      track->data().annotationObject, object, track->classificationResults(), results, frames, objectChanged);
  // A track that is not stored yet has nothing stored to change.
  history_.recordHistoryChange(change, track->isValid() ? CuboidChange(change) : CuboidChange());
  publish(withHistoryEntryAdded(current, change->redo(track)));
}

void LidarCuboidToolCubit::replaceObjectAndClearClassifications(const AnnotationObject& annotationObject) {
  recordObjectAndClassifications(annotationObject, makeClassificationList());
}

void LidarCuboidToolCubit::replaceClassifications(const ClassificationForest& results) {
  recordObjectAndClassifications(cuboidState().track()->data().annotationObject, makeClassificationList(results));
}

// ---- Placement records ----

CuboidTrack inferObjectFromPresetIfUnset(const CuboidTrack& track, const std::vector<AnnotationObject>& availableObjects,
                                         const std::string& presetKey) {
  if (track->data().annotationObject) return track;
  const auto lower = [](std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
  };
  const auto family = lower(presetKey.substr(0, presetKey.find('.')));
  if (family != "vehicle") return track;
  const auto object = std::find_if(availableObjects.begin(), availableObjects.end(),
                                   [&](const AnnotationObject& o) { return lower(o.objectName) == family; });
  if (object == availableObjects.end()) return track;
  return ObjectAndClassificationsChange(std::nullopt, *object, track->classificationResults(),
                                        track->classificationResults(), {}, true)
      .redo(track);
}

ClassificationList classificationsBeforeNewFramePlacement(const LidarCuboidInstanceFigure& track,
                                                          const LidarFrameKey& frameKey) {
  const auto& frames = track.data().framesToCuboids;
  const bool hasOtherFrame =
      std::any_of(frames.begin(), frames.end(), [&frameKey](const auto& e) { return e.first != frameKey; });
  // A brand-new track did not exist in the document, answers included.
  if (!hasOtherFrame) return makeClassificationList();
  return makeClassificationList(
      FigureClassificationResultForestUtils::removeFrameAnnotations(track.results(), frameKey.key));
}

bool LidarCuboidToolCubit::recordNewFramePlacement(const LidarFrameKey& frameKey,
                                                   std::optional<LidarFrameCuboidData> entryBefore,
                                                   const LidarFrameCuboidData& placed, const CuboidChange& interpolation,
                                                   const ClassificationList& historyClassificationsBefore,
                                                   const ClassificationList& documentClassificationsBefore,
                                                   const ClassificationList& classificationsAfter) {
  CuboidChange history = std::make_shared<const FrameCuboidAdditionRemovalChange>(
      frameKey, entryBefore, placed, historyClassificationsBefore, classificationsAfter);
  CuboidChange document = std::make_shared<const FrameCuboidAdditionRemovalChange>(
      frameKey, entryBefore, placed, documentClassificationsBefore, classificationsAfter);
  if (interpolation) {
    history = std::make_shared<const CompoundChange>(std::vector<CuboidChange>{history, interpolation});
    document = std::make_shared<const CompoundChange>(std::vector<CuboidChange>{document, interpolation});
  }
  return history_.recordHistoryChange(history, document);
}

// ---- Handler table ----

EditorCallbacksHandlers LidarCuboidToolCubit::createEditorCallbacksHandlers(EditorCubit&) {
  editingHandlers_.clear();
  auto editingHandler = [this] {
    auto handler = std::make_shared<BaseEditingLidarCuboidToolStateCallbacksHandler>(*this, *config_.timers);
    editingHandlers_.push_back(handler);
    return handler;
  };
  EditorCallbacksHandlers handlers;
  handlers[typeid(DeactivatedLidarCuboidToolCubitState)] = std::make_shared<DeactivatedLidarCuboidToolStateCallbacksHandler>();
  handlers[typeid(RotatingLidarCuboidToolCubitState)] = editingHandler();
  handlers[typeid(MovingFacesLidarCuboidToolCubitState)] = editingHandler();
  handlers[typeid(InitialPlacementWithPointCloudLidarCuboidToolCubitState)] = editingHandler();
  handlers[typeid(InitialPlacementWithReferenceCuboidLidarCuboidToolCubitState)] = editingHandler();
  handlers[typeid(ChangingPositionLidarCuboidToolCubitState)] = editingHandler();
  handlers[typeid(ViewOnlyLidarCuboidToolCubitState)] = std::make_shared<ViewOnlyLidarCuboidToolStateCallbacksHandler>(*this);
  return handlers;
}

}  // namespace annotation_editor
