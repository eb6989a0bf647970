#include "annotation_editor/src/editor/widgets/editor_canvas_content.h"

#include <algorithm>

#include "ostrel_telemetry/telemetry.h"

namespace annotation_editor {

EditorCanvasContent EditorCanvasContent::of(const EditorCubitState& state) {
  EditorCanvasContent content;
  content.nonEditableFigures = state.nonEditableFigures;
  content.figures = state.figures;
  content.overlayFigures = state.overlayFigures;
  content.nonSelectedStateCorrections = state.nonSelectedStateCorrections;
  if (const auto& tool = state.activeFigureToolState) {
    content.selectedFigure = tool->figure();
    content.handles = tool->handles();
    std::stable_sort(content.handles.begin(), content.handles.end(),
                     [](const Value<Handle>& a, const Value<Handle>& b) {
                       return a->handleOrderInUi() < b->handleOrderInUi();
                     });
  }
  if (state.activeNonFigureToolState && !state.activeNonFigureToolState->helperFigures().empty()) {
    content.helperFigures = state.activeNonFigureToolState->helperFigures();
  } else if (state.activeFigureToolState) {
    content.helperFigures = state.activeFigureToolState->helperFigures();
  }
  return content;
}

EditorCanvasContentView::EditorCanvasContentView(EditorCubit& editor, Listener listener)
    : listener_(std::move(listener)), content_(EditorCanvasContent::of(editor.state())) {
  listener_(content_);
  subscription_ = editor.listen([this](const EditorCubitState& state) {
    EditorCanvasContent next = EditorCanvasContent::of(state);
    if (next == content_) return;
    content_ = std::move(next);
    try {
      listener_(content_);
    } catch (const std::exception& error) {
      ostrel_telemetry::debugPrintException(error);
    }
  });
}

}  // namespace annotation_editor
