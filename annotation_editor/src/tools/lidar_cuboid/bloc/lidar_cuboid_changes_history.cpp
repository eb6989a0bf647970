#include "annotation_editor/src/tools/lidar_cuboid/bloc/lidar_cuboid_changes_history.h"

namespace annotation_editor {

bool LidarCuboidChangesHistory::recordHistoryChange(const CuboidChange& historyChange, const CuboidChange& documentChange) {
  if (!historyChange || historyChange->isNoOp()) return false;
  // The redo list is about to be dropped: its entries can no longer reach the document.
  for (const auto& discarded : redoList()) documentChangeOf_.erase(discarded);
  UndoRedoHistory::changeAdded(historyChange);
  if (documentChange && !documentChange->isNoOp()) {
    documentChangeOf_[historyChange] = documentChange;
    pending_.push_back({documentChange, CuboidDocumentMutationApplication::forward});
  }
  return true;
}

void LidarCuboidChangesHistory::queue(const CuboidChange& historyChange, CuboidDocumentMutationApplication application) {
  const auto it = documentChangeOf_.find(historyChange);
  if (it != documentChangeOf_.end()) pending_.push_back({it->second, application});
}

std::optional<CuboidChange> LidarCuboidChangesHistory::undoRequested() {
  auto change = UndoRedoHistory::undoRequested();
  if (change) queue(*change, CuboidDocumentMutationApplication::undo);
  return change;
}

std::optional<CuboidChange> LidarCuboidChangesHistory::redoRequested() {
  auto change = UndoRedoHistory::redoRequested();
  if (change) queue(*change, CuboidDocumentMutationApplication::redo);
  return change;
}

void LidarCuboidChangesHistory::recordDocumentMutation(const CuboidChange& change) {
  if (change && !change->isNoOp()) pending_.push_back({change, CuboidDocumentMutationApplication::forward});
}

std::vector<PendingCuboidDocumentMutation> LidarCuboidChangesHistory::takePendingDocumentMutations() {
  std::vector<PendingCuboidDocumentMutation> taken;
  taken.swap(pending_);
  return taken;
}

void LidarCuboidChangesHistory::clear() {
  UndoRedoHistory::clear();
  pending_.clear();
  documentChangeOf_.clear();
}

// ---- Key nudges ----

void KeyboardChangeDebouncer::onKeyboardChange(const CuboidFrames& frames,
                                               const std::function<std::vector<LidarFrameKey>()>& affectedFrames) {
  if (!hasPendingChange_) {
    builder_.captureInitialState(frames, affectedFrames());
    hasPendingChange_ = true;
  }
  timer_.cancel();
}

void KeyboardChangeDebouncer::scheduleAutoFinalization(std::function<void(const Finalizer&)> callback) {
  timer_ = timers_.singleShot(kDelay, [this, callback = std::move(callback)] {
    // Forgetting the timer may free this closure: keep what runs after it.
    const auto onQuiet = callback;
    timer_ = {};
    // A flush may have ended the burst since the timer started.
    if (!hasPendingChange_) return;
    onQuiet([this](const CuboidFrames& current) { return finalizeNow(current); });
  });
}

std::shared_ptr<const CuboidTransformChange> KeyboardChangeDebouncer::finalizeNow(const CuboidFrames& current) {
  timer_.cancel();
  if (!hasPendingChange_) return nullptr;
  hasPendingChange_ = false;
  return builder_.createChange(current);
}

void KeyboardChangeDebouncer::clear() {
  timer_.cancel();
  builder_.clear();
  hasPendingChange_ = false;
}

}  // namespace annotation_editor
