// The 3D viewer drawn through the canvas's image presentation: the scene fills the primary view
// and the side views' frame, drawn in the top layer, stays visible above the 3D frame.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "annotation_editor/src/editor_3d/view/reusable_3d_canvas_view.h"
#include "annotation_editor/src/editor_3d/view/viewer3d.h"
#include "ostrel_common/models/point_cloud_cuboid/point_cloud_cuboid.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "platform/preferences/preference_store.h"
#include "platform/scene3d/objects.h"
#include "platform/testing/qt_test_env.h"

namespace annotation_editor {
namespace {

// A red wall of large points right in front of the camera.
class RedWall final : public ThreeMeshManager {
 public:
  Object3DList createInitialScene(const VisualizationSettings&) override {
    std::vector<float> xyz;
    for (int i = -40; i <= 40; ++i)
      for (int j = -40; j <= 40; ++j) xyz.insert(xyz.end(), {10.0f, i * 0.25f, j * 0.25f});
    auto geometry = std::make_shared<platform::scene3d::BufferGeometry>();
    geometry->setAttribute("position", std::make_shared<platform::scene3d::BufferAttribute>(xyz, 3));
    auto material = std::make_shared<platform::scene3d::PointsMaterial>();
    material->size = 12;
    material->sizeAttenuation = false;
    material->color = platform::scene3d::vec3(1, 0, 0);
    return {std::make_shared<platform::scene3d::Points>(geometry, material)};
  }
};

TEST(Viewer3dGlTest, TheSceneAndTheTopLayerShowTogether) {
  Reusable3dCanvasView::offscreenRenderingEnabled() = true;
  platform::MemoryPreferenceStore prefs;
  Viewer3dSettingsRepository repository(prefs);
  Viewer3dControllerOptions options;
  options.initialCameraRotation = Viewer3dControllerCubit::lookAt(Eigen::Vector3d::Zero(), Eigen::Vector3d(10, 0, 0));
  Viewer3dControllerCubit controller({LidarIntensityVisualizationMode::fallback()},
                                     std::make_shared<CameraFocusPointFinder>(), Eigen::Vector3d::Zero(), repository,
                                     LidarIntensityVisualizationMode::fallback(), options);
  RedWall wall;
  auto* content = new QWidget;
  {
    Reusable3dCanvasView canvas(content, MissingContentWatermarkIdentityPolicy::notEnforced);
    Reusable3dCanvasView::offscreenRenderingEnabled() = false;
    canvas.resize(400, 200);
    auto* viewer = new Viewer3d({.meshManagers = {&wall}, .controller = &controller, .settingsRepository = &repository},
                                content);
    viewer->setGeometry(0, 0, 400, 200);
    canvas.show();
    ASSERT_TRUE(platform::testing::waitUntil([&] { return !canvas.grabFrame().isNull(); }));
    const auto pixel = [&](int x, int y) { return canvas.grab().toImage().pixelColor(x, y); };
    EXPECT_EQ(pixel(100, 100).rgb(), QColor(255, 0, 0).rgb()) << "the wall fills the primary view";

    ostrel_common::PointCloudCuboid::Fields car;
    car.frameBasedPx = 10;
    car.dx = 4;
    car.dy = 2;
    car.dz = 1.5;
    const ostrel_common::PointCloudCuboid cuboid(car);
    viewer->getCamerasManager().showCuboidSideViews(&cuboid, true);
    const QColor border = QColor::fromRgba(ostrel_ui_kit::UIKitColor::getWebBorderColor(viewer));
    EXPECT_TRUE(platform::testing::waitUntil([&] { return pixel(280, 100).rgb() == border.rgb(); }))
        << "the frame line between the views lies above the 3D frame";
  }
  controller.close();
}

}  // namespace
}  // namespace annotation_editor
