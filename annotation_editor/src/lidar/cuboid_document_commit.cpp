#include "annotation_editor/src/lidar/cuboid_document_commit.h"

#include <algorithm>
#include <stdexcept>

namespace annotation_editor {

namespace {

using ostrel_common::LidarFrameCuboidData;
using Category = CuboidDocumentMutationCategory;

template <typename T>
void addOnce(std::vector<T>& ordered, const T& value) {
  if (std::find(ordered.begin(), ordered.end(), value) == ordered.end()) ordered.push_back(value);
}

const LidarFrameCuboidData* entryAt(const LidarCuboidInstanceFigure& figure, const LidarFrameKey& key) {
  return findFrame(figure.data().framesToCuboids, key);
}

bool sameEntry(const LidarFrameCuboidData* b, const LidarFrameCuboidData* a) {
  if (!b || !a) return b == a;
  return *b == *a;
}

void addFrameCategories(std::vector<Category>& categories, const LidarFrameCuboidData* before,
                        const LidarFrameCuboidData* after) {
  if (!before || !after) {
    addOnce(categories, Category::membership);
    addOnce(categories, Category::geometry);
    return;
  }
  const auto& b = before->cuboid();
  const auto& a = after->cuboid();
  // Plain inequality: a not-a-number value always counts as a change.
  const auto& bp = b.worldPositionCached();
  const auto& ap = a.worldPositionCached();
  const auto& bq = b.worldRotationCached();
  const auto& aq = a.worldRotationCached();
  const bool geometryChanged = bp.x() != ap.x() || bp.y() != ap.y() || bp.z() != ap.z() || bq.x() != aq.x() ||
                               bq.y() != aq.y() || bq.z() != aq.z() || bq.w() != aq.w() || b.dx() != a.dx() ||
                               b.dy() != a.dy() || b.dz() != a.dz();
  if (geometryChanged) addOnce(categories, Category::geometry);
  const bool trackStructureChanged = b.isKeyFrame() != a.isKeyFrame() || b.continuesBackward() != a.continuesBackward() ||
                                     b.continuesForward() != a.continuesForward() || b.editingMode() != a.editingMode();
  if (trackStructureChanged) addOnce(categories, Category::trackStructure);
  const bool sameMetadata =
      b.label() == a.label() && b.objectId() == a.objectId() && b.offsetFace() == a.offsetFace() && b.uniqueSize() == a.uniqueSize();
  if (sameMetadata && (b == a || geometryChanged || trackStructureChanged)) return;
  addOnce(categories, Category::persistedMetadata);
}

bool containsSequenceScopedResult(const FigureClassificationResult& result) {
  if (!result.frameKeyString) return true;
  return std::any_of(result.childResults.begin(), result.childResults.end(), containsSequenceScopedResult);
}

QUuid classificationUidOf(const FigureClassificationResult& result) {
  if (!result.stationConfig || !result.stationConfig->classificationBy()) return {};
  return result.stationConfig->classificationBy()->classificationByUid;
}

bool sameLabel(const FigureClassificationResult& a, const FigureClassificationResult& b) {
  return a.label == b.label || (a.label && b.label && *a.label == *b.label);
}

bool sameStation(const FigureClassificationResult& a, const FigureClassificationResult& b) {
  return a.stationConfig == b.stationConfig || (a.stationConfig && b.stationConfig && *a.stationConfig == *b.stationConfig);
}

CuboidDocumentCommit fromFigures(const LidarCuboidInstanceFigure& before, bool beforeExists,
                                 const LidarCuboidInstanceFigure& after, bool afterExists,
                                 CuboidDocumentMutationApplication application, const std::vector<LidarFrameKey>& frameKeys,
                                 bool forceSequenceScoped, std::int64_t revision) {
  const bool objectChanged = before.data().annotationObject != after.data().annotationObject;
  const bool classificationsChanged = !(before.results() == after.results());

  std::vector<LidarFrameKey> keys;
  for (const auto& key : frameKeys) addOnce(keys, key);
  if (objectChanged) {
    for (const auto& entry : before.data().framesToCuboids) addOnce(keys, entry.first);
    for (const auto& entry : after.data().framesToCuboids) addOnce(keys, entry.first);
  }

  std::vector<Category> categories;
  std::vector<CuboidFrameMutation> frameMutations;
  for (const auto& key : keys) {
    const auto* b = entryAt(before, key);
    const auto* a = entryAt(after, key);
    const bool same = sameEntry(b, a);
    if (same && !objectChanged && !classificationsChanged) continue;
    frameMutations.emplace_back(key, a ? std::optional<LidarFrameCuboidData>(*a) : std::nullopt);
    if (!same) addFrameCategories(categories, b, a);
  }
  if (objectChanged) addOnce(categories, Category::objectIdentity);
  if (classificationsChanged) addOnce(categories, Category::classification);
  if (application == CuboidDocumentMutationApplication::undo) addOnce(categories, Category::undo);
  if (application == CuboidDocumentMutationApplication::redo) addOnce(categories, Category::redo);

  const auto kind = !beforeExists && afterExists   ? CuboidObjectMutationKind::created
                    : beforeExists && !afterExists ? CuboidObjectMutationKind::removed
                                                   : CuboidObjectMutationKind::updated;
  const bool sequenceScoped = forceSequenceScoped || objectChanged ||
                              hasSequenceScopedClassificationChange(before.results(), after.results());
  std::vector<LidarFrameKey> affected;
  for (const auto& mutation : frameMutations) addOnce(affected, mutation.frameKey());
  std::vector<CuboidObjectMutation> objects;
  objects.push_back(CuboidObjectMutation{after.uid(), kind, std::move(frameMutations), before.data().annotationObject,
                                         after.data().annotationObject});
  return CuboidDocumentCommit(revision, std::move(categories), std::move(affected), sequenceScoped, std::move(objects));
}

// The track with only the given frames (in the given order, where it has them).
CuboidTrack restrictedTo(const CuboidTrack& figure, const std::vector<LidarFrameKey>& keys) {
  auto data = figure->data();
  data.framesToCuboids.clear();
  for (const auto& key : keys) {
    if (const auto* entry = entryAt(*figure, key)) data.framesToCuboids.emplace_back(key, *entry);
  }
  return figure->copyWith(std::move(data));
}

// A track of the same identity with no frames and no answers.
CuboidTrack emptied(const LidarCuboidInstanceFigure& figure) {
  auto data = figure.data();
  data.framesToCuboids.clear();
  return std::make_shared<const LidarCuboidInstanceFigure>(figure.uid(), std::move(data), makeClassificationList(),
                                                           figure.attributes());
}

}  // namespace

bool hasSequenceScopedClassificationChange(const ClassificationForest& before, const ClassificationForest& after) {
  if (before == after) return false;
  ClassificationForest remaining = after;
  for (const auto& r : before) {
    auto match = std::find_if(remaining.begin(), remaining.end(), [&](const FigureClassificationResult& m) {
      return classificationUidOf(m) == classificationUidOf(r) && m.frameKeyString == r.frameKeyString && sameLabel(m, r);
    });
    if (match == remaining.end()) {
      match = std::find_if(remaining.begin(), remaining.end(), [&](const FigureClassificationResult& m) {
        return classificationUidOf(m) == classificationUidOf(r) && m.frameKeyString == r.frameKeyString;
      });
    }
    if (match == remaining.end()) {
      if (containsSequenceScopedResult(r)) return true;
      continue;
    }
    const FigureClassificationResult m = *match;
    remaining.erase(match);
    if (!r.frameKeyString && (!sameLabel(r, m) || !sameStation(r, m))) return true;
    if (hasSequenceScopedClassificationChange(r.childResults, m.childResults)) return true;
  }
  return std::any_of(remaining.begin(), remaining.end(), containsSequenceScopedResult);
}

bool CuboidDocumentCommit::has(CuboidDocumentMutationCategory category) const {
  return std::find(categories_.begin(), categories_.end(), category) != categories_.end();
}

std::vector<CuboidDocumentCommit> CuboidDocumentCommit::fromAppliedHistoryMutations(
    const CuboidTrack& figure, const std::vector<PendingCuboidDocumentMutation>& mutations, std::int64_t firstRevision,
    std::optional<std::int64_t> appliedDocumentFrameCount) {
  if (mutations.empty()) return {};
  std::vector<LidarFrameKey> touched;
  for (const auto& mutation : mutations) {
    for (const auto& key : mutation.change->affectedFrameKeys()) addOnce(touched, key);
  }
  const std::size_t n = mutations.size();
  std::vector<CuboidTrack> states(n + 1);
  states[n] = restrictedTo(figure, touched);
  for (std::size_t i = n; i-- > 0;) {
    const auto& mutation = mutations[i];
    states[i] = mutation.application == CuboidDocumentMutationApplication::undo ? mutation.change->redo(states[i + 1])
                                                                                : mutation.change->undo(states[i + 1]);
  }
  const auto total = appliedDocumentFrameCount.value_or(static_cast<std::int64_t>(figure->data().framesToCuboids.size()));
  const auto touchedAfter = static_cast<std::int64_t>(states[n]->data().framesToCuboids.size());
  auto exists = [&](const CuboidTrack& state) {
    return total - touchedAfter + static_cast<std::int64_t>(state->data().framesToCuboids.size()) > 0;
  };
  std::vector<CuboidDocumentCommit> commits;
  commits.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const auto& change = *mutations[i].change;
    commits.push_back(fromFigures(*states[i], exists(states[i]), *states[i + 1], exists(states[i + 1]),
                                  mutations[i].application, change.affectedFrameKeys(), change.objectWideChange(),
                                  firstRevision + static_cast<std::int64_t>(i)));
  }
  return commits;
}

