#include "annotation_editor/src/tools/lidar_cuboid/bloc/lidar_cuboid_changes_history.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "annotation_editor/src/lidar/testing/lidar_fixtures.h"
#include "platform/async/fake_time.h"

namespace annotation_editor {
namespace {

using namespace annotation_editor::testing;
using Application = CuboidDocumentMutationApplication;

CuboidChange move(int frame, double from, double to) {
  return std::make_shared<const CuboidTransformChange>(CuboidFrames{{frameKey(frame), entry({.x = to})}},
                                                       CuboidFrames{{frameKey(frame), entry({.x = from})}});
}

std::vector<double> xs(const CuboidTrack& track) {
  std::vector<double> out;
  for (const auto& e : track->data().framesToCuboids) out.push_back(e.second.cuboid().frameBasedPx());
  return out;
}

TEST(CuboidChangesTest, TransformChangeFillsMissingKeysAndSetsAbsoluteEntries) {
  const CuboidTransformChange change(CuboidFrames{{frameKey(1), entry({.x = 5})}, {frameKey(2), entry({.x = 7})}},
                                     CuboidFrames{{frameKey(1), entry({.x = 1})}, {frameKey(3), entry({.x = 3})}});
  EXPECT_EQ(change.affectedFrameKeys(), (std::vector<LidarFrameKey>{frameKey(1), frameKey(3), frameKey(2)}));
  ASSERT_EQ(change.cuboidsBefore().size(), 3u);
  EXPECT_FALSE(findFrame(change.cuboidsBefore(), frameKey(2))->has_value());
  EXPECT_FALSE(findFrame(change.cuboidsAfter(), frameKey(3))->has_value());

  const auto track = cuboidTrack("t", {{frameKey(1), entry({.x = 1})}, {frameKey(3), entry({.x = 3})}});
  const auto redone = change.redo(track);
  EXPECT_EQ(xs(redone), (std::vector<double>{5, 7}));
  EXPECT_EQ(xs(change.undo(redone)), (std::vector<double>{1, 3}));
  EXPECT_EQ(xs(track), (std::vector<double>{1, 3})) << "the argument is never modified";
  EXPECT_FALSE(change.isNoOp());
  EXPECT_TRUE(CuboidTransformChange(CuboidFrames{{frameKey(1), entry({.x = 1})}}, CuboidFrames{{frameKey(1), entry({.x = 1})}})
                  .isNoOp());
  // The same frames listed in another order change nothing either.
  EXPECT_TRUE(CuboidTransformChange(CuboidFrames{{frameKey(1), entry({.x = 1})}, {frameKey(2), entry({.x = 2})}},
                                    CuboidFrames{{frameKey(2), entry({.x = 2})}, {frameKey(1), entry({.x = 1})}})
                  .isNoOp());
  EXPECT_FALSE(CuboidTransformChange(CuboidFrames{{frameKey(1), entry({.x = 1})}, {frameKey(2), entry({.x = 2})}},
                                     CuboidFrames{{frameKey(2), entry({.x = 1})}, {frameKey(1), entry({.x = 2})}})
                   .isNoOp());
}

TEST(CuboidChangesTest, CompoundUndoRestoresInterpolatedFramesBeforeRemovingThePlacement) {
  // Placing at frame 2 interpolated frame 3; both are undone in reverse order.
  const auto before = cuboidTrack("t", {{frameKey(1), entry({.x = 1})}, {frameKey(3), entry({.x = 3})}});
  auto placement = std::make_shared<const FrameCuboidAdditionRemovalChange>(
      frameKey(2), std::nullopt, entry({.x = 2}), makeClassificationList(), makeClassificationList());
  auto interpolation = move(3, 3, 2.5);
  const CompoundChange compound({placement, interpolation});
  EXPECT_EQ(frameAdditionRemovalChange(compound), placement.get());
  const auto after = compound.redo(before);
  EXPECT_EQ(xs(after), (std::vector<double>{1, 2.5, 2}));
  EXPECT_EQ(xs(compound.undo(after)), (std::vector<double>{1, 3}));
  EXPECT_FALSE(compound.isNoOp());
  EXPECT_TRUE(CompoundChange({}).isNoOp());
}

TEST(CuboidChangesTest, ObjectChangeRelabelsEveryCuboidAndClearsLabelsWithoutAnObject) {
  const auto truck = AnnotationObject::fromNames("truck", "trucks");
  const auto track = cuboidTrack("t", {{frameKey(1), entry({})}, {frameKey(2), entry({})}});
  const ObjectAndClassificationsChange change(track->data().annotationObject, std::nullopt, makeClassificationList(),
                                              makeClassificationList(), {}, true);
  const auto cleared = change.redo(track);
  EXPECT_FALSE(cleared->data().annotationObject);
  for (const auto& e : cleared->data().framesToCuboids) EXPECT_FALSE(e.second.cuboid().label());
  const auto restored = change.undo(cleared);
  for (const auto& e : restored->data().framesToCuboids) EXPECT_EQ(e.second.cuboid().label(), "car");
  EXPECT_TRUE(ObjectAndClassificationsChange(truck, truck, makeClassificationList(), makeClassificationList(), {}, false)
                  .isNoOp());
}

TEST(CuboidChangesTest, AffectedFramesFollowTheScope) {
  CuboidFrames frames;
  for (int i = 1; i <= 6; ++i) frames.emplace_back(frameKey(i), entry({}));
  const auto track = cuboidTrack("t", frames);
  EXPECT_EQ(getAffectedFrames(frameKey(2), SpecifiedFramesChangesScope{{3, 5}}, *track),
            (std::vector<LidarFrameKey>{frameKey(2), frameKey(3), frameKey(5)}));
  EXPECT_EQ(getAffectedFrames(frameKey(9), CurrentFrameChangesScope{}, *track), std::vector<LidarFrameKey>{frameKey(9)});
  EXPECT_EQ(getAffectedFrames(frameKey(2), AllFramesChangesScope{}, *track).size(), 6u);
}

class HistoryTest : public ::testing::Test {
 protected:
  LidarCuboidChangesHistory history;
};

TEST_F(HistoryTest, NoOpEditsAreNeitherStepsNorMutations) {
  ASSERT_TRUE(history.changeAdded(move(1, 0, 1)));
  ASSERT_TRUE(history.undoRequested());
  history.takePendingDocumentMutations();
  EXPECT_FALSE(history.changeAdded(move(1, 4, 4)));
  EXPECT_TRUE(history.canRedo()) << "a no-op keeps the redo list";
  EXPECT_FALSE(history.hasPendingDocumentMutations());
}

TEST_F(HistoryTest, RecordingAfterUndosDropsTheDiscardedDocumentSides) {
  const auto a = move(1, 0, 1), b = move(1, 1, 2), c = move(1, 2, 3);
  history.changeAdded(a);
  history.changeAdded(b);
  history.changeAdded(c);
  history.undoRequested();
  history.undoRequested();
  const auto d = move(2, 0, 5);
  history.changeAdded(d);
  EXPECT_FALSE(history.canRedo());
  EXPECT_FALSE(history.redoRequested());

  auto taken = history.takePendingDocumentMutations();
  ASSERT_EQ(taken.size(), 6u);
  EXPECT_EQ(taken[3].change, c);
  EXPECT_EQ(taken[3].application, Application::undo);
  EXPECT_EQ(taken[4].change, b);
  EXPECT_EQ(taken[5].application, Application::forward);

  ASSERT_EQ(history.undoRequested(), d);
  taken = history.takePendingDocumentMutations();
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].change, d);
  EXPECT_EQ(taken[0].application, Application::undo);
  EXPECT_TRUE(history.takePendingDocumentMutations().empty()) << "taking twice gives the mutations once";
}

