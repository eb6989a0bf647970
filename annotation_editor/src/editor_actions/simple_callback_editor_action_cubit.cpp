#include "annotation_editor/src/editor_actions/simple_callback_editor_action_cubit.h"

namespace annotation_editor {

QCoro::Task<> SimpleCallbackEditorActionCubit::onTriggered() {
  const auto& current = stateAs<SimpleCallbackEditorActionState>(state());
  emit(current.copyWith(true, std::nullopt));
  emit(stateAs<SimpleCallbackEditorActionState>(state()).copyWith(false, std::nullopt));
  co_return;
}

QCoro::Task<> IsolateSelectionEditorActionCubit::onTriggered() {
  const auto& current = stateAs<IsolateSelectionEditorActionState>(state());
  emit(makeValue<IsolateSelectionEditorActionState>(current.isAvailable(), !current.isolateSelection()));
  co_return;
}

IsolateSelectionEditorActionCubitProvider::IsolateSelectionEditorActionCubitProvider(
    std::function<void(bool)> onIsolationChanged, EditorActionCubit::AvailabilityCheck segmentationToolIsActive)
    : cubit_(std::make_shared<IsolateSelectionEditorActionCubit>(std::move(segmentationToolIsActive))) {
  subscription_ = cubit_->listen([this, onIsolationChanged](const Value<EditorActionCubitState>& next) {
    const bool isolated = stateAs<IsolateSelectionEditorActionState>(next).isolateSelection();
    if (isolated == isolated_) return;
    isolated_ = isolated;
    if (onIsolationChanged) onIsolationChanged(isolated);
  });
}

IsolateSelectionEditorActionCubitProvider::~IsolateSelectionEditorActionCubitProvider() { cubit_->close(); }

}  // namespace annotation_editor