CuboidDocumentCommit CuboidDocumentCommit::fromAppliedTransaction(std::int64_t revision,
                                                                  const CuboidDocumentTransaction& transaction) {
  std::vector<Category> categories;
  if (transaction.transfersObjectIdentity()) categories.push_back(Category::objectIdentity);
  std::vector<LidarFrameKey> affected;
  std::vector<CuboidObjectMutation> mutations;
  bool sequenceScoped = false;
  for (const auto& transition : transaction.transitions()) {
    const auto& present = transition.after() ? *transition.after() : *transition.before();
    auto placeholderData = LidarCuboidInstanceFigureData{{}, present.data().annotationObject, present.data().qcStatus};
    const LidarCuboidInstanceFigure placeholder(present.uid(), std::move(placeholderData), makeClassificationList(),
                                                present.attributes());
    const bool beforeExists = transition.before() && !transition.before()->data().framesToCuboids.empty();
    const bool afterExists = transition.after() && !transition.after()->data().framesToCuboids.empty();
    const bool force = transition.coversEntireTrack() || !transition.before() || !transition.after();
    auto commit = fromFigures(transition.before() ? *transition.before() : placeholder, beforeExists,
                              transition.after() ? *transition.after() : placeholder, afterExists,
                              CuboidDocumentMutationApplication::forward, transition.changedFrameKeys(), force, revision);
    for (auto category : commit.categories()) addOnce(categories, category);
    for (const auto& key : commit.affectedFrameKeys()) addOnce(affected, key);
    for (const auto& mutation : commit.objectMutations()) mutations.push_back(mutation);
    sequenceScoped = sequenceScoped || commit.hasSequenceScopedClassificationChange();
  }
  return CuboidDocumentCommit(revision, std::move(categories), std::move(affected), sequenceScoped, std::move(mutations));
}

