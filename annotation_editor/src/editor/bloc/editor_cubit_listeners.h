#pragma once
// How hosts learn of an editor's state holder and follow its states.
#include <functional>

#include "annotation_editor/src/editor/bloc/editor_cubit.h"

namespace board {
class BoardBloc;
}

namespace annotation_editor {

// What a host passes to an editor view to learn of the state holder it creates.
template <typename Editor = EditorCubit>
struct EditorCubitLifecycleCallbacks {
  std::function<void(Editor&)> onEditorCubitCreated;
  // Called before the view closes the state holder.
  std::function<void(Editor*)> onEditorCubitDisposed;
  // Optional; the 2D views call it once, when they first create their board.
  std::function<void(board::BoardBloc&)> onBoardBlocCreated;
};

// A listener hosts attach to the editor's states.
class EditorCubitListener {
 public:
  virtual ~EditorCubitListener() = default;
  virtual void listen(const EditorCubitState& state) = 0;
  virtual bool listenWhen(const EditorCubitState& /*previous*/, const EditorCubitState& /*current*/) const {
    return true;
  }
};

class CallbackBasedEditorCubitListener : public EditorCubitListener {
 public:
  explicit CallbackBasedEditorCubitListener(std::function<void(const EditorCubitState&)> callback)
      : callback_(std::move(callback)) {}
  // A listener that does nothing.
  static CallbackBasedEditorCubitListener noOp() { return CallbackBasedEditorCubitListener({}); }
  void listen(const EditorCubitState& state) override {
    if (callback_) callback_(state);
  }

 private:
  std::function<void(const EditorCubitState&)> callback_;
};

// Runs a listener on every state change of the editor that its listenWhen accepts.
inline platform::Subscription attachListener(EditorCubit& editor, std::shared_ptr<EditorCubitListener> listener) {
  auto previous = std::make_shared<EditorCubitState>(editor.state());
  return editor.listen([listener = std::move(listener), previous](const EditorCubitState& current) {
    const bool wanted = listener->listenWhen(*previous, current);
    *previous = current;
    if (wanted) listener->listen(current);
  });
}

}  // namespace annotation_editor
