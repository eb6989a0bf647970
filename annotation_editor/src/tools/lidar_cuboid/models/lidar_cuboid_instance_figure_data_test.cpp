#include "annotation_editor/src/tools/lidar_cuboid/models/lidar_cuboid_instance_figure_data.h"

#include <gtest/gtest.h>

#include "annotation_editor/src/lidar/lidar_figures.h"
#include "annotation_editor/src/tools/lidar_cuboid/utils/testing/track_fixtures.h"

namespace annotation_editor {
namespace {

using namespace testing;
using ostrel_common::CuboidTrackEditingMode;

LidarCuboidInstanceFigureData dataOf(FramesToCuboids frames) { return {std::move(frames), std::nullopt}; }

// Key frames at 10 and 20 with derived entries at 12 and 15; `linked` links 20 back to 10.
LidarCuboidInstanceFigureData gapTrack(bool linked) {
  return dataOf(track({{10, keyFrame(0, false, true)}, {12, derived(2)}, {15, derived(5)}, {20, keyFrame(10, linked, false)}}));
}

TEST(LidarCuboidInstanceFigureData, EmptyTrackAnswersEveryQueryWithNothing) {
  const auto data = dataOf({});
  EXPECT_EQ(LidarCuboidInstanceFigureData::editingModeOf(data.framesToCuboids), CuboidTrackEditingMode::keyFrames);
  EXPECT_FALSE(data.trackingUid());
  EXPECT_FALSE(data.isLegacyKeyFrameTrack());
  EXPECT_FALSE(data.hasMixedKeyFrameSchemaVersions());
  EXPECT_TRUE(data.keyFrames().empty());
  EXPECT_TRUE(data.runs().empty());
  EXPECT_TRUE(data.runLinks().empty());
  EXPECT_FALSE(data.spanRangeAround(0));
}

TEST(LidarCuboidInstanceFigureData, AllFramesAsKeyFramesLinksNeighboursAndSortsByFrame) {
  const auto legacy = [](double x) { return box({.x = x, .keyFrame = false, .version = std::nullopt, .mode = std::nullopt}); };
  const auto data = dataOf(track({{6, legacy(6)}, {3, legacy(3)}, {4, legacy(4)}}));
  ASSERT_TRUE(data.needsLegacyKeyFrameNormalization());
  const auto normalised = data.withAllFramesAsKeyFrames(CuboidTrackEditingMode::legacy);
  ASSERT_EQ(normalised.framesToCuboids.size(), 3u);
  const std::vector<std::tuple<std::int64_t, bool, bool>> expected{{3, false, true}, {4, true, false}, {6, false, false}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto& [key, entry] = normalised.framesToCuboids[i];
    EXPECT_EQ(key.index, std::get<0>(expected[i]));
    EXPECT_TRUE(entry.cuboid().isKeyFrame());
    EXPECT_EQ(entry.cuboid().continuesBackward(), std::get<1>(expected[i]));
    EXPECT_EQ(entry.cuboid().continuesForward(), std::get<2>(expected[i]));
    EXPECT_EQ(entry.cuboid().keyFrameSchemaVersion(), 2);
    EXPECT_EQ(entry.cuboid().editingMode(), CuboidTrackEditingMode::legacy);
  }
  EXPECT_FALSE(normalised.needsLegacyKeyFrameNormalization());
  EXPECT_EQ(normalised.editingMode(), CuboidTrackEditingMode::legacy);
  EXPECT_EQ(data.withAllFramesAsKeyFrames(CuboidTrackEditingMode::keyFrames).editingMode(),
            CuboidTrackEditingMode::keyFrames);
}

TEST(LidarCuboidInstanceFigureData, MixedSchemaVersionsNeedNormalisationAndReadAsLegacy) {
  const auto data = dataOf(track({{1, box({})}, {2, box({.version = std::nullopt})}}));
  EXPECT_TRUE(data.hasMixedKeyFrameSchemaVersions());
  EXPECT_TRUE(data.needsLegacyKeyFrameNormalization());
  EXPECT_FALSE(data.isLegacyKeyFrameTrack());
  EXPECT_EQ(data.editingMode(), CuboidTrackEditingMode::legacy);
  EXPECT_EQ(dataOf(track({{1, box({.mode = CuboidTrackEditingMode::legacy})}})).editingMode(),
            CuboidTrackEditingMode::legacy);
}

TEST(LidarCuboidInstanceFigureData, LinkedGapIsOneRunWithoutJoinsAcrossFrameGaps) {
  const auto data = gapTrack(true);
  const auto runs = data.runs();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(indicesOf(runs[0]), (std::vector<std::int64_t>{10, 12, 15, 20}));
  const auto links = data.runLinks();
  EXPECT_EQ(links.at(fk(12)), (RunLink{false, false}));
  EXPECT_EQ(links.at(fk(15)), (RunLink{false, false}));
  EXPECT_EQ(data.spanRangeAround(15), (FrameIndexSpan{10, 20}));
  EXPECT_FALSE(data.spanRangeAround(13));  // no cuboid there
}

TEST(LidarCuboidInstanceFigureData, UnlinkedKeyFrameStartsANewRun) {
  const auto runs = gapTrack(false).runs();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(indicesOf(runs[0]), (std::vector<std::int64_t>{10, 12, 15}));
  EXPECT_EQ(indicesOf(runs[1]), (std::vector<std::int64_t>{20}));
}

TEST(LidarCuboidInstanceFigureData, RunLinksJoinContiguousFramesOfAKeyFrameTrackOnly) {
  const auto chain = dataOf(track({{1, keyFrame(0, false, true)}, {2, keyFrame(1, true, true)}, {3, keyFrame(2, true, false)}}));
  const auto links = chain.runLinks();
  EXPECT_EQ(links.at(fk(1)), (RunLink{false, true}));
  EXPECT_EQ(links.at(fk(2)), (RunLink{true, true}));
  EXPECT_EQ(links.at(fk(3)), (RunLink{true, false}));
  const auto legacy = dataOf(track({{1, box({.mode = CuboidTrackEditingMode::legacy})}}));
  EXPECT_TRUE(legacy.runLinks().empty());
}

TEST(LidarCuboidInstanceFigureData, KeyFrameBoundsFollowLinksOnly) {
  const auto data = dataOf(track({{0, keyFrame(0, false, true)},
                                  {5, keyFrame(5, true, false)},
                                  {9, keyFrame(9, false, false)}}));
  EXPECT_EQ(data.keyFrameBoundsAround(3), (KeyFrameBounds{fk(0), fk(5)}));
  // A key frame at the index itself is passed over; its own links decide.
  EXPECT_EQ(data.keyFrameBoundsAround(5), (KeyFrameBounds{fk(0), std::nullopt}));
  EXPECT_EQ(data.keyFrameBoundsAround(7), (KeyFrameBounds{}));
  EXPECT_FALSE(data.spanRangeAround(9));
  EXPECT_EQ(data.spanRangeAround(5), (FrameIndexSpan{0, 5}));
}

TEST(LidarCuboidInstanceFigureData, TerminalKeyFramesAreChainEndsAndLoneKeyFrames) {
  const auto data = dataOf(track({{1, keyFrame(0, false, true)},
                                  {2, keyFrame(1, true, true)},
                                  {3, keyFrame(2, true, false)},
                                  {7, keyFrame(2, false, false)},
                                  {8, derived(3)}}));
  EXPECT_TRUE(data.isTerminalKeyFrame(fk(1)));
  EXPECT_FALSE(data.isTerminalKeyFrame(fk(2)));
  EXPECT_TRUE(data.isTerminalKeyFrame(fk(3)));
  EXPECT_TRUE(data.isTerminalKeyFrame(fk(7)));
  EXPECT_FALSE(data.isTerminalKeyFrame(fk(8)));
  EXPECT_FALSE(data.isTerminalKeyFrame(fk(99)));
}

TEST(LidarCuboidInstanceFigure, CloneSharesOneNewTrackingUidWithoutResultUids) {
  const QUuid resultUid("aaaaaaaa-0000-4000-8000-00000000000a");
  const auto source = std::make_shared<const LidarCuboidInstanceFigure>(
      "source", dataOf(track({{1, box({.uid = resultUid})}, {2, box({.uid = resultUid})}, {3, box({})}})));
  const auto clone = source->cloneWithNewUid();
  EXPECT_NE(clone->uid(), source->uid());
  const auto trackingUid = clone->data().trackingUid();
  ASSERT_TRUE(trackingUid);
  EXPECT_NE(*trackingUid, kTrackUid);
  ASSERT_EQ(clone->data().framesToCuboids.size(), 3u);
  for (const auto& [key, entry] : clone->data().framesToCuboids) {
    EXPECT_EQ(entry.cuboid().objectId(), *trackingUid);
    EXPECT_FALSE(entry.cuboid().uid());
    EXPECT_EQ(entry.creationOrigin(), ostrel_common::DatasetObjectEditionOrigin::cloned);
    EXPECT_EQ(entry.originalCreationGeometry(), entry.cuboid());
  }
  EXPECT_EQ(clone->data().qcStatus, source->data().qcStatus);
}

TEST(FramesToCuboids, CopiesShareOneMapUntilWritten) {
  const auto original = track({{1, box({})}});
  auto copy = original;
  EXPECT_TRUE(copy.sameAs(original));
  copy.set(fk(2), box({}));
  EXPECT_FALSE(copy.sameAs(original));
  EXPECT_EQ(original.size(), 1u);
  EXPECT_EQ(copy.size(), 2u);
  EXPECT_TRUE(copy.remove(fk(1)));
  EXPECT_FALSE(copy.remove(fk(1)));
  auto cleared = original;
  cleared.clear();
  EXPECT_TRUE(cleared.empty());
  EXPECT_EQ(original.size(), 1u);
}

}  // namespace
}  // namespace annotation_editor