TEST_F(HistoryTest, EditsWithoutADocumentSideStayOutOfTheDocument) {
  const auto onlyHistory = move(1, 0, 1);
  ASSERT_TRUE(history.recordHistoryChange(onlyHistory, nullptr));
  ASSERT_TRUE(history.recordHistoryChange(move(1, 1, 2), move(1, 1, 1)));
  EXPECT_FALSE(history.hasPendingDocumentMutations());
  history.undoRequested();
  history.undoRequested();
  history.redoRequested();
  EXPECT_FALSE(history.hasPendingDocumentMutations());
  EXPECT_TRUE(history.canUndo());

  const auto documentOnly = move(3, 0, 1);
  history.recordDocumentMutation(documentOnly);
  history.recordDocumentMutation(move(3, 1, 1));
  const auto taken = history.takePendingDocumentMutations();
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].change, documentOnly);

  history.clear();
  EXPECT_FALSE(history.canUndo());
  EXPECT_FALSE(history.canRedo());
}

TEST(CuboidChangeBuilderTest, RecordsExactlyWhatMoved) {
  const CuboidFrames start{{frameKey(1), entry({.x = 1})}, {frameKey(2), entry({.x = 2})}};
  CuboidChangeBuilder builder;
  EXPECT_FALSE(builder.createChange(start)) << "no capture";

  builder.captureInitialState(start, {frameKey(1), frameKey(2), frameKey(3)});
  EXPECT_FALSE(builder.createChange(start)) << "back where it began";
  EXPECT_FALSE(builder.hasCapture());

  builder.captureInitialState(start, {frameKey(1)});
  // World positions are kept in single precision: the smallest step there.
  const double nudged = std::nextafter(1.0f, 2.0f);
  auto change = builder.createChange({{frameKey(1), entry({.x = nudged})}, {frameKey(2), entry({.x = 2})}});
  ASSERT_TRUE(change) << "no tolerance";
  EXPECT_EQ(change->affectedFrameKeys(), std::vector<LidarFrameKey>{frameKey(1)});

  builder.captureInitialState(start, {frameKey(3)});
  change = builder.createChange({{frameKey(3), entry({.x = 9})}});
  ASSERT_TRUE(change) << "a cuboid appeared where there was none";
  EXPECT_FALSE(findFrame(change->cuboidsBefore(), frameKey(3))->has_value());

  const double nan = std::numeric_limits<double>::quiet_NaN();
  const CuboidFrames broken{{frameKey(1), entry({.x = nan})}};
  builder.captureInitialState(broken, {frameKey(1)});
  EXPECT_TRUE(builder.createChange(broken)) << "not-a-number never matches";
}

