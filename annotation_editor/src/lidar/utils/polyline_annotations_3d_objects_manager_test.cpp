#include "annotation_editor/src/lidar/utils/polyline_annotations_3d_objects_manager.h"

#include <gtest/gtest.h>

#include "annotation_editor/src/editor_3d/utils/editor_raycaster.h"
#include "annotation_editor/src/lidar/testing/polyline_scene_fixtures.h"

namespace annotation_editor {
namespace {

using testing::figureOf;
using testing::polylineThrough;
using SettingsCubit = platform::Cubit<PointCloudPolylineRenderingSettingsCubitState>;

const QUuid kA("aaaaaaaa-0000-4000-8000-00000000000a");
const QUuid kB("aaaaaaaa-0000-4000-8000-00000000000b");
const QUuid kC("aaaaaaaa-0000-4000-8000-00000000000c");

// Horizontal polylines at depth z under the editor's camera-less ray (down -z from the origin).
std::shared_ptr<const PointCloudPolylineFigure> crossing(const QUuid& track, double z,
                                                         AnnotationObject object = testing::lane()) {
  return figureOf(polylineThrough({{-1, 0.05, z}, {1, 0.05, z}}, track, true, object), track.toString().toStdString());
}

PolylineRecords records(std::initializer_list<std::shared_ptr<const PointCloudPolylineFigure>> figures) {
  PolylineRecords out;
  for (const auto& f : figures) out.push_back({f, true});
  return out;
}

struct ObjectsManagerTest : ::testing::Test {
  ObjectsManagerTest() {
    testing::bindToScene(manager, scene);
  }
  ~ObjectsManagerTest() override { manager.dispose(); }

  bool inScene(const std::shared_ptr<platform::scene3d::Object3D>& object) const {
    return object && object->parent() == scene.get();
  }
  std::vector<QUuid> sceneTracks() const {
    std::vector<QUuid> uids;
    for (const auto& child : scene->children()) {
      if (const auto* p = dynamic_cast<const PolylineObject3d*>(child.get())) uids.push_back(p->polyline().trackingUid());
    }
    return uids;
  }
  std::vector<QUuid> hiddenTracks() const {
    std::vector<QUuid> uids;
    for (const auto& o : manager.hiddenPolylineObjects3d()) uids.push_back(o->polyline().trackingUid());
    return uids;
  }
  std::size_t subjects() const { return interactions.state().polylinesInteractionSubjects->size(); }

