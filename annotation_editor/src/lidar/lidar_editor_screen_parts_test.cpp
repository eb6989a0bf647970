#include <gtest/gtest.h>

#include "annotation_editor/src/lidar/intensity_slider_interpolation.h"
#include "annotation_editor/src/lidar/lidar_editor_keys.h"
#include "annotation_editor/src/lidar/multi_thumb_range_slider.h"
#include "annotation_editor/src/lidar/selected_cuboid_info.h"
#include "annotation_editor/src/lidar/testing/lidar_fixtures.h"
#include "annotation_editor/src/testing/test_tools.h"
#include "platform/testing/qt_test_env.h"

namespace annotation_editor {
namespace {

using namespace annotation_editor::testing;
using Availability = CuboidKeyFrameFlowAvailability;

TEST(UniversalToolTextConfigurationTest, KeyFrameAvailabilityDecidesVariantAndShortcut) {
  const struct {
    Availability availability;
    std::size_t variants;
    std::optional<std::string> shortcut;
  } cases[] = {{Availability::optional, 1, std::nullopt},
               {Availability::forced, 0, "cuboid_key_frames"},
               {Availability::disabled, 0, std::nullopt}};
  for (const auto& c : cases) {
    const auto table = universalToolTextConfiguration(c.availability);
    ASSERT_EQ(table.front().first, FigureType(typeid(LidarCuboidInstanceFigure)));
    const auto& cuboid = table.front().second;
    EXPECT_EQ(cuboid.text, "Add cuboid for a new object");
    EXPECT_EQ(cuboid.creationVariants.size(), c.variants);
    EXPECT_EQ(cuboid.creationShortcutVariantId, c.shortcut);
  }
  EXPECT_EQ(universalToolTextConfiguration(Availability::optional).front().second.creationVariants[0],
            (FigureCreationVariant{"cuboid_key_frames", "Add cuboid (key frames)"}));
}

class LidarEditorScreenPartsTest : public platform::testing::QtTest {};

TEST_F(LidarEditorScreenPartsTest, TheCreationKeyIsRefusedInViewOnlyScreens) {
  EXPECT_FALSE(handleLidarEditorKeyPress(nullptr, {EditorKeyEvent::Kind::down, logical_keys::keyN}, {logical_keys::keyN},
                                         false, Availability::disabled));
  for (const bool viewOnly : {true, false}) {
    auto tool = std::make_shared<TestFigureTool>();
    LidarUniversalEditorCubit editor(std::nullopt, {}, FigureTools{{typeid(TestFigure), tool}}, {}, LidarSequence{}, FigureList(),
                                     {}, nullptr, {});
    handleLidarEditorKeyPress(&editor, {EditorKeyEvent::Kind::down, logical_keys::keyN}, {logical_keys::keyN}, viewOnly,
                              Availability::forced);
    EXPECT_EQ(static_cast<bool>(editor.state().activeFigureToolState), !viewOnly) << viewOnly;
    editor.close();
  }
}

TEST(SelectedCuboidInfoTest, SizeSpanAndRetrackConflicts) {
  EXPECT_EQ(cuboidSizeText(entry({.dx = 4.5}).cuboid().copyWith({.dy = 1.93, .dz = 1.6})), "LxWxH: 4.5 x 1.9 x 1.6");

  const auto single = cuboidTrack("a", {{frameKey(7), entry({})}});
  const auto spread = cuboidTrack("b", {{frameKey(3), entry({})}, {frameKey(9), entry({})}, {frameKey(5), entry({})}});
  EXPECT_EQ(frameSpanLabel(*single), "frame 7");
  EXPECT_EQ(frameSpanLabel(*spread), "frames 3\u20139");
  EXPECT_FALSE(frameSpanLabel(*cuboidTrack("c", {})));

  const auto conflicts = retrackConflicts(*spread, {frameKey(9), frameKey(4), frameKey(3)});
  EXPECT_EQ(conflicts, (std::vector<LidarFrameKey>{frameKey(9), frameKey(3)}));
  EXPECT_EQ(retrackBlockedMessage(conflicts),
            "The target track already has a cuboid on frame(s) 3, 9. Remove the conflicting cuboid(s) first, or "
            "re-track a different frame.");
  EXPECT_TRUE(retrackConflicts(*spread, {frameKey(4)}).empty());
}

TEST(SelectedCuboidInfoTest, RetrackingIsOfferedOntoOtherTracksAndRefusedOntoOccupiedFrames) {
  const QUuid targetUid = QUuid::createUuid();
  const auto edited = cuboidTrack("e", {{frameKey(1), entry({})}, {frameKey(2), entry({})}});
  const auto target = Value<Figure>(cuboidTrack("t", {{frameKey(2), entry({.objectId = targetUid})}}));
  const auto empty = Value<Figure>(cuboidTrack("x", {}));
  const std::vector<Value<Figure>> figures{target, empty, figure("other kind")};

  const auto suggestions = retrackSuggestions(figures, *edited);
  ASSERT_EQ(suggestions.size(), 1u) << "a track without frames has no tracking uid";
  EXPECT_EQ(suggestions[0], (CuboidUidSuggestion{targetUid, "car", "frame 2"}));

  const auto activeOnly = decideRetrack(figures, *edited, frameKey(1), targetUid, false);
  ASSERT_TRUE(activeOnly.config);
  EXPECT_EQ(*activeOnly.config, Value<ToolActionConfig>(makeValue<EditCuboidTrackingUidConfig>(targetUid, false)));
  const auto whole = decideRetrack(figures, *edited, frameKey(1), targetUid, true);
  EXPECT_FALSE(whole.config);
  EXPECT_EQ(whole.conflicts, std::vector<LidarFrameKey>{frameKey(2)});
  const auto unknown = decideRetrack(figures, *edited, frameKey(1), QUuid::createUuid(), false);
  EXPECT_FALSE(unknown.config);
  EXPECT_TRUE(unknown.conflicts.empty());
}

TEST(IntensitySliderTest, LowerFifthTakesHalfTheSlider) {
  const LowerValuesFriendlyInterpolation interpolation;
  // Default ranges 0–8, 8–34, 34–255 on the raw scale.
  EXPECT_EQ(rangeChipText(0, 8), "0-3");
  EXPECT_EQ(rangeChipText(8, 34), "3-13");
  EXPECT_EQ(rangeChipText(34, 255), "13-100");
  const double raw[] = {0, 8, 34, 255};
  const double positions[] = {0, 0.078, 0.333, 1};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(interpolation.toSliderValue(raw[i] / 255), positions[i], 0.001) << raw[i];

  EXPECT_EQ(thumbLabel(interpolation, 0.25), "10");
  EXPECT_EQ(thumbLabel(interpolation, 0.5), "20");
  EXPECT_EQ(thumbLabel(interpolation, 0.75), "60");
  EXPECT_NEAR(interpolation.fromSliderValue(0.26) * 255, 26.52, 1e-9);
  EXPECT_EQ(thumbLabel(interpolation, 0.26), "10");
  for (double v : {0.0, 0.1, 0.2, 0.5, 1.0}) EXPECT_NEAR(interpolation.fromSliderValue(interpolation.toSliderValue(v)), v, 1e-12);
}

}  // namespace
}  // namespace annotation_editor

