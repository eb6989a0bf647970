#pragma once
// States of annotation tools: what a tool offers and shows now, and which canvas input it wants.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "annotation_editor/src/common/models/editor_records.h"
#include "annotation_editor/src/common/models/extra_info.h"
#include "annotation_editor/src/common/models/figure.h"
#include "annotation_editor/src/common/models/handle.h"
#include "annotation_editor/src/common/models/tool_action.h"

namespace annotation_editor {

// The optional parts of a tool state.
struct ToolStateOptions {
  std::vector<Value<Figure>> helperFigures;
  bool listensToScreenTap = false;
  bool listensToScreenDoubleTap = false;
  PanListenerConfig listensToScreenPanConfig;
  bool listensToScreenMousePointerMoveWithNoButtonsPressed = false;
  bool listensToScreenPointerDown = false;
  std::optional<ActivityIndicatorConfig> activityIndicator;
  std::vector<Value<ExtraInfo>> extraInfoList;
};

class ToolCubitState : public ValueObject {
 public:
  ToolCubitState(std::vector<Value<ToolAction>> toolActions, std::vector<Value<Handle>> handles,
                 ToolStateOptions options = {})
      : toolActions_(std::move(toolActions)), handles_(std::move(handles)), options_(std::move(options)) {}

  const std::vector<Value<ToolAction>>& toolActions() const { return toolActions_; }
  const std::vector<Value<Handle>>& handles() const { return handles_; }
  const std::vector<Value<Figure>>& helperFigures() const { return options_.helperFigures; }
  bool listensToScreenTap() const { return options_.listensToScreenTap; }
  bool listensToScreenDoubleTap() const { return options_.listensToScreenDoubleTap; }
  const PanListenerConfig& listensToScreenPanConfig() const { return options_.listensToScreenPanConfig; }
  bool listensToScreenPan() const { return options_.listensToScreenPanConfig.isEnabled(); }
  bool listensToScreenMousePointerMoveWithNoButtonsPressed() const {
    return options_.listensToScreenMousePointerMoveWithNoButtonsPressed;
  }
  bool listensToScreenPointerDown() const { return options_.listensToScreenPointerDown; }
  const std::optional<ActivityIndicatorConfig>& activityIndicator() const { return options_.activityIndicator; }
  const std::vector<Value<ExtraInfo>>& extraInfoList() const { return options_.extraInfoList; }

  // Whether the editor-wide undo records a change to this state.
  virtual bool storeToUndoRedo() const { return false; }

  // This state with other handles.
  Value<ToolCubitState> copyWithHandles(std::vector<Value<Handle>> handles) const;
  // Selecting a handle deselects every other one; deselecting it leaves none selected.
  Value<ToolCubitState> copyWithNewHandleSelection(const Handle& handle, bool selected) const;
  Value<ToolCubitState> copyWithAllHandlesDeselected() const;

  bool offersAction(const Value<ToolAction>& action) const;
  bool offersHandle(const Value<Handle>& handle) const;
  int countHandlesWithUid(const std::string& uid) const;

 protected:
  // A copy of the whole state, of its exact class.
  virtual std::shared_ptr<ToolCubitState> clone() const = 0;
  bool sameFields(const ValueObject& other) const override;

 private:
  std::vector<Value<ToolAction>> toolActions_;
  std::vector<Value<Handle>> handles_;
  ToolStateOptions options_;
};

// Gives a concrete state class its clone().
template <typename Derived, typename Base>
class ClonableToolState : public Base {
 public:
  using Base::Base;

 protected:
  std::shared_ptr<ToolCubitState> clone() const override {
    return std::make_shared<Derived>(static_cast<const Derived&>(*this));
  }
};

// The state of a tool that edits one figure.
class FigureToolCubitState : public ToolCubitState {
 public:
  FigureToolCubitState(std::vector<Value<ToolAction>> toolActions, Value<Figure> figure,
                       std::vector<Value<Handle>> handles, ToolStateOptions options = {});

  const Value<Figure>& figure() const { return figure_; }
  // Whether the tool may be left now, and which figure the editor keeps then.
  virtual Value<ToolDeactivationResult> canDeactivate() const;
  // Whether the editor may hand the tool another figure now.
  virtual bool canSwitchToAnotherFigure() const { return true; }

 protected:
  // Used by the states that keep a figure with downstream classifications.
  struct DeclaresDownstreamClassifications {};
  FigureToolCubitState(DeclaresDownstreamClassifications, std::vector<Value<ToolAction>> toolActions,
                       Value<Figure> figure, std::vector<Value<Handle>> handles, ToolStateOptions options);
  bool sameFields(const ValueObject& other) const override;

 private:
  Value<Figure> figure_;
};

// Required of every figure tool state whose figure carries downstream classifications.
class FigureWithDownstreamClassificationsFigureToolCubitState : public FigureToolCubitState {
 public:
  FigureWithDownstreamClassificationsFigureToolCubitState(std::vector<Value<ToolAction>> toolActions,
                                                          Value<Figure> figure,
                                                          std::vector<Value<Handle>> handles,
                                                          ToolStateOptions options = {})
      : FigureToolCubitState(DeclaresDownstreamClassifications{}, std::move(toolActions), std::move(figure),
                             std::move(handles), std::move(options)) {}
};

// The state of a tool that edits no figure. It never listens to pointer down and shows no
// activity or notices.
class NonFigureToolCubitState : public ToolCubitState {
 public:
  NonFigureToolCubitState(std::string toolId, std::vector<Value<ToolAction>> toolActions,
                          std::vector<Value<Handle>> handles, std::vector<Value<Figure>> helperFigures,
                          bool listensToScreenTap, bool listensToScreenDoubleTap = false,
                          bool listensToScreenMousePointerMoveWithNoButtonsPressed = false,
                          PanListenerConfig listensToScreenPanConfig = {});

  const std::string& toolId() const { return toolId_; }

 protected:
  bool sameFields(const ValueObject& other) const override;

 private:
  std::string toolId_;
};

}  // namespace annotation_editor
