#include "annotation_editor/src/lidar/utils/cuboid_color_modes.h"

#include <gtest/gtest.h>

#include "annotation_editor/src/lidar/utils/testing/cuboid_scene_fixtures.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_colors_for_objects.h"

namespace annotation_editor {
namespace {

using ostrel_common::AnnotationColorMode;
using ostrel_common::AnnotationColorModeSelection;
using ostrel_ui_kit::UIKitColorsForObjects;
using testing::answer;
using testing::cuboid;
using testing::frame;
using testing::track;
using testing::uid;

RendererColor named(const char* name) { return rendererColor(UIKitColorsForObjects::fromName(QString(name))); }

class CuboidColoringTest : public ::testing::Test {
 protected:
  CuboidColoring coloring_{std::map<std::string, QRgb>{{"car.parked", 0xFF010203}},
                           {{"unclassified", 0xFF111111}, {"heavy", 0xFF222222}},
                           {{"unclassified", 0xFF333333}},
                           std::nullopt};
  PointCloudCuboid car_ = cuboid({.track = uid(1), .label = "car"});

  void mode(AnnotationColorMode m, std::optional<std::string> classification = std::nullopt) {
    coloring_.setCuboidColorMode(AnnotationColorModeSelection{m, std::move(classification)});
  }
};

TEST_F(CuboidColoringTest, ObjectModeUsesTheLabelThroughTheServerPaletteFirst) {
  EXPECT_EQ(coloring_.getCuboidColor(car_), named("car"));  // no mode colours by object
  EXPECT_EQ(coloring_.getCuboidColor(cuboid({.label = std::nullopt})), named("Unknown"));
  std::vector<std::string> asked;
  coloring_.setServerColorLookup([&](const std::string& key) -> std::optional<QRgb> {
    asked.push_back(key);
    return key == "truck" ? std::optional<QRgb>(0xFF00FF00) : std::nullopt;
  });
  mode(AnnotationColorMode::source);
  EXPECT_EQ(coloring_.getCuboidColor(car_), named("car"));
  EXPECT_EQ(coloring_.getCuboidColor(cuboid({.label = "truck"})), (RendererColor{0, 1, 0, 1}));
  EXPECT_EQ(asked, (std::vector<std::string>{"car", "truck"}));
  // Without a chosen classification the by-classification mode colours by object too.
  mode(AnnotationColorMode::byClassification);
  EXPECT_EQ(coloring_.getCuboidColor(car_), named("car"));
}

TEST_F(CuboidColoringTest, LabelModeJoinsObjectNameAndFirstAnswer) {
  mode(AnnotationColorMode::label);
  EXPECT_EQ(coloring_.getCuboidColor(car_), named("Unknown"));  // no figure for the track
  coloring_.setOstrelCuboidsWithClassifications({track({{frame(0), car_}}, "car", {answer("State", "parked")})});
  EXPECT_EQ(coloring_.getCuboidColor(car_), rendererColor(0xFF010203));

  std::vector<std::string> asked;
  coloring_.setServerColorLookup([&](const std::string& key) -> std::optional<QRgb> {
    asked.push_back(key);
    return std::nullopt;
  });
  EXPECT_EQ(coloring_.getCuboidColor(car_), rendererColor(0xFF010203));
  EXPECT_EQ(asked, std::vector<std::string>{"parked"});
  coloring_.setOstrelCuboidsWithClassifications({track({{frame(0), car_}}, "bike")});
  EXPECT_EQ(coloring_.getCuboidColor(car_), named("bike"));
  EXPECT_EQ(asked.back(), "bike");
}

TEST_F(CuboidColoringTest, OcclusionAndTruncationUseTheirPalettesByResult) {
  auto fields = car_.fields();
  fields.uid = uid(50);
  const PointCloudCuboid stored(fields);
  mode(AnnotationColorMode::occlusion);
  EXPECT_EQ(coloring_.getCuboidColor(stored), rendererColor(0xFF111111));  // no info: "unclassified"
  coloring_.updateOcclusionAndTruncationRenderInfo({{uid(50), {"heavy", "partial"}}});
  EXPECT_EQ(coloring_.getCuboidColor(stored), rendererColor(0xFF222222));
  mode(AnnotationColorMode::truncation);
  EXPECT_EQ(coloring_.getCuboidColor(stored), rendererColor(CuboidColoring::kUnknownClassColor));
  coloring_.updateOcclusionAndTruncationRenderInfo({{uid(50), {"heavy", std::nullopt}}});
  EXPECT_EQ(coloring_.getCuboidColor(stored), rendererColor(0xFF333333));
}

TEST_F(CuboidColoringTest, TrafficLightStateNeedsATrafficLightTrackAndAFrame) {
  mode(AnnotationColorMode::trafficLightState);
  const auto light = cuboid({.track = uid(2)});
  const auto bare = cuboid({.track = uid(3)});
  coloring_.setOstrelCuboidsWithClassifications({
      track({{frame(0), car_}}, "car", {answer("Bulb state", "Red_solid")}),
      track({{frame(0), light}}, "traffic_light", {answer("Bulb state", "Yellow_flash", frame(0).key)}),
      track({{frame(0), bare}}, "traffic_light"),
  });
  EXPECT_EQ(coloring_.getCuboidColor(light), CuboidColoring::grey());  // no colouring frame
  coloring_.setColoringFrame(frame(0));
  EXPECT_EQ(coloring_.getCuboidColor(car_), CuboidColoring::grey());
  EXPECT_EQ(coloring_.getCuboidColor(light), rendererColor(0xFFFFFC00));
  EXPECT_EQ(coloring_.getCuboidColor(bare), rendererColor(CuboidColoring::kNeutralGrey));
  coloring_.setColoringFrame(frame(1));  // the frame answer does not hold there
  EXPECT_EQ(coloring_.getCuboidColor(light), rendererColor(CuboidColoring::kNeutralGrey));
}

TEST_F(CuboidColoringTest, ClassificationModesReadTheAnswerOfTheColouringFrame) {
  coloring_.setOstrelCuboidsWithClassifications(
      {track({{frame(0), car_}}, "car", {answer("Vehicle", "car", std::nullopt, {answer("Lane Position", "ego_lane", frame(0).key)})})});
  mode(AnnotationColorMode::lanePosition);
  EXPECT_EQ(coloring_.getCuboidColor(car_), CuboidColoring::grey());  // no colouring frame
  coloring_.setColoringFrame(frame(0));
  EXPECT_EQ(coloring_.getCuboidColor(car_), named("ego_lane"));  // found among the children, ignoring case
  mode(AnnotationColorMode::brakeLight);
  EXPECT_EQ(coloring_.getCuboidColor(car_), CuboidColoring::grey());

  mode(AnnotationColorMode::byClassification, "Lane Position");
  const auto expected = UIKitColorsForObjects::colorForClassificationValue("Lane Position", "ego_lane");
  EXPECT_EQ(coloring_.getCuboidColor(car_), rendererColor(expected));
  EXPECT_EQ(coloring_.getCuboidColor(cuboid({.track = uid(9)})), rendererColor(CuboidColoring::kNeutralGrey));
  EXPECT_EQ(coloring_.getClassificationValueColorsByTrackingUid(frame(0), "Lane Position"),
            (std::map<QUuid, QRgb>{{uid(1), expected}}));
  EXPECT_EQ(coloring_.getClassificationValueColorsByTrackingUid(frame(1), "Lane Position"),
            (std::map<QUuid, QRgb>{{uid(1), CuboidColoring::kNeutralGrey}}));
}

TEST_F(CuboidColoringTest, TrackModeKeepsOneColourPerTrack) {
  mode(AnnotationColorMode::trackingUid);
  const auto expected = rendererColor(UIKitColorsForObjects::getRandomColorUsingHash(QString("00000000-0000-0000-0000-000000000001")));
  EXPECT_EQ(coloring_.getCuboidColor(car_), expected);
  EXPECT_EQ(coloring_.getCuboidColor(cuboid({.track = uid(1), .label = "bus", .x = 7})), expected);
}

}  // namespace
}  // namespace annotation_editor
