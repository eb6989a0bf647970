// One frame's points drawn through the point cloud manager on the real GL stack: each point
// lands where the camera projects it, in the colour its flags and the mode give it, and points
// with the invisible bit leave the background untouched.
#include <gtest/gtest.h>

#include "annotation_editor/src/lidar/utils/lidar_data_mesh_manager.h"
#include "annotation_editor/src/lidar/utils/testing/point_layers.h"
#include "platform/testing/gl/gl_renderer_test.h"

namespace annotation_editor {
namespace {

using namespace annotation_editor::testing;
using namespace platform::scene3d;

constexpr int kSize = 64;

class PointCloudGlTest : public platform::testing::GlRendererTest {
 protected:
  void SetUp() override {
    GlRendererTest::SetUp();
    camera_.position = vec3(0, 0, 5);
  }

  QImage render(Scene& scene) {
    RenderTarget target(kSize, kSize);
    renderer_.setRenderTarget(&target);
    renderer_.render(scene, camera_);
    QImage image = renderer_.readPixels(target);
    renderer_.setRenderTarget(nullptr);
    return image;
  }

  // The pixel the camera projects a world point to (rows from the top).
  QPoint projected(const Vec3& world) {
    camera_.updateMatrixWorld(true);
    const Eigen::Vector4d clip = camera_.projectionMatrix * camera_.matrixWorldInverse *
                                 Eigen::Vector4d(world.x(), world.y(), world.z(), 1.0);
    const double x = (clip.x() / clip.w() + 1) / 2 * kSize;
    const double y = (1 - clip.y() / clip.w()) / 2 * kSize;
    return {static_cast<int>(x), static_cast<int>(y)};
  }

  // One frame's points (relative to a sensor at `sensor`) bound through a manager into the
  // scene, coloured blue, 6 pixels a point.
  LidarDataMeshManager& showFrame(const std::vector<float>& xyz, const Vec3& sensor = Vec3::Zero()) {
    layer_ = frameLayer(kFrame, xyz, sensorAt(sensor.cast<double>()));
    controller_ = std::make_unique<TestPointsController>(PointsLayers<LidarPointRecord>{layer_});
    controller_->showLayersAndNotify({layer_});
    manager_ = std::make_unique<LidarDataMeshManager>(DistanceFromEgoRulerCubitState{},
                                                      ostrel_common::IndicesInclusiveRange(0, 0), *controller_, std::nullopt);
    scene_->background = Vec4(0, 0, 0, 1);
    for (const auto& object : manager_->bindToScene(SceneInteractionsProvider::forScene(scene_), blue_)) scene_->add(object);
    manager_->scale(300);
    return *manager_;
  }