CuboidDocumentCommit CuboidDocumentCommit::forRemovedTrack(const CuboidTrack& figure, std::int64_t revision) {
  std::vector<LidarFrameKey> keys;
  for (const auto& entry : figure->data().framesToCuboids) keys.push_back(entry.first);
  return fromFigures(*figure, true, *emptied(*figure), false, CuboidDocumentMutationApplication::forward, keys, true,
                     revision);
}

// ---- Transitions and transactions ----

std::vector<LidarFrameKey> CuboidDocumentFigureTransition::changedFrameKeysBetween(const LidarCuboidInstanceFigure* before,
                                                                                   const LidarCuboidInstanceFigure* after) {
  std::vector<LidarFrameKey> keys;
  for (const auto* figure : {before, after}) {
    if (!figure) continue;
    for (const auto& entry : figure->data().framesToCuboids) addOnce(keys, entry.first);
  }
  std::vector<LidarFrameKey> changed;
  for (const auto& key : keys) {
    const auto* b = before ? entryAt(*before, key) : nullptr;
    const auto* a = after ? entryAt(*after, key) : nullptr;
    if (!sameEntry(b, a)) changed.push_back(key);
  }
  return changed;
}

CuboidDocumentFigureTransition::CuboidDocumentFigureTransition(CuboidTrack after, CuboidTrack before, bool coversEntireTrack)
    : before_(std::move(before)),
      after_(std::move(after)),
      changedFrameKeys_(changedFrameKeysBetween(before_.get(), after_.get())),
      coversEntireTrack_(coversEntireTrack) {
  if (!before_ && !after_) throw std::invalid_argument("A cuboid document transition must have a before or after figure.");
  if (before_ && after_ && before_->uid() != after_->uid()) {
    throw std::invalid_argument("A cuboid document transition must preserve its figure UID.");
  }
  if (before_ && after_ && static_cast<const ValueObject&>(*before_) == static_cast<const ValueObject&>(*after_)) {
    throw std::invalid_argument("A cuboid document transition must not be a no-op.");
  }
  if ((!before_ && after_->data().framesToCuboids.empty()) || (!after_ && before_->data().framesToCuboids.empty())) {
    throw std::invalid_argument("A cuboid document transaction cannot create or remove an empty track.");
  }
}

CuboidDocumentTransaction::CuboidDocumentTransaction(CuboidTrack activeFigureBefore, CuboidTrack figureToActivate,
                                                     std::vector<CuboidDocumentFigureTransition> transitions,
                                                     bool transfersObjectIdentity)
    : activeFigureBefore_(std::move(activeFigureBefore)),
      figureToActivate_(std::move(figureToActivate)),
      transitions_(std::move(transitions)),
      transfersObjectIdentity_(transfersObjectIdentity) {
  if (transitions_.empty()) throw std::invalid_argument("A cuboid document transaction must change at least one figure.");
  if (transitions_.size() > 2) throw std::invalid_argument("Cuboid clone/re-track transactions affect at most two tracks.");
  if (transitions_.size() == 2 && transitions_[0].uid() == transitions_[1].uid()) {
    throw std::invalid_argument("A cuboid document transaction cannot replace the same figure twice.");
  }
  const bool activatesResult = std::any_of(transitions_.begin(), transitions_.end(), [this](const auto& t) {
    return t.after() && t.after() == figureToActivate_;
  });
  if (!activatesResult) throw std::invalid_argument("The figure activated after a transaction must be one of its results.");
}

}  // namespace annotation_editor
