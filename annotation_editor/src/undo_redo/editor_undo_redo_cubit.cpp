#include "annotation_editor/src/undo_redo/editor_undo_redo_cubit.h"

namespace annotation_editor {

namespace {

using History = PersistentStack<EditorUndoEntry>;

bool shouldTrackNewState(const EditorCubitState& next, const EditorCubitState& snapshot) {
  if (next == snapshot) return false;
  const auto& a = next.activeFigureToolState;
  const auto& b = snapshot.activeFigureToolState;
  if (static_cast<bool>(a) != static_cast<bool>(b)) return true;
  if (!a) return false;
  if (a == b || !a->storeToUndoRedo()) return false;
  // Only the handle selection changed.
  return !(a->copyWithAllHandlesDeselected() == b->copyWithAllHandlesDeselected());
}

std::size_t latestSnapshotDepth(const History& history) {
  return history.findFromTop([](const EditorUndoEntry& e) { return !e.isCommand(); });
}

// The newest snapshot of the history, or nullptr.
const EditorCubitState* latestSnapshot(const History& history) {
  const auto depth = latestSnapshotDepth(history);
  return depth < history.size() ? &*history.at(depth).snapshot : nullptr;
}

}  // namespace

EditorUndoRedoCubit::EditorUndoRedoCubit(EditorCubit& editor)
    : Cubit(EditorUndoRedoCubitState{History().push(EditorUndoEntry::ofSnapshot(editor.state())), {}}),
      editor_(editor) {
  editor_.undoRedoCubit = this;
  startTracking();
}

EditorUndoRedoCubit::~EditorUndoRedoCubit() {
  subscription_.cancel();
  if (editor_.undoRedoCubit == this) editor_.undoRedoCubit = nullptr;
}

void EditorUndoRedoCubit::startTracking() {
  subscription_ = editor_.listen([this](const EditorCubitState& next) { track(next); });
}

void EditorUndoRedoCubit::track(const EditorCubitState& next) {
  const auto& history = state().history;
  const auto* snapshot = latestSnapshot(history);
  if (!snapshot || !shouldTrackNewState(next, *snapshot)) return;
  emit(EditorUndoRedoCubitState{history.push(EditorUndoEntry::ofSnapshot(next)), {}});
}

void EditorUndoRedoCubit::apply(const EditorUndoEntry& entry, bool forward, const History& history) {
  subscription_.cancel();
  try {
    if (entry.isCommand()) {
      forward ? entry.command->redo(editor_) : entry.command->undo(editor_);
    } else if (forward) {
      editor_.restoreState(*entry.snapshot);
    } else {
      if (const auto* snapshot = latestSnapshot(history)) editor_.restoreState(*snapshot);
    }
  } catch (...) {
    startTracking();
    throw;
  }
  startTracking();
}

History EditorUndoRedoCubit::withLatestSnapshotSyncedToLive(const History& history) const {
  const auto depth = latestSnapshotDepth(history);
  if (depth == history.size()) return history;
  auto rebased = *history.at(depth).snapshot;
  rebased.figures = editor_.state().figures;
  auto* tool = editor_.getActiveFigureToolForCurrentStateSafe();
  rebased.activeFigureToolState = tool ? tool->state().cast<FigureToolCubitState>() : Value<FigureToolCubitState>();
  return history.replaceAt(depth, EditorUndoEntry::ofSnapshot(std::move(rebased)));
}

void EditorUndoRedoCubit::undo() {
  if (isClosed()) return;
  if (auto* intercepting = dynamic_cast<UndoRedoInterceptingTool*>(editor_.getActiveFigureToolForCurrentStateSafe())) {
    if (auto command = intercepting->interceptUndo()) {
      const auto entry = EditorUndoEntry::ofCommand(std::move(command));
      apply(entry, false, state().history);
      emit(EditorUndoRedoCubitState{withLatestSnapshotSyncedToLive(state().history), state().redos.push(entry)});
      return;
    }
  }
  if (!state().canUndo()) return;
  const auto entry = state().history.top();
  auto history = state().history.pop();
  const auto redos = state().redos.push(entry);
  apply(entry, false, history);
  if (entry.isCommand()) history = withLatestSnapshotSyncedToLive(history);
  emit(EditorUndoRedoCubitState{std::move(history), redos});
}

void EditorUndoRedoCubit::redo() {
  if (isClosed() || !state().canRedo()) return;
  const auto entry = state().redos.top();
  const auto redos = state().redos.pop();
  auto history = state().history.push(entry);
  apply(entry, true, history);
  if (entry.isCommand()) history = withLatestSnapshotSyncedToLive(history);
  emit(EditorUndoRedoCubitState{std::move(history), redos});
}

void EditorUndoRedoCubit::pushCommand(std::shared_ptr<EditorUndoCommand> command) {
  if (isClosed()) return;
  emit(EditorUndoRedoCubitState{state().history.push(EditorUndoEntry::ofCommand(std::move(command))), {}});
}

void EditorUndoRedoCubit::refreshLatestSnapshotBaseline() {
  if (isClosed()) return;
  emit(EditorUndoRedoCubitState{withLatestSnapshotSyncedToLive(state().history), state().redos});
}

void EditorUndoRedoCubit::close() {
  subscription_.cancel();
  if (editor_.undoRedoCubit == this) editor_.undoRedoCubit = nullptr;
  Cubit::close();
}

}  // namespace annotation_editor
