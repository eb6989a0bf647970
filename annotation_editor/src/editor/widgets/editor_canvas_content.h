#pragma once
// The part of an editor state that a canvas draws, as one comparable value, and the watcher that
// hands each changed content to a listener.
#include <functional>
#include <optional>
#include <vector>

#include "annotation_editor/src/editor/bloc/editor_cubit.h"
#include "platform/state/subscription.h"

namespace annotation_editor {

struct EditorCanvasContent {
  FigureList nonEditableFigures;
  FigureList figures;
  FigureList overlayFigures;
  Value<Figure> selectedFigure;
  // Sorted by their order in the interface.
  std::vector<Value<Handle>> handles;
  std::vector<Value<Figure>> helperFigures;
  NonSelectedStateCorrections nonSelectedStateCorrections;

  static EditorCanvasContent of(const EditorCubitState& state);
  friend bool operator==(const EditorCanvasContent&, const EditorCanvasContent&) = default;
};

// Calls the listener with the content of the editor's current state at once, then whenever the
// content changes. Failures of later calls are logged and the watcher goes on.
class EditorCanvasContentView {
 public:
  using Listener = std::function<void(const EditorCanvasContent&)>;
  EditorCanvasContentView(EditorCubit& editor, Listener listener);
  const EditorCanvasContent& content() const { return content_; }

 private:
  Listener listener_;
  EditorCanvasContent content_;
  platform::Subscription subscription_;
};

}  // namespace annotation_editor