class DebouncerTest : public ::testing::Test {
 protected:
  platform::FakeClock clock;
  platform::FakeTimerService timers{clock};
  KeyboardChangeDebouncer debouncer{timers};
  CuboidFrames frames{{frameKey(1), entry({.x = 0})}};
  std::vector<std::shared_ptr<const CuboidTransformChange>> finalized;

  void nudge(double x) {
    debouncer.onKeyboardChange(frames, [] { return std::vector<LidarFrameKey>{frameKey(1)}; });
    frames = {{frameKey(1), entry({.x = x})}};
    debouncer.scheduleAutoFinalization([this](const KeyboardChangeDebouncer::Finalizer& finalize) {
      finalized.push_back(finalize(frames));
    });
  }
};

TEST_F(DebouncerTest, ABurstBecomesOneChange300MsAfterTheLastKey) {
  nudge(1);
  timers.advance(std::chrono::milliseconds(250));
  nudge(2);
  timers.advance(std::chrono::milliseconds(250));
  EXPECT_TRUE(finalized.empty());
  timers.advance(std::chrono::milliseconds(50));
  ASSERT_EQ(finalized.size(), 1u);
  ASSERT_TRUE(finalized[0]);
  EXPECT_EQ(findFrame(finalized[0]->cuboidsBefore(), frameKey(1))->value().cuboid().frameBasedPx(), 0);
  EXPECT_EQ(findFrame(finalized[0]->cuboidsAfter(), frameKey(1))->value().cuboid().frameBasedPx(), 2);
  EXPECT_EQ(timers.pendingCount(), 0u);
}

TEST_F(DebouncerTest, FlushEndsTheBurstOnceAndClearDropsIt) {
  nudge(1);
  EXPECT_TRUE(debouncer.finalizeNow(frames));
  EXPECT_FALSE(debouncer.finalizeNow(frames)) << "never recorded twice";
  timers.advance(std::chrono::milliseconds(400));
  EXPECT_TRUE(finalized.empty());

  nudge(2);
  nudge(1);
  timers.advance(std::chrono::milliseconds(300));
  ASSERT_EQ(finalized.size(), 1u);
  EXPECT_FALSE(finalized[0]) << "nudged back to the former pose";

  nudge(3);
  debouncer.clear();
  timers.advance(std::chrono::milliseconds(400));
  EXPECT_EQ(finalized.size(), 1u);
  EXPECT_FALSE(debouncer.hasPendingChange());
}

}  // namespace
}  // namespace annotation_editor
