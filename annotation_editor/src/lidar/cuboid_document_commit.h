#pragma once
// Numbered, immutable descriptions of what one change did to the cuboid document of the lidar
// editor, track by track and frame by frame, so that listeners recompute only what it touched.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "annotation_editor/src/lidar/cuboid_document_contracts.h"

namespace annotation_editor {

enum class CuboidObjectMutationKind { created, updated, removed };

enum class CuboidDocumentMutationCategory {
  membership,
  geometry,
  trackStructure,
  persistedMetadata,
  objectIdentity,
  classification,
  undo,
  redo,
};

class CuboidFrameMutation {
 public:
  CuboidFrameMutation(LidarFrameKey frameKey, std::optional<ostrel_common::LidarFrameCuboidData> after)
      : frameKey_(std::move(frameKey)), after_(std::move(after)) {}
  const LidarFrameKey& frameKey() const { return frameKey_; }
  // A copy of the frame's entry after the change; none when the frame has no cuboid after it.
  std::optional<ostrel_common::LidarFrameCuboidData> after() const { return after_; }

 private:
  LidarFrameKey frameKey_;
  std::optional<ostrel_common::LidarFrameCuboidData> after_;
};

struct CuboidObjectMutation {
  std::string figureUid;
  CuboidObjectMutationKind kind;
  std::vector<CuboidFrameMutation> frameMutations;
  std::optional<AnnotationObject> annotationObjectBefore;
  std::optional<AnnotationObject> annotationObjectAfter;
};

class CuboidDocumentCommit {
 public:
  CuboidDocumentCommit(std::int64_t revision, std::vector<CuboidDocumentMutationCategory> categories,
                       std::vector<LidarFrameKey> affectedFrameKeys, bool hasSequenceScopedClassificationChange,
                       std::vector<CuboidObjectMutation> objectMutations)
      : revision_(revision),
        categories_(std::move(categories)),
        affectedFrameKeys_(std::move(affectedFrameKeys)),
        hasSequenceScopedClassificationChange_(hasSequenceScopedClassificationChange),
        objectMutations_(std::move(objectMutations)) {}

  // One commit per mutation, numbered from `firstRevision`. `figure` is the track after all
  // mutations (it may be restricted to the touched frames); `appliedDocumentFrameCount` the
  // frame count of the whole track after them, when known.
  static std::vector<CuboidDocumentCommit> fromAppliedHistoryMutations(
      const CuboidTrack& figure, const std::vector<PendingCuboidDocumentMutation>& mutations,
      std::int64_t firstRevision, std::optional<std::int64_t> appliedDocumentFrameCount = std::nullopt);
  static CuboidDocumentCommit fromAppliedTransaction(std::int64_t revision, const CuboidDocumentTransaction& transaction);
  static CuboidDocumentCommit forRemovedTrack(const CuboidTrack& figure, std::int64_t revision);

  std::int64_t revision() const { return revision_; }
  // In the order found; consumers test membership only.
  const std::vector<CuboidDocumentMutationCategory>& categories() const { return categories_; }
  bool has(CuboidDocumentMutationCategory category) const;
  const std::vector<LidarFrameKey>& affectedFrameKeys() const { return affectedFrameKeys_; }
  bool hasSequenceScopedClassificationChange() const { return hasSequenceScopedClassificationChange_; }
  const std::vector<CuboidObjectMutation>& objectMutations() const { return objectMutations_; }

 private:
  std::int64_t revision_;
  std::vector<CuboidDocumentMutationCategory> categories_;
  std::vector<LidarFrameKey> affectedFrameKeys_;
  bool hasSequenceScopedClassificationChange_;
  std::vector<CuboidObjectMutation> objectMutations_;
};

// Whether answers to sequence-scope questions were added, dropped or changed between two forests.
bool hasSequenceScopedClassificationChange(const ClassificationForest& before, const ClassificationForest& after);

}  // namespace annotation_editor
