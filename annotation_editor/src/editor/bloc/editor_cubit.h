#pragma once
// The state holder of one annotation surface: the figures being edited, one figure tool per
// figure type, the non-figure tools and the editor actions. It decides which tool is active,
// hands a figure to a tool and takes it back, and routes every user input to the tool that
// handles it.
#include <qcoro/qcorotask.h>

#include <QPointF>
#include <QVector3D>
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "annotation_editor/src/editor/bloc/editor_cubit_state.h"
#include "annotation_editor/src/editor_actions/editor_action_cubit.h"
#include "annotation_editor/src/tools/bloc/tool_cubit.h"
#include "platform/state/cubit.h"

namespace annotation_editor {

class EditorUndoRedoCubit;

using FigureTools = std::vector<std::pair<FigureType, std::shared_ptr<FigureToolCubit>>>;

// A 2D handle drag in progress: where it started and how far it moved since.
struct MoveGestureDetails {
  QPointF start;
  QPointF offset;
};

class EditorCubit : public platform::Cubit<EditorCubitState> {
 public:
  EditorCubit(EditorCubitState initialState, std::vector<std::shared_ptr<EditorActionCubit>> editorActions,
              FigureTools figureTools, std::vector<std::shared_ptr<NonFigureToolCubit>> nonFigureTools);
  ~EditorCubit() override;

  const FigureTools& figureTools() const { return figureTools_; }
  const std::vector<std::shared_ptr<NonFigureToolCubit>>& nonFigureTools() const { return nonFigureTools_; }
  const std::vector<std::shared_ptr<EditorActionCubit>>& editorActions() const { return editorActions_; }
  bool hasToolFor(FigureType type) const;

  FigureToolCubit* getActiveFigureToolForCurrentStateSafe() const;
  NonFigureToolCubit* getActiveNonFigureToolForCurrentStateSafe() const;
  // The active non-figure tool, else the active figure tool, else none.
  ToolCubit* getToolForUserActionHandling() const;

  // Figures.
  void addFigure(const Value<Figure>& figure);
  void insertFigure(const Value<Figure>& figure, int index);
  void removeFigureByUid(const std::string& uid);
  void replaceFigureByUid(const std::string& uid, const Value<Figure>& figure);
  void replaceFiguresByUid(const std::map<std::string, Value<Figure>>& figuresByUid);
  void onExternalFiguresUpdated(const std::vector<Value<Figure>>& figures);
  void onToolUpdatedOtherFigures(const FigureList& figures,
                                 const std::optional<Value<FigureToolCubitState>>& activeFigureToolState = {});
  void setNonEditableFigures(const FigureList& figures);
  void bulkUpdateNonEditableFigure(const Value<Figure>& figure, const Value<Figure>& removedFigure);
  void setOverlayFigures(const FigureList& figures);
  // Replaces the whole document and the cuboid track being edited in one step. False when the
  // editor is closed, the active figure is not `expectedActiveFigure` (by identity) or the
  // cuboid track tool cannot be left; fails for duplicate uids or an activated figure that is not
  // part of `figures`.
  bool replaceActiveFigureDocumentAtomically(const Value<Figure>& activatedFigure, const FigureList& figures,
                                             const Value<Figure>& expectedActiveFigure);

  // Tools.
  bool onFigureActivated(const Value<Figure>& figure, bool createFigureIfNotInList = false);
  void onFigureTapped(const Value<Figure>& figure);
  virtual void onFigureCreateRequested(FigureType figureType,
                                       const std::optional<std::string>& creationVariantId = std::nullopt);
  // Applies the finish on the next turn of the event loop; the task completes once it is applied.
  QCoro::Task<> onFigureToolFinished(bool saveFigure);
  void activateNonFigureTool(std::type_index toolType);
  void deActivateNonFigureTool();
  void onNonFigureToolFinished();

  // Figures that are not edited.
  void toggleNonSelectedFigureTypeVisibility(FigureType figureType);
  void setNonSelectedFigureTypesVisible(const std::set<FigureType>& figureTypes, bool visible);
  void changeNonSelectedFiguresOpacity(double opacity);

  std::function<bool(const Value<Figure>&)> figureTapInterceptor;
  EditorUndoRedoCubit* undoRedoCubit = nullptr;

