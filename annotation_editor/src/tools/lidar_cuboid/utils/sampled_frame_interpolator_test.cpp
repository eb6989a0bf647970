#include "annotation_editor/src/tools/lidar_cuboid/utils/sampled_frame_interpolator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "annotation_editor/src/tools/lidar_cuboid/utils/testing/track_fixtures.h"

namespace annotation_editor {
namespace {

using namespace testing;
using ostrel_common::FrameRangeSpec;
using ostrel_common::LidarFrameCuboidData;

double yawOf(const ostrel_common::PointCloudCuboid& cuboid) {
  const auto& q = cuboid.worldRotationCached();
  return 2 * std::atan2(q.z(), q.w());
}

bool finitePose(const ostrel_common::PointCloudCuboid& c) {
  const auto& p = c.worldPositionCached();
  const auto& q = c.worldRotationCached();
  return std::isfinite(p.x()) && std::isfinite(p.y()) && std::isfinite(p.z()) && std::isfinite(q.x()) &&
         std::isfinite(q.y()) && std::isfinite(q.z()) && std::isfinite(q.w());
}

FrameLoadSpec loadPlan(std::vector<FrameRangeSpec> ranges) { return FrameLoadSpec{std::move(ranges)}; }

TEST(SampledFrameInterpolator, EndsGiveTheEndPosesWithTheFirstBoxSize) {
  const auto from = box({.x = 0, .yaw = 0, .dx = 4});
  const auto to = box({.x = 10, .y = 2, .yaw = 0.5, .dx = 6});
  const auto atStart = SampledFrameInterpolator::interpolateSingleFrame(from, sensorAt(0), to, 0);
  const auto atEnd = SampledFrameInterpolator::interpolateSingleFrame(from, sensorAt(0), to, 1);
  EXPECT_NEAR(atStart.cuboid().worldPx(), 0, 1e-6);
  EXPECT_NEAR(yawOf(atStart.cuboid()), 0, 1e-9);
  EXPECT_NEAR(atEnd.cuboid().worldPx(), 10, 1e-5);
  EXPECT_NEAR(atEnd.cuboid().worldPy(), 2, 1e-5);
  EXPECT_NEAR(yawOf(atEnd.cuboid()), 0.5, 1e-9);
  EXPECT_EQ(atEnd.cuboid().dx(), 4);
  EXPECT_FALSE(atEnd.cuboid().isKeyFrame());
  EXPECT_EQ(atEnd.cuboid().keyFrameSchemaVersion(), 2);
  EXPECT_FALSE(atEnd.cuboid().editingMode());
  EXPECT_EQ(atEnd.creationOrigin(), ostrel_common::DatasetObjectEditionOrigin::interpolated);
  EXPECT_EQ(atEnd.originalCreationGeometry(), atEnd.cuboid());
}

TEST(SampledFrameInterpolator, MidpointFollowsTheHermiteCurveInTheTargetSensorFrame) {
  // Heading along +x on both ends: the curve is the straight line, half way at t = 0.5.
  const auto from = box({.x = 0});
  const auto to = box({.x = 10});
  const auto mid = SampledFrameInterpolator::interpolateSingleFrame(from, sensorAt(3, 1), to, 0.5);
  EXPECT_NEAR(mid.cuboid().worldPx(), 5, 1e-5);
  EXPECT_NEAR(mid.cuboid().frameBasedPx(), 2, 1e-5);
  EXPECT_NEAR(mid.cuboid().frameBasedPy(), -1, 1e-5);
  // Turning by a quarter: halfway the heading is an eighth, and the curve bulges sideways.
  const auto turned = SampledFrameInterpolator::interpolateSingleFrame(
      box({.x = 0, .yaw = 0}), sensorAt(0), box({.x = 10, .y = 10, .yaw = M_PI / 2}), 0.5);
  EXPECT_NEAR(yawOf(turned.cuboid()), M_PI / 4, 1e-9);
  const double c = std::sqrt(200.0);
  EXPECT_NEAR(turned.cuboid().worldPx(), 5 + 0.125 * c, 1e-4);
  EXPECT_NEAR(turned.cuboid().worldPy(), 5 - 0.125 * c, 1e-4);
}

TEST(SampledFrameInterpolator, DegenerateEndsStillGiveFinitePoses) {
  struct Case {
    const char* name;
    LidarFrameCuboidData from;
    LidarFrameCuboidData to;
    double t;
  };
  ostrel_common::PointCloudCuboid::WorldPose flipped;  // the same turn written as -q
  flipped.objectId = kTrackUid;
  flipped.worldPx = 4;
  flipped.worldQz = -std::sin(0.25);
  flipped.worldQw = -std::cos(0.25);
  const LidarFrameCuboidData negated(ostrel_common::PointCloudCuboid::fromWorldSpacePositionAndRotation(flipped));
  const std::vector<Case> cases{
      {"same place", box({.x = 1}), box({.x = 1, .yaw = 1}), 0.5},
      {"zero size", box({.dx = 0, .dy = 0, .dz = 0}), box({.x = 5, .dx = 0, .dy = 0, .dz = 0}), 0.5},
      {"opposite quaternions", box({.yaw = 0.5}), negated, 0.5},
      {"half turn apart", box({.yaw = 0}), box({.x = 3, .yaw = M_PI}), 0.5},
      {"fraction not a number", box({}), box({.x = 2}), std::nan("")},
      {"infinite fraction", box({}), box({.x = 2}), INFINITY},
  };
  for (const auto& c : cases) {
    const auto out = SampledFrameInterpolator::interpolateSingleFrame(c.from, sensorAt(0), c.to, c.t);
    EXPECT_TRUE(finitePose(out.cuboid())) << c.name;
  }
  const auto same = SampledFrameInterpolator::interpolateSingleFrame(box({.yaw = 0.5}), sensorAt(0), negated, 0.5);
  EXPECT_NEAR(yawOf(same.cuboid()), 0.5, 1e-9);
  // Two entries at one frame index: no division by zero, the first entry's pose.
  const auto sameIndex =
      SampledFrameInterpolator::interpolateBetweenFrames(box({.x = 1}), 5, 5, sensorAt(0), box({.x = 9}), 5);
  EXPECT_NEAR(sameIndex.cuboid().worldPx(), 1, 1e-6);
}

TEST(SampledFrameInterpolator, BetweenFramesOrdersTheEntriesByIndex) {
  const auto a = box({.x = 0, .dx = 4});
  const auto b = box({.x = 10, .dx = 6});
  const auto forward = SampledFrameInterpolator::interpolateBetweenFrames(a, 0, 5, sensorAt(0), b, 10);
  const auto reversed = SampledFrameInterpolator::interpolateBetweenFrames(b, 10, 5, sensorAt(0), a, 0);
  EXPECT_NEAR(forward.cuboid().worldPx(), 5, 1e-5);
  EXPECT_EQ(forward.cuboid(), reversed.cuboid());
  EXPECT_EQ(reversed.cuboid().dx(), 4);  // the earlier frame's size
}

TEST(SampledFrameInterpolator, StepNeighboursIncludeTheLastIndexOffTheStep) {
  const auto s = loadPlan({FrameRangeSpec(0, 10, 4), FrameRangeSpec(20, 30, 1)});
  EXPECT_EQ(SampledFrameInterpolator::sampledStepNeighbours(9, s), (SampledStepNeighbours{10, 8}));
  EXPECT_EQ(SampledFrameInterpolator::sampledStepNeighbours(0, s), (SampledStepNeighbours{4, std::nullopt}));
  EXPECT_FALSE(SampledFrameInterpolator::sampledStepNeighbours(25, s));  // step 1
  EXPECT_FALSE(SampledFrameInterpolator::sampledStepNeighbours(15, s));  // in no range
  EXPECT_EQ(s.frameIndices(), (std::vector<std::int64_t>{0, 4, 8, 10, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30}));
}

TEST(SampledFrameInterpolator, IntermediateFramesLieBetweenTheStepsAndSkipUnknownIndices) {
  const auto s = loadPlan({FrameRangeSpec(0, 12, 4)});
  auto sensors = sensorRecords(0, 12);
  sensors.erase(6);
  EXPECT_EQ(sortedIndicesOf(SampledFrameInterpolator::getIntermediateFrameKeys(fk(4), sensors, s)),
            (std::vector<std::int64_t>{1, 2, 3, 5, 7}));
  EXPECT_TRUE(SampledFrameInterpolator::getIntermediateFrameKeys(fk(4), sensors, loadPlan({})).empty());
}

TEST(SampledFrameInterpolator, InterpolateFillsBothSidesOfTheEditedStep) {
  const auto s = loadPlan({FrameRangeSpec(0, 8, 4)});
  const auto sensors = sensorRecords(0, 8);
  const auto frames = track({{0, box({.x = 0})}, {4, box({.x = 4})}, {8, box({.x = 8})}, {2, box({.x = 100})}});
  const auto out = SampledFrameInterpolator::interpolate(fk(4), sensors, frames, s, {fk(0), fk(4), fk(8)});
  ASSERT_TRUE(out);
  EXPECT_EQ(sortedIndicesOf(out->written), (std::vector<std::int64_t>{1, 2, 3, 5, 6, 7}));
  EXPECT_NEAR(out->frames.find(fk(2))->cuboid().worldPx(), 2, 1e-5);  // overwritten
  EXPECT_NEAR(frames.find(fk(2))->cuboid().worldPx(), 100, 1e-5);     // the input is untouched
  // Nothing to write: no range, step 1, or no cuboid at the frame.
  EXPECT_FALSE(SampledFrameInterpolator::interpolate(fk(4), sensors, frames, loadPlan({}), {}));
  EXPECT_FALSE(SampledFrameInterpolator::interpolate(fk(4), sensors, frames, loadPlan({FrameRangeSpec(0, 8, 1)}), {}));
  EXPECT_FALSE(SampledFrameInterpolator::interpolate(fk(5), sensors, frames, s, {}));
  // Adjacent steps leave nothing between them.
  EXPECT_FALSE(SampledFrameInterpolator::interpolate(fk(1), sensorRecords(0, 2), track({{0, box({})}, {1, box({})}, {2, box({})}}),
                                                     loadPlan({FrameRangeSpec(0, 2, 1)}), {}));
}

TEST(SampledFrameInterpolator, AnchorsFillOnlyNeighbouringStepsOfOneRange) {
  const auto sensors = sensorRecords(0, 20);
  const auto frames = track({{0, box({.x = 0})}, {4, box({.x = 4})}, {8, box({.x = 8})}, {12, box({.x = 12})}});
  const auto one = loadPlan({FrameRangeSpec(0, 12, 4)});
  const auto out = SampledFrameInterpolator::interpolateBetweenAnchors(sensors, {fk(8), fk(0), fk(4)}, frames, one);
  ASSERT_TRUE(out);
  EXPECT_EQ(sortedIndicesOf(out->written), (std::vector<std::int64_t>{1, 2, 3, 5, 6, 7}));
  // 0 and 8 have the loaded frame 4 between them.
  EXPECT_FALSE(SampledFrameInterpolator::interpolateBetweenAnchors(sensors, {fk(0), fk(8)}, frames, one));
  // 4 and 12 lie in different ranges.
  const auto two = loadPlan({FrameRangeSpec(0, 4, 4), FrameRangeSpec(12, 20, 4)});
  EXPECT_FALSE(SampledFrameInterpolator::interpolateBetweenAnchors(sensors, {fk(4), fk(12)}, frames, two));
  EXPECT_FALSE(SampledFrameInterpolator::interpolateBetweenAnchors(sensors, {fk(4)}, frames, one));
}

}  // namespace
}  // namespace annotation_editor
