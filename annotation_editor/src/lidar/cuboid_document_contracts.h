#pragma once
// What the cuboid track tool hands the lidar editor about document changes: recorded changes
// with their undo and redo, the batches it publishes after an emission, and multi-track
// transactions. The tool implements the changes; the editor only replays and numbers them.
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "annotation_editor/src/lidar/lidar_figures.h"

namespace annotation_editor {

using CuboidTrack = std::shared_ptr<const LidarCuboidInstanceFigure>;

enum class CuboidDocumentMutationApplication { forward, undo, redo };

// A recorded change of one cuboid track. `undo` and `redo` set absolute values recorded in the
// change, so applying either twice gives the same track.
class UndoRedoLidarCuboidChange {
 public:
  virtual ~UndoRedoLidarCuboidChange() = default;
  virtual CuboidTrack undo(const CuboidTrack& figure) const = 0;
  virtual CuboidTrack redo(const CuboidTrack& figure) const = 0;
  virtual std::vector<LidarFrameKey> affectedFrameKeys() const = 0;
  virtual bool objectWideChange() const { return false; }
  // Whether undo and redo give the same track: such a change is never recorded.
  virtual bool isNoOp() const { return false; }
};

using CuboidChange = std::shared_ptr<const UndoRedoLidarCuboidChange>;

// Several changes recorded as one: undone in reverse order, redone in order.
class CompoundChange : public UndoRedoLidarCuboidChange {
 public:
  explicit CompoundChange(std::vector<CuboidChange> changes) : changes_(std::move(changes)) {}
  CuboidTrack undo(const CuboidTrack& figure) const override {
    CuboidTrack out = figure;
    for (auto it = changes_.rbegin(); it != changes_.rend(); ++it) out = (*it)->undo(out);
    return out;
  }
  CuboidTrack redo(const CuboidTrack& figure) const override {
    CuboidTrack out = figure;
    for (const auto& change : changes_) out = change->redo(out);
    return out;
  }
  std::vector<LidarFrameKey> affectedFrameKeys() const override {
    std::vector<LidarFrameKey> keys;
    for (const auto& change : changes_) {
      for (auto& key : change->affectedFrameKeys()) {
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(std::move(key));
      }
    }
    return keys;
  }
  bool objectWideChange() const override {
    return std::any_of(changes_.begin(), changes_.end(), [](const CuboidChange& c) { return c->objectWideChange(); });
  }
  bool isNoOp() const override {
    return std::all_of(changes_.begin(), changes_.end(), [](const CuboidChange& c) { return c->isNoOp(); });
  }
  const std::vector<CuboidChange>& changes() const { return changes_; }

 private:
  std::vector<CuboidChange> changes_;
};

struct PendingCuboidDocumentMutation {
  CuboidChange change;
  CuboidDocumentMutationApplication application = CuboidDocumentMutationApplication::forward;
};

class CuboidDocumentFigureTransition;

// One track before and after a multi-track edit. Invalid pairs are refused with argument errors.
class CuboidDocumentFigureTransition {
 public:
  CuboidDocumentFigureTransition(CuboidTrack after, CuboidTrack before, bool coversEntireTrack);

  const CuboidTrack& before() const { return before_; }
  const CuboidTrack& after() const { return after_; }
  const std::vector<LidarFrameKey>& changedFrameKeys() const { return changedFrameKeys_; }
  bool coversEntireTrack() const { return coversEntireTrack_; }
  // The track's uid: the after figure's, else the before figure's.
  const std::string& uid() const { return after_ ? after_->uid() : before_->uid(); }

  // The frames whose entries differ between two versions of a track (a missing figure has none).
  static std::vector<LidarFrameKey> changedFrameKeysBetween(const LidarCuboidInstanceFigure* before,
                                                            const LidarCuboidInstanceFigure* after);

 private:
  CuboidTrack before_;
  CuboidTrack after_;
  std::vector<LidarFrameKey> changedFrameKeys_;
  bool coversEntireTrack_;
};

// A multi-track edit (cloning a track, re-tracking cuboids onto another track).
class CuboidDocumentTransaction {
 public:
  CuboidDocumentTransaction(CuboidTrack activeFigureBefore, CuboidTrack figureToActivate,
                            std::vector<CuboidDocumentFigureTransition> transitions, bool transfersObjectIdentity = false);

  const CuboidTrack& activeFigureBefore() const { return activeFigureBefore_; }
  const CuboidTrack& figureToActivate() const { return figureToActivate_; }
  const std::vector<CuboidDocumentFigureTransition>& transitions() const { return transitions_; }
  bool transfersObjectIdentity() const { return transfersObjectIdentity_; }

 private:
  CuboidTrack activeFigureBefore_;
  CuboidTrack figureToActivate_;
  std::vector<CuboidDocumentFigureTransition> transitions_;
  bool transfersObjectIdentity_;
};

}  // namespace annotation_editor
