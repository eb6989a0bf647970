#include "annotation_editor/src/editor_actions/editor_action_cubit.h"

#include <stdexcept>

#include "annotation_editor/src/editor/bloc/editor_cubit.h"

namespace annotation_editor {

void EditorActionCubit::bindTo(EditorCubit& editor) {
  editor_ = &editor;
  updateAvailability(editor.state());
  editorSubscription_ = editor.listen([this](const EditorCubitState& next) { updateAvailability(next); });
}

EditorCubit& EditorActionCubit::editorCubit() const {
  if (!editor_) throw std::logic_error("Field 'editorCubit' has not been initialized.");
  return *editor_;
}

void EditorActionCubit::updateAvailability(const EditorCubitState& editorState) {
  emit(state()->copyWithAvailable(isAvailable_ ? isAvailable_(editorState) : true));
}

void EditorActionCubit::close() {
  editorSubscription_.cancel();
  Cubit::close();
}

}  // namespace annotation_editor
