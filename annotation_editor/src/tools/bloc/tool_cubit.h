#pragma once
// The contract every annotation tool implements. A tool is a state holder; the editor forwards
// user input to it. A tool may hand part of its work to other tools, its delegates: every input
// is passed on to them, and handle, key and tool action input goes to the first one that takes it.
#include <QPointF>
#include <QVector3D>
#include <any>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "annotation_editor/src/tools/bloc/editor_input.h"
#include "annotation_editor/src/tools/bloc/tool_cubit_state.h"
#include "platform/state/cubit.h"

namespace annotation_editor {

class EditorCubit;

using ToolStateValue = Value<ToolCubitState>;

class ToolCubit : public platform::Cubit<ToolStateValue> {
 public:
  explicit ToolCubit(ToolStateValue initial) : Cubit(std::move(initial)) {}
  ~ToolCubit() override = default;

  // The owning editor; throws std::logic_error before it is set.
  EditorCubit& editorCubit() const;
  bool hasEditorCubit() const { return editor_ != nullptr; }
  void setEditorCubit(EditorCubit* editor) { editor_ = editor; }
  virtual void bindTo(EditorCubit& editor) { editor_ = &editor; }

  // Passes an offset through the coordinates processor of the editor's current state.
  QPointF processCoordinates(QPointF offset) const;

  // Follows the delegate's states from now on (not its current one) and binds it to this tool's
  // editor. Adding a delegate again replaces its earlier subscription.
  void addDelegate(ToolCubit& delegate, std::function<void(const ToolStateValue&)> onState);
  void removeDelegate(ToolCubit& delegate, bool notifyIfWasNotSubscribed = true);
  std::vector<ToolCubit*> delegates() const;

  // Makes the tool show a recorded state (editor-wide undo).
  virtual void restoreState(const ToolStateValue& state);
  virtual void extractDelegateState(ToolCubit& delegate, const ToolStateValue& state);

  // Drops the delegate subscriptions and closes the tool; the delegates stay open.
  void close() override;

  // Input, called by the editor on the tool that handles user actions.
  virtual void onTap(QPointF globalPosition, QPointF localPosition);
  virtual void onDoubleTap(QPointF localPosition);
  virtual void onPanStart(QPointF globalFocalPoint, QPointF localFocalPoint);
  virtual void onPanUpdate(QPointF globalFocalPoint, QPointF localFocalPoint);
  virtual void onPanEnd();
  virtual void onPointerDown(PointerType type, QPointF position, QPointF localPosition);
  virtual void onPointerUp(PointerType type, QPointF position);
  virtual void onHoverPointerMove(QPointF position, QPointF localPosition);
  virtual bool onKeyEvent(const EditorKeyEvent& event, const LogicalKeySet& keysHeld);
  virtual bool onToolActionSelected(const Value<ToolAction>& action);
  virtual bool onToolActionOptionSelected(const Value<ToolAction>& action, const std::any& option);
  virtual bool onToolActionWithConfigSelected(const Value<ToolAction>& action, const Value<ToolActionConfig>& config);
  virtual bool onHandleTap(const Value<Handle>& handle);
  virtual bool onHandleMoved(const Value<Handle>& handle, PointerType type, QPointF displacement);
  virtual bool onHandleMoveFinished(const Value<Handle>& handle);
  virtual bool onHandleActionSelected(const Value<Handle>& handle, const Value<HandleAction>& action);
  virtual bool onHandleSelectionChanged(const Value<Handle>& handle, bool selected);
  virtual bool onHandlesDeselected();
  virtual void onHandle3dTap(const Value<Handle>& handle);
  virtual void onHandle3dMoveStarts(const Value<Handle>& handle, QVector3D position);
  virtual void onHandle3dMoved(const Value<Handle>& handle, QVector3D position);
  virtual void onHandle3dMoveEnded(const Value<Handle>& handle);

 private:
  struct Delegate {
    ToolCubit* tool;
    platform::Subscription subscription;
  };

  // The first delegate whose current state holds the handle (value equality), or nullptr.
  ToolCubit* ownerOf(const Value<Handle>& handle) const;
  // The first delegate whose current state has a handle with that uid, or nullptr.
  ToolCubit* ownerByUid(const std::string& uid) const;
  template <typename F>
  void forEachDelegate(F&& f) const;
  void checkSingleUid(const char* operation, const Value<Handle>& handle) const;
  void checkOffersAction(const Value<ToolAction>& action) const;

  EditorCubit* editor_ = nullptr;
  std::vector<Delegate> delegates_;
};

// A tool of one figure type; it edits one figure at a time.
class FigureToolCubit : public ToolCubit {
 public:
  using ToolCubit::ToolCubit;

  // The current state as a figure tool state.
  const FigureToolCubitState& figureState() const;
  // Starts editing the figure, or creating a new one when none is given.
  virtual void activate(const Value<Figure>& figure) = 0;
  // The editor left the tool; it returns to its idle state.
  virtual void onDeactivated() = 0;
  virtual bool canAddMoreFigures() const { return true; }
  virtual void onCreationVariantSelected(const std::optional<std::string>& /*variantId*/) {}
  // A non-figure tool became active; passed on to the delegates that are figure tools.
  virtual void onNonFigureToolBecameActive();
};

// A tool that edits no figure.
class NonFigureToolCubit : public ToolCubit {
 public:
  using ToolCubit::ToolCubit;

  virtual std::string toolId() const = 0;
  virtual void activate() = 0;
  // The tool's own deactivation: back to its idle state.
  virtual void reset() = 0;
};

}  // namespace annotation_editor
