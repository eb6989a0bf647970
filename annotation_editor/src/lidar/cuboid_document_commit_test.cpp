#include "annotation_editor/src/lidar/cuboid_document_commit.h"

#include <gtest/gtest.h>

#include "annotation_editor/src/lidar/testing/lidar_fixtures.h"
#include "annotation_editor/src/testing/classification_fixture.h"

namespace annotation_editor {
namespace {

using namespace annotation_editor::testing;
using Category = CuboidDocumentMutationCategory;
using Application = CuboidDocumentMutationApplication;
using Categories = std::vector<Category>;

const LidarFrameKey F1 = frameKey(1), F2 = frameKey(2), F3 = frameKey(3);

TEST(CuboidDocumentCommitTest, OneCommitPerMutationWithItsCategories) {
  EXPECT_TRUE(CuboidDocumentCommit::fromAppliedHistoryMutations(cuboidTrack("t", {}), {}, 1).empty());

  const auto at0 = entry({.x = 0}), at1 = entry({.x = 1});
  const struct {
    const char* name;
    CuboidTrack after;
    PendingCuboidDocumentMutation mutation;
    std::optional<std::int64_t> frameCount;
    Categories categories;
    CuboidObjectMutationKind kind;
  } cases[] = {
      {"move forward", cuboidTrack("t", {{F1, at1}, {F2, at0}}), mutation({{{F1, at0}}}, {{{F1, at1}}}), std::nullopt,
       {Category::geometry}, CuboidObjectMutationKind::updated},
      {"move undone", cuboidTrack("t", {{F1, at0}}), mutation({{{F1, at0}}}, {{{F1, at1}}}, Application::undo), 5,
       {Category::geometry, Category::undo}, CuboidObjectMutationKind::updated},
      {"move redone", cuboidTrack("t", {{F1, at1}}), mutation({{{F1, at0}}}, {{{F1, at1}}}, Application::redo), 5,
       {Category::geometry, Category::redo}, CuboidObjectMutationKind::updated},
      {"cuboid added to a track", cuboidTrack("t", {{F1, at1}}), mutation({{{F1, std::nullopt}}}, {{{F1, at1}}}), 3,
       {Category::membership, Category::geometry}, CuboidObjectMutationKind::updated},
      {"first cuboid of a new track", cuboidTrack("t", {{F1, at1}}), mutation({{{F1, std::nullopt}}}, {{{F1, at1}}}),
       std::nullopt, {Category::membership, Category::geometry}, CuboidObjectMutationKind::created},
      {"last cuboid removed", cuboidTrack("t", {}), mutation({{{F1, at1}}}, {{{F1, std::nullopt}}}), 0,
       {Category::membership, Category::geometry}, CuboidObjectMutationKind::removed},
      {"key-frame flag only", cuboidTrack("t", {{F1, entry({.isKeyFrame = true})}}),
       mutation({{{F1, at0}}}, {{{F1, entry({.isKeyFrame = true})}}}), std::nullopt, {Category::trackStructure},
       CuboidObjectMutationKind::updated},
      {"label only", cuboidTrack("t", {{F1, entry({.label = "van"})}}),
       mutation({{{F1, at0}}}, {{{F1, entry({.label = "van"})}}}), std::nullopt, {Category::persistedMetadata},
       CuboidObjectMutationKind::updated},
  };
  for (const auto& c : cases) {
    const auto commits = CuboidDocumentCommit::fromAppliedHistoryMutations(c.after, {c.mutation}, 7, c.frameCount);
    ASSERT_EQ(commits.size(), 1u) << c.name;
    const auto& commit = commits[0];
    EXPECT_EQ(commit.revision(), 7) << c.name;
    EXPECT_EQ(commit.categories(), c.categories) << c.name;
    EXPECT_EQ(commit.affectedFrameKeys(), std::vector<LidarFrameKey>{F1}) << c.name;
    EXPECT_FALSE(commit.hasSequenceScopedClassificationChange()) << c.name;
    ASSERT_EQ(commit.objectMutations().size(), 1u);
    const auto& object = commit.objectMutations()[0];
    EXPECT_EQ(object.kind, c.kind) << c.name;
    ASSERT_EQ(object.frameMutations.size(), 1u) << c.name;
    EXPECT_EQ(object.frameMutations[0].after(), findFrame(c.after->data().framesToCuboids, F1)
                                                    ? std::optional(*findFrame(c.after->data().framesToCuboids, F1))
                                                    : std::nullopt)
        << c.name;
  }

  // Only the creation origin differs: a frame mutation without category.
  const auto copied = at1.copyWith({.creationOrigin = ostrel_common::DatasetObjectEditionOrigin::copiedFromFrame});
  const auto commit = CuboidDocumentCommit::fromAppliedHistoryMutations(cuboidTrack("t", {{F1, copied}}),
                                                                        {mutation({{{F1, at1}}}, {{{F1, copied}}})}, 1)[0];
  EXPECT_TRUE(commit.categories().empty());
  EXPECT_EQ(commit.objectMutations()[0].frameMutations.size(), 1u);
}

TEST(CuboidDocumentCommitTest, MutationsOfOneBatchAreReplayedBackwardsAndNumberedInOrder) {
  const auto at0 = entry({.x = 0}), at1 = entry({.x = 1}), at2 = entry({.x = 2});
  // Moved 0 → 1 on frame 1, then a cuboid added on frame 2; the batch's figure holds only
  // the touched frames of a track of ten.
  const auto commits = CuboidDocumentCommit::fromAppliedHistoryMutations(
      cuboidTrack("t", {{F2, at2}, {F1, at1}, {F3, at0}}),
      {mutation({{{F1, at0}}}, {{{F1, at1}}}), mutation({{{F2, std::nullopt}}}, {{{F2, at2}}})}, 3, 10);
  ASSERT_EQ(commits.size(), 2u);
  EXPECT_EQ(commits[0].revision(), 3);
  EXPECT_EQ(commits[1].revision(), 4);
  EXPECT_EQ(commits[0].categories(), Categories{Category::geometry});
  EXPECT_EQ(commits[1].categories(), (Categories{Category::membership, Category::geometry}));
  EXPECT_EQ(commits[1].affectedFrameKeys(), std::vector<LidarFrameKey>{F2});
  EXPECT_EQ(commits[1].objectMutations()[0].frameMutations[0].after(), at2);
}

TEST(CuboidDocumentCommitTest, ObjectAndAnswerChangesAndTheSequenceScopeFlag) {
  const Tree tree;
  const auto at0 = entry({.x = 0});
  const auto van = AnnotationObject::fromNames("van", "vans");
  // A new object lists every frame of the track and always sets the flag.
  const auto objectCommit = CuboidDocumentCommit::fromAppliedHistoryMutations(
      cuboidTrack("t", {{F1, at0}, {F2, at0}}, {}, van),
      {{std::make_shared<const SetTrackChange>(SetTrackChange::Side{{}, AnnotationObject::fromNames("car", "cars"), {}},
                                               SetTrackChange::Side{{}, van, {}}, true,
                                               std::vector<LidarFrameKey>{F1, F2}),
        Application::forward}},
      1)[0];
  EXPECT_EQ(objectCommit.categories(), Categories{Category::objectIdentity});
  EXPECT_EQ(objectCommit.affectedFrameKeys(), (std::vector<LidarFrameKey>{F1, F2}));
  EXPECT_TRUE(objectCommit.hasSequenceScopedClassificationChange());
  EXPECT_EQ(objectCommit.objectMutations()[0].annotationObjectAfter, van);
  EXPECT_EQ(objectCommit.objectMutations()[0].annotationObjectBefore->objectName, "car");

  const struct {
    const char* name;
    ClassificationForest before, after;
    bool sequenceScoped;
  } answers[] = {
      {"frame-scope answer changed", {tree.colourWith({tree.bulbAt("frame-1", 0)})},
       {tree.colourWith({tree.bulbAt("frame-1", 1)})}, false},
      {"frame-scope answer added", {tree.colourWith({})}, {tree.colourWith({tree.bulbAt("frame-1", 1)})}, false},
      {"sequence-scope answer added", {}, {tree.colourWith({})}, true},
      {"sequence-scope answer removed", {tree.colourWith({})}, {}, true},
  };
  for (const auto& c : answers) {
    const auto change = std::make_shared<const SetTrackChange>(SetTrackChange::Side{{}, {}, c.before},
                                                               SetTrackChange::Side{{}, {}, c.after}, false,
                                                               std::vector<LidarFrameKey>{F1, F2});
    const auto commit = CuboidDocumentCommit::fromAppliedHistoryMutations(cuboidTrack("t", {{F1, at0}}, c.after),
                                                                          {{change, Application::forward}}, 1)[0];
    EXPECT_EQ(commit.categories(), Categories{Category::classification}) << c.name;
    // Every frame key the change names, also where the entry did not change (or is absent).
    EXPECT_EQ(commit.affectedFrameKeys(), (std::vector<LidarFrameKey>{F1, F2})) << c.name;
    EXPECT_EQ(commit.hasSequenceScopedClassificationChange(), c.sequenceScoped) << c.name;
  }
}

TEST(CuboidDocumentCommitTest, TransactionsAndRemovedTracks) {
  const Tree tree;
  const auto at0 = entry({.x = 0}), at1 = entry({.x = 1});
  const auto edited = cuboidTrack("a", {{F1, at0}, {F2, at0}});
  const auto editedAfter = cuboidTrack("a", {{F2, at0}});
  const auto target = cuboidTrack("b", {{F3, at1}});
  const auto targetAfter = cuboidTrack("b", {{F3, at1}, {F1, at0}});
  const CuboidDocumentTransaction retrack(
      edited, targetAfter,
      {CuboidDocumentFigureTransition(editedAfter, edited, false), CuboidDocumentFigureTransition(targetAfter, target, false)},
      true);
  const auto commit = CuboidDocumentCommit::fromAppliedTransaction(4, retrack);
  EXPECT_EQ(commit.revision(), 4);
  EXPECT_EQ(commit.categories(), (Categories{Category::objectIdentity, Category::membership, Category::geometry}));
  EXPECT_EQ(commit.objectMutations().size(), 2u);
  EXPECT_EQ(commit.affectedFrameKeys(), std::vector<LidarFrameKey>{F1});
  EXPECT_FALSE(commit.hasSequenceScopedClassificationChange()) << "current-frame edit of two existing tracks";

  const auto clone = cuboidTrack("c", {{F1, at0}});
  const CuboidDocumentTransaction cloning(edited, clone, {CuboidDocumentFigureTransition(clone, nullptr, false)});
  const auto created = CuboidDocumentCommit::fromAppliedTransaction(5, cloning);
  EXPECT_EQ(created.objectMutations()[0].kind, CuboidObjectMutationKind::created);
  EXPECT_TRUE(created.hasSequenceScopedClassificationChange());

  const auto removed = CuboidDocumentCommit::forRemovedTrack(
      cuboidTrack("r", {{F1, at0}, {F2, at0}, {F3, at0}}, {tree.colourWith({})}), 9);
  EXPECT_EQ(removed.objectMutations()[0].kind, CuboidObjectMutationKind::removed);
  EXPECT_EQ(removed.objectMutations()[0].frameMutations.size(), 3u);
  for (const auto& frame : removed.objectMutations()[0].frameMutations) EXPECT_FALSE(frame.after());
  EXPECT_EQ(removed.categories(), (Categories{Category::membership, Category::geometry, Category::classification}));
  EXPECT_TRUE(removed.hasSequenceScopedClassificationChange());
}

TEST(CuboidDocumentCommitTest, InvalidTransitionsAndTransactionsAreRefused) {
  const auto at0 = entry({.x = 0});
  const auto track = cuboidTrack("a", {{F1, at0}});
  const auto moved = cuboidTrack("a", {{F1, entry({.x = 1})}});
  const auto empty = cuboidTrack("a", {});
  auto message = [](auto build) -> std::string {
    try {
      build();
    } catch (const std::invalid_argument& e) {
      return e.what();
    }
    return "accepted";
  };
  const struct {
    std::function<void()> build;
    std::string expected;
  } cases[] = {
      {[] { CuboidDocumentFigureTransition(nullptr, nullptr, false); },
       "A cuboid document transition must have a before or after figure."},
      {[&] { CuboidDocumentFigureTransition(cuboidTrack("b", {{F1, at0}}), track, false); },
       "A cuboid document transition must preserve its figure UID."},
      {[&] { CuboidDocumentFigureTransition(cuboidTrack("a", {{F1, at0}}), track, false); },
       "A cuboid document transition must not be a no-op."},
      {[&] { CuboidDocumentFigureTransition(empty, nullptr, false); },
       "A cuboid document transaction cannot create or remove an empty track."},
      {[&] { CuboidDocumentFigureTransition(nullptr, empty, false); },
       "A cuboid document transaction cannot create or remove an empty track."},
      {[&] { CuboidDocumentFigureTransition(empty, track, true); }, "accepted"},
      {[&] { CuboidDocumentTransaction(track, moved, {}); }, "A cuboid document transaction must change at least one figure."},
      {[&] {
         CuboidDocumentTransaction(track, moved,
                                   {CuboidDocumentFigureTransition(moved, track, false),
                                    CuboidDocumentFigureTransition(moved, track, false)});
       },
       "A cuboid document transaction cannot replace the same figure twice."},
      {[&] { CuboidDocumentTransaction(track, track, {CuboidDocumentFigureTransition(moved, track, false)}); },
       "The figure activated after a transaction must be one of its results."},
  };
  for (const auto& c : cases) EXPECT_EQ(message(c.build), c.expected);

  EXPECT_TRUE(CuboidDocumentFigureTransition::changedFrameKeysBetween(nullptr, nullptr).empty());
  EXPECT_TRUE(CuboidDocumentFigureTransition::changedFrameKeysBetween(track.get(), cuboidTrack("a", {{F1, at0}}).get()).empty());
  EXPECT_EQ(CuboidDocumentFigureTransition(moved, track, false).changedFrameKeys(), std::vector<LidarFrameKey>{F1});
}

}  // namespace
}  // namespace annotation_editor
