#pragma once
// The editor-wide undo behind the undo and redo buttons. It records snapshots of the editor's
// state when a tool takes or releases a figure or reaches a state that asks to be stored, and the
// commands that tools push, and replays them backwards or forwards.
#include <memory>
#include <optional>

#include "annotation_editor/src/editor/bloc/editor_cubit.h"
#include "annotation_editor/src/undo_redo/persistent_stack.h"
#include "platform/state/cubit.h"

namespace annotation_editor {

// An undoable command a tool has already applied.
class EditorUndoCommand {
 public:
  virtual ~EditorUndoCommand() = default;
  virtual void undo(EditorCubit& editor) = 0;
  virtual void redo(EditorCubit& editor) = 0;
};

// A figure tool that may hold an undoable step of its own that is not yet in the history.
class UndoRedoInterceptingTool {
 public:
  virtual ~UndoRedoInterceptingTool() = default;
  virtual std::shared_ptr<EditorUndoCommand> interceptUndo() = 0;
};

// One recorded step: a snapshot of the editor's state, or a command.
struct EditorUndoEntry {
  std::optional<EditorCubitState> snapshot;
  std::shared_ptr<EditorUndoCommand> command;

  static EditorUndoEntry ofSnapshot(EditorCubitState state) { return {std::move(state), nullptr}; }
  static EditorUndoEntry ofCommand(std::shared_ptr<EditorUndoCommand> command) {
    return {std::nullopt, std::move(command)};
  }
  bool isCommand() const { return command != nullptr; }
  friend bool operator==(const EditorUndoEntry& a, const EditorUndoEntry& b) {
    return a.command == b.command && a.snapshot == b.snapshot;
  }
};

struct EditorUndoRedoCubitState {
  // Newest on top; the bottom entry is the baseline snapshot and is never undone.
  PersistentStack<EditorUndoEntry> history;
  // The entry to redo next on top.
  PersistentStack<EditorUndoEntry> redos;

  bool canUndo() const { return history.size() >= 2; }
  bool canRedo() const { return !redos.empty(); }
  friend bool operator==(const EditorUndoRedoCubitState&, const EditorUndoRedoCubitState&) = default;
};

class EditorUndoRedoCubit : public platform::Cubit<EditorUndoRedoCubitState> {
 public:
  explicit EditorUndoRedoCubit(EditorCubit& editor);
  ~EditorUndoRedoCubit() override;

  void undo();
  void redo();
  // Records a command the tool has already applied.
  void pushCommand(std::shared_ptr<EditorUndoCommand> command);
  // Rebases the newest snapshot on the editor's live figures.
  void refreshLatestSnapshotBaseline();
  void close() override;

 private:
  void track(const EditorCubitState& next);
  void startTracking();
  // Applies the entry with tracking paused.
  void apply(const EditorUndoEntry& entry, bool forward, const PersistentStack<EditorUndoEntry>& history);
  PersistentStack<EditorUndoEntry> withLatestSnapshotSyncedToLive(const PersistentStack<EditorUndoEntry>& history) const;

  EditorCubit& editor_;
  platform::Subscription subscription_;
};

// The small per-tool history of tools that keep their own undo of tool-specific changes.
template <typename Change>
class UndoRedoHistory {
 public:
  void changeAdded(Change change) {
    undos_.push_back(std::move(change));
    redos_.clear();
  }
  std::optional<Change> undoRequested() { return move(undos_, redos_); }
  std::optional<Change> redoRequested() { return move(redos_, undos_); }
  bool canUndo() const { return !undos_.empty(); }
  bool canRedo() const { return !redos_.empty(); }
  // The changes that redo would bring back, oldest undone last.
  const std::vector<Change>& redoList() const { return redos_; }
  void clear() {
    undos_.clear();
    redos_.clear();
  }

 private:
  static std::optional<Change> move(std::vector<Change>& from, std::vector<Change>& to) {
    if (from.empty()) return std::nullopt;
    Change change = std::move(from.back());
    from.pop_back();
    to.push_back(change);
    return change;
  }
  std::vector<Change> undos_;
  std::vector<Change> redos_;
};

}  // namespace annotation_editor
