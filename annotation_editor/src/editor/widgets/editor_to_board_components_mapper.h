#pragma once
// Joins an editor to its 2D board: every changed canvas content becomes the board's editor
// components (figures, handles, handle actions) beside the grid, image and gesture layer the
// editor put there; and taps on free board space or any change of the board's view ask the
// editor to deselect its handles.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "annotation_editor/src/editor/theme/annotation_editor_theme.h"
#include "annotation_editor/src/editor/widgets/board_components/handle_actions_board_component.h"
#include "annotation_editor/src/editor/widgets/editor_canvas_content.h"
#include "board/src/board/bloc/board_bloc.h"
#include "board/src/board/view/board.h"

namespace annotation_editor {

struct EditorToBoardComponentsMapping {
  // Components not made by the editor, in their order, then the editor's components of `content`.
  // Fails with "Figure not supported: " or "Handle not supported: " for unknown kinds.
  static board::BoardComponents setComponents(const board::BoardComponents& current, const EditorCanvasContent& content,
                                              const Value<CoordinatesProcessor>& processor,
                                              const AnnotationEditorTheme& theme,
                                              const DefaultHandleActionToPresentationMapper& presentationMapper);
  static board::BoardComponents editorComponents(const EditorCanvasContent& content,
                                                 const Value<CoordinatesProcessor>& processor,
                                                 const AnnotationEditorTheme& theme,
                                                 const DefaultHandleActionToPresentationMapper& presentationMapper);
  // The board's component list now: of the ready state, else the initial components.
  static board::BoardComponents currentComponents(const board::BoardBloc& bloc);
};

// Calls back on a tap that nothing on the board took and on every change of the board's view.
class HandlesDeselectionDetector {
 public:
  HandlesDeselectionDetector(board::Board& board, std::function<void()> onHandleDeselectionDetected);
  ~HandlesDeselectionDetector();
  HandlesDeselectionDetector(const HandlesDeselectionDetector&) = delete;
  HandlesDeselectionDetector& operator=(const HandlesDeselectionDetector&) = delete;

 private:
  QPointer<board::Board> board_;
  std::function<void()> callback_;
  std::optional<board::BoardTransformation> last_;
  platform::Subscription subscription_;
};

// The canvas of the image editor: the board, kept in step with the editor.
class EditorToBoardComponentsMapper : public QWidget {
 public:
  EditorToBoardComponentsMapper(EditorCubit& editor, AnnotationEditorTheme theme, std::shared_ptr<board::BoardBloc> bloc,
                                Value<CoordinatesProcessor> processor,
                                DefaultHandleActionToPresentationMapper presentationMapper, QWidget* parent = nullptr);
  board::Board& board() const { return *board_; }

 private:
  AnnotationEditorTheme theme_;
  std::shared_ptr<board::BoardBloc> bloc_;
  Value<CoordinatesProcessor> processor_;
  DefaultHandleActionToPresentationMapper presentationMapper_;
  board::Board* board_;
  std::unique_ptr<EditorCanvasContentView> contentView_;
};

}  // namespace annotation_editor
