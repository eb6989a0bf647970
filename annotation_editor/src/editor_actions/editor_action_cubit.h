#pragma once
// An editor action: a command of the whole editor (submit, camera projection, isolate the
// selection) with its own state holder. It decides from every editor state whether it is
// available; the editor shows only available actions and triggers them by id.
#include <qcoro/qcorotask.h>

#include <functional>

#include "annotation_editor/src/editor/bloc/editor_cubit_state.h"
#include "platform/state/cubit.h"

namespace annotation_editor {

class EditorCubit;

class EditorActionCubit : public platform::Cubit<Value<EditorActionCubitState>> {
 public:
  using AvailabilityCheck = std::function<bool(const EditorCubitState&)>;

  EditorActionCubit(Value<EditorActionCubitState> initial, AvailabilityCheck isAvailable)
      : Cubit(std::move(initial)), isAvailable_(std::move(isAvailable)) {}

  // Follows the editor: availability now and for every later editor state.
  virtual void bindTo(EditorCubit& editor);
  // The editor the action is bound to; throws std::logic_error before bindTo.
  EditorCubit& editorCubit() const;
  // What the action does.
  virtual QCoro::Task<> onTriggered() = 0;
  void close() override;

 private:
  void updateAvailability(const EditorCubitState& editorState);

  AvailabilityCheck isAvailable_;
  EditorCubit* editor_ = nullptr;
  platform::Subscription editorSubscription_;
};

}  // namespace annotation_editor
