#include "annotation_editor/src/tools/lidar_cuboid/bloc/lidar_cuboid_changes.h"

#include <algorithm>
#include <utility>

namespace annotation_editor {

namespace {

void addKeyOnce(std::vector<LidarFrameKey>& keys, const LidarFrameKey& key) {
  if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
}

// Sets (or, for none, removes) one frame's entry; a new frame goes to the end.
void setFrame(CuboidFrames& frames, const LidarFrameKey& key, const std::optional<LidarFrameCuboidData>& value) {
  if (value) {
    frames.set(key, *value);
  } else {
    frames.remove(key);
  }
}

bool sameClassifications(const ClassificationList& a, const ClassificationList& b) {
  return a == b || (a && b && *a == *b);
}

}  // namespace

// ---- Placement and removal ----

FrameCuboidAdditionRemovalChange::FrameCuboidAdditionRemovalChange(LidarFrameKey frameKey,
                                                                   std::optional<LidarFrameCuboidData> cuboidBefore,
                                                                   std::optional<LidarFrameCuboidData> cuboidAfter,
                                                                   ClassificationList classificationsBefore,
                                                                   ClassificationList classificationsAfter)
    : frameKey_(std::move(frameKey)),
      cuboidBefore_(std::move(cuboidBefore)),
      cuboidAfter_(std::move(cuboidAfter)),
      classificationsBefore_(classificationsBefore ? std::move(classificationsBefore) : makeClassificationList()),
      classificationsAfter_(classificationsAfter ? std::move(classificationsAfter) : makeClassificationList()) {}

CuboidTrack FrameCuboidAdditionRemovalChange::undo(const CuboidTrack& figure) const {
  auto data = figure->data();
  setFrame(data.framesToCuboids, frameKey_, cuboidBefore_);
  return figure->copyWith(std::move(data), classificationsBefore_);
}

CuboidTrack FrameCuboidAdditionRemovalChange::redo(const CuboidTrack& figure) const {
  auto data = figure->data();
  setFrame(data.framesToCuboids, frameKey_, cuboidAfter_);
  return figure->copyWith(std::move(data), classificationsAfter_);
}

bool FrameCuboidAdditionRemovalChange::isNoOp() const {
  return cuboidBefore_ == cuboidAfter_ && sameClassifications(classificationsBefore_, classificationsAfter_);
}

// ---- Category and answers ----

ObjectAndClassificationsChange::ObjectAndClassificationsChange(std::optional<AnnotationObject> objectBefore,
                                                               std::optional<AnnotationObject> objectAfter,
                                                               ClassificationList classificationsBefore,
                                                               ClassificationList classificationsAfter,
                                                               std::vector<LidarFrameKey> affectedFrameKeys,
                                                               bool objectWideChange)
    : objectBefore_(std::move(objectBefore)),
      objectAfter_(std::move(objectAfter)),
      classificationsBefore_(classificationsBefore ? std::move(classificationsBefore) : makeClassificationList()),
      classificationsAfter_(classificationsAfter ? std::move(classificationsAfter) : makeClassificationList()),
      affectedFrameKeys_(std::move(affectedFrameKeys)),
      objectWideChange_(objectWideChange) {}

CuboidTrack ObjectAndClassificationsChange::apply(const CuboidTrack& figure, const std::optional<AnnotationObject>& object,
                                                  const ClassificationList& classifications) {
  auto data = figure->data();
  for (auto& entry : data.framesToCuboids) {
    ostrel_common::PointCloudCuboid::CopyArgs relabel;
    if (object) {
      relabel.label = object->objectName;
    } else {
      relabel.clearLabel = true;
    }
    entry.second = entry.second.copyWith({.cuboid = entry.second.cuboid().copyWith(relabel)});
  }
  data.annotationObject = object;
  return figure->copyWith(std::move(data), classifications);
}

bool ObjectAndClassificationsChange::isNoOp() const {
  return objectBefore_ == objectAfter_ && sameClassifications(classificationsBefore_, classificationsAfter_);
}

const FrameCuboidAdditionRemovalChange* frameAdditionRemovalChange(const CompoundChange& change) {
  for (const auto& child : change.changes()) {
    if (const auto* placement = dynamic_cast<const FrameCuboidAdditionRemovalChange*>(child.get())) return placement;
  }
  return nullptr;
}

// ---- Frame sets and snapshots ----

std::vector<LidarFrameKey> getAffectedFrames(const LidarFrameKey& activeFrame, const CuboidToolChangesScope& scope,
                                             const LidarCuboidInstanceFigure& track) {
  const auto& frames = track.data().framesToCuboids;
  std::vector<LidarFrameKey> keys;
  if (std::holds_alternative<CurrentFrameChangesScope>(scope)) {
    keys.push_back(activeFrame);
  } else if (std::holds_alternative<AllFramesChangesScope>(scope)) {
    for (const auto& entry : frames) addKeyOnce(keys, entry.first);
  } else {
    const auto& wanted = std::get<SpecifiedFramesChangesScope>(scope).frames;
    keys.push_back(activeFrame);
    for (const auto& entry : frames) {
      if (std::find(wanted.begin(), wanted.end(), entry.first.index) != wanted.end()) addKeyOnce(keys, entry.first);
    }
  }
  return keys;
}

bool sameCuboidPlacement(const ostrel_common::PointCloudCuboid& a, const ostrel_common::PointCloudCuboid& b) {
  const auto& ap = a.worldPositionCached();
  const auto& bp = b.worldPositionCached();
  const auto& aq = a.worldRotationCached();
  const auto& bq = b.worldRotationCached();
  // Plain == on purpose: any not-a-number makes the cuboids differ.
  return ap.x() == bp.x() && ap.y() == bp.y() && ap.z() == bp.z() && aq.x() == bq.x() && aq.y() == bq.y() &&
         aq.z() == bq.z() && aq.w() == bq.w() && a.dx() == b.dx() && a.dy() == b.dy() && a.dz() == b.dz();
}

void CuboidChangeBuilder::captureInitialState(const CuboidFrames& frames, const std::vector<LidarFrameKey>& affectedFrames) {
  initialCuboids_.clear();
  capturedFrames_.clear();
  for (const auto& key : affectedFrames) addKeyOnce(capturedFrames_, key);
  for (const auto& key : capturedFrames_) {
    if (const auto* entry = findFrame(frames, key)) initialCuboids_.emplace_back(key, *entry);
  }
  hasCapture_ = true;
}

std::shared_ptr<const CuboidTransformChange> CuboidChangeBuilder::createChange(const CuboidFrames& current) {
  if (!hasCapture_) return nullptr;
  hasCapture_ = false;
  bool changed = false;
  CuboidFrames after;
  for (const auto& [key, initial] : std::as_const(initialCuboids_)) {
    const auto* now = findFrame(current, key);
    if (!now) continue;
    after.emplace_back(key, *now);
    if (!sameCuboidPlacement(initial.cuboid(), now->cuboid())) changed = true;
  }
  for (const auto& key : capturedFrames_) {
    if (initialCuboids_.contains(key)) continue;
    if (const auto* now = findFrame(current, key)) {
      after.emplace_back(key, *now);
      changed = true;
    }
  }
  if (!changed) return nullptr;
  return std::make_shared<const CuboidTransformChange>(after, initialCuboids_);
}

void CuboidChangeBuilder::clear() {
  initialCuboids_.clear();
  capturedFrames_.clear();
  hasCapture_ = false;
}

}  // namespace annotation_editor