  const ostrel_common::LidarFrameKey kFrame{"frame-0", 0};
  const VisualizationSettings blue_{{}, std::nullopt, std::make_shared<NeutralVisualizationMode>(RendererColor{0, 0, 1, 1})};
  OrthographicCamera camera_{-1, 1, 1, -1, 0.1, 10};
  std::shared_ptr<Scene> scene_ = std::make_shared<Scene>();
  std::shared_ptr<FramePointsLayer> layer_;
  std::unique_ptr<TestPointsController> controller_;
  std::unique_ptr<LidarDataMeshManager> manager_;
};

TEST_F(PointCloudGlTest, PointsLandWhereTheCameraProjectsThemAndHiddenOnesAreNotDrawn) {
  // Four points relative to a sensor at (0.2, 0.1, 0).
  const Vec3 sensor(0.2f, 0.1f, 0);
  const std::vector<float> xyz{-0.6f, 0, 0, -0.2f, 0.4f, 0, 0.2f, -0.5f, 0, 0.6f, 0.3f, 0};
  const auto& frame = kFrame;
  const auto& settings = blue_;
  auto& manager = showFrame(xyz, sensor);
  auto& scene = scene_;
  // Point 1 is left out of the shown points; point 3 is highlighted for merging.
  manager.setShowOnlyPointsConfig(ShowOnlyPointsConfig{{{frame, {0, 2, 3}}}});
  manager.setMergeHighlightedPoints(LidarDataMeshManager::PointsByFrame{{frame, {3}}});

  const QImage image = render(*scene);
  EXPECT_EQ(renderer_.info().drawCalls, 1);
  const auto pointAt = [&](int i) { return projected(sensor + Vec3(xyz[i * 3], xyz[i * 3 + 1], xyz[i * 3 + 2])); };
  EXPECT_EQ(QColor(image.pixel(pointAt(0))), QColor(0, 0, 255));
  EXPECT_EQ(QColor(image.pixel(pointAt(2))), QColor(0, 0, 255));
  EXPECT_EQ(QColor(image.pixel(pointAt(1))), QColor(0, 0, 0)) << "invisible points are discarded";
  const QColor highlighted(image.pixel(pointAt(3)));
  EXPECT_EQ(highlighted.red(), 255);
  EXPECT_NEAR(highlighted.green(), 92, 1);
  EXPECT_EQ(highlighted.blue(), 0);
  // Nothing is drawn where there is no point.
  EXPECT_EQ(QColor(image.pixel(projected(Vec3(0.9f, -0.9f, 0)))), QColor(0, 0, 0));

  // The selected frame's colour also shows hidden points; a distance cut-off of 0.55 m hides the
  // others beyond it, and only a uniform changed for that.
  manager.changeVisualization(settings.copyWith({.selectedFrameColorOverride = ostrel_common::Nullable<RendererColor>(RendererColor{0, 1, 0, 1})}));
  manager.changeSelectedFrame(frame);
  const QImage selected = render(*scene);
  EXPECT_EQ(QColor(selected.pixel(pointAt(1))), QColor(0, 255, 0));

  manager.changeVisualization(settings);
  manager.setDistanceFromEgoRulerCubitState({.globalBarriersEnabled = true, .showPointsOutside = false, .barriers = {{"r", 0.55, true, 0}}});
  const QImage cut = render(*scene);
  EXPECT_EQ(QColor(cut.pixel(pointAt(0))), QColor(0, 0, 0)) << "0.6 m from the sensor";
  EXPECT_EQ(QColor(cut.pixel(pointAt(2))), QColor(0, 0, 255)) << "0.54 m from the sensor";
  EXPECT_EQ(QColor(cut.pixel(pointAt(3))).red(), 255) << "highlights are never cut off";

  // A wedge centred ahead (+x for this sensor) and 90 degrees wide hides point 3 (27 degrees off
  // +x) once it is no longer highlighted, and leaves point 2 (68 degrees off) alone.
  manager.setDistanceFromEgoRulerCubitState({});
  manager.setMergeHighlightedPoints(std::nullopt);
  manager.setAngularHideFilterState({true, 0, 90});
  const QImage wedge = render(*scene);
  EXPECT_EQ(QColor(wedge.pixel(pointAt(3))), QColor(0, 0, 0));
  EXPECT_EQ(QColor(wedge.pixel(pointAt(2))), QColor(0, 0, 255));
  EXPECT_EQ(QColor(wedge.pixel(pointAt(0))), QColor(0, 0, 255));
}

TEST_F(PointCloudGlTest, PointsUnderAStencilledFillAreSkippedWhileTheRuleIsOn) {
  const std::vector<float> xyz{-0.5f, 0, 0, 0.5f, 0, 0};
  auto& manager = showFrame(xyz);
  auto& scene = scene_;

  // A fill over the left half, behind the points, that writes 1 into the stencil buffer.
  auto fill = std::make_shared<BufferGeometry>();
  fill->setAttribute("position", std::make_shared<BufferAttribute>(
                                     std::vector<float>{-1, -1, -1, 0, -1, -1, 0, 1, -1, -1, -1, -1, 0, 1, -1, -1, 1, -1}, 3));
  auto fillMaterial = std::make_shared<BasicMaterial>();
  fillMaterial->color = vec3(0.5f, 0.5f, 0.5f);
  fillMaterial->side = Side::Double;
  fillMaterial->stencilWrite = true;
  fillMaterial->stencilRef = 1;
  fillMaterial->stencilZPass = kReplaceStencilOp;
  scene->add(std::make_shared<Mesh>(fill, fillMaterial));

  const QPoint left = projected(Vec3(-0.5f, 0, 0));
  const QPoint right = projected(Vec3(0.5f, 0, 0));
  EXPECT_EQ(QColor(render(*scene).pixel(left)), QColor(0, 0, 255)) << "without the rule the point is drawn over the fill";
  manager.setPointCloudStencilTestEnabled(true);
  const QImage image = render(*scene);
  EXPECT_EQ(QColor(image.pixel(left)), QColor(128, 128, 128)) << "the fill shows through";
  EXPECT_EQ(QColor(image.pixel(right)), QColor(0, 0, 255));
}

}  // namespace
}  // namespace annotation_editor
