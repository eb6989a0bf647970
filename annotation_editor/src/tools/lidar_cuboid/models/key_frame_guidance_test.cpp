#include "annotation_editor/src/tools/lidar_cuboid/models/key_frame_guidance.h"

#include <gtest/gtest.h>

#include "annotation_editor/src/tools/lidar_cuboid/utils/testing/track_fixtures.h"

namespace annotation_editor {
namespace {

using namespace testing;

LidarCuboidInstanceFigureData dataOf(FramesToCuboids frames) { return {std::move(frames), std::nullopt}; }

using GapAction = Value<KeyFrameGapCuboidToolAction>;

LidarCuboidInstanceFigureData gapTrack(bool linked) {
  return dataOf(track({{10, keyFrame(0, false, true)}, {12, derived(2)}, {15, derived(5)}, {20, keyFrame(10, linked, false)}}));
}

TEST(KeyFrameGapActions, LinkedGapsEmptyAndUnlinkedGapsFill) {
  const auto linked = keyFrameGapActions(gapTrack(true));
  ASSERT_EQ(linked.size(), 1u);
  EXPECT_EQ(linked[0], GapAction(makeValue<EmptyKeyFrameGapCuboidToolAction>(fk(10), fk(20), 2)));
  EXPECT_FALSE(linked[0] == GapAction(makeValue<EmptyKeyFrameGapCuboidToolAction>(fk(10), fk(20), 3)));
  const auto unlinked = keyFrameGapActions(gapTrack(false));
  ASSERT_EQ(unlinked.size(), 1u);
  EXPECT_EQ(unlinked[0], GapAction(makeValue<FillKeyFrameGapCuboidToolAction>(fk(10), fk(20))));
  EXPECT_TRUE(keyFrameGapActions(dataOf(track({{7, keyFrame(0, false, true)}, {8, keyFrame(1, true, false)}}))).empty());
  EXPECT_TRUE(keyFrameGapActions(dataOf({})).empty());
  // Counts stay with their own gap across several gaps.
  const auto three = keyFrameGapActions(dataOf(track({{0, keyFrame(0, false, true)},
                                                      {1, derived(1)},
                                                      {3, keyFrame(3, true, true)},
                                                      {4, derived(4)},
                                                      {5, derived(5)},
                                                      {6, keyFrame(6, true, false)}})));
  ASSERT_EQ(three.size(), 2u);
  EXPECT_EQ(three[0].as<EmptyKeyFrameGapCuboidToolAction>()->derivedFrameCount(), 1);
  EXPECT_EQ(three[1].as<EmptyKeyFrameGapCuboidToolAction>()->derivedFrameCount(), 2);
}

TEST(KeyFrameGapActions, ContainsOnlyTheFramesStrictlyBetween) {
  const FillKeyFrameGapCuboidToolAction gap(fk(10), fk(20));
  EXPECT_FALSE(gap.contains(10));
  EXPECT_FALSE(gap.contains(20));
  for (int i = 11; i <= 19; ++i) EXPECT_TRUE(gap.contains(i)) << i;
}

TEST(KeyFrameStatus, NotesKeyFramesAndAutoFilledFrames) {
  const auto data = gapTrack(true);
  const KeyFrameWorkflowGuidance guidance = CheckAutoFilledGuidance{{10, 20}};
  const auto derivedNote = keyFrameStatus(fk(12), data, std::nullopt);
  ASSERT_TRUE(derivedNote);
  EXPECT_EQ(derivedNote->title(), "Auto-filled frame");
  EXPECT_EQ(derivedNote->text(), "Ostrel positioned this cuboid. Adjust it if it does not fit.");
  EXPECT_FALSE(derivedNote->notice());
  EXPECT_EQ(keyFrameStatus(fk(12), data, guidance)->notice(),
            "Check the auto-filled cuboids. Adjust any cuboid that does not fit.");

  const auto keyNote = keyFrameStatus(fk(20), data, std::nullopt);
  EXPECT_EQ(keyNote->title(), "Key frame");
  EXPECT_EQ(keyNote->text(), "You positioned this cuboid. Changes update nearby auto-filled cuboids.");
  EXPECT_EQ(keyFrameStatus(fk(20), gapTrack(false), std::nullopt)->text(),
            "You positioned this cuboid. Changes affect only this frame.");

  const auto lone = keyFrameStatus(fk(3), dataOf(track({{3, keyFrame(0, false, false)}})), guidance);
  EXPECT_EQ(lone->notice(), "Move to another frame and place the cuboid again.");
  EXPECT_FALSE(keyFrameStatus(fk(13), data, std::nullopt));
  EXPECT_FALSE(keyFrameStatus(fk(1), dataOf(track({{1, box({.mode = ostrel_common::CuboidTrackEditingMode::legacy})}})),
                              std::nullopt));
}

TEST(GuidanceAfterPlacement, CoversTheAutoFilledStretchesBesideThePlacedKeyFrame) {
  const auto frames = track({{0, keyFrame(0, false, true)},
                             {2, derived(2)},
                             {5, keyFrame(5, true, true)},
                             {9, keyFrame(9, true, false)}});
  EXPECT_EQ(guidanceAfterPlacement(frames, fk(5)), (KeyFrameWorkflowGuidance{CheckAutoFilledGuidance{{0, 5}}}));
  EXPECT_FALSE(guidanceAfterPlacement(frames, fk(9)));
  EXPECT_FALSE(guidanceAfterPlacement(frames, fk(2)));
}

}  // namespace
}  // namespace annotation_editor
