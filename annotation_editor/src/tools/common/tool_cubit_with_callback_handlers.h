#pragma once
// Figure tools written as state machines: one state class per mode, and one input handler per
// state class. Each input is answered by the handler of the current state's exact class with a
// stream of next states, which the tool publishes in order.
#include <QPointF>
#include <QVector3D>
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <typeindex>

#include "annotation_editor/src/tools/bloc/tool_cubit.h"
#include "annotation_editor/src/tools/common/tool_state_stream.h"

namespace annotation_editor {

// None means "not handled"; a stream, even one that ends without a state, means "handled".
using HandlerAnswer = std::optional<ToolStateStream>;

class EditorCallbacksHandler {
 public:
  // `coordinates` turns a screen offset into editor coordinates.
  explicit EditorCallbacksHandler(std::function<QPointF(QPointF)> coordinates) : coordinates_(std::move(coordinates)) {}
  virtual ~EditorCallbacksHandler() = default;

  QPointF coordinates(QPointF offset) const { return coordinates_(offset); }

  virtual HandlerAnswer onTap(QPointF globalPosition, QPointF localPosition, const ToolStateValue& state);
  virtual void onDoubleTap(const ToolStateValue& state);
  virtual HandlerAnswer onPanStart(QPointF globalPosition, QPointF localPosition, const ToolStateValue& state);
  virtual HandlerAnswer onPanUpdate(QPointF globalPosition, QPointF localPosition, const ToolStateValue& state);
  virtual HandlerAnswer onPanEnd(const ToolStateValue& state);
  virtual HandlerAnswer onPointerDown(PointerType type, QPointF position, QPointF localPosition,
                                      const ToolStateValue& state);
  virtual HandlerAnswer onPointerUp(PointerType type, QPointF position, const ToolStateValue& state);
  virtual HandlerAnswer onHoverPointerMove(QPointF position, const ToolStateValue& state);
  virtual HandlerAnswer onKeyEvent(const ToolStateValue& state, const EditorKeyEvent& event,
                                   const LogicalKeySet& keysHeld);
  virtual HandlerAnswer onHandleTap(const ToolStateValue& state, const Value<Handle>& handle);
  virtual HandlerAnswer onHandleMoved(const ToolStateValue& state, const Value<Handle>& handle, PointerType type,
                                      QPointF displacement);
  virtual HandlerAnswer onHandleMoveFinished(const ToolStateValue& state, const Value<Handle>& handle);
  virtual HandlerAnswer onHandleActionSelected(const ToolStateValue& state, const Value<Handle>& handle,
                                               const Value<HandleAction>& action);
  virtual HandlerAnswer onHandle3dTap(const ToolStateValue& state, const Value<Handle>& handle);
  virtual HandlerAnswer onHandle3dMoveStarts(const ToolStateValue& state, const Value<Handle>& handle,
                                             QVector3D position);
  virtual HandlerAnswer onHandle3dMoved(const ToolStateValue& state, const Value<Handle>& handle, QVector3D position);
  virtual HandlerAnswer onHandle3dMoveEnded(const ToolStateValue& state, const Value<Handle>& handle);
  virtual HandlerAnswer onToolActionSelected(const ToolStateValue& state, const Value<ToolAction>& action);
  virtual HandlerAnswer onToolActionOptionSelected(const ToolStateValue& state, const Value<ToolAction>& action,
                                                   const std::any& option);
  virtual HandlerAnswer onToolActionWithConfigSelected(const ToolStateValue& state, const Value<ToolAction>& action,
                                                       const Value<ToolActionConfig>& config);

 private:
  std::function<QPointF(QPointF)> coordinates_;
};

using EditorCallbacksHandlers = std::map<std::type_index, std::shared_ptr<EditorCallbacksHandler>>;

class ToolCubitWithCallbackHandlers : public FigureToolCubit {
 public:
  using FigureToolCubit::FigureToolCubit;

  // Sets the editor, then builds a fresh handler map.
  void bindTo(EditorCubit& editor) override;
  // The handler registered for the exact class of the current state, or nullptr.
  EditorCallbacksHandler* getCurrentStateCallbackHandler() const;

  void onTap(QPointF globalPosition, QPointF localPosition) override;
  void onDoubleTap(QPointF localPosition) override;
  void onPanStart(QPointF globalFocalPoint, QPointF localFocalPoint) override;
  void onPanUpdate(QPointF globalFocalPoint, QPointF localFocalPoint) override;
  void onPanEnd() override;
  void onPointerDown(PointerType type, QPointF position, QPointF localPosition) override;
  void onPointerUp(PointerType type, QPointF position) override;
  void onHoverPointerMove(QPointF position, QPointF localPosition) override;
  bool onKeyEvent(const EditorKeyEvent& event, const LogicalKeySet& keysHeld) override;
  bool onToolActionSelected(const Value<ToolAction>& action) override;
  bool onToolActionOptionSelected(const Value<ToolAction>& action, const std::any& option) override;
  bool onToolActionWithConfigSelected(const Value<ToolAction>& action, const Value<ToolActionConfig>& config) override;
  bool onHandleTap(const Value<Handle>& handle) override;
  bool onHandleMoved(const Value<Handle>& handle, PointerType type, QPointF displacement) override;
  bool onHandleMoveFinished(const Value<Handle>& handle) override;
  bool onHandleActionSelected(const Value<Handle>& handle, const Value<HandleAction>& action) override;
  void onHandle3dTap(const Value<Handle>& handle) override;
  void onHandle3dMoveStarts(const Value<Handle>& handle, QVector3D position) override;
  void onHandle3dMoved(const Value<Handle>& handle, QVector3D position) override;
  void onHandle3dMoveEnded(const Value<Handle>& handle) override;

 protected:
  // Called once per binding.
  virtual EditorCallbacksHandlers createEditorCallbacksHandlers(EditorCubit& editor) = 0;
  // Publishes every state of the answer in order; a failure is printed and ends publishing.
  void emitFromStreamOrLog(const HandlerAnswer& answer);
  // Where the handlers' states go; a tool that publishes more than its state, or settles its
  // states first, overrides it.
  virtual void publishToolState(const ToolStateValue& state) { emit(state); }

 private:
  // The current state's handler; fails when the map is unset or holds none for the class.
  EditorCallbacksHandler& handler() const;
  // The current state's first handle with the handle's uid; fails when there is none.
  Value<Handle> ownHandle(const Value<Handle>& handle) const;

  std::optional<EditorCallbacksHandlers> handlers_;
};

}  // namespace annotation_editor
