#include <gtest/gtest.h>

#include "annotation_editor/src/editor_3d/utils/editor_raycaster.h"
#include "platform/scene3d/objects.h"

namespace annotation_editor {
namespace {

using platform::scene3d::BasicMaterial;
using platform::scene3d::BufferGeometry;
using platform::scene3d::Mesh;
using platform::scene3d::vec3;

// A primary camera at the origin looking along +x, in a 400 x 300 view at (0, 0).
struct Fixture {
  Fixture() : manager([] { return nullptr; }, std::make_shared<Scene>()) {
    manager.onWidgetRectChanged(QRectF(0, 0, 400, 300));
    auto& camera = manager.perspectiveCamera();
    initial = Rotation(camera.rotation().x, camera.rotation().z, camera.rotation().y);
    raycaster.setCameraProvider(&manager);
  }
  void look(Eigen::Vector3d position, double pitch, double yaw) {
    manager.applyPrimaryCameraState(CameraState(position, Rotation(pitch, yaw, 0), 50, initial));
  }
  std::shared_ptr<Mesh> boxAt(Eigen::Vector3d p) {
    auto mesh = std::make_shared<Mesh>(BufferGeometry::box(1, 1, 1), std::make_shared<BasicMaterial>());
    mesh->position = p.cast<float>();
    mesh->updateMatrixWorld();
    return mesh;
  }
  CamerasManager manager;
  Rotation initial;
  EditorRaycaster raycaster;
};

TEST(EditorRaycaster, HitsObjectsUnderThePointOnLayerZeroOnly) {
  Fixture f;
  f.look({0, 0, 0}, 0, 0);
  const QPointF centre(200, 150);
  auto away = f.boxAt({0, 10, 0});
  auto ahead = f.boxAt({10, 0.1, 0.1});
  EXPECT_TRUE(f.raycaster.intersectsAny(centre, {away, ahead}));
  const auto hits = f.raycaster.getIntersections(centre, {away, ahead});
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_NEAR(hits[0].point.x(), 9.5, 1e-4);
  ahead->layers.set(1);
  EXPECT_FALSE(f.raycaster.intersectsAny(centre, {away, ahead}));
  // Outside every viewport the ray runs down -z from the origin.
  EXPECT_FALSE(f.raycaster.pointIsInAnyCameraViewport({500, 10}));
  EXPECT_TRUE(f.raycaster.getIntersections({500, 10}, {f.boxAt({0, 5, 0})}).empty());
  EXPECT_EQ(f.raycaster.getIntersections({500, 10}, {f.boxAt({0.1, 0.2, -5})}).size(), 1u);
}

TEST(EditorRaycaster, PlaneIntersections) {
  Fixture f;
  f.look({0, 0, 5}, 0.5, 0);  // looking up, away from the ground
  EXPECT_FALSE(f.raycaster.findIntersectionWithXY({200, 150}));
  f.look({0, 0, 5}, -M_PI / 4, 0);
  const auto ground = f.raycaster.findIntersectionWithXY({200, 150});
  ASSERT_TRUE(ground);
  EXPECT_NEAR(ground->x(), 5, 1e-4);
  f.look({0, 0, 5}, M_PI / 4, 0);
  const auto high = f.raycaster.findIntersectionWithXY({200, 150}, 1000);  // the plane z = -1000
  EXPECT_FALSE(high);
  f.look({0, 0, 5}, -M_PI / 4, 0);
  const auto low = f.raycaster.findIntersectionWithXY({200, 150}, 1000);
  ASSERT_TRUE(low);
  EXPECT_NEAR(low->z(), -1000, 1e-2);
}

TEST(PolygonScreenArea, EvenOddWithBoundingBoxFirst) {
  PolygonScreenArea square({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  const std::pair<QPointF, bool> cases[] = {
      {{5, 5}, true}, {{15, 5}, false}, {{10, 5}, true}, {{5, 10}, false}, {{std::nan(""), 5}, false}};
  for (const auto& [p, inside] : cases) EXPECT_EQ(square.containsXY(p.x(), p.y()), inside) << p.x() << "," << p.y();
  PolygonScreenArea u({{0, 0}, {10, 0}, {10, 10}, {7, 10}, {7, 3}, {3, 3}, {3, 10}, {0, 10}});
  EXPECT_FALSE(u.containsXY(5, 6));  // in the notch
  EXPECT_TRUE(u.containsXY(1, 6));
  EXPECT_THROW(PolygonScreenArea({}), std::invalid_argument);
}

TEST(PointInScreenAreaChecker, ProjectsThroughThePrimaryCameraAndRejectsPointsBehindIt) {
  Fixture f;
  f.look({0, 0, 0}, 0, 0);
  PointInScreenAreaChecker checker;
  checker.setCamerasManager(&f.manager);
  PolygonScreenArea middle({{150, 100}, {250, 100}, {250, 200}, {150, 200}});
  auto ahead = vec3(10, 0, 0);
  EXPECT_TRUE(checker.isPointInArea(ahead, 1, middle));
  EXPECT_NEAR(ahead.x(), 200, 1e-3);
  auto behind = vec3(-10, 0, 0);
  EXPECT_FALSE(checker.isPointInArea(behind, 1, middle));
  EXPECT_EQ(behind, vec3(-10, 0, 0));  // rejected before projection
  checker.onPointInAreaCheckSeriesFinished(1);
}

}  // namespace
}  // namespace annotation_editor