  std::shared_ptr<platform::scene3d::Scene> scene = std::make_shared<platform::scene3d::Scene>();
  Editor3dContentInteractionsCubit interactions;
  SettingsCubit settings{testing::settings({})};
  int notices = 0;
  std::vector<bool> hideSwitches;
  PolylineAnnotations3dObjectsManager manager{
      std::nullopt, interactions, settings, true,
      {.onHiddenPolylineObjects3dChange = [this](const auto&) { ++notices; },
       .onHidePointsUnderPolylinesChanged = [this](bool hide) { hideSwitches.push_back(hide); }}};
};

TEST_F(ObjectsManagerTest, EyeHidingSurvivesReplacementByTrackingUid) {
  manager.replaceNonSelectedPolylines(records({crossing(kA, -5), crossing(kB, -6)}));
  EXPECT_EQ(sceneTracks(), (std::vector<QUuid>{kA, kB}));
  EXPECT_EQ(subjects(), 2u);
  EXPECT_EQ(notices, 0);

  manager.changePolylineVisibility(*crossing(kA, 0), false);
  EXPECT_EQ(sceneTracks(), (std::vector<QUuid>{kB}));
  EXPECT_EQ(subjects(), 1u);
  EXPECT_EQ(notices, 1);

  // New figures of the same tracks: A stays hidden.
  manager.replaceNonSelectedPolylines(records({crossing(kA, -7), crossing(kB, -8), crossing(kC, -9)}));
  EXPECT_EQ(sceneTracks(), (std::vector<QUuid>{kB, kC}));
  EXPECT_EQ(hiddenTracks(), (std::vector<QUuid>{kA}));
  EXPECT_EQ(notices, 2);
  // The hidden figure is known twice.
  EXPECT_EQ(manager.knownPolylines().size(), 4u);

  // A list without A: the hidden set becomes empty and that is announced too.
  manager.replaceNonSelectedPolylines(records({crossing(kB, -8)}));
  EXPECT_TRUE(hiddenTracks().empty());
  EXPECT_EQ(notices, 3);
  manager.changePolylineVisibility(*crossing(kC, 0), true);  // unknown track: nothing
  EXPECT_EQ(notices, 3);
}

TEST_F(ObjectsManagerTest, ClassFilterBeatsShowAll) {
  const auto road = AnnotationObject::fromNames("road", "roads");
  manager.replaceNonSelectedPolylines(records({crossing(kA, -5, road), crossing(kB, -6), crossing(kC, -7, road)}));
  manager.setPolylineClassFilter(
      [](const PointCloudPolylineFigure& f) { return f.polyline().object()->objectName == "road"; });
  EXPECT_EQ(sceneTracks(), (std::vector<QUuid>{kB}));
  manager.hideAllPolylineObjects3d();
  EXPECT_TRUE(sceneTracks().empty());
  EXPECT_EQ(subjects(), 0u);
  manager.showAllPolylineObjects3d();
  EXPECT_EQ(sceneTracks(), (std::vector<QUuid>{kB}));
  EXPECT_EQ(hiddenTracks(), (std::vector<QUuid>{kA, kC}));
  // Showing a filtered track by the eye does not put it in the scene.
  manager.changePolylineVisibility(*crossing(kA, 0), true);
  EXPECT_EQ(sceneTracks(), (std::vector<QUuid>{kB}));
  manager.setPolylineClassFilter({});
  EXPECT_EQ(sceneTracks().size(), 3u);
}

TEST_F(ObjectsManagerTest, IsolationKeepsTheFocusedPolylineAndItsPendingEdge) {
  manager.replaceNonSelectedPolylines(records({crossing(kA, -5), crossing(kB, -6)}));
  manager.onFocusedPolylineChanged(crossing(kC, -7));
  manager.onPendingEdgeOfFocusedPolylineChanged(PolylinePendingEdge3d{{0, 0, 0}, {1, 1, 1}});
  const auto active = manager.activePolylineObject3d();
  const auto pending = manager.activePolylinePendingObject3d();
  ASSERT_TRUE(inScene(active) && inScene(pending));
  EXPECT_EQ(active->lineColor(), PolylineObject3d::kLineColorEditing);
  ASSERT_TRUE(active->pointsObject3d());

  manager.isolatePolylineObject3d(kC);
  EXPECT_EQ(sceneTracks(), (std::vector<QUuid>{kC}));
  EXPECT_TRUE(inScene(pending));
  EXPECT_EQ(hiddenTracks(), (std::vector<QUuid>{kA, kB}));

  manager.isolatePolylineObject3d(kB);
  EXPECT_EQ(sceneTracks(), (std::vector<QUuid>{kC, kB}));
  EXPECT_EQ(hiddenTracks(), (std::vector<QUuid>{kA}));
  const int before = notices;
  manager.isolatePolylineObject3d(QUuid::createUuid());  // nobody's: nothing
  EXPECT_EQ(notices, before);

  // The pending edge moves in place and leaves with the tool's edge.
  manager.onPendingEdgeOfFocusedPolylineChanged(PolylinePendingEdge3d{{0, 0, 0}, {2, 2, 2}});
  EXPECT_EQ(manager.activePolylinePendingObject3d(), pending);
  manager.onPendingEdgeOfFocusedPolylineChanged(std::nullopt);
  EXPECT_FALSE(inScene(pending));
  manager.onFocusedPolylineChanged(nullptr);
  EXPECT_FALSE(inScene(active));
}

TEST_F(ObjectsManagerTest, LayerVisibilityAndPicking) {
  EditorRaycaster raycaster;  // no camera: the ray runs down -z from the origin
  const auto near = crossing(kA, -9);
  const auto far = crossing(kB, -3);
  // Listed first wins, even behind the other.
  manager.replaceNonSelectedPolylines(records({near, far}));
  EXPECT_EQ(manager.raycastNonSelectedPolyline(raycaster, {0, 0}), near);
  manager.changePolylineVisibility(*near, false);
  EXPECT_EQ(manager.raycastNonSelectedPolyline(raycaster, {0, 0}, true), far);
  EXPECT_EQ(manager.raycastNonSelectedPolyline(raycaster, {0, 0}), near);

  manager.onPolylinesVisibilityChanged(false);
  EXPECT_TRUE(sceneTracks().empty());
  EXPECT_EQ(subjects(), 0u);
  EXPECT_EQ(manager.raycastNonSelectedPolyline(raycaster, {0, 0}, true), nullptr);
  EXPECT_EQ(manager.raycastNonSelectedPolyline(raycaster, {0, 0}), near);
  // New polylines while the layer is hidden stay out of the scene.
  manager.replaceNonSelectedPolylines(records({near, far}));
  EXPECT_TRUE(sceneTracks().empty());
  manager.onPolylinesVisibilityChanged(true);
  EXPECT_EQ(sceneTracks(), (std::vector<QUuid>{kB}));

  EXPECT_FALSE(manager.raycastActivePolyline(raycaster, {0, 0}));
  manager.onFocusedPolylineChanged(crossing(kC, -4));
  const auto hit = manager.raycastActivePolyline(raycaster, {0, 0});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->hitPosition.z(), -4, 1e-5);
}

TEST_F(ObjectsManagerTest, RenderingSettingsReachEveryObject) {
  manager.replaceNonSelectedPolylines(records({crossing(kA, -5)}));
  manager.onFocusedPolylineChanged(crossing(kB, -6));
  settings.emit(testing::settings({.height = 0.7}));
  EXPECT_TRUE(hideSwitches.empty());
  settings.emit(testing::settings({.height = 0.7, .hidePointsUnderPolylines = true}));
  EXPECT_EQ(hideSwitches, std::vector<bool>{true});
  EXPECT_EQ(manager.nonSelectedPolylineObjects3d()[0]->renderingSettingsState().wallConfig.height, 0.7);
  EXPECT_TRUE(manager.activePolylineObject3d()->wallsObject3d()->material->stencilWrite);
  // New objects take the latest settings.
  manager.replaceNonSelectedPolylines(records({crossing(kC, -5)}));
  EXPECT_TRUE(manager.nonSelectedPolylineObjects3d()[0]->renderingSettingsState().wallConfig.hidePointsUnderPolylines);
}

TEST(PolylineAnnotations3dObjectsManager, UnboundManagerKeepsItsListsAndAddsThemWhenBound) {
  Editor3dContentInteractionsCubit interactions;
  SettingsCubit settings{testing::settings({})};
  PolylineAnnotations3dObjectsManager manager(std::nullopt, interactions, settings, true);
  manager.replaceNonSelectedPolylines(records({crossing(kA, -5), crossing(kB, -6)}));
  manager.changePolylineVisibility(*crossing(kA, 0), false);
  EXPECT_EQ(manager.nonSelectedPolylineObjects3d().size(), 2u);
  auto scene = std::make_shared<platform::scene3d::Scene>();
  testing::bindToScene(manager, scene);
  ASSERT_EQ(scene->children().size(), 1u);
  EXPECT_EQ(scene->children()[0], manager.nonSelectedPolylineObjects3d()[1]);
  EXPECT_EQ(interactions.state().polylinesInteractionSubjects->size(), 1u);
  manager.dispose();
  // After disposal settings no longer reach the objects.
  settings.emit(testing::settings({.height = 3}));
  EXPECT_EQ(manager.nonSelectedPolylineObjects3d()[0]->renderingSettingsState().wallConfig.height, 0.2);
}

}  // namespace
}  // namespace annotation_editor
