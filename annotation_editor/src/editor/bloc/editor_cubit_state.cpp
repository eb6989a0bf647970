#include "annotation_editor/src/editor/bloc/editor_cubit_state.h"

namespace annotation_editor {

const std::shared_ptr<const std::vector<Value<Figure>>>& FigureList::emptyList() {
  static const auto empty = std::make_shared<const std::vector<Value<Figure>>>();
  return empty;
}

std::vector<Value<Figure>> EditorCubitState::editableAndActiveFigures() const {
  if (!activeFigureToolState) return figures.items();
  const auto& active = activeFigureToolState->figure();
  std::vector<Value<Figure>> result;
  result.reserve(figures.size() + 1);
  for (const auto& f : figures) {
    if (f->uid() != active->uid()) result.push_back(f);
  }
  result.push_back(active);
  return result;
}

std::vector<Value<EditorActionCubitState>> EditorCubitState::availableEditorActions() const {
  std::vector<Value<EditorActionCubitState>> result;
  for (const auto& s : editorActionStates) {
    if (s->isAvailable()) result.push_back(s);
  }
  return result;
}

const ToolCubitState* EditorCubitState::inputToolState() const {
  if (activeNonFigureToolState) return activeNonFigureToolState.get();
  return activeFigureToolState.get();
}

bool EditorCubitState::inputToolFlag(bool (ToolCubitState::*flag)() const) const {
  const auto* s = inputToolState();
  return s && (s->*flag)();
}

bool EditorCubitState::toolListensScreenTap() const { return inputToolFlag(&ToolCubitState::listensToScreenTap); }
bool EditorCubitState::toolListensScreenDoubleTap() const {
  return inputToolFlag(&ToolCubitState::listensToScreenDoubleTap);
}
bool EditorCubitState::toolListensScreenPan() const { return inputToolFlag(&ToolCubitState::listensToScreenPan); }
bool EditorCubitState::toolListensScreenPointerDown() const {
  return inputToolFlag(&ToolCubitState::listensToScreenPointerDown);
}
bool EditorCubitState::toolListensScreenMousePointerMoveWithNoButtonsPressed() const {
  return inputToolFlag(&ToolCubitState::listensToScreenMousePointerMoveWithNoButtonsPressed);
}

}  // namespace annotation_editor
