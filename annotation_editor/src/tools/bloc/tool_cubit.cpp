#include "annotation_editor/src/tools/bloc/tool_cubit.h"

#include <algorithm>
#include <stdexcept>

#include "annotation_editor/src/common/utils/programming_errors.h"
#include "annotation_editor/src/editor/bloc/editor_cubit.h"

namespace annotation_editor {

EditorCubit& ToolCubit::editorCubit() const {
  if (!editor_) throw std::logic_error("Field 'editorCubit' has not been initialized.");
  return *editor_;
}

QPointF ToolCubit::processCoordinates(QPointF offset) const {
  const auto& processor = editorCubit().state().coordinatesProcessor;
  return processor ? processor->process(offset) : offset;
}

void ToolCubit::addDelegate(ToolCubit& delegate, std::function<void(const ToolStateValue&)> onState) {
  removeDelegate(delegate, false);
  delegates_.push_back(Delegate{&delegate, delegate.listen(std::move(onState))});
  delegate.bindTo(editorCubit());
}

void ToolCubit::removeDelegate(ToolCubit& delegate, bool /*notifyIfWasNotSubscribed*/) {
  std::erase_if(delegates_, [&](const Delegate& d) { return d.tool == &delegate; });
}

std::vector<ToolCubit*> ToolCubit::delegates() const {
  std::vector<ToolCubit*> tools;
  for (const auto& d : delegates_) tools.push_back(d.tool);
  return tools;
}

void ToolCubit::restoreState(const ToolStateValue& state) {
  for (auto* delegate : delegates()) extractDelegateState(*delegate, state);
  emit(state);
}

void ToolCubit::extractDelegateState(ToolCubit& delegate, const ToolStateValue& /*state*/) {
  throw std::logic_error("State extraction must be implemented for " + typeName(typeid(delegate)));
}

void ToolCubit::close() {
  delegates_.clear();
  Cubit::close();
}

template <typename F>
void ToolCubit::forEachDelegate(F&& f) const {
  // A delegate may be removed while it handles the input: walk a copy.
  for (auto* delegate : delegates()) f(*delegate);
}

ToolCubit* ToolCubit::ownerOf(const Value<Handle>& handle) const {
  for (const auto& d : delegates_) {
    if (d.tool->state()->offersHandle(handle)) return d.tool;
  }
  return nullptr;
}

ToolCubit* ToolCubit::ownerByUid(const std::string& uid) const {
  for (const auto& d : delegates_) {
    if (d.tool->state()->countHandlesWithUid(uid) > 0) return d.tool;
  }
  return nullptr;
}

void ToolCubit::checkSingleUid(const char* operation, const Value<Handle>& handle) const {
  if (state()->countHandlesWithUid(handle->uid()) != 1) {
    reportProgrammingError(std::string(operation) + " fired for an unknown handle. Handle: " + handle->describe());
  }
}

void ToolCubit::checkOffersAction(const Value<ToolAction>& action) const {
  if (!state()->offersAction(action)) {
    reportProgrammingError("Action not supported by state. Action: " + action->describe() +
                           ". State: " + typeName(state().type()));
  }
}

void ToolCubit::onTap(QPointF globalPosition, QPointF localPosition) {
  forEachDelegate([&](ToolCubit& d) { d.onTap(globalPosition, localPosition); });
}
void ToolCubit::onDoubleTap(QPointF localPosition) {
  forEachDelegate([&](ToolCubit& d) { d.onDoubleTap(localPosition); });
}
void ToolCubit::onPanStart(QPointF globalFocalPoint, QPointF localFocalPoint) {
  forEachDelegate([&](ToolCubit& d) { d.onPanStart(globalFocalPoint, localFocalPoint); });
}
void ToolCubit::onPanUpdate(QPointF globalFocalPoint, QPointF localFocalPoint) {
  forEachDelegate([&](ToolCubit& d) { d.onPanUpdate(globalFocalPoint, localFocalPoint); });
}
void ToolCubit::onPanEnd() {
  forEachDelegate([&](ToolCubit& d) { d.onPanEnd(); });
}
void ToolCubit::onPointerDown(PointerType type, QPointF position, QPointF localPosition) {
  forEachDelegate([&](ToolCubit& d) { d.onPointerDown(type, position, localPosition); });
}
void ToolCubit::onPointerUp(PointerType type, QPointF position) {
  forEachDelegate([&](ToolCubit& d) { d.onPointerUp(type, position); });
}
void ToolCubit::onHoverPointerMove(QPointF position, QPointF localPosition) {
  forEachDelegate([&](ToolCubit& d) { d.onHoverPointerMove(position, localPosition); });
}

bool ToolCubit::onKeyEvent(const EditorKeyEvent& event, const LogicalKeySet& keysHeld) {
  for (auto* delegate : delegates()) {
    if (delegate->onKeyEvent(event, keysHeld)) return true;
  }
  if (event.kind != EditorKeyEvent::Kind::down || event.logicalKey != logical_keys::enter) return false;
  const auto& actions = state()->toolActions();
  const auto it = std::find_if(actions.begin(), actions.end(),
                               [](const Value<ToolAction>& a) { return isEnterAction(*a); });
  if (it == actions.end()) return false;
  const auto action = *it;  // the state may change while the action runs
  return onToolActionSelected(action);
}

bool ToolCubit::onToolActionSelected(const Value<ToolAction>& action) {
  checkOffersAction(action);
  for (auto* delegate : delegates()) {
    if (delegate->state()->offersAction(action) && delegate->onToolActionSelected(action)) return true;
  }
  return false;
}

bool ToolCubit::onToolActionOptionSelected(const Value<ToolAction>& action, const std::any& option) {
  checkOffersAction(action);
  for (auto* delegate : delegates()) {
    if (delegate->state()->offersAction(action) && delegate->onToolActionOptionSelected(action, option)) return true;
  }
  return false;
}

bool ToolCubit::onToolActionWithConfigSelected(const Value<ToolAction>& action,
                                               const Value<ToolActionConfig>& config) {
  checkOffersAction(action);
  for (auto* delegate : delegates()) {
    if (delegate->state()->offersAction(action) && delegate->onToolActionWithConfigSelected(action, config)) {
      return true;
    }
  }
  return false;
}

bool ToolCubit::onHandleTap(const Value<Handle>& handle) {
  if (!state()->offersHandle(handle)) {
    reportProgrammingError("Handle tap fired for an unknown handle. Handle: " + handle->describe());
  }
  for (auto* delegate : delegates()) {
    if (delegate->state()->offersHandle(handle) && delegate->onHandleTap(handle)) return true;
  }
  return false;
}

bool ToolCubit::onHandleMoved(const Value<Handle>& handle, PointerType type, QPointF displacement) {
  checkSingleUid("onHandleMoved", handle);
  auto* owner = ownerOf(handle);
  return owner && owner->onHandleMoved(handle, type, displacement);
}

bool ToolCubit::onHandleMoveFinished(const Value<Handle>& handle) {
  checkSingleUid("onHandleMoveFinished", handle);
  auto* owner = ownerOf(handle);
  return owner && owner->onHandleMoveFinished(handle);
}

bool ToolCubit::onHandleActionSelected(const Value<Handle>& handle, const Value<HandleAction>& action) {
  const auto* withActions = dynamic_cast<const HasActions*>(handle.get());
  const bool offered = withActions && std::find(withActions->actions().begin(), withActions->actions().end(),
                                                action) != withActions->actions().end();
  if (!offered) {
    reportProgrammingError("Action not supported by handle. Action: " + action->describe() +
                           ". Handle: " + handle->describe());
  }
  auto* owner = ownerOf(handle);
  return owner && owner->onHandleActionSelected(handle, action);
}

bool ToolCubit::onHandleSelectionChanged(const Value<Handle>& handle, bool selected) {
  if (!state()->offersHandle(handle)) {
    reportProgrammingError("Handle selection fired for an unknown handle. Handle: " + handle->describe());
  }
  if (auto* owner = ownerOf(handle)) {
    owner->onHandleSelectionChanged(handle, selected);
  } else {
    emit(state()->copyWithNewHandleSelection(*handle, selected));
  }
  return true;
}

bool ToolCubit::onHandlesDeselected() {
  forEachDelegate([](ToolCubit& d) { d.onHandlesDeselected(); });
  emit(state()->copyWithAllHandlesDeselected());
  return true;
}

void ToolCubit::onHandle3dTap(const Value<Handle>& handle) {
  checkSingleUid("onHandle3dTap", handle);
  if (auto* owner = ownerOf(handle)) owner->onHandle3dTap(handle);
}

void ToolCubit::onHandle3dMoveStarts(const Value<Handle>& handle, QVector3D position) {
  checkSingleUid("onHandle3dMoveStarts", handle);
  if (auto* owner = ownerByUid(handle->uid())) owner->onHandle3dMoveStarts(handle, position);
}

void ToolCubit::onHandle3dMoved(const Value<Handle>& handle, QVector3D position) {
  checkSingleUid("onHandle3dMoved", handle);
  if (auto* owner = ownerByUid(handle->uid())) owner->onHandle3dMoved(handle, position);
}

void ToolCubit::onHandle3dMoveEnded(const Value<Handle>& handle) {
  checkSingleUid("onHandle3dMoveEnded", handle);
  if (auto* owner = ownerByUid(handle->uid())) owner->onHandle3dMoveEnded(handle);
}

const FigureToolCubitState& FigureToolCubit::figureState() const {
  const auto* s = state().as<FigureToolCubitState>();
  if (!s) throw std::logic_error("A figure tool must publish figure tool states");
  return *s;
}

void FigureToolCubit::onNonFigureToolBecameActive() {
  for (auto* delegate : delegates()) {
    if (auto* figureTool = dynamic_cast<FigureToolCubit*>(delegate)) figureTool->onNonFigureToolBecameActive();
  }
}

}  // namespace annotation_editor
