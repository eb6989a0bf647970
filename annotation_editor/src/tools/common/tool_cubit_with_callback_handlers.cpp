#include "annotation_editor/src/tools/common/tool_cubit_with_callback_handlers.h"

#include <algorithm>
#include <stdexcept>

#include "ostrel_telemetry/telemetry.h"

namespace annotation_editor {

namespace {

std::string stateType(const ToolStateValue& state) { return typeName(state.type()); }

}  // namespace

// ---- Default handler answers ----

HandlerAnswer EditorCallbacksHandler::onTap(QPointF, QPointF, const ToolStateValue&) { return std::nullopt; }
void EditorCallbacksHandler::onDoubleTap(const ToolStateValue&) {}
HandlerAnswer EditorCallbacksHandler::onPanStart(QPointF, QPointF, const ToolStateValue&) { return std::nullopt; }
HandlerAnswer EditorCallbacksHandler::onPanUpdate(QPointF, QPointF, const ToolStateValue&) { return std::nullopt; }
HandlerAnswer EditorCallbacksHandler::onPanEnd(const ToolStateValue&) { return std::nullopt; }
HandlerAnswer EditorCallbacksHandler::onPointerDown(PointerType, QPointF, QPointF, const ToolStateValue&) {
  return std::nullopt;
}
HandlerAnswer EditorCallbacksHandler::onPointerUp(PointerType, QPointF, const ToolStateValue&) { return std::nullopt; }
HandlerAnswer EditorCallbacksHandler::onHoverPointerMove(QPointF, const ToolStateValue&) { return std::nullopt; }
HandlerAnswer EditorCallbacksHandler::onKeyEvent(const ToolStateValue&, const EditorKeyEvent&, const LogicalKeySet&) {
  return std::nullopt;
}

HandlerAnswer EditorCallbacksHandler::onHandleTap(const ToolStateValue& state, const Value<Handle>& handle) {
  throw std::logic_error("Handle tap not processed. State: " + stateType(state) + ". Handle: " + handle->describe());
}

HandlerAnswer EditorCallbacksHandler::onHandleMoved(const ToolStateValue& state, const Value<Handle>& handle,
                                                    PointerType, QPointF) {
  throw std::logic_error("Handle movement not handled. State: " + stateType(state) + ". Handle: " + handle->describe());
}

HandlerAnswer EditorCallbacksHandler::onHandleMoveFinished(const ToolStateValue& state, const Value<Handle>& handle) {
  throw std::logic_error("Handle movement not handled. State: " + stateType(state) + ". Handle: " + handle->describe());
}

HandlerAnswer EditorCallbacksHandler::onHandleActionSelected(const ToolStateValue& state, const Value<Handle>& handle,
                                                             const Value<HandleAction>& action) {
  throw std::logic_error("Handle action not processed. State: " + stateType(state) + ". Action: " +
                         action->describe() + ". Handle: " + handle->describe());
}

HandlerAnswer EditorCallbacksHandler::onHandle3dTap(const ToolStateValue&, const Value<Handle>&) { return std::nullopt; }
HandlerAnswer EditorCallbacksHandler::onHandle3dMoveStarts(const ToolStateValue&, const Value<Handle>&, QVector3D) {
  return std::nullopt;
}
HandlerAnswer EditorCallbacksHandler::onHandle3dMoved(const ToolStateValue&, const Value<Handle>&, QVector3D) {
  return std::nullopt;
}
HandlerAnswer EditorCallbacksHandler::onHandle3dMoveEnded(const ToolStateValue&, const Value<Handle>&) {
  return std::nullopt;
}
HandlerAnswer EditorCallbacksHandler::onToolActionSelected(const ToolStateValue&, const Value<ToolAction>&) {
  return std::nullopt;
}

HandlerAnswer EditorCallbacksHandler::onToolActionOptionSelected(const ToolStateValue& state,
                                                                 const Value<ToolAction>& action, const std::any&) {
  throw std::logic_error("Option selection not handled. State: " + stateType(state) + ". Action: " +
                         action->describe() + ". Option: (option)");
}

HandlerAnswer EditorCallbacksHandler::onToolActionWithConfigSelected(const ToolStateValue& state,
                                                                     const Value<ToolAction>& action,
                                                                     const Value<ToolActionConfig>&) {
  return ToolStateStream::failing(std::make_exception_ptr(std::logic_error(
      "Tool action with config not handled. State: " + stateType(state) + ". Action: " + action->describe())));
}

// ---- The tool ----

void ToolCubitWithCallbackHandlers::bindTo(EditorCubit& editor) {
  FigureToolCubit::bindTo(editor);
  handlers_ = createEditorCallbacksHandlers(editor);
}

EditorCallbacksHandler* ToolCubitWithCallbackHandlers::getCurrentStateCallbackHandler() const {
  if (!handlers_) return nullptr;
  const auto it = handlers_->find(state().type());
  return it == handlers_->end() ? nullptr : it->second.get();
}

EditorCallbacksHandler& ToolCubitWithCallbackHandlers::handler() const {
  if (!handlers_) throw std::logic_error("Field '_callbackHandlers' has not been initialized.");
  auto* found = getCurrentStateCallbackHandler();
  if (!found) throw std::logic_error("No callbacks handler for state " + stateType(state()));
  return *found;
}

Value<Handle> ToolCubitWithCallbackHandlers::ownHandle(const Value<Handle>& handle) const {
  const auto& handles = state()->handles();
  const auto it = std::find_if(handles.begin(), handles.end(),
                               [&](const Value<Handle>& h) { return h->uid() == handle->uid(); });
  if (it == handles.end()) throw std::out_of_range("No element: no handle with uid " + handle->uid());
  return *it;
}

void ToolCubitWithCallbackHandlers::emitFromStreamOrLog(const HandlerAnswer& answer) {
  if (!answer) return;
  auto alive = aliveToken();
  answer->listen(std::make_shared<ToolStateSink>(
      [this, alive](const ToolStateValue& next) {
        if (!alive || isClosed()) throw std::logic_error("Cannot emit new states after calling close");
        publish(next);
      },
      [](std::exception_ptr error) { ostrel_telemetry::debugPrintException(error); }));
}

void ToolCubitWithCallbackHandlers::onTap(QPointF globalPosition, QPointF localPosition) {
  FigureToolCubit::onTap(globalPosition, localPosition);
  emitFromStreamOrLog(handler().onTap(globalPosition, localPosition, state()));
}

void ToolCubitWithCallbackHandlers::onDoubleTap(QPointF localPosition) {
  FigureToolCubit::onDoubleTap(localPosition);
  handler().onDoubleTap(state());
}

void ToolCubitWithCallbackHandlers::onPanStart(QPointF globalFocalPoint, QPointF localFocalPoint) {
  FigureToolCubit::onPanStart(globalFocalPoint, localFocalPoint);
  emitFromStreamOrLog(handler().onPanStart(globalFocalPoint, localFocalPoint, state()));
}

void ToolCubitWithCallbackHandlers::onPanUpdate(QPointF globalFocalPoint, QPointF localFocalPoint) {
  FigureToolCubit::onPanUpdate(globalFocalPoint, localFocalPoint);
  emitFromStreamOrLog(handler().onPanUpdate(globalFocalPoint, localFocalPoint, state()));
}

void ToolCubitWithCallbackHandlers::onPanEnd() {
  FigureToolCubit::onPanEnd();
  emitFromStreamOrLog(handler().onPanEnd(state()));
}

void ToolCubitWithCallbackHandlers::onPointerDown(PointerType type, QPointF position, QPointF localPosition) {
  FigureToolCubit::onPointerDown(type, position, localPosition);
  emitFromStreamOrLog(handler().onPointerDown(type, position, localPosition, state()));
}

void ToolCubitWithCallbackHandlers::onPointerUp(PointerType type, QPointF position) {
  FigureToolCubit::onPointerUp(type, position);
  emitFromStreamOrLog(handler().onPointerUp(type, position, state()));
}

void ToolCubitWithCallbackHandlers::onHoverPointerMove(QPointF position, QPointF localPosition) {
  FigureToolCubit::onHoverPointerMove(position, localPosition);
  emitFromStreamOrLog(handler().onHoverPointerMove(position, state()));
}

bool ToolCubitWithCallbackHandlers::onKeyEvent(const EditorKeyEvent& event, const LogicalKeySet& keysHeld) {
  if (FigureToolCubit::onKeyEvent(event, keysHeld)) return true;
  const auto answer = handler().onKeyEvent(state(), event, keysHeld);
  emitFromStreamOrLog(answer);
  return answer.has_value();
}

bool ToolCubitWithCallbackHandlers::onToolActionSelected(const Value<ToolAction>& action) {
  if (FigureToolCubit::onToolActionSelected(action)) return true;
  const auto answer = handler().onToolActionSelected(state(), action);
  emitFromStreamOrLog(answer);
  return answer.has_value();
}

bool ToolCubitWithCallbackHandlers::onToolActionOptionSelected(const Value<ToolAction>& action, const std::any& option) {
  if (FigureToolCubit::onToolActionOptionSelected(action, option)) return true;
  emitFromStreamOrLog(handler().onToolActionOptionSelected(state(), action, option));
  return true;
}

bool ToolCubitWithCallbackHandlers::onToolActionWithConfigSelected(const Value<ToolAction>& action,
                                                                   const Value<ToolActionConfig>& config) {
  if (FigureToolCubit::onToolActionWithConfigSelected(action, config)) return true;
  emitFromStreamOrLog(handler().onToolActionWithConfigSelected(state(), action, config));
  return true;
}

bool ToolCubitWithCallbackHandlers::onHandleTap(const Value<Handle>& handle) {
  if (FigureToolCubit::onHandleTap(handle)) return true;
  emitFromStreamOrLog(handler().onHandleTap(state(), handle));
  return true;
}

bool ToolCubitWithCallbackHandlers::onHandleMoved(const Value<Handle>& handle, PointerType type, QPointF displacement) {
  if (FigureToolCubit::onHandleMoved(handle, type, displacement)) return true;
  const auto own = ownHandle(handle);
  emitFromStreamOrLog(handler().onHandleMoved(state(), own, type, displacement));
  return true;
}

bool ToolCubitWithCallbackHandlers::onHandleMoveFinished(const Value<Handle>& handle) {
  if (FigureToolCubit::onHandleMoveFinished(handle)) return true;
  const auto own = ownHandle(handle);
  emitFromStreamOrLog(handler().onHandleMoveFinished(state(), own));
  return true;
}

bool ToolCubitWithCallbackHandlers::onHandleActionSelected(const Value<Handle>& handle,
                                                           const Value<HandleAction>& action) {
  if (FigureToolCubit::onHandleActionSelected(handle, action)) return true;
  emitFromStreamOrLog(handler().onHandleActionSelected(state(), handle, action));
  return true;
}

void ToolCubitWithCallbackHandlers::onHandle3dTap(const Value<Handle>& handle) {
  FigureToolCubit::onHandle3dTap(handle);
  emitFromStreamOrLog(handler().onHandle3dTap(state(), handle));
}

void ToolCubitWithCallbackHandlers::onHandle3dMoveStarts(const Value<Handle>& handle, QVector3D position) {
  FigureToolCubit::onHandle3dMoveStarts(handle, position);
  const auto own = ownHandle(handle);
  emitFromStreamOrLog(handler().onHandle3dMoveStarts(state(), own, position));
}

void ToolCubitWithCallbackHandlers::onHandle3dMoved(const Value<Handle>& handle, QVector3D position) {
  FigureToolCubit::onHandle3dMoved(handle, position);
  const auto own = ownHandle(handle);
  emitFromStreamOrLog(handler().onHandle3dMoved(state(), own, position));
}

void ToolCubitWithCallbackHandlers::onHandle3dMoveEnded(const Value<Handle>& handle) {
  FigureToolCubit::onHandle3dMoveEnded(handle);
  const auto own = ownHandle(handle);
  emitFromStreamOrLog(handler().onHandle3dMoveEnded(state(), own));
}

}  // namespace annotation_editor