  // Makes the editor and its tools match a recorded state (editor-wide undo).
  void restoreState(const EditorCubitState& state);
  void close() override;

  // Input routing.
  void onTap(QPointF globalPosition, QPointF localPosition);
  void onDoubleTap(QPointF localPosition);
  void onPanStart(QPointF globalFocalPoint, QPointF localFocalPoint);
  void onPanUpdate(QPointF globalFocalPoint, QPointF localFocalPoint);
  void onPanEnd();
  void onPointerDown(PointerType type, QPointF globalPosition, QPointF localPosition);
  void onPointerUp(PointerType type, QPointF globalPosition);
  void onHoverPointerMove(QPointF globalPosition, QPointF localPosition);
  void onHandleMoveStart(QPointF localStart, int pressedButtons);
  bool onHandleMoved(const Value<Handle>& handle, QPointF delta);
  bool onHandleMoveFinished(const Value<Handle>& handle);
  bool onHandleTap(const Value<Handle>& handle);
  void onHandleSelectionChanged(const Value<Handle>& handle, bool selected);
  bool onHandleActionSelected(const Value<Handle>& handle, const Value<HandleAction>& action);
  void onHandlesDeselectionRequested();
  void onHandle3dTap(const Value<Handle>& handle);
  void onHandle3dMoveStarts(const Value<Handle>& handle, QVector3D position);
  void onHandle3dMoved(const Value<Handle>& handle, QVector3D position);
  void onHandle3dMoveEnded(const Value<Handle>& handle);
  bool onToolActionSelected(const Value<ToolAction>& action);
  bool onToolActionWithConfigSelected(const Value<ToolAction>& action, const Value<ToolActionConfig>& config);
  // The lidar editor moves its active frame first when the option picks a frame.
  virtual bool onToolActionOptionSelected(const Value<ToolAction>& action, const std::any& option,
                                          const std::string& optionText = {});
  bool onHardwareKeyEvent(const EditorKeyEvent& event, const LogicalKeySet& pressedKeys,
                          bool allowFigureCreationShortcut = true,
                          const std::optional<std::string>& creationShortcutVariantId = std::nullopt);
  void onEditorActionTriggered(const std::string& actionId);

  const std::optional<MoveGestureDetails>& handleMoveGesture() const { return handleMoveGesture_; }
  PointerType handleMovePointerType() const { return handleMovePointerType_; }

 protected:
  // The figure type of cuboid tracks, whose tool takes atomic document replacements; none here.
  virtual std::optional<FigureType> cuboidTrackFigureType() const { return std::nullopt; }
  // A callback run after each figure tool finish; none here.
  virtual std::function<void()> afterFigureToolFinished() const { return {}; }

 private:
  FigureToolCubit& toolForFigureType(FigureType type) const;
  SupportedFigureTypes updatedFigureToolStatus(std::optional<FigureType> activeType) const;
  bool activateToolForFigure(FigureType type, const Value<Figure>& figure);
  void finishFigureToolNow(bool saveFigure);
  void followFigureTool(FigureToolCubit& tool);
  void stopFollowingFigureTool();
  void followNonFigureTool(NonFigureToolCubit& tool);
  void stopFollowingNonFigureTool();
  void emitEditorActionStateUpdate(const Value<EditorActionCubitState>& actionState);
  template <typename Forward>
  bool routeToolAction(const Value<ToolAction>& action, const std::string& noToolMessage, Forward&& forward,
                       const std::string& notHandledLabel, const std::string& notHandledSuffix);
  bool checkActionOffered(const ToolCubit& tool, const Value<ToolAction>& action) const;

  std::vector<std::shared_ptr<EditorActionCubit>> editorActions_;
  FigureTools figureTools_;
  std::vector<std::shared_ptr<NonFigureToolCubit>> nonFigureTools_;
  std::vector<platform::Subscription> editorActionSubscriptions_;
  platform::Subscription figureToolSubscription_;
  platform::Subscription nonFigureToolSubscription_;
  // Deliveries from an earlier subscription carry an older generation and are ignored.
  int figureToolGeneration_ = 0;
  std::optional<MoveGestureDetails> handleMoveGesture_;
  PointerType handleMovePointerType_ = PointerType::primary;
};

}  // namespace annotation_editor
