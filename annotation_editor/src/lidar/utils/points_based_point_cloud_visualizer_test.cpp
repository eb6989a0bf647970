#include "annotation_editor/src/lidar/utils/points_based_point_cloud_visualizer.h"

#include <gtest/gtest.h>

#include <numbers>

#include "annotation_editor/src/lidar/utils/testing/point_layers.h"

namespace annotation_editor {
namespace {

using namespace annotation_editor::testing;
using platform::scene3d::BufferAttribute;
using platform::scene3d::Vec2;
using platform::scene3d::Vec3;
using platform::scene3d::Vec4;

VisualizationSettings neutralSettings(std::optional<RendererColor> override = std::nullopt) {
  return VisualizationSettings({}, override, std::make_shared<NeutralVisualizationMode>(VisualizationMode::fallbackColor()));
}

PointsBasedPointCloudVisualizer::CreateArgs argsFor(const LidarPointsLayerPtr& layer, std::optional<int> capacity = {}) {
  PointsBasedPointCloudVisualizer::CreateArgs args{.settings = neutralSettings()};
  args.layer = layer;
  args.capacity = capacity;
  args.uniformVisibility = true;
  return args;
}

std::vector<float> positionsOf(const PointObject& object) {
  const auto attribute = object.geometry->attribute("position");
  std::vector<float> out;
  for (int i = 0; i < attribute->count(); ++i)
    for (int c = 0; c < 3; ++c) out.push_back(attribute->get(i, c));
  return out;
}

std::vector<std::uint8_t> extraBytes(const PointObject& object) {
  return LidarPointExtraInfoAttribute::getExtraInfoAttrFrom(object)->bytes();
}

template <class T>
T uniform(const PointObject& object, const char* name) {
  const auto& material = dynamic_cast<const PointCloudPointsMaterial&>(*object.material);
  return std::get<T>(material.uniforms.at(name));
}

TEST(PointsBasedPointCloudVisualizer, PaddedObjectDrawsAndBoundsOnlyTheLivePoints) {
  PointsBasedPointCloudVisualizer visualizer;
  auto layer = frameLayer({"f", 3}, pointsAlongX(10), sensorAt(Eigen::Vector3d(5, 6, 7)));
  const auto object = visualizer.createObject3dForLayer(argsFor(layer, 16));
  const auto& geometry = *object->geometry;
  ASSERT_EQ(geometry.attribute("position")->count(), 16);
  const auto positions = positionsOf(*object);
  EXPECT_EQ(positions[27], 9.0f);
  EXPECT_TRUE(std::all_of(positions.begin() + 30, positions.end(), [](float v) { return v == 0; }));
  EXPECT_EQ(geometry.attribute("customParam")->count(), 16);
  EXPECT_EQ(geometry.attribute(LidarPointExtraInfoAttribute::kName)->count(), 16);
  EXPECT_EQ(geometry.drawStart, 0);
  EXPECT_EQ(geometry.drawCount, 10);
  ASSERT_TRUE(geometry.boundingBox());
  EXPECT_EQ(geometry.boundingBox()->min, Vec3(0, 0, 0));
  EXPECT_EQ(geometry.boundingBox()->max, Vec3(9, 0, 0));
  EXPECT_EQ(geometry.boundingSphere()->center, Vec3(4.5f, 0, 0));
  EXPECT_FLOAT_EQ(geometry.boundingSphere()->radius, 4.5f);
  EXPECT_EQ(object->position, Vec3(5, 6, 7));
  EXPECT_FALSE(object->frustumCulled);
  EXPECT_EQ(uniform<float>(*object, "frameIndexInSequence"), 3.0f);
  EXPECT_EQ(visualizer.settingsByLayerId().count("f"), 1u);

  // A capacity below the point count is ignored: exact buffers, no draw range, no bounds yet.
  const auto exact = visualizer.createObject3dForLayer(argsFor(layer, 4));
  EXPECT_EQ(exact->geometry->attribute("position")->count(), 10);
  EXPECT_EQ(exact->geometry->drawCount, -1);
  EXPECT_FALSE(exact->geometry->boundingBox());
}

TEST(PointsBasedPointCloudVisualizer, KnownExtentsGiveTheBoundsOnlyWhenThereAreSix) {
  PointsBasedPointCloudVisualizer visualizer;
  for (const auto& [extents, expectedMax] : std::vector<std::pair<std::vector<double>, Vec3>>{
           {{-1, -2, -3, 4, 5, 6}, Vec3(4, 5, 6)}, {{-1, -2, -3, 4, 5}, Vec3(2, 0, 0)}}) {
    auto layer = std::make_shared<StreamedPointsLayer>("s", pointsAlongX(3));
    auto data = layer->data();
    data.knownExtents = extents;
    layer->setData(data);
    const auto object = visualizer.createObject3dForLayer(argsFor(layer, 8));
    EXPECT_EQ(object->geometry->boundingBox()->max, expectedMax) << extents.size();
  }
}

TEST(PointsBasedPointCloudVisualizer, SeyondHalfFloatsAreRemappedOncePerLayer) {
  PointsBasedPointCloudVisualizer visualizer;
  auto layer = frameLayer({"Seyond/front/0", 0}, {1, 2, 3});
  const auto first = visualizer.createObject3dForLayer(argsFor(layer));
  EXPECT_EQ(positionsOf(*first), (std::vector<float>{3, -2, 1}));
  const auto second = visualizer.createObject3dForLayer(argsFor(layer));
  EXPECT_EQ(positionsOf(*second), (std::vector<float>{3, -2, 1}));
  // Other sensors keep their axes.
  const auto plain = visualizer.createObject3dForLayer(argsFor(frameLayer({"Other/0", 0}, {1, 2, 3})));
  EXPECT_EQ(positionsOf(*plain), (std::vector<float>{1, 2, 3}));
}

TEST(PointsBasedPointCloudVisualizer, VisibilityFlagsFollowTheUniformShortcutOrEveryPoint) {
  PointsBasedPointCloudVisualizer visualizer;
  auto layer = frameLayer({"f", 0}, pointsAlongX(4));
  auto args = argsFor(layer, 6);
  args.uniformVisibility = false;
  EXPECT_EQ(extraBytes(*visualizer.createObject3dForLayer(args)), (std::vector<std::uint8_t>{1, 1, 1, 1, 0, 0}));
  args.uniformVisibility = std::nullopt;
  args.isPointVisible = [](const LidarPointsLayer&, int i) { return i % 2 == 0; };
  EXPECT_EQ(extraBytes(*visualizer.createObject3dForLayer(args)), (std::vector<std::uint8_t>{0, 1, 0, 1, 0, 0}));
}

TEST(PointsBasedPointCloudVisualizer, UniformsStartFromTheConfigurationAndChangeInPlace) {
  PointsBasedPointCloudVisualizer visualizer;
  const double yaw = std::numbers::pi / 2;
  auto layer = frameLayer({"f", 2}, pointsAlongX(2),
                          sensorAt(Eigen::Vector3d::Zero(), Eigen::Quaterniond(Eigen::AngleAxisd(yaw, Eigen::Vector3d::UnitZ()))));
  auto args = argsFor(layer);
  args.distanceFromEgoRulerCubitState = {.globalBarriersEnabled = true, .showPointsOutside = false, .barriers = {{"a", 50, true, 0}}};
  args.highlightedPointsConfig = HighlightedPointsConfig{7, std::nullopt};
  args.selectedFrame = ostrel_common::LidarFrameKey{"g", 5};
  args.angularHideFilterState = {true, 0, 90};
  const auto object = visualizer.createObject3dForLayer(args);
  EXPECT_EQ(uniform<float>(*object, "distanceFromEgo_distanceSq"), 2500.0f);
  EXPECT_EQ(uniform<float>(*object, "highlightCategory"), 7.0f);
  EXPECT_EQ(uniform<float>(*object, "highlightInstanceId"), -1.0f);
  EXPECT_EQ(uniform<float>(*object, "selectedFrameIndexInSequence"), 5.0f);
  EXPECT_EQ(uniform<Vec4>(*object, "selectedFrameColorOverride"), Vec4(0, 0, 0, 0));
  EXPECT_EQ(uniform<float>(*object, "focusCategory"), -1.0f);
  EXPECT_EQ(uniform<float>(*object, "recordedRgbAvailable"), 0.0f);
  EXPECT_NEAR(uniform<Vec2>(*object, "egoForwardXY").x(), 0, 1e-6);
  EXPECT_NEAR(uniform<Vec2>(*object, "egoForwardXY").y(), 1, 1e-6);
  const Vec4 wedge = uniform<Vec4>(*object, "angularHideWedge");
  EXPECT_NEAR(wedge.z(), std::cos(std::numbers::pi / 4), 1e-6);
  EXPECT_EQ(wedge.w(), 1.0f);
  auto& material = dynamic_cast<PointCloudPointsMaterial&>(*object->material);
  EXPECT_FLOAT_EQ(material.size(), 0.02f);

  const auto versionBefore = material.version();
  visualizer.updateDistanceFromEgoConfig(*object, {.showPointsOutside = true});
  visualizer.updateHighlightedPointsConfig(*object, HighlightedPointsConfig{3, 12});
  visualizer.changeSelectedFrameIndex(*object, 9);
  visualizer.scale({object}, 300);
  EXPECT_EQ(uniform<float>(*object, "distanceFromEgo_distanceSq"), -1.0f);
  EXPECT_EQ(uniform<float>(*object, "highlightInstanceId"), 12.0f);
  EXPECT_EQ(uniform<float>(*object, "selectedFrameIndexInSequence"), 9.0f);
  EXPECT_FLOAT_EQ(material.size(), 6.0f);
  EXPECT_EQ(material.version(), versionBefore) << "uniform writes never ask for another program";
}

TEST(PointsBasedPointCloudVisualizer, ChangingColoursAsksForAnotherProgramOnlyWhenTheKeyChanges) {
  PointsBasedPointCloudVisualizer visualizer;
  auto layer = frameLayer({"f", 0}, pointsAlongX(3));
  const auto object = visualizer.createObject3dForLayer(argsFor(layer));
  auto& material = dynamic_cast<PointCloudPointsMaterial&>(*object->material);
  const auto keyBefore = material.programCacheKey();
  auto version = material.version();
  visualizer.changeColors(neutralSettings(), *object, *layer);
  EXPECT_EQ(material.version(), version);
  visualizer.changeColors(neutralSettings(RendererColor{1, 0, 0, 1}), *object, *layer, std::vector<std::uint8_t>{9, 8});
  EXPECT_EQ(material.version(), version + 1);
  EXPECT_NE(material.programCacheKey(), keyBefore);
  EXPECT_EQ(uniform<Vec4>(*object, "selectedFrameColorOverride"), Vec4(1, 0, 0, 1));
  EXPECT_EQ(object->geometry->attribute("customParam")->get(0, 0), 9.0f);
  EXPECT_EQ(object->geometry->attribute("customParam")->get(2, 0), 0.0f);
}

TEST(PointsBasedPointCloudVisualizer, RefillCopiesIntoTheBuffersAndClearsToolFlags) {
  PointsBasedPointCloudVisualizer visualizer;
  auto layer = std::make_shared<StreamedPointsLayer>("s", pointsAlongX(4));
  const auto object = visualizer.createObject3dForLayer(argsFor(layer, 8));
  const auto position = object->geometry->attribute("position");
  auto& flags = LidarPointExtraInfoAttribute::getExtraInfoAttrFrom(*object)->bytes();
  flags[0] = LidarPointExtraInfoAttribute::kMergeHighlighted;
  flags[1] = LidarPointExtraInfoAttribute::kSplitDimmed;

  layer->refill(pointsAlongX(6));
  const auto positionVersion = position->version();
  const auto alwaysVisible = [](const LidarPointsLayer&, int) { return true; };
  ASSERT_TRUE(visualizer.updateObject3dPointsInPlace(std::vector<std::uint8_t>{5, 6}, alwaysVisible, *layer, *object, std::nullopt));
  EXPECT_EQ(object->geometry->attribute("position"), position) << "the same buffer is reused";
  EXPECT_GT(position->version(), positionVersion);
  EXPECT_EQ(position->get(5, 0), 5.0f);
  EXPECT_EQ(object->geometry->drawCount, 6);
  EXPECT_EQ(object->geometry->boundingBox()->max, Vec3(5, 0, 0));
  EXPECT_EQ(extraBytes(*object), (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 0}));
  const auto custom = object->geometry->attribute("customParam");
  EXPECT_EQ(custom->get(1, 0), 6.0f);
  EXPECT_EQ(custom->get(2, 0), 0.0f);

