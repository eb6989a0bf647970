#pragma once
// An editor action: a command of the whole editor (submit, demonstration, camera projection),
// with its own state holder.
#include "annotation_editor/src/editor/bloc/editor_cubit_state.h"
#include "platform/state/cubit.h"

namespace annotation_editor {

class EditorCubit;

class EditorActionCubit : public platform::Cubit<Value<EditorActionCubitState>> {
 public:
  using Cubit::Cubit;
  virtual void bindTo(EditorCubit& /*editor*/) {}
  virtual void onTriggered() = 0;
};

}  // namespace annotation_editor
