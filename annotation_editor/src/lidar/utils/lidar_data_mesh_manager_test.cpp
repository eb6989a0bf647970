#include "annotation_editor/src/lidar/utils/lidar_data_mesh_manager.h"

#include <gtest/gtest.h>

#include <regex>

#include "annotation_editor/src/lidar/utils/testing/point_layers.h"
#include "ostrel_common/models/support/point_cloud_perf_debug.h"
#include "platform/testing/debug_print_capture.h"

namespace annotation_editor {
namespace {

using namespace annotation_editor::testing;
using ostrel_common::IndicesInclusiveRange;
using ostrel_common::LidarFrameKey;

VisualizationSettings modeSettings(VisualizationModePtr mode) {
  return VisualizationSettings({}, std::nullopt, std::move(mode));
}
VisualizationSettings neutral() { return modeSettings(std::make_shared<NeutralVisualizationMode>(VisualizationMode::fallbackColor())); }

struct Scene {
  std::shared_ptr<platform::scene3d::Scene> scene = std::make_shared<platform::scene3d::Scene>();
  Object3DList bind(LidarDataMeshManager& manager, const VisualizationSettings& settings) {
    auto objects = manager.bindToScene(SceneInteractionsProvider::forScene(scene), settings);
    for (const auto& object : objects) scene->add(object);
    return objects;
  }
};

TEST(LidarDataMeshManager, InitialSceneHasOneObjectPerLayerAndIsBuiltOnce) {
  TestPointsController emptyController;
  int calls = 0;
  LidarDataMeshManager empty({}, IndicesInclusiveRange(0, 3), emptyController, std::nullopt,
                             {.afterCreatingInitialScene = [&calls] { ++calls; }});
  EXPECT_TRUE(empty.createInitialScene(neutral()).empty());
  EXPECT_EQ(calls, 1);

  auto a = frameLayer({"a", 0}, pointsAlongX(3));
  auto b = frameLayer({"b", 1}, pointsAlongX(2));
  TestPointsController controller;
  controller.showLayersAndNotify({a, b}, true);
  controller.hideLayersAndNotify({b});
  LidarDataMeshManager manager({}, IndicesInclusiveRange(0, 3), controller, std::nullopt);
  Scene scene;
  const auto objects = scene.bind(manager, neutral());
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_TRUE(objects[0]->visible);
  EXPECT_FALSE(objects[1]->visible);
  EXPECT_EQ(controller.listeners().size(), 1u);
  EXPECT_EQ(manager.createInitialScene(neutral()), objects);
  EXPECT_EQ(controller.listeners().size(), 1u);

  // Later layers come through the listener and go into the scene.
  auto c = frameLayer({"c", 2}, pointsAlongX(4));
  controller.showLayerAndNotify(c);
  ASSERT_TRUE(manager.objectForLayer(*c));
  EXPECT_EQ(manager.objectForLayer(*c)->parent(), scene.scene.get());
  controller.hideLayersAndNotify({a});
  EXPECT_FALSE(manager.objectForLayer(*a)->visible);
  controller.showLayersAndNotify({b});
  EXPECT_TRUE(manager.objectForLayer(*b)->visible);
  controller.removeLayersAndNotify({a});
  EXPECT_FALSE(manager.objectForLayer(*a));
  EXPECT_EQ(objects[0]->parent(), nullptr);
  EXPECT_EQ(manager.objects().size(), 2u);
}

TEST(LidarDataMeshManager, StreamedLayerIsRefilledInPlaceUntilItOutgrowsItsHeadroom) {
  auto layer = std::make_shared<StreamedPointsLayer>("stream", pointsAlongX(1000));
  TestPointsController controller({layer});
  LidarDataMeshManager manager({}, IndicesInclusiveRange(0, 0), controller, std::nullopt,
                               {.enableWebGpuFullRendering = false, .pointsCapacityHeadroom = 1.25});
  Scene scene;
  scene.bind(manager, neutral());
  const auto first = manager.objectForLayer(*layer);
  EXPECT_EQ(first->geometry->attribute("position")->count(), 1250);

  layer->refill(pointsAlongX(1200));
  controller.notifyPointsChanged(layer);
  EXPECT_EQ(manager.objectForLayer(*layer), first);
  EXPECT_EQ(first->geometry->drawCount, 1200);

  layer->refill(pointsAlongX(1300));
  controller.notifyPointsChanged(layer);
  const auto second = manager.objectForLayer(*layer);
  ASSERT_NE(second, first);
  EXPECT_EQ(second->geometry->attribute("position")->count(), 1625);
  EXPECT_EQ(second->material, first->material);
  EXPECT_EQ(first->parent(), nullptr);
  EXPECT_EQ(second->parent(), scene.scene.get());
  EXPECT_EQ(manager.objects().size(), 1u);
}

TEST(LidarDataMeshManager, RecordedColoursNeedTheSceneGraphPathAndLeaveTheSettingsAlone) {
  TestPointsController controller({frameLayer({"a", 0}, pointsAlongX(2))});
  LidarDataMeshManager manager({}, IndicesInclusiveRange(0, 0), controller, std::nullopt);
  const auto rgb = modeSettings(std::make_shared<RecordedRgbVisualizationMode>());
  try {
    manager.createInitialScene(rgb);
    FAIL() << "expected an error";
  } catch (const std::logic_error& error) {
    EXPECT_STREQ(error.what(), "Recorded RGB requires enableWebGpuFullRendering: false.");
  }
  EXPECT_TRUE(manager.objects().empty());
  manager.createInitialScene(neutral());
  EXPECT_THROW(manager.changeVisualization(rgb), std::logic_error);
  EXPECT_EQ(manager.visualizationSettings(), neutral());

  LidarDataMeshManager panel({}, IndicesInclusiveRange(0, 0), controller, std::nullopt, {.enableWebGpuFullRendering = false});
  EXPECT_EQ(panel.createInitialScene(rgb).size(), 1u);
}

TEST(LidarDataMeshManager, ModesTakeTheirPerPointBytesFromIntensitiesOrLabels) {
  const LidarFrameKey frame{"a", 0};
  LidarDataMeshManager::IntensitiesMap intensities{{frame, std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{7, 8})}};
  const auto labels = std::make_shared<const ostrel_common::ListBasedSegmentationData>(
      ostrel_common::ListBasedSegmentationData{{3, 4}, {0, 0}});
  const auto lookup = [&](const LidarFrameKey& key) { return key == frame ? labels : nullptr; };
  const CategoryPalette palette{{3, QColor(255, 0, 0)}};
  const struct {
    VisualizationModePtr mode;
    bool absence;
    std::optional<std::vector<std::uint8_t>> bytes;
  } cases[] = {
      {LidarIntensityVisualizationMode::fallback(), false, std::vector<std::uint8_t>{7, 8}},
      {std::make_shared<LabelVisualizationMode>(palette), false, std::vector<std::uint8_t>{3, 4}},
      {std::make_shared<PanopticVisualizationMode>(palette, -1), false, std::vector<std::uint8_t>{3, 4}},
      {std::make_shared<HeightVisualizationMode>(0, 1), true, std::nullopt},
      {std::make_shared<RecordedRgbVisualizationMode>(), true, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto result = LidarDataMeshManager::getCustomParametersArrayForVisualizationMode(frame, lookup, &intensities, *c.mode);
    EXPECT_EQ(result.explicitAbsence, c.absence) << c.mode->title();
    EXPECT_EQ(result.bytes, c.bytes) << c.mode->title();
  }
  // Without data for the frame (or without a map) there is nothing to give.
  EXPECT_FALSE(LidarDataMeshManager::getCustomParametersArrayForVisualizationMode({"b", 1}, lookup, &intensities,
                                                                                  *cases[0].mode).bytes);
  EXPECT_FALSE(LidarDataMeshManager::getCustomParametersArrayForVisualizationMode(frame, lookup, nullptr, *cases[0].mode).bytes);

  // Intensities arriving in intensity mode re-colour the frame's object.
  auto layer = frameLayer(frame, pointsAlongX(2));
  TestPointsController controller({layer});
  LidarDataMeshManager manager({}, IndicesInclusiveRange(0, 0), controller, std::nullopt);
  manager.createInitialScene(modeSettings(LidarIntensityVisualizationMode::fallback()));
  manager.onIntensitiesChanged(intensities);
  EXPECT_EQ(manager.objectForLayer(*layer)->geometry->attribute("customParam")->get(1, 0), 8.0f);
}

TEST(LidarDataMeshManager, RemovingTheLastLayerOfAFrameDropsTheFramesData) {
  const LidarFrameKey frame{"a", 0};
  const LidarFrameKey other{"b", 1};
  auto a = frameLayer(frame, pointsAlongX(2));
  auto b = frameLayer(other, pointsAlongX(2));
  TestPointsController controller({a, b});
  // Chunk bit sets are made when objects are built under a chunk configuration.
  LidarDataMeshManager manager({}, IndicesInclusiveRange(0, 1), controller, std::nullopt,
                               {.initialShowPointsInChunkConfig = ShowPointsInChunkConfig{{{frame, {0}}, {other, {1}}}}});
  manager.createInitialScene(neutral());
  const auto bytes = std::make_shared<const std::vector<std::uint8_t>>(2, 1);
  manager.onIntensitiesChanged({{frame, bytes}, {other, bytes}});
  manager.onColorsChanged({{frame, {}}});
  ASSERT_TRUE(manager.hasChunkMembershipFor(frame));

  controller.removeLayersAndNotify({b});
  EXPECT_TRUE(manager.hasIntensitiesFor(frame));
  EXPECT_TRUE(manager.hasCameraTexturesFor(frame));
  EXPECT_FALSE(manager.hasIntensitiesFor(other));
  controller.removeLayersAndNotify({a});
  EXPECT_FALSE(manager.hasIntensitiesFor(frame));
  EXPECT_FALSE(manager.hasCameraTexturesFor(frame));
  EXPECT_FALSE(manager.hasChunkMembershipFor(frame));
  EXPECT_TRUE(manager.objects().empty());
}

TEST(LidarDataMeshManager, ShaderParametersReachEveryObject) {
  auto a = frameLayer({"a", 0}, pointsAlongX(2));
  auto b = frameLayer({"b", 1}, pointsAlongX(2));
  TestPointsController controller({a, b});
  LidarDataMeshManager manager({}, IndicesInclusiveRange(0, 1), controller, LidarFrameKey{"a", 0});
  manager.createInitialScene(neutral());
  manager.changeSelectedFrame({"b", 1});
  manager.setAngularHideFilterState({true, 90, 60});
  manager.scale(2);
  manager.setPointCloudStencilTestEnabled(true);
  for (const auto& object : manager.objects()) {
    const auto& material = dynamic_cast<const PointCloudPointsMaterial&>(*object->material);
    EXPECT_EQ(std::get<float>(material.uniforms.at("selectedFrameIndexInSequence")), 1.0f);
    EXPECT_EQ(std::get<platform::scene3d::Vec4>(material.uniforms.at("angularHideWedge")).w(), 1.0f);
    EXPECT_FLOAT_EQ(material.size(), 0.04f);
    EXPECT_EQ(material.stencilFunc, platform::scene3d::kNotEqualStencilFunc);
    EXPECT_EQ(material.stencilRef, 1);
    EXPECT_EQ(material.stencilWriteMask, 0u);
    EXPECT_TRUE(material.transparent);
    EXPECT_FALSE(material.depthTest);
    EXPECT_EQ(object->renderOrder, 1);
  }
  manager.setPointCloudStencilTestEnabled(false);
  const auto& material = dynamic_cast<const PointCloudPointsMaterial&>(*manager.objects()[0]->material);
  EXPECT_EQ(material.stencilFunc, platform::scene3d::kAlwaysStencilFunc);
  EXPECT_TRUE(material.depthTest);
  EXPECT_EQ(manager.objects()[0]->renderOrder, 0);
}

TEST(LidarDataMeshManager, EqualLabelsChangeNothing) {
  const LidarFrameKey frame{"a", 0};
  auto layer = frameLayer(frame, pointsAlongX(3));
  TestPointsController controller({layer});
  LidarDataMeshManager manager({}, IndicesInclusiveRange(0, 0), controller, std::nullopt);
  const CategoryPalette palette{{1, QColor(255, 0, 0)}};
  manager.createInitialScene(modeSettings(std::make_shared<LabelVisualizationMode>(palette)));
  const auto labels = [] {
    return std::make_shared<const ostrel_common::ListBasedSegmentationData>(ostrel_common::ListBasedSegmentationData{{1, 2, 1}, {0, 0, 0}});
  };
  manager.onLabelsChanged({{frame, labels()}});
  const auto object = manager.objectForLayer(*layer);
  EXPECT_EQ(object->geometry->attribute("category")->get(1, 0), 2.0f);
  EXPECT_EQ(object->geometry->attribute("customParam")->get(1, 0), 2.0f);
  const auto flags = LidarPointExtraInfoAttribute::getExtraInfoAttrFrom(*object);
  const auto version = flags->version();
  manager.onLabelsChanged({{frame, labels()}});  // equal content in a new object
  EXPECT_EQ(flags->version(), version);
}

TEST(LidarDataMeshManager, PerformanceLinesArePrintedOnlyWhileLoggingIsOn) {
  auto a = frameLayer({"a", 0}, pointsAlongX(3));
  auto b = std::make_shared<StreamedPointsLayer>("s", pointsAlongX(2));
  TestPointsController controller({a, b});
  controller.showLayersAndNotify({a});
  platform::testing::DebugPrintCapture capture;
  {
    LidarDataMeshManager quiet({}, IndicesInclusiveRange(0, 0), controller, std::nullopt);
    quiet.createInitialScene(neutral());
    controller.hideLayersAndNotify({a});
    EXPECT_TRUE(capture.lines().empty());
  }
  controller.listeners().clear();
  struct LoggingOn {
    LoggingOn() { ostrel_common::PointCloudPerfDebug::enabled() = true; }
    ~LoggingOn() { ostrel_common::PointCloudPerfDebug::enabled() = false; }
  } on;
  controller.showLayersAndNotify({a});
  LidarDataMeshManager manager({}, IndicesInclusiveRange(0, 0), controller, std::nullopt);
  manager.createInitialScene(neutral());
  controller.hideLayersAndNotify({a});
  b->refill(pointsAlongX(1));
  controller.notifyPointsChanged(b);
  const std::regex prefix(R"(^\[Ostrel\] \[pc-perf\] \d\d:\d\d:\d\d\.\d\d\d )");
  for (const auto& line : capture.lines()) EXPECT_TRUE(std::regex_search(line, prefix)) << line;
  EXPECT_TRUE(capture.printed("createObject3d frame=0 points=3 bufBytes=24 timeUs="));
  EXPECT_TRUE(capture.printed("createInitialScene layers=2 visible=1 totalPoints=5 estGpuBytes=40 timeMs="));
  EXPECT_TRUE(capture.printed("onLayersHidden hidden=1 sceneVisible=0 timeUs="));
  EXPECT_TRUE(capture.printed("updateObject3dPointsInPlace layer=s points=1 capacity=2"));
  EXPECT_TRUE(capture.printed("onLayerPointsChanged layer=s timeUs="));
}

}  // namespace
}  // namespace annotation_editor
