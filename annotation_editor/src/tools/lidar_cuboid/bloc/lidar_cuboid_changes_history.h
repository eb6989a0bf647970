#pragma once
// The cuboid tool's own undo history, kept apart from the editor-wide one, with the queue of
// document mutations that the tool hands the lidar editor on its next emission; and the
// debouncer that turns a burst of key nudges into one history entry.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "annotation_editor/src/tools/lidar_cuboid/bloc/lidar_cuboid_changes.h"
#include "annotation_editor/src/undo_redo/editor_undo_redo_cubit.h"
#include "platform/async/timer_service.h"

namespace annotation_editor {

// Not public: adding a change must go through recordHistoryChange so the document side follows.
class LidarCuboidChangesHistory : protected UndoRedoHistory<CuboidChange> {
 public:
  using UndoRedoHistory::canRedo;
  using UndoRedoHistory::canUndo;

  // Records one edit. The document change is what the stored document must see of it (none, or
  // a no-op, when the edit changes nothing stored). False, with nothing changed, for a no-op edit.
  bool recordHistoryChange(const CuboidChange& historyChange, const CuboidChange& documentChange);
  bool changeAdded(const CuboidChange& change) { return recordHistoryChange(change, change); }
  // The entry to apply backwards (or forwards), queueing its document side; none when empty.
  std::optional<CuboidChange> undoRequested();
  std::optional<CuboidChange> redoRequested();
  // A change of the document alone: no undo step.
  void recordDocumentMutation(const CuboidChange& change);

  bool hasPendingDocumentMutations() const { return !pending_.empty(); }
  // The queued mutations, oldest first; the queue is empty afterwards.
  std::vector<PendingCuboidDocumentMutation> takePendingDocumentMutations();
  void clear();

 private:
  void queue(const CuboidChange& historyChange, CuboidDocumentMutationApplication application);

  std::vector<PendingCuboidDocumentMutation> pending_;
  // Keyed by the recorded object, never by value: two equal edits stay two entries.
  std::map<CuboidChange, CuboidChange, std::owner_less<CuboidChange>> documentChangeOf_;
};

// Merges key nudges: the first nudge of a burst takes a snapshot, each nudge restarts a 300 ms
// timer, and when it fires the change from the snapshot becomes one entry.
class KeyboardChangeDebouncer {
 public:
  static constexpr std::chrono::milliseconds kDelay{300};
  // Given the current frames, ends the burst and answers its change (none when nothing moved).
  using Finalizer = std::function<std::shared_ptr<const CuboidTransformChange>(const CuboidFrames&)>;

  explicit KeyboardChangeDebouncer(platform::TimerService& timers) : timers_(timers) {}

  void onKeyboardChange(const CuboidFrames& frames, const std::function<std::vector<LidarFrameKey>()>& affectedFrames);
  void scheduleAutoFinalization(std::function<void(const Finalizer&)> callback);
  std::shared_ptr<const CuboidTransformChange> finalizeNow(const CuboidFrames& current);
  void clear();
  bool hasPendingChange() const { return hasPendingChange_; }

 private:
  platform::TimerService& timers_;
  CuboidChangeBuilder builder_;
  platform::TimerHandle timer_;
  bool hasPendingChange_ = false;
};

}  // namespace annotation_editor
