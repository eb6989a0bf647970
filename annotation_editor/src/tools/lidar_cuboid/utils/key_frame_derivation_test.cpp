#include "annotation_editor/src/tools/lidar_cuboid/utils/key_frame_derivation.h"

#include <gtest/gtest.h>

#include "annotation_editor/src/lidar/lidar_figures.h"
#include "annotation_editor/src/tools/lidar_cuboid/models/lidar_cuboid_instance_figure_data.h"
#include "annotation_editor/src/tools/lidar_cuboid/utils/testing/track_fixtures.h"

namespace annotation_editor {
namespace {

using namespace testing;
using ostrel_common::CuboidTrackEditingMode;
using ostrel_common::FrameRangeSpec;

std::vector<std::int64_t> indicesIn(const FramesToCuboids& frames) { return indicesOf(framesInIndexOrder(frames)); }

std::vector<ostrel_common::LidarFrameKey> frames(std::int64_t first, std::int64_t last) {
  std::vector<ostrel_common::LidarFrameKey> out;
  for (auto i = first; i <= last; ++i) out.push_back(fk(i));
  return out;
}

CuboidSequenceData sequenceOf(std::int64_t first, std::int64_t last) {
  CuboidSequenceData sequence;
  sequence.allFramesSensorData = sensorRecords(first, last);
  return sequence;
}

ostrel_common::LidarFrameCuboidData legacy(double x, double dx = 4) {
  return box({.x = x, .dx = dx, .mode = CuboidTrackEditingMode::legacy});
}

TEST(BuildTransformChange, RecordsOnlyTheFramesThatDiffer) {
  const auto before = track({{1, keyFrame(0, false, false)}, {2, keyFrame(1, false, false)}});
  auto after = before;
  after.set(fk(3), keyFrame(2, false, false));
  after.set(fk(1), keyFrame(5, false, false));
  const auto change = buildTransformChange(after, before);
  ASSERT_TRUE(change);
  EXPECT_EQ(sortedIndicesOf(change->affectedFrameKeys()), (std::vector<std::int64_t>{1, 3}));
  // Frame 3 is new: none before it, so undo removes it again.
  const auto figure = std::make_shared<const LidarCuboidInstanceFigure>(
      "t", LidarCuboidInstanceFigureData{after, std::nullopt});
  EXPECT_EQ(change->undo(figure)->data().framesToCuboids, before);
  EXPECT_EQ(change->redo(change->undo(figure))->data().framesToCuboids, after);
  EXPECT_FALSE(buildTransformChange(before, before));
  EXPECT_FALSE(buildTransformChange(track({{1, keyFrame(0, false, false)}}), track({{1, keyFrame(0, false, false)}})));
}

TEST(ApplyKeyFrameDerivation, LegacyTrackIsRelinkedByFrameNeighbours) {
  const auto out = applyKeyFrameDerivation(sensorRecords(0, 9), {fk(4)},
                                           track({{6, legacy(6)}, {3, legacy(3)}, {4, legacy(4)}}));
  EXPECT_TRUE(out.derived.empty());
  const auto& f = out.frames;
  EXPECT_TRUE(f.find(fk(3))->cuboid().isKeyFrame() && !f.find(fk(3))->cuboid().continuesBackward() &&
              f.find(fk(3))->cuboid().continuesForward());
  EXPECT_TRUE(f.find(fk(4))->cuboid().continuesBackward() && !f.find(fk(4))->cuboid().continuesForward());
  EXPECT_TRUE(f.find(fk(6))->cuboid().isKeyFrame() && !f.find(fk(6))->cuboid().continuesBackward() &&
              !f.find(fk(6))->cuboid().continuesForward());
  const auto held = legacyTrackHeldFullyKeyed(f);
  EXPECT_TRUE(held.sameAs(f));
}

TEST(ApplyKeyFrameDerivation, EditedDerivedFrameInsideALiveSpanBecomesALinkedKeyFrame) {
  const auto sensors = sensorRecords(0, 10);
  const auto derived = applyKeyFrameDerivation(
      sensors, {fk(0)}, track({{0, keyFrame(0, false, true)}, {8, keyFrame(8, true, false)}}));
  ASSERT_EQ(indicesIn(derived.frames).size(), 9u);
  // The annotator moves derived frame 4 sideways.
  auto edited = derived.frames;
  edited.set(fk(4), box({.x = 4, .y = 2, .keyFrame = false}));
  const auto out = applyKeyFrameDerivation(sensors, {fk(4)}, edited);
  const auto& promoted = out.frames.find(fk(4))->cuboid();
  EXPECT_TRUE(promoted.isKeyFrame() && promoted.continuesBackward() && promoted.continuesForward());
  EXPECT_EQ(sortedIndicesOf(out.derived), (std::vector<std::int64_t>{1, 2, 3, 5, 6, 7}));
  EXPECT_GT(out.frames.find(fk(2))->cuboid().worldPy(), 0.1);
  // Without promotion the edited frame stays derived and its span, edited at 8 too, derives it again.
  const auto kept = applyKeyFrameDerivation(sensors, {fk(4), fk(8)}, edited, {.promoteEditedFrames = false});
  EXPECT_FALSE(kept.frames.find(fk(4))->cuboid().isKeyFrame());
  EXPECT_NEAR(kept.frames.find(fk(4))->cuboid().worldPy(), 0, 1e-5);
}

TEST(ApplyAutoInterpolation, PlacedKeyFrameIsLinkedToBothSidesAndTheGapsDerived) {
  const auto sequence = sequenceOf(0, 10);
  const auto derivable = derivableSensorData(sequence);
  const auto placed = track({{0, keyFrame(0, false, false)}, {10, keyFrame(10, false, false)}, {5, keyFrame(5, false, false)}});
  const auto out = applyAutoInterpolation(sequence, derivable, placed, fk(5), frames(0, 10), {.placedActiveFrame = true});
  EXPECT_EQ(indicesIn(out), (std::vector<std::int64_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_TRUE(out.find(fk(0))->cuboid().continuesForward());
  EXPECT_TRUE(out.find(fk(10))->cuboid().continuesBackward());
  // Not a placement: the unlinked key frames stay apart and nothing is derived.
  EXPECT_EQ(indicesIn(applyAutoInterpolation(sequence, derivable, placed, fk(5), frames(0, 10))),
            (std::vector<std::int64_t>{0, 5, 10}));
}

TEST(ApplyAutoInterpolation, LegacyTrackOfASampledSequenceFillsTheUnloadedFrames) {
  auto sequence = sequenceOf(0, 8);
  sequence.frameLoadSpec = FrameLoadSpec{{FrameRangeSpec(0, 8, 4)}};
  const auto derivable = derivableSensorData(sequence);
  const auto legacyTrack = track({{0, legacy(0)}, {4, legacy(4)}, {8, legacy(8)}});
  const auto out = applyAutoInterpolation(sequence, derivable, legacyTrack, fk(4), {fk(0), fk(4), fk(8)});
  EXPECT_EQ(indicesIn(out), (std::vector<std::int64_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(LidarCuboidInstanceFigureData::editingModeOf(out), CuboidTrackEditingMode::legacy);
  EXPECT_TRUE(out.find(fk(2))->cuboid().continuesBackward() && out.find(fk(2))->cuboid().continuesForward());
}

TEST(CollateralFramesFor, CoversTheLiveSpansAndTheSampledIntermediateFrames) {
  auto sequence = sequenceOf(0, 12);
  const auto derivable = derivableSensorData(sequence);
  const auto linked = track({{0, keyFrame(0, false, true)}, {4, keyFrame(4, true, false)}, {8, keyFrame(8, false, false)}});
  EXPECT_EQ(sortedIndicesOf(collateralFramesFor(sequence, derivable, {fk(4)}, linked)), (std::vector<std::int64_t>{1, 2, 3}));
  EXPECT_TRUE(collateralFramesFor(sequence, derivable, {fk(8)}, linked).empty());
  sequence.frameLoadSpec = FrameLoadSpec{{FrameRangeSpec(0, 12, 4)}};
  EXPECT_EQ(sortedIndicesOf(collateralFramesFor(sequence, derivable, {fk(8)}, linked)),
            (std::vector<std::int64_t>{5, 6, 7, 9, 10, 11}));
}

TEST(CopyToFrames, FollowsTheMotionToTheNextCuboidOfALegacyTrack) {
  const auto sequence = sequenceOf(0, 9);
  const auto derivable = derivableSensorData(sequence);
  const auto all = frames(0, 9);
  const auto legacyTrack = track({{2, legacy(2, 6)}, {6, legacy(10)}});

  // All previous frames of 6 back to the cuboid at 2: interpolated from 2, with its size.
  const auto back = copyToFrames(CopyToFramesKind::allPreviousFrames, sequence, derivable, legacyTrack, fk(6), all);
  ASSERT_TRUE(back);
  EXPECT_EQ(indicesIn(*back), (std::vector<std::int64_t>{2, 3, 4, 5, 6}));
  EXPECT_NEAR(back->find(fk(4))->cuboid().worldPx(), 6, 1e-4);
  EXPECT_EQ(back->find(fk(4))->cuboid().dx(), 6);
  EXPECT_EQ(back->find(fk(4))->creationOrigin(), ostrel_common::DatasetObjectEditionOrigin::copiedFromFrame);

  // All next frames with no later cuboid: every later frame gets the active pose.
  const auto ahead = copyToFrames(CopyToFramesKind::allNextFrames, sequence, derivable, legacyTrack, fk(6), all);
  ASSERT_TRUE(ahead);
  EXPECT_EQ(indicesIn(*ahead), (std::vector<std::int64_t>{2, 6, 7, 8, 9}));
  EXPECT_NEAR(ahead->find(fk(9))->cuboid().worldPx(), 10, 1e-5);

  // Next frame from the last frame, or any copy in a key-frame track: nothing.
  EXPECT_FALSE(copyToFrames(CopyToFramesKind::nextFrame, sequence, derivable, track({{9, legacy(9)}}), fk(9), all));
  EXPECT_FALSE(copyToFrames(CopyToFramesKind::nextFrame, sequence, derivable,
                            track({{2, keyFrame(2, false, false)}}), fk(2), all));
  EXPECT_FALSE(copyToFrames(CopyToFramesKind::nextFrame, sequence, derivable, legacyTrack, fk(4), all));
}

TEST(CopyToFrames, TargetWithoutASensorPoseFails) {
  auto sequence = sequenceOf(0, 3);
  sequence.allFramesSensorData.erase(3);
  const auto derivable = derivableSensorData(sequence);
  try {
    copyToFrames(CopyToFramesKind::nextFrame, sequence, derivable, track({{2, legacy(2)}}), fk(2), frames(0, 3));
    FAIL() << "expected a missing sensor pose";
  } catch (const MissingFrameSensorData& error) {
    EXPECT_STREQ(error.what(), "No sensor data found for frame frame-3 (index: 3)");
  }
}

TEST(DerivableSensorData, LoadedFramesOverrideStoredPosesAndAreCachedPerSequence) {
  auto sequence = std::make_shared<CuboidSequenceData>(sequenceOf(0, 2));
  sequence->loadedFrames.push_back({fk(1), sensorAt(7)});
  DerivableSensorDataCache cache;
  const auto& first = cache.get(sequence);
  EXPECT_EQ(first.at(1).sensor.position().x(), 7);
  EXPECT_EQ(&cache.get(sequence), &first);
  EXPECT_EQ(cache.get(std::make_shared<CuboidSequenceData>(sequenceOf(0, 2))).at(1).sensor.position().x(), 0);
}

}  // namespace
}  // namespace annotation_editor