  // More points than the buffers hold, or none at all: the caller re-creates the object.
  layer->refill(pointsAlongX(9));
  EXPECT_FALSE(visualizer.updateObject3dPointsInPlace(std::nullopt, alwaysVisible, *layer, *object, true));
  layer->refill({});
  EXPECT_FALSE(visualizer.updateObject3dPointsInPlace(std::nullopt, alwaysVisible, *layer, *object, true));
}

TEST(PointsBasedPointCloudVisualizer, RecordedColoursAreUsedOnlyWhenThereIsOneTriplePerPoint) {
  PointsBasedPointCloudVisualizer visualizer;
  auto layer = std::make_shared<StreamedPointsLayer>("s", pointsAlongX(2));
  auto data = layer->data();
  data.recordedColors = std::make_shared<ostrel_binary::Uint8Array>(6);
  (*data.recordedColors)[0] = 200;
  layer->setData(data);
  const auto object = visualizer.createObject3dForLayer(argsFor(layer, 4));
  const auto colors = object->geometry->attribute("recordedRgb");
  ASSERT_TRUE(colors);
  EXPECT_EQ(colors->count(), 4);
  EXPECT_TRUE(colors->normalized());
  EXPECT_EQ(std::get<std::vector<std::uint8_t>>(colors->storage())[0], 200);
  EXPECT_EQ(uniform<float>(*object, "recordedRgbAvailable"), 1.0f);

  data.recordedColors = std::make_shared<ostrel_binary::Uint8Array>(5);
  layer->setData(data);
  ASSERT_TRUE(visualizer.updateObject3dPointsInPlace(std::nullopt, {}, *layer, *object, true));
  EXPECT_EQ(std::get<std::vector<std::uint8_t>>(colors->storage())[0], 0);
  EXPECT_EQ(uniform<float>(*object, "recordedRgbAvailable"), 0.0f);
}

TEST(PointsBasedPointCloudVisualizer, CalibrationDeltaTurnsPointsAboutTheSensorOrigin) {
  PointsBasedPointCloudVisualizer visualizer;
  auto layer = frameLayer({"f", 0}, {1, 0, 0}, sensorAt(Eigen::Vector3d(10, 0, 0)));
  const auto object = visualizer.createObject3dForLayer(argsFor(layer));
  ostrel_common::LidarToLidarFrameCalibrationParams initial;
  initial.positionDelta = Eigen::Vector3d(1, 1, 1);
  visualizer.applyCalibrationDelta(initial, initial, layer->sensor(), *object);
  EXPECT_EQ(object->position, Vec3(10, 0, 0));
  EXPECT_TRUE(object->quaternion().isApprox(Eigen::Quaterniond::Identity()));

  auto current = initial;
  current.positionDelta = Eigen::Vector3d(1, 3, 1);
  current.rotation = Eigen::Quaterniond(Eigen::AngleAxisd(std::numbers::pi / 2, Eigen::Vector3d::UnitZ()));
  visualizer.applyCalibrationDelta(current, initial, layer->sensor(), *object);
  object->updateMatrixWorld(true);
  const Eigen::Vector4d drawn = object->matrixWorld * Eigen::Vector4d(1, 0, 0, 1);
  EXPECT_TRUE(drawn.head<3>().isApprox(Eigen::Vector3d(10, 3, 0), 1e-9)) << drawn.transpose();
}

TEST(PointsBasedPointCloudVisualizer, CategoriesAndInstanceIdsReplaceEarlierOnes) {
  PointsBasedPointCloudVisualizer visualizer;
  auto layer = frameLayer({"f", 0}, pointsAlongX(2));
  auto args = argsFor(layer);
  args.segmentationData = std::make_shared<ostrel_common::ListBasedSegmentationData>(
      ostrel_common::ListBasedSegmentationData{{1, 2}, {10, 20}});
  const auto object = visualizer.createObject3dForLayer(args);
  const auto first = object->geometry->attribute("instanceId");
  EXPECT_EQ(first->type(), platform::scene3d::ComponentType::UInt16);
  EXPECT_EQ(first->get(1, 0), 20.0f);
  visualizer.setCategoriesAndInstanceIds(*object, {{3, 4}, {30, 40}});
  EXPECT_EQ(object->geometry->attribute("category")->get(0, 0), 3.0f);
  EXPECT_GT(object->geometry->attribute("instanceId")->version(), first->version());

  // Short label arrays (and a short parameter array) are padded with zeros to the point count.
  auto shortArgs = argsFor(frameLayer({"g", 0}, pointsAlongX(4)));
  shortArgs.customParametersArray = std::vector<std::uint8_t>{9};
  shortArgs.segmentationData = std::make_shared<ostrel_common::ListBasedSegmentationData>(
      ostrel_common::ListBasedSegmentationData{{5}, {}});
  const auto padded = visualizer.createObject3dForLayer(shortArgs);
  for (const char* name : {"customParam", "category", "instanceId"}) {
    const auto attribute = padded->geometry->attribute(name);
    EXPECT_EQ(attribute->count(), 4) << name;
    EXPECT_EQ(attribute->get(3, 0), 0.0f) << name;
  }
  EXPECT_EQ(padded->geometry->attribute("category")->get(0, 0), 5.0f);
}

}  // namespace
}  // namespace annotation_editor
