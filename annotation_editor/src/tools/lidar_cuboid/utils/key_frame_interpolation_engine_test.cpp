#include "annotation_editor/src/tools/lidar_cuboid/utils/key_frame_interpolation_engine.h"

#include <gtest/gtest.h>

#include <cmath>

#include "annotation_editor/src/tools/lidar_cuboid/models/lidar_cuboid_instance_figure_data.h"
#include "annotation_editor/src/tools/lidar_cuboid/utils/testing/track_fixtures.h"

namespace annotation_editor {
namespace {

using namespace testing;
using Engine = KeyFrameInterpolationEngine;

const auto kSensors = sensorRecords(0, 30);

std::vector<std::int64_t> indicesIn(const FramesToCuboids& frames) { return indicesOf(framesInIndexOrder(frames)); }

TEST(KeyFrameInterpolationEngine, OneKeyFrameDerivesNothing) {
  const auto frames = track({{5, keyFrame(0, true, true)}});
  const auto out = Engine::deriveSpansAround(kSensors, std::vector{fk(5)}, frames);
  EXPECT_TRUE(out.derived.empty());
  EXPECT_TRUE(out.frames.sameAs(frames));
  EXPECT_TRUE(Engine::framesAffectedBy(kSensors, frames, fk(5)).empty());
}

TEST(KeyFrameInterpolationEngine, LiveSpanDerivesEveryFrameBetweenItsKeyFrames) {
  const auto frames = track({{0, keyFrame(0, false, true)}, {4, keyFrame(8, true, false)}, {2, derived(100)}});
  const auto out = Engine::deriveSpansAround(kSensors, std::vector{fk(0)}, frames);
  EXPECT_EQ(sortedIndicesOf(out.derived), (std::vector<std::int64_t>{1, 2, 3}));
  EXPECT_EQ(indicesIn(out.frames), (std::vector<std::int64_t>{0, 1, 2, 3, 4}));
  const auto& kept = *out.frames.find(fk(2));
  EXPECT_NEAR(kept.cuboid().worldPx(), 4, 1e-5);
  EXPECT_FALSE(kept.cuboid().isKeyFrame());
  EXPECT_EQ(kept.creationOrigin(), ostrel_common::DatasetObjectEditionOrigin::interpolated);
  // A new frame gets no result uid.
  EXPECT_FALSE(out.frames.find(fk(1))->cuboid().uid());
  EXPECT_EQ(Engine::framesAffectedBy(kSensors, frames, fk(4)).size(), 3u);
}

TEST(KeyFrameInterpolationEngine, RederivingAnUnchangedSpanKeepsTheTrack) {
  const QUuid resultUid("aaaaaaaa-0000-4000-8000-00000000000b");
  const auto first = Engine::deriveSpansAround(
      kSensors, std::vector{fk(0)}, track({{0, keyFrame(0, false, true)}, {3, keyFrame(6, true, false)}}));
  // Give a derived frame its own uid and origin: both survive a re-derivation within tolerance.
  auto frames = first.frames;
  const auto& derivedEntry = *frames.find(fk(1));
  frames.set(fk(1), ostrel_common::LidarFrameCuboidData(
                        derivedEntry.cuboid().copyWith({.resultUid = ostrel_common::Nullable<QUuid>(resultUid)}),
                        ostrel_common::DatasetObjectEditionOrigin::manualDraw));
  const auto again = Engine::deriveSpansAround(kSensors, std::vector{fk(0), fk(3)}, frames);
  EXPECT_TRUE(again.derived.empty());
  EXPECT_TRUE(again.frames.sameAs(frames));
  EXPECT_EQ(again.frames.find(fk(1))->cuboid().uid(), resultUid);
  // Moving the key frame rewrites the derived frames and keeps their uids.
  frames.set(fk(3), keyFrame(9, true, false));
  const auto moved = Engine::deriveSpansAround(kSensors, std::vector{fk(3)}, frames);
  EXPECT_EQ(sortedIndicesOf(moved.derived), (std::vector<std::int64_t>{1, 2}));
  EXPECT_EQ(moved.frames.find(fk(1))->cuboid().uid(), resultUid);
}

TEST(KeyFrameInterpolationEngine, DeadSpansDeriveNothingAndLoseTheirOrphans) {
  const auto frames = track({{0, keyFrame(0, false, true)}, {2, derived(1)}, {4, keyFrame(8, false, false)}});
  const auto out = Engine::deriveSpansAround(kSensors, std::vector{fk(0), fk(4)}, frames);
  EXPECT_TRUE(out.frames.sameAs(frames));
  EXPECT_EQ(indicesIn(Engine::removeOrphanedDerivedFrames(frames)), (std::vector<std::int64_t>{0, 4}));
  // Covered derived frames stay and the very same map comes back.
  const auto live = track({{0, keyFrame(0, false, true)}, {2, derived(1)}, {4, keyFrame(8, true, false)}});
  EXPECT_TRUE(Engine::removeOrphanedDerivedFrames(live).sameAs(live));
  // Neighbouring key frames have nothing between them.
  const auto adjacent = track({{0, keyFrame(0, false, true)}, {1, keyFrame(8, true, false)}});
  EXPECT_TRUE(Engine::deriveSpansAround(kSensors, std::vector{fk(0)}, adjacent).frames.sameAs(adjacent));
}

TEST(KeyFrameInterpolationEngine, DerivedFramesKeepTheirOwnSizeLockButTakeTheFirstKeyFramesSize) {
  const auto frames = track({{0, box({.dx = 4, .fwd = true})},
                             {1, box({.x = 50, .keyFrame = false, .uniqueSize = true})},
                             {2, box({.x = 2, .dx = 6, .back = true})}});
  const auto derivedTrack = Engine::deriveSpansAround(kSensors, std::vector{fk(2)}, frames);
  const auto& out = *derivedTrack.frames.find(fk(1));
  EXPECT_TRUE(out.cuboid().uniqueSize());
  EXPECT_EQ(out.cuboid().dx(), 4);
}

TEST(KeyFrameInterpolationEngine, GeometryToleranceTreatsNegatedQuaternionsAsEqual) {
  const auto a = box({.x = 1, .yaw = 0.3}).cuboid();
  ostrel_common::PointCloudCuboid::WorldPose negated;
  negated.objectId = kTrackUid;
  negated.dx = a.dx(), negated.dy = a.dy(), negated.dz = a.dz();
  negated.worldPx = 1.0005;
  negated.worldQz = -std::sin(0.15);
  negated.worldQw = -std::cos(0.15);
  EXPECT_FALSE(Engine::geometryDiffers(a, ostrel_common::PointCloudCuboid::fromWorldSpacePositionAndRotation(negated)));
  EXPECT_TRUE(Engine::geometryDiffers(a, box({.x = 1.002, .yaw = 0.3}).cuboid()));
  EXPECT_TRUE(Engine::geometryDiffers(a, box({.x = 1, .yaw = 0.3, .dz = 1.6}).cuboid()));
  EXPECT_TRUE(Engine::geometryDiffers(a, box({.x = 1, .yaw = 0.31}).cuboid()));
  EXPECT_TRUE(Engine::geometryDiffers(a, box({.x = std::nan(""), .yaw = 0.3}).cuboid()));
}

TEST(KeyFrameInterpolationEngine, SetSpanConnectedLinksOnlyKeyFrames) {
  const auto frames = track({{2, keyFrame(0, false, false)}, {6, keyFrame(4, false, false)}, {4, derived(2)}});
  const auto linked = Engine::setSpanConnected(true, frames, fk(6), fk(2));
  EXPECT_TRUE(linked.find(fk(2))->cuboid().continuesForward());
  EXPECT_TRUE(linked.find(fk(6))->cuboid().continuesBackward());
  EXPECT_TRUE(Engine::setSpanConnected(true, linked, fk(2), fk(6)).sameAs(linked));
  EXPECT_TRUE(Engine::setSpanConnected(true, frames, fk(2), fk(4)).sameAs(frames));
  EXPECT_TRUE(Engine::setSpanConnected(true, frames, fk(2), fk(9)).sameAs(frames));
}

TEST(KeyFrameInterpolationEngine, EnclosingKeyFramesPassOverTheFrameItself) {
  const auto frames = track({{2, keyFrame(0, false, false)}, {5, keyFrame(0, false, false)}, {9, keyFrame(0, false, false)}});
  EXPECT_EQ(Engine::enclosingKeyFrames(5, frames), (EnclosingKeyFrames{fk(9), fk(2)}));
  EXPECT_EQ(Engine::enclosingKeyFrames(1, frames), (EnclosingKeyFrames{fk(2), std::nullopt}));
  EXPECT_EQ(Engine::neighbourKeyFrame(true, frames, fk(5)), fk(9));
  EXPECT_EQ(Engine::neighbourKeyFrame(false, frames, fk(2)), std::nullopt);
  EXPECT_EQ(Engine::neighbourKeyFrame(true, frames, fk(3)), std::nullopt);
}

TEST(KeyFrameInterpolationEngine, DerivedFramesBetweenWithAndWithoutSensorData) {
  const auto frames = track({{2, keyFrame(0, false, true)}, {4, derived(1)}, {6, keyFrame(2, true, false)}});
  const auto sensors = sensorRecords(0, 9);
  EXPECT_EQ(indicesOf(Engine::derivedFramesBetween(frames, fk(2), fk(6), &sensors)), (std::vector<std::int64_t>{3, 4, 5}));
  EXPECT_EQ(indicesOf(Engine::derivedFramesBetween(frames, fk(6), fk(2), &sensors)), (std::vector<std::int64_t>{3, 4, 5}));
  EXPECT_EQ(indicesOf(Engine::derivedFramesBetween(frames, fk(6), fk(2))), (std::vector<std::int64_t>{4}));
}

TEST(KeyFrameInterpolationEngine, SealingTheOnlyFrameOfASpanUnlinksItsKeyFrames) {
  // Frame 1 was removed from 0 -> 2.
  const auto frames = track({{0, keyFrame(0, false, true)}, {2, keyFrame(2, true, false)}});
  const auto out = Engine::sealHoleAroundRemovedFrame(frames, 1, std::nullopt);
  EXPECT_FALSE(out.frames.find(fk(0))->cuboid().continuesForward());
  EXPECT_FALSE(out.frames.find(fk(2))->cuboid().continuesBackward());
  EXPECT_EQ(sortedIndicesOf(out.touched), (std::vector<std::int64_t>{0, 2}));
  // A track that still holds the frame is left alone.
  const auto held = Engine::sealHoleAroundRemovedFrame(frames, 2, std::nullopt);
  EXPECT_TRUE(held.frames.sameAs(frames));
  EXPECT_TRUE(held.touched.empty());
}

TEST(KeyFrameInterpolationEngine, SealingInsideASpanPromotesTheDerivedNeighbours) {
  // Derived frame 5 was removed from the live span 0 -> 10.
  const auto frames = track({{0, keyFrame(0, false, true)},
                             {3, derived(3)},
                             {4, derived(4)},
                             {6, derived(6)},
                             {10, keyFrame(10, true, false)}});
  const auto out = Engine::sealHoleAroundRemovedFrame(frames, 5, std::nullopt);
  const auto& below = out.frames.find(fk(4))->cuboid();
  const auto& above = out.frames.find(fk(6))->cuboid();
  EXPECT_TRUE(below.isKeyFrame() && below.continuesBackward() && !below.continuesForward());
  EXPECT_TRUE(above.isKeyFrame() && !above.continuesBackward() && above.continuesForward());
  EXPECT_EQ(sortedIndicesOf(out.touched), (std::vector<std::int64_t>{0, 4, 6, 10}));
  EXPECT_FALSE(out.frames.find(fk(3))->cuboid().isKeyFrame());
  // With sample steps 4 and 8 around it, the derived 6 inside the sampled interval cannot end
  // the gap, so the key frame at 10 does.
  const auto sampled = Engine::sealHoleAroundRemovedFrame(frames, 5, SampledStepNeighbours{8, 4});
  EXPECT_FALSE(sampled.frames.find(fk(6))->cuboid().isKeyFrame());
  EXPECT_FALSE(sampled.frames.find(fk(10))->cuboid().continuesBackward());
}

TEST(KeyFrameInterpolationEngine, DegenerateKeyFramesDeriveFinitePoses) {
  ostrel_common::PointCloudCuboid::WorldPose flipped;
  flipped.objectId = kTrackUid;
  flipped.worldPx = 0;
  flipped.worldQz = -std::sin(0.1);
  flipped.worldQw = -std::cos(0.1);
  flipped.isKeyFrame = true;
  flipped.continuesBackward = true;
  const ostrel_common::LidarFrameCuboidData opposite(ostrel_common::PointCloudCuboid::fromWorldSpacePositionAndRotation(flipped));
  const auto frames = track({{0, box({.yaw = 0.2, .dx = 0, .dy = 0, .dz = 0, .fwd = true})}, {6, opposite}});
  const auto out = Engine::deriveSpansAround(kSensors, std::vector{fk(0)}, frames);
  ASSERT_EQ(out.derived.size(), 5u);
  for (const auto& key : out.derived) {
    const auto& c = out.frames.find(key)->cuboid();
    EXPECT_TRUE(std::isfinite(c.worldPx()) && std::isfinite(c.worldPy()) && std::isfinite(c.worldQw()) &&
                std::isfinite(c.worldQz()));
    EXPECT_NEAR(std::abs(c.worldQz()), std::sin(0.1), 1e-9);
  }
  // Two linked key frames on one frame index (two keys, one time): nothing lies between them.
  FramesToCuboids sameTime{{fk(4), keyFrame(0, false, true)}, {{"other", 4}, keyFrame(9, true, false)}};
  EXPECT_TRUE(Engine::deriveSpansAround(kSensors, std::vector{fk(4)}, sameTime).frames.sameAs(sameTime));
  // Key frames a trillion frames apart derive only the frames the sequence knows.
  const auto far = track({{0, keyFrame(0, false, true)}, {1'000'000'000'000, keyFrame(5, true, false)}});
  EXPECT_EQ(Engine::deriveSpansAround(kSensors, std::vector{fk(0)}, far).derived.size(), 30u);
}

}  // namespace
}  // namespace annotation_editor
