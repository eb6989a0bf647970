#pragma once
// The board view of the 2D editor a tool works in, read through a replaceable function so tools
// can be driven without a board.
#include <functional>

namespace board {
class BoardTransformation;
}

namespace annotation_editor {

class EditorCubit;

using BoardTransformationReader = std::function<board::BoardTransformation(EditorCubit&)>;

// The board view of a 2D editor (a CommonEditorCubit); throws std::logic_error for other editors.
board::BoardTransformation editorBoardTransformation(EditorCubit& editor);

}  // namespace annotation_editor
