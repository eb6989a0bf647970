#include "annotation_editor/src/editor/bloc/editor_cubit.h"

#include <qcoro/qcorotimer.h>

#include <QDebug>
#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "annotation_editor/src/common/utils/programming_errors.h"
#include "ostrel_common/models/support/model_errors.h"
#include "ostrel_telemetry/telemetry.h"
#include "platform/async/detached.h"

namespace annotation_editor {

namespace {

std::string describePoint(QPointF p) {
  return "Offset(" + std::to_string(p.x()) + ", " + std::to_string(p.y()) + ")";
}

std::string stateType(const ToolCubit& tool) { return typeName(tool.state().type()); }

template <typename F>
auto printAndRethrow(F&& f) {
  try {
    return f();
  } catch (const std::exception& error) {
    ostrel_telemetry::debugPrintException(error);
    throw;
  }
}

}  // namespace

EditorCubit::EditorCubit(EditorCubitState initialState, std::vector<std::shared_ptr<EditorActionCubit>> editorActions,
                         FigureTools figureTools, std::vector<std::shared_ptr<NonFigureToolCubit>> nonFigureTools)
    : Cubit(initialState),
      editorActions_(std::move(editorActions)),
      figureTools_(std::move(figureTools)),
      nonFigureTools_(std::move(nonFigureTools)) {
  for (auto& [type, tool] : figureTools_) tool->bindTo(*this);
  for (auto& tool : nonFigureTools_) tool->setEditorCubit(this);
  for (auto& action : editorActions_) {
    editorActionSubscriptions_.push_back(
        action->listen([this](const Value<EditorActionCubitState>& s) { emitEditorActionStateUpdate(s); }));
    action->bindTo(*this);
  }
  auto first = std::move(initialState);
  first.supportedFigureTypes = updatedFigureToolStatus(std::nullopt);
  // Binding told the editor each action's availability; keep it.
  first.editorActionStates = state().editorActionStates;
  emit(std::move(first));
}

EditorCubit::~EditorCubit() {
  figureToolSubscription_.cancel();
  nonFigureToolSubscription_.cancel();
  editorActionSubscriptions_.clear();
}

bool EditorCubit::hasToolFor(FigureType type) const {
  return std::any_of(figureTools_.begin(), figureTools_.end(), [&](const auto& e) { return e.first == type; });
}

FigureToolCubit& EditorCubit::toolForFigureType(FigureType type) const {
  for (const auto& [t, tool] : figureTools_) {
    if (t == type) return *tool;
  }
  throw std::logic_error("Cannot resolve tool for current state. State: EditorCubitState(figures: " +
                         std::to_string(state().figures.size()) + ", type: " + typeName(type) + ")");
}

SupportedFigureTypes EditorCubit::updatedFigureToolStatus(std::optional<FigureType> activeType) const {
  SupportedFigureTypes result;
  result.reserve(state().supportedFigureTypes.size());
  for (const auto& [type, status] : state().supportedFigureTypes) {
    if (activeType && type == *activeType) {
      result.emplace_back(type, FigureToolState::activeTool());
    } else {
      const bool canAdd = hasToolFor(type) && toolForFigureType(type).canAddMoreFigures();
      result.emplace_back(type, FigureToolState::idle(canAdd));
    }
  }
  return result;
}

void EditorCubit::emitEditorActionStateUpdate(const Value<EditorActionCubitState>& actionState) {
  auto next = state();
  auto it = std::find_if(next.editorActionStates.begin(), next.editorActionStates.end(),
                         [&](const auto& s) { return s->id() == actionState->id(); });
  if (it == next.editorActionStates.end()) throw std::logic_error("Action not found: " + actionState->id());
  *it = actionState;
  emit(std::move(next));
}

FigureToolCubit* EditorCubit::getActiveFigureToolForCurrentStateSafe() const {
  const auto& active = state().activeFigureToolState;
  if (!active) return nullptr;
  for (const auto& [type, tool] : figureTools_) {
    if (type == active->figure()->figureType()) return tool.get();
  }
  return nullptr;
}

NonFigureToolCubit* EditorCubit::getActiveNonFigureToolForCurrentStateSafe() const {
  const auto& active = state().activeNonFigureToolState;
  if (!active) return nullptr;
  for (const auto& tool : nonFigureTools_) {
    if (tool->toolId() == active->toolId()) return tool.get();
  }
  throw std::logic_error("No non-figure tool with id " + active->toolId());
}

ToolCubit* EditorCubit::getToolForUserActionHandling() const {
  if (state().activeNonFigureToolState) return getActiveNonFigureToolForCurrentStateSafe();
  if (state().activeFigureToolState) return getActiveFigureToolForCurrentStateSafe();
  return nullptr;
}

// ---- Figures ----

namespace {
bool hasUid(const FigureList& list, const std::string& uid) {
  return std::any_of(list.begin(), list.end(), [&](const Value<Figure>& f) { return f->uid() == uid; });
}
}  // namespace

void EditorCubit::addFigure(const Value<Figure>& figure) {
  if (isClosed() || hasUid(state().figures, figure->uid())) return;
  auto next = state();
  auto items = next.figures.copy();
  items.push_back(figure);
  next.figures = std::move(items);
  emit(std::move(next));
}

void EditorCubit::insertFigure(const Value<Figure>& figure, int index) {
  if (isClosed() || hasUid(state().figures, figure->uid())) return;
  auto next = state();
  auto items = next.figures.copy();
  const auto at = std::clamp(index, 0, static_cast<int>(items.size()));
  items.insert(items.begin() + at, figure);
  next.figures = std::move(items);
  emit(std::move(next));
}

void EditorCubit::removeFigureByUid(const std::string& uid) {
  if (isClosed()) return;
  auto items = state().figures.copy();
  const auto before = items.size();
  std::erase_if(items, [&](const Value<Figure>& f) { return f->uid() == uid; });
  if (items.size() == before) return;
  auto next = state();
  next.figures = std::move(items);
  emit(std::move(next));
}

void EditorCubit::replaceFigureByUid(const std::string& uid, const Value<Figure>& figure) {
  replaceFiguresByUid({{uid, figure}});
}

void EditorCubit::replaceFiguresByUid(const std::map<std::string, Value<Figure>>& figuresByUid) {
  if (isClosed() || figuresByUid.empty()) return;
  auto items = state().figures.copy();
  bool replaced = false;
  std::set<std::string> done;
  for (auto& f : items) {
    auto it = figuresByUid.find(f->uid());
    // Only the first figure with a uid is replaced.
    if (it != figuresByUid.end() && done.insert(it->first).second) {
      f = it->second;
      replaced = true;
    }
  }
  if (!replaced) return;
  auto next = state();
  next.figures = std::move(items);
  emit(std::move(next));
}

void EditorCubit::onExternalFiguresUpdated(const std::vector<Value<Figure>>& figures) {
  if (isClosed()) return;
  const auto& active = state().activeFigureToolState;
  auto items = state().figures.copy();
  std::set<std::string> known;
  for (const auto& f : items) known.insert(f->uid());
  if (active) known.insert(active->figure()->uid());
  bool added = false;
  for (const auto& f : figures) {
    if (known.insert(f->uid()).second) {
      items.push_back(f);
      added = true;
    }
  }
  if (!added) return;
  auto next = state();
  next.figures = std::move(items);
  emit(std::move(next));
}

void EditorCubit::onToolUpdatedOtherFigures(const FigureList& figures,
                                            const std::optional<Value<FigureToolCubitState>>& activeFigureToolState) {
  if (isClosed() || figures.sameList(state().figures)) return;
  auto next = state();
  next.figures = figures;
  if (activeFigureToolState) next.activeFigureToolState = *activeFigureToolState;
  emit(std::move(next));
}

void EditorCubit::setNonEditableFigures(const FigureList& figures) {
  if (isClosed() || figures.sameList(state().nonEditableFigures)) return;
  auto next = state();
  next.nonEditableFigures = figures;
  emit(std::move(next));
}

void EditorCubit::bulkUpdateNonEditableFigure(const Value<Figure>& figure, const Value<Figure>& removedFigure) {
  if (isClosed()) return;
  auto items = state().nonEditableFigures.copy();
  if (figure) {
    auto it = std::find_if(items.begin(), items.end(), [&](const auto& f) { return f->uid() == figure->uid(); });
    if (it != items.end()) {
      *it = figure;
    } else {
      items.push_back(figure);
    }
  }
  if (removedFigure && (!figure || removedFigure->uid() != figure->uid())) {
    std::erase_if(items, [&](const auto& f) { return f->uid() == removedFigure->uid(); });
  }
  auto next = state();
  next.nonEditableFigures = std::move(items);
  emit(std::move(next));
}

void EditorCubit::setOverlayFigures(const FigureList& figures) {
  if (isClosed() || figures.sameList(state().overlayFigures)) return;
  const auto& held = state().overlayFigures;
  if (held.size() == figures.size() &&
      std::equal(held.begin(), held.end(), figures.begin(),
                 [](const Value<Figure>& a, const Value<Figure>& b) { return a.sameObject(b); })) {
    return;
  }
  auto next = state();
  next.overlayFigures = figures;
  emit(std::move(next));
}

bool EditorCubit::replaceActiveFigureDocumentAtomically(const Value<Figure>& activatedFigure, const FigureList& figures,
                                                        const Value<Figure>& expectedActiveFigure) {
  const auto& active = state().activeFigureToolState;
  if (isClosed() || !active || !active->figure().sameObject(expectedActiveFigure)) return false;
  std::set<std::string> uids;
  bool holdsActivated = false;
  for (const auto& f : figures) {
    if (!uids.insert(f->uid()).second) {
      throw ostrel_common::StateError("An atomic figure transaction produced duplicate figure UIDs.");
    }
    holdsActivated = holdsActivated || f.sameObject(activatedFigure);
  }
  if (!holdsActivated) {
    throw ostrel_common::StateError(
        "The figure activated after an atomic transaction must belong to the resulting document.");
  }
  const auto cuboidType = cuboidTrackFigureType();
  auto* tool = getActiveFigureToolForCurrentStateSafe();
  if (!cuboidType || !tool || !hasToolFor(*cuboidType) || tool != &toolForFigureType(*cuboidType) ||
      active->canDeactivate().as<FigureIsNotCompleteDeactivationResult>()) {
    return false;
  }
  stopFollowingFigureTool();
  try {
    tool->onDeactivated();
    tool->activate(activatedFigure);
  } catch (...) {
    const auto failure = std::current_exception();
    try {
      tool->activate(expectedActiveFigure);
    } catch (...) {
      followFigureTool(*tool);
      throw;
    }
    followFigureTool(*tool);
    std::rethrow_exception(failure);
  }
  std::vector<Value<Figure>> rest;
  rest.reserve(figures.size());
  for (const auto& f : figures) {
    if (!f.sameObject(activatedFigure)) rest.push_back(f);
  }
  auto next = state();
  next.figures = std::move(rest);
  next.activeFigureToolState = tool->state().cast<FigureToolCubitState>();
  next.supportedFigureTypes = updatedFigureToolStatus(*cuboidType);
  emit(std::move(next));
  followFigureTool(*tool);
  return true;
}

// ---- Tools ----

void EditorCubit::followFigureTool(FigureToolCubit& tool) {
  const int generation = ++figureToolGeneration_;
  figureToolSubscription_ = tool.listen([this, generation](const ToolStateValue& toolState) {
    if (generation != figureToolGeneration_ || isClosed()) return;
    auto next = state();
    next.activeFigureToolState = toolState.cast<FigureToolCubitState>();
    emit(std::move(next));
  });
}

void EditorCubit::stopFollowingFigureTool() {
  ++figureToolGeneration_;
  figureToolSubscription_.cancel();
}

void EditorCubit::followNonFigureTool(NonFigureToolCubit& tool) {
  nonFigureToolSubscription_ = tool.listen([this](const ToolStateValue& toolState) {
    if (isClosed()) return;
    auto next = state();
    next.activeNonFigureToolState = toolState.cast<NonFigureToolCubitState>();
    emit(std::move(next));
  });
}

void EditorCubit::stopFollowingNonFigureTool() { nonFigureToolSubscription_.cancel(); }

bool EditorCubit::onFigureActivated(const Value<Figure>& figure, bool createFigureIfNotInList) {
  if (isClosed()) return false;
  const auto& active = state().activeFigureToolState;
  if (active && active->figure()->uid() == figure->uid()) return true;
  if (createFigureIfNotInList && !hasUid(state().figures, figure->uid())) {
    auto next = state();
    auto items = next.figures.copy();
    items.push_back(figure);
    next.figures = std::move(items);
    emit(std::move(next));
  }
  const auto& figures = state().figures;
  if (std::find(figures.begin(), figures.end(), figure) == figures.end()) {
    reportProgrammingError("Tried to activate an unknown figure. Figure: " + figure->describe() + ".");
    return false;
  }
  if (!hasToolFor(figure->figureType())) return false;
  if (state().activeFigureToolState && !state().activeFigureToolState->canSwitchToAnotherFigure()) return false;
  return activateToolForFigure(figure->figureType(), figure);
}

bool EditorCubit::activateToolForFigure(FigureType type, const Value<Figure>& figure) {
  if (figure && figure->figureType() != type) {
    reportProgrammingError("Given type and figure type must match. Type: " + typeName(type) +
                           ". Figure type: " + typeName(figure->figureType()));
    return false;
  }
  auto items = state().figures.copy();
  if (const auto& active = state().activeFigureToolState) {
    const auto result = active->canDeactivate();
    if (result.as<FigureIsNotCompleteDeactivationResult>()) return false;
    auto* current = getActiveFigureToolForCurrentStateSafe();
    if (current) current->onDeactivated();
    stopFollowingFigureTool();
    if (const auto* can = result.as<CanDeactivateDeactivationResult>(); can && can->figure()) {
      items.push_back(can->figure());
    }
  }
  auto& tool = toolForFigureType(type);
  tool.activate(figure);
  if (isClosed()) return false;
  if (figure) {
    auto it = std::find(items.begin(), items.end(), figure);
    if (it != items.end()) items.erase(it);
  }
  auto next = state();
  next.activeFigureToolState = tool.state().cast<FigureToolCubitState>();
  next.supportedFigureTypes = updatedFigureToolStatus(type);
  next.figures = std::move(items);
  emit(std::move(next));
  followFigureTool(tool);
  return true;
}

void EditorCubit::onFigureTapped(const Value<Figure>& figure) {
  if (isClosed()) return;
  if (figureTapInterceptor && figureTapInterceptor(figure)) return;
  const auto& figures = state().figures;
  auto it = std::find_if(figures.begin(), figures.end(), [&](const auto& f) { return f->uid() == figure->uid(); });
  const auto target = it != figures.end() ? *it : figure;
  onFigureActivated(target, false);
}

void EditorCubit::onFigureCreateRequested(FigureType figureType, const std::optional<std::string>& creationVariantId) {
  auto& tool = toolForFigureType(figureType);
  if (!tool.canAddMoreFigures()) {
    ostrel_telemetry::debugPrint("Figure creation is not allowed by tool. Make sure that UI prevents such flow");
    return;
  }
  tool.onCreationVariantSelected(creationVariantId);
  activateToolForFigure(figureType, {});
}

QCoro::Task<> EditorCubit::onFigureToolFinished(bool saveFigure) {
  auto alive = aliveToken();
  co_await QCoro::sleepFor(std::chrono::milliseconds(0));
  if (!alive) co_return;
  finishFigureToolNow(saveFigure);
  if (auto after = afterFigureToolFinished()) after();
}

void EditorCubit::finishFigureToolNow(bool saveFigure) {
  stopFollowingFigureTool();
  auto* tool = getActiveFigureToolForCurrentStateSafe();
  if (!tool || !state().activeFigureToolState) {
    throw std::logic_error("onFigureToolFinished must be called by the tool, but there is no tool active");
  }
  const auto result = state().activeFigureToolState->canDeactivate();
  tool->onDeactivated();
  auto next = state();
  if (result.as<FigureIsNotCompleteDeactivationResult>() && saveFigure) {
    throw std::logic_error(
        "onFigureToolFinished with intention to save figure must be called with the complete figure only");
  }
  if (const auto* can = result.as<CanDeactivateDeactivationResult>(); can && saveFigure && can->figure()) {
    auto items = next.figures.copy();
    items.push_back(can->figure());
    next.figures = std::move(items);
  }
  next.activeFigureToolState = {};
  next.supportedFigureTypes = updatedFigureToolStatus(std::nullopt);
  emit(std::move(next));
}

void EditorCubit::activateNonFigureTool(std::type_index toolType) {
  if (auto* figureTool = getActiveFigureToolForCurrentStateSafe()) figureTool->onNonFigureToolBecameActive();
  stopFollowingNonFigureTool();
  if (auto* active = getActiveNonFigureToolForCurrentStateSafe()) active->reset();
  auto it = std::find_if(nonFigureTools_.begin(), nonFigureTools_.end(),
                         [&](const auto& tool) { const NonFigureToolCubit& t = *tool;
                           return std::type_index(typeid(t)) == toolType; });
  if (it == nonFigureTools_.end()) throw std::logic_error("No non-figure tool of type " + typeName(toolType));
  auto& tool = **it;
  tool.activate();
  auto next = state();
  next.activeNonFigureToolState = tool.state().cast<NonFigureToolCubitState>();
  emit(std::move(next));
  followNonFigureTool(tool);
}

void EditorCubit::deActivateNonFigureTool() {
  if (auto* active = getActiveNonFigureToolForCurrentStateSafe()) active->reset();
  stopFollowingNonFigureTool();
  auto next = state();
  next.activeNonFigureToolState = {};
  emit(std::move(next));
}

void EditorCubit::onNonFigureToolFinished() { deActivateNonFigureTool(); }

void EditorCubit::toggleNonSelectedFigureTypeVisibility(FigureType figureType) {
  auto next = state();
  auto& hidden = next.nonSelectedStateCorrections.hiddenFigureTypes;
  if (!hidden.erase(figureType)) hidden.insert(figureType);
  emit(std::move(next));
}

void EditorCubit::setNonSelectedFigureTypesVisible(const std::set<FigureType>& figureTypes, bool visible) {
  auto next = state();
  next.nonSelectedStateCorrections.hiddenFigureTypes = visible ? std::set<FigureType>{} : figureTypes;
  emit(std::move(next));
}

void EditorCubit::changeNonSelectedFiguresOpacity(double opacity) {
  auto next = state();
  next.nonSelectedStateCorrections.extraOpacityModifier = opacity;
  emit(std::move(next));
}

void EditorCubit::restoreState(const EditorCubitState& recorded) {
  if (auto* active = getActiveNonFigureToolForCurrentStateSafe()) {
    if (!recorded.activeNonFigureToolState || recorded.activeNonFigureToolState->toolId() != active->toolId()) {
      stopFollowingNonFigureTool();
      active->reset();
    }
  }
  if (const auto& nonFigure = recorded.activeNonFigureToolState) {
    auto it = std::find_if(nonFigureTools_.begin(), nonFigureTools_.end(),
                           [&](const auto& tool) { return tool->toolId() == nonFigure->toolId(); });
    if (it == nonFigureTools_.end()) throw std::logic_error("No non-figure tool with id " + nonFigure->toolId());
    stopFollowingNonFigureTool();
    (*it)->restoreState(nonFigure);
    followNonFigureTool(**it);
  }
  // A figure tool the recorded state does not hold is let go: its later states would otherwise
  // bring back a figure the restored document already holds.
  auto* current = getActiveFigureToolForCurrentStateSafe();
  auto* target = recorded.activeFigureToolState
                     ? &toolForFigureType(recorded.activeFigureToolState->figure()->figureType())
                     : nullptr;
  if (current && current != target) {
    stopFollowingFigureTool();
    current->onDeactivated();
  }
  if (const auto& figureState = recorded.activeFigureToolState) {
    auto& tool = *target;
    stopFollowingFigureTool();
    tool.restoreState(figureState);
    followFigureTool(tool);
  }
  auto next = recorded;
  next.editorActionStates = state().editorActionStates;
  emit(std::move(next));
}

void EditorCubit::close() {
  stopFollowingFigureTool();
  stopFollowingNonFigureTool();
  editorActionSubscriptions_.clear();
  for (auto& [type, tool] : figureTools_) tool->close();
  for (auto& tool : nonFigureTools_) tool->close();
  Cubit::close();
}

// ---- Input routing ----

void EditorCubit::onTap(QPointF globalPosition, QPointF localPosition) {
  if (!state().toolListensScreenTap()) return;
  if (auto* tool = getToolForUserActionHandling()) tool->onTap(globalPosition, localPosition);
}

void EditorCubit::onDoubleTap(QPointF localPosition) {
  const bool listens = state().toolListensScreenDoubleTap();
  ostrel_telemetry::debugPrint("EditorCubit: onDoubleTap called at " + describePoint(localPosition));
  ostrel_telemetry::debugPrint(std::string("EditorCubit: toolListensScreenDoubleTap() = ") +
                               (listens ? "true" : "false"));
  if (!listens) return;
  if (auto* tool = getToolForUserActionHandling()) tool->onDoubleTap(localPosition);
}

void EditorCubit::onPanStart(QPointF globalFocalPoint, QPointF localFocalPoint) {
  if (!state().toolListensScreenPan()) return;
  if (auto* tool = getToolForUserActionHandling()) tool->onPanStart(globalFocalPoint, localFocalPoint);
}

void EditorCubit::onPanUpdate(QPointF globalFocalPoint, QPointF localFocalPoint) {
  if (!state().toolListensScreenPan()) return;
  if (auto* tool = getToolForUserActionHandling()) tool->onPanUpdate(globalFocalPoint, localFocalPoint);
}

void EditorCubit::onPanEnd() {
  if (!state().toolListensScreenPan()) return;
  if (auto* tool = getToolForUserActionHandling()) tool->onPanEnd();
}

void EditorCubit::onPointerDown(PointerType type, QPointF globalPosition, QPointF localPosition) {
  if (auto* tool = getToolForUserActionHandling()) tool->onPointerDown(type, globalPosition, localPosition);
}

void EditorCubit::onPointerUp(PointerType type, QPointF globalPosition) {
  if (auto* tool = getToolForUserActionHandling()) tool->onPointerUp(type, globalPosition);
}

void EditorCubit::onHoverPointerMove(QPointF globalPosition, QPointF localPosition) {
  if (!state().toolListensScreenMousePointerMoveWithNoButtonsPressed()) return;
  if (auto* tool = getToolForUserActionHandling()) tool->onHoverPointerMove(globalPosition, localPosition);
}

void EditorCubit::onHandleMoveStart(QPointF localStart, int pressedButtons) {
  handleMoveGesture_ = MoveGestureDetails{localStart, QPointF()};
  handleMovePointerType_ = pointerTypeFromButtons(pressedButtons);
}

bool EditorCubit::onHandleMoved(const Value<Handle>& handle, QPointF delta) {
  if (!handleMoveGesture_) {
    reportProgrammingError("Handle moved without move start. Handle: " + handle->describe());
    return false;
  }
  handleMoveGesture_->offset += delta;
  auto* tool = getToolForUserActionHandling();
  if (!tool) {
    reportProgrammingError("Handle moved with no active tool. Handle: " + handle->describe());
    return false;
  }
  const bool handled = tool->onHandleMoved(handle, handleMovePointerType_, handleMoveGesture_->offset);
  if (!handled) {
    reportProgrammingError("Handle movement not handled. Tool state type: " + stateType(*tool) +
                           ". Handle: " + handle->describe() + ".");
  }
  return handled;
}

bool EditorCubit::onHandleMoveFinished(const Value<Handle>& handle) {
  handleMoveGesture_.reset();
  auto* tool = getToolForUserActionHandling();
  if (!tool) {
    reportProgrammingError("Handle move finished with no active tool. Handle: " + handle->describe());
    return false;
  }
  const bool handled = tool->onHandleMoveFinished(handle);
  if (!handled) {
    reportProgrammingError("Handle movement finish not handled. Tool state type: " + stateType(*tool) +
                           ". Handle: " + handle->describe() + ".");
  }
  return handled;
}

bool EditorCubit::onHandleTap(const Value<Handle>& handle) {
  auto* tool = getToolForUserActionHandling();
  if (!tool) {
    reportProgrammingError("Handle tap with no active tool. Handle: " + handle->describe());
    return false;
  }
  const bool handled = tool->onHandleTap(handle);
  if (!handled) {
    reportProgrammingError("Handle tap not processed. Tool state type: " + stateType(*tool) +
                           ". Handle: " + handle->describe() + ".");
  }
  return handled;
}

void EditorCubit::onHandleSelectionChanged(const Value<Handle>& handle, bool selected) {
  auto* tool = getToolForUserActionHandling();
  if (!tool) {
    reportProgrammingError("Handle selection change with no active tool. Handle: " + handle->describe() +
                           ", isSelected: " + (selected ? "true" : "false"));
    return;
  }
  tool->onHandleSelectionChanged(handle, selected);
}

bool EditorCubit::onHandleActionSelected(const Value<Handle>& handle, const Value<HandleAction>& action) {
  auto* tool = getToolForUserActionHandling();
  if (!tool) {
    reportProgrammingError("Handle action selected with no active tool. Handle: " + handle->describe() +
                           ", Action: " + action->describe());
    return false;
  }
  const bool handled = tool->onHandleActionSelected(handle, action);
  if (!handled) {
    reportProgrammingError("Action not handled. Tool state type: " + stateType(*tool) +
                           ". Handle: " + handle->describe() + ". Action: " + action->describe());
  }
  return handled;
}

void EditorCubit::onHandlesDeselectionRequested() {
  auto* tool = getToolForUserActionHandling();
  if (!tool) return;
  const auto& handles = tool->state()->handles();
  if (std::any_of(handles.begin(), handles.end(), [](const Value<Handle>& h) { return h->selected(); })) {
    tool->onHandlesDeselected();
  }
}

void EditorCubit::onHandle3dTap(const Value<Handle>& handle) {
  if (auto* tool = getToolForUserActionHandling()) tool->onHandle3dTap(handle);
}

void EditorCubit::onHandle3dMoveStarts(const Value<Handle>& handle, QVector3D position) {
  printAndRethrow([&] {
    if (auto* tool = getToolForUserActionHandling()) tool->onHandle3dMoveStarts(handle, position);
  });
}

void EditorCubit::onHandle3dMoved(const Value<Handle>& handle, QVector3D position) {
  printAndRethrow([&] {
    if (auto* tool = getToolForUserActionHandling()) tool->onHandle3dMoved(handle, position);
  });
}

void EditorCubit::onHandle3dMoveEnded(const Value<Handle>& handle) {
  printAndRethrow([&] {
    if (auto* tool = getToolForUserActionHandling()) tool->onHandle3dMoveEnded(handle);
  });
}

bool EditorCubit::checkActionOffered(const ToolCubit& tool, const Value<ToolAction>& action) const {
  if (tool.state()->offersAction(action)) return true;
  reportProgrammingError("Action is not supported by the active tool in its current state: " + action->describe() +
                         ". Tool state: " + stateType(tool));
  return false;
}

template <typename Forward>
bool EditorCubit::routeToolAction(const Value<ToolAction>& action, const std::string& noToolMessage,
                                  Forward&& forward, const std::string& notHandledLabel,
                                  const std::string& notHandledSuffix) {
  auto* tool = getToolForUserActionHandling();
  if (!tool) {
    reportProgrammingError(noToolMessage);
    return false;
  }
  checkActionOffered(*tool, action);
  const bool handled = forward(*tool);
  if (!handled) {
    reportProgrammingError(notHandledLabel + " not handled. Tool state type: " + stateType(*tool) +
                           ". Action: " + action->describe() + notHandledSuffix);
  }
  return handled;
}

bool EditorCubit::onToolActionSelected(const Value<ToolAction>& action) {
  return routeToolAction(
      action, "Tool action selected with no active tool. Action: " + action->describe(),
      [&](ToolCubit& tool) { return tool.onToolActionSelected(action); }, "Action", {});
}

bool EditorCubit::onToolActionWithConfigSelected(const Value<ToolAction>& action,
                                                 const Value<ToolActionConfig>& config) {
  return routeToolAction(
      action, "Tool action selected with no active tool. Action: " + action->describe(),
      [&](ToolCubit& tool) { return tool.onToolActionWithConfigSelected(action, config); }, "Action with config",
      ". Config: " + (config ? config->describe() : std::string("none")));
}

bool EditorCubit::onToolActionOptionSelected(const Value<ToolAction>& action, const std::any& option,
                                             const std::string& optionText) {
  return routeToolAction(
      action,
      "Tool action option selected with no active tool. Action: " + action->describe() + ". Option: " + optionText +
          ".",
      [&](ToolCubit& tool) { return tool.onToolActionOptionSelected(action, option); }, "Action", {});
}

bool EditorCubit::onHardwareKeyEvent(const EditorKeyEvent& event, const LogicalKeySet& pressedKeys,
                                     bool allowFigureCreationShortcut,
                                     const std::optional<std::string>& creationShortcutVariantId) {
  return printAndRethrow([&] {
    const bool onlyKeyHeld = std::all_of(pressedKeys.begin(), pressedKeys.end(),
                                         [&](LogicalKey key) { return key == event.logicalKey; });
    if (allowFigureCreationShortcut && event.kind == EditorKeyEvent::Kind::down &&
        event.logicalKey == logical_keys::keyN && onlyKeyHeld && !state().activeFigureToolState &&
        !state().activeNonFigureToolState && figureTools_.size() == 1 &&
        figureTools_.front().second->canAddMoreFigures()) {
      onFigureCreateRequested(figureTools_.front().first, creationShortcutVariantId);
      return true;
    }
    auto* tool = getToolForUserActionHandling();
    return tool ? tool->onKeyEvent(event, pressedKeys) : false;
  });
}

void EditorCubit::onEditorActionTriggered(const std::string& actionId) {
  auto it = std::find_if(editorActions_.begin(), editorActions_.end(),
                         [&](const auto& action) { return action->state()->id() == actionId; });
  if (it == editorActions_.end()) throw std::logic_error("No editor action with id " + actionId);
  // The action runs on; its states reach the editor through its stream.
  auto running = (*it)->onTriggered();
  platform::runDetached(std::move(running));
}

}  // namespace annotation_editor