namespace annotation_editor {
namespace {

TEST_F(LidarEditorScreenPartsTest, DraggedThumbsSnapStayBetweenNeighboursAndRebuildTheRanges) {
  const LowerValuesFriendlyInterpolation interpolation;
  const std::vector<IntensityRangeBand> defaults{
      {0xFF0000FF, 0xFF00FF00, 0, 8, 1, 2}, {0xFF00FF00, 0xFFFFFF00, 8, 34, 3, 4}, {0xFFFFFF00, 0xFFFF0000, 34, 255, 5, 6}};
  std::vector<std::vector<double>> reported;
  MultiThumbRangeSlider slider(thumbPositions(defaults, interpolation), 100, {},
                               [&](const std::vector<double>& p) { reported.push_back(p); });
  ASSERT_EQ(slider.positions().size(), 6u);
  EXPECT_NEAR(slider.positions()[3], 1.0 / 3, 0.001);

  slider.moveThumb(1, 0.2);
  EXPECT_NEAR(slider.positions()[1], 0.078, 0.001) << "a shared stop: blocked by the next range's start";
  slider.moveThumb(2, 0.2604);
  EXPECT_DOUBLE_EQ(slider.positions()[2], 0.26) << "snapped to a hundredth";
  slider.moveThumb(2, 0.9);
  EXPECT_DOUBLE_EQ(slider.positions()[2], slider.positions()[3]) << "stopped at its right neighbour";
  slider.moveThumb(0, -1);
  EXPECT_DOUBLE_EQ(slider.positions()[0], 0);
  EXPECT_EQ(reported.size(), 2u) << "a thumb that did not move reports nothing";

  const auto ranges = rangesFromThumbs(defaults, reported[0], interpolation);
  ASSERT_EQ(ranges.size(), 3u);
  EXPECT_NEAR(ranges[1].from, 26.52, 1e-9);
  EXPECT_EQ(ranges[1].further2, 4);
  EXPECT_EQ(ranges[0].startColor, 0xFF0000FFu);
  EXPECT_NEAR(ranges[2].to, 255, 1e-9);
}

}  // namespace
}  // namespace annotation_editor
