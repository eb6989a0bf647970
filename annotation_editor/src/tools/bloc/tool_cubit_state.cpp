#include "annotation_editor/src/tools/bloc/tool_cubit_state.h"

#include <algorithm>
#include <stdexcept>

#include "annotation_editor/src/common/utils/programming_errors.h"

namespace annotation_editor {

Value<ToolCubitState> ToolCubitState::copyWithHandles(std::vector<Value<Handle>> handles) const {
  auto copy = clone();
  copy->handles_ = std::move(handles);
  return Value<ToolCubitState>(std::move(copy));
}

Value<ToolCubitState> ToolCubitState::copyWithNewHandleSelection(const Handle& handle, bool selected) const {
  if (countHandlesWithUid(handle.uid()) == 0) {
    std::string list;
    for (const auto& h : handles_) list += (list.empty() ? "" : ", ") + h->describe();
    reportProgrammingError("Trying to select handle that is not on the list. Handle uid: " + handle.uid() +
                           ". Handles: [" + list + "]");
  }
  std::vector<Value<Handle>> next;
  next.reserve(handles_.size());
  for (const auto& h : handles_) next.push_back(h->copyWith(h->uid() == handle.uid() ? selected : false));
  return copyWithHandles(std::move(next));
}

Value<ToolCubitState> ToolCubitState::copyWithAllHandlesDeselected() const {
  std::vector<Value<Handle>> next;
  next.reserve(handles_.size());
  for (const auto& h : handles_) next.push_back(h->copyWith(false));
  return copyWithHandles(std::move(next));
}

bool ToolCubitState::offersAction(const Value<ToolAction>& action) const {
  return std::find(toolActions_.begin(), toolActions_.end(), action) != toolActions_.end();
}

bool ToolCubitState::offersHandle(const Value<Handle>& handle) const {
  return std::find(handles_.begin(), handles_.end(), handle) != handles_.end();
}

int ToolCubitState::countHandlesWithUid(const std::string& uid) const {
  return static_cast<int>(std::count_if(handles_.begin(), handles_.end(),
                                        [&](const Value<Handle>& h) { return h->uid() == uid; }));
}

bool ToolCubitState::sameFields(const ValueObject& other) const {
  const auto& o = sameClass<ToolCubitState>(other);
  const auto& a = options_;
  const auto& b = o.options_;
  return toolActions_ == o.toolActions_ && handles_ == o.handles_ && a.helperFigures == b.helperFigures &&
         a.listensToScreenTap == b.listensToScreenTap && a.listensToScreenDoubleTap == b.listensToScreenDoubleTap &&
         a.listensToScreenPanConfig == b.listensToScreenPanConfig &&
         a.listensToScreenMousePointerMoveWithNoButtonsPressed ==
             b.listensToScreenMousePointerMoveWithNoButtonsPressed &&
         a.listensToScreenPointerDown == b.listensToScreenPointerDown &&
         a.activityIndicator == b.activityIndicator && a.extraInfoList == b.extraInfoList &&
         storeToUndoRedo() == o.storeToUndoRedo();
}

FigureToolCubitState::FigureToolCubitState(std::vector<Value<ToolAction>> toolActions, Value<Figure> figure,
                                           std::vector<Value<Handle>> handles, ToolStateOptions options)
    : ToolCubitState(std::move(toolActions), std::move(handles), std::move(options)), figure_(std::move(figure)) {
  if (figure_.as<FigureWithDownstreamClassifications>()) {
    throw std::logic_error(
        "State must implement FigureWithDownstreamClassificationsFigureToolCubitState if figure is "
        "FigureWithDownstreamClassifications");
  }
}

FigureToolCubitState::FigureToolCubitState(DeclaresDownstreamClassifications,
                                           std::vector<Value<ToolAction>> toolActions, Value<Figure> figure,
                                           std::vector<Value<Handle>> handles, ToolStateOptions options)
    : ToolCubitState(std::move(toolActions), std::move(handles), std::move(options)), figure_(std::move(figure)) {}

Value<ToolDeactivationResult> FigureToolCubitState::canDeactivate() const {
  if (!figure_ || !figure_->isValid()) return makeValue<FigureIsNotCompleteDeactivationResult>();
  return makeValue<CanDeactivateDeactivationResult>(figure_);
}

bool FigureToolCubitState::sameFields(const ValueObject& other) const {
  return ToolCubitState::sameFields(other) && figure_ == sameClass<FigureToolCubitState>(other).figure_;
}

NonFigureToolCubitState::NonFigureToolCubitState(std::string toolId, std::vector<Value<ToolAction>> toolActions,
                                                 std::vector<Value<Handle>> handles,
                                                 std::vector<Value<Figure>> helperFigures, bool listensToScreenTap,
                                                 bool listensToScreenDoubleTap,
                                                 bool listensToScreenMousePointerMoveWithNoButtonsPressed,
                                                 PanListenerConfig listensToScreenPanConfig)
    : ToolCubitState(std::move(toolActions), std::move(handles),
                     ToolStateOptions{std::move(helperFigures), listensToScreenTap, listensToScreenDoubleTap,
                                      listensToScreenPanConfig, listensToScreenMousePointerMoveWithNoButtonsPressed,
                                      false, std::nullopt, {}}),
      toolId_(std::move(toolId)) {}

bool NonFigureToolCubitState::sameFields(const ValueObject& other) const {
  return ToolCubitState::sameFields(other) && toolId_ == sameClass<NonFigureToolCubitState>(other).toolId_;
}

}  // namespace annotation_editor
