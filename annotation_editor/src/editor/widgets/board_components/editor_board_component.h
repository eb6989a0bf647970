#pragma once
// What the editor puts on a board on top of the grid, image and gesture layer it set up: the
// components of figures, handles and handle actions. The editor's mapping replaces exactly these
// on every change of the canvas content.
#include "annotation_editor/src/editor/bloc/editor_cubit.h"
#include "board/src/board/models/board_component.h"
#include "platform/providers/registry.h"

namespace annotation_editor {

class EditorBoardComponent {
 public:
  virtual ~EditorBoardComponent() = default;
};

// The editor that the board's owner put in reach of the components; none outside an editor.
inline EditorCubit* editorFrom(const board::BoardInputContext& context) {
  if (!context.registry) return nullptr;
  return context.registry->maybeRead<EditorCubit>().get();
}

}  // namespace annotation_editor
