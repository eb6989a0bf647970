#include "annotation_editor/src/tools/common/editor_board_transformation.h"

#include <stdexcept>

#include "annotation_editor/src/editor/view/image_annotation_editor.h"
#include "board/src/board/transformations/board_transformation.h"

namespace annotation_editor {

board::BoardTransformation editorBoardTransformation(EditorCubit& editor) {
  auto* common = dynamic_cast<CommonEditorCubit*>(&editor);
  if (!common) throw std::logic_error("This tool needs a 2D editor with a board");
  return common->boardTransformation();
}

}  // namespace annotation_editor
