#include <gtest/gtest.h>

#include "annotation_editor/src/editor_3d/navigation/navigation_raycasting.h"
#include "annotation_editor/src/editor_3d/utils/three_mesh_manager.h"

namespace annotation_editor {
namespace {

using platform::scene3d::vec3;

// A 400 x 300 primary view at the origin of the screen, camera pose from (pitch, yaw).
struct View {
  View(Eigen::Vector3d position, double pitch, double yaw) : manager([] { return nullptr; }, std::make_shared<Scene>()) {
    manager.onWidgetRectChanged(QRectF(0, 0, 400, 300));
    auto& camera = manager.perspectiveCamera();
    const Rotation initial(camera.rotation().x, camera.rotation().z, camera.rotation().y);
    manager.applyPrimaryCameraState(CameraState(position, Rotation(pitch, yaw, 0), 50, initial));
    raycaster.setCameraProvider(&manager);
  }
  CamerasManager manager;
  EditorRaycaster raycaster;
};

TEST(NavigationRaycasting, GroundPlaneAndSceneBounds) {
  XYPlaneNavigationRaycasting ground;
  View sky({0, 0, 5}, 0.8, 0);  // above the ground, looking at the sky: the plane is behind
  EXPECT_FALSE(ground.raycast(sky.raycaster, {200, 150}));
  View above({0, 0, 5}, -M_PI / 4, 0);
  const auto hit = ground.raycast(above.raycaster, {200, 150});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->x(), 5, 1e-4);
  EXPECT_NEAR(hit->z(), 0, 1e-4);

  SceneBoundsNavigationRaycasting bounds;
  View level({0, 0, 0}, 0, 0);
  EXPECT_FALSE(bounds.raycast(level.raycaster, {200, 150}));
  bounds.setBounds(vec3(10, 3, 0));
  const auto nearest = bounds.raycast(level.raycaster, {200, 150});
  ASSERT_TRUE(nearest);
  EXPECT_NEAR(nearest->x(), 10, 1e-4);
  EXPECT_NEAR(nearest->y(), 0, 1e-4);
  bounds.setBounds(vec3(-10, 0, 0));  // behind the camera
  EXPECT_FALSE(bounds.raycast(level.raycaster, {200, 150}));
  bounds.dispose();
  EXPECT_FALSE(bounds.raycast(level.raycaster, {200, 150}));
}

class CountingManager : public ThreeMeshManager {
 public:
  Object3DList createInitialScene(const VisualizationSettings&) override { return {object}; }
  std::shared_ptr<platform::scene3d::Object3D> object = std::make_shared<platform::scene3d::Object3D>();
};

TEST(ThreeMeshManager, WorkWaitsForTheBindingAndAddingTwiceAddsOnce) {
  CountingManager manager;
  int runs = 0;
  manager.whenSceneBound([&runs] { ++runs; });
  EXPECT_EQ(runs, 0);
  auto scene = std::make_shared<Scene>();
  const VisualizationSettings settings({std::make_shared<RecordedRgbVisualizationMode>()}, std::nullopt,
                                       std::make_shared<RecordedRgbVisualizationMode>());
  const auto provider = SceneInteractionsProvider::forScene(scene);
  const auto initial = manager.bindToScene(provider, settings);
  EXPECT_EQ(runs, 1);
  provider.addToScene(initial);
  provider.addToScene(initial);
  EXPECT_EQ(scene->children().size(), 1u);
  manager.bindToScene(provider, settings);
  EXPECT_EQ(runs, 1);
  provider.removeFromScene(initial);
  EXPECT_TRUE(scene->children().empty());
  manager.dispose();
  EXPECT_FALSE(manager.isBoundToScene());
  EXPECT_TRUE(manager.isDisposed());
  EXPECT_FALSE(manager.sceneInteractionsProvider());
}

}  // namespace
}  // namespace annotation_editor
