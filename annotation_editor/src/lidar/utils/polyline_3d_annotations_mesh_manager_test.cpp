#include "annotation_editor/src/lidar/utils/polyline_3d_annotations_mesh_manager.h"

#include <gtest/gtest.h>

#include "annotation_editor/src/editor_3d/utils/editor_raycaster.h"
#include "annotation_editor/src/lidar/testing/polyline_scene_fixtures.h"
#include "ostrel_common/lidar/frame_selection_and_visibility_controller_cubit.h"

namespace annotation_editor {
namespace {

using testing::frameKey;

const QUuid kA("bbbbbbbb-0000-4000-8000-00000000000a");
const QUuid kB("bbbbbbbb-0000-4000-8000-00000000000b");
const QUuid kC("bbbbbbbb-0000-4000-8000-00000000000c");

// A track with a polyline in each given frame, crossing the camera-less ray (down -z from the
// origin) at depth z.
Polyline3dAnnotationsMeshManager::Track track(const QUuid& uid, std::vector<int> frames, double z = -5,
                                              AnnotationObject object = testing::lane()) {
  FrameMap<FramePolylineData> entries;
  for (const int f : frames) {
    entries.emplace_back(frameKey(f), FramePolylineData{testing::polylineThrough({{-1, 0.05, z}, {1, 0.05, z}}, uid,
                                                                                 true, object)});
  }
  return std::make_shared<const Polyline3dInstanceFigure>(uid.toString().toStdString(),
                                                          Polyline3dInstanceFigureData{std::move(entries), object});
}

struct MeshManagerTest : ::testing::Test {
  MeshManagerTest() { testing::bindToScene(manager, scene); }
  ~MeshManagerTest() override {
    if (!manager.isDisposed()) manager.dispose();
  }

  // Tracking uids of the polyline objects in the scene, frame by frame as added.
  std::multiset<QUuid> sceneTracks() const {
    std::multiset<QUuid> uids;
    for (const auto& child : scene->children()) {
      if (const auto* p = dynamic_cast<const PolylineObject3d*>(child.get())) uids.insert(p->polyline().trackingUid());
    }
    return uids;
  }
  bool inScene(const std::shared_ptr<platform::scene3d::Object3D>& o) const { return o && o->parent() == scene.get(); }
  std::size_t subjects() const { return interactions.state().polyline3dInteractionSubjects->size(); }

  std::shared_ptr<platform::scene3d::Scene> scene = std::make_shared<platform::scene3d::Scene>();
  Editor3dContentInteractionsCubit interactions;
  Polyline3dAnnotationsMeshManager manager{std::nullopt,
                                           {frameKey(0), frameKey(1), frameKey(2), frameKey(3)},
                                           interactions,
                                           {frameKey(0), frameKey(1)},
                                           testing::settings({})};
};

TEST_F(MeshManagerTest, StaticTracksFollowTheStagedFrames) {
  manager.replaceAllPolylines({track(kA, {0, 1, 2}), track(kB, {1}), track(kC, {3, 7})});
  EXPECT_EQ(sceneTracks(), (std::multiset<QUuid>{kA, kA, kB}));
  EXPECT_EQ(subjects(), 3u);
  // Frame 7 is not displayable: no object at all.
  EXPECT_TRUE(manager.staticObjectsOfFrame(frameKey(7)).empty());

  manager.stageFrame(frameKey(3));
  EXPECT_EQ(sceneTracks(), (std::multiset<QUuid>{kA, kA, kB, kC}));

  ostrel_common::FrameIndexInSequenceBasedList<ostrel_common::FrameVisibility> visibility(
      ostrel_common::IndicesInclusiveRange(0, 3), ostrel_common::FrameVisibility::hidden);
  visibility.setAtFrameIndex(2, ostrel_common::FrameVisibility::visible);
  manager.onFramesVisibilityChanged(visibility);
  EXPECT_EQ(sceneTracks(), (std::multiset<QUuid>{kA}));
  EXPECT_EQ(subjects(), 1u);

  manager.setEnabled(false);
  EXPECT_TRUE(sceneTracks().empty());
  EXPECT_EQ(subjects(), 0u);
  EXPECT_FALSE(manager.raycastAnyStaticPolyline(*std::make_unique<EditorRaycaster>(), {0, 0}));
}

TEST_F(MeshManagerTest, HiddenTracksStayHiddenAcrossNewLists) {
  int revisions = 0;
  auto subscription = manager.visibilityRevision().listen([&revisions](int) { ++revisions; });
  manager.replaceAllPolylines({track(kA, {0}), track(kB, {0})});
  manager.changePolylineVisibility(kA, false);
  EXPECT_EQ(revisions, 1);
  manager.replaceAllPolylines({track(kA, {0, 1}), track(kB, {0})});
  EXPECT_EQ(sceneTracks(), (std::multiset<QUuid>{kB}));
  EXPECT_FALSE(manager.isTrackVisibleForCameraOverlay(kA));
  EXPECT_TRUE(manager.isTrackVisibleForCameraOverlay(kB));

  // Hidden one by one, then isolated: not in the scene (no static objects), yet shown on cameras.
  manager.isolatePolyline3d(kA);
  EXPECT_TRUE(sceneTracks().empty());
  EXPECT_TRUE(manager.isTrackVisibleForCameraOverlay(kA));
  EXPECT_FALSE(manager.isTrackVisibleForCameraOverlay(kB));

  // Isolating nothing shows no track anywhere; showing all brings every track back.
  manager.isolatePolyline3d(std::nullopt);
  EXPECT_TRUE(sceneTracks().empty());
  EXPECT_FALSE(manager.isTrackVisibleForCameraOverlay(kB));
  manager.showAllPolylines();
  EXPECT_EQ(sceneTracks(), (std::multiset<QUuid>{kA, kA, kB}));
  EXPECT_TRUE(manager.isTrackVisibleForCameraOverlay(kA));
  EXPECT_EQ(revisions, 4);
}

TEST_F(MeshManagerTest, IsolationSurvivesClassFilterChanges) {
  const auto road = AnnotationObject::fromNames("road", "roads");
  manager.replaceAllPolylines({track(kA, {0}, -5, road), track(kB, {0, 1})});
  manager.isolatePolyline3d(kA);
  EXPECT_EQ(sceneTracks(), (std::multiset<QUuid>{kA}));
  EXPECT_EQ(subjects(), 1u);

  manager.setPolylineClassFilter([](const Polyline3dInstanceFigure& f) { return f.data().annotationObject->objectName == "lane"; });
  EXPECT_EQ(sceneTracks(), (std::multiset<QUuid>{kA}));
  manager.setPolylineClassFilter([](const Polyline3dInstanceFigure& f) { return f.data().annotationObject->objectName == "road"; });
  EXPECT_TRUE(sceneTracks().empty());
  // The class filter beats isolation.
  EXPECT_FALSE(manager.isTrackVisibleForCameraOverlay(kA));
  manager.setPolylineClassFilter({});
  EXPECT_EQ(sceneTracks(), (std::multiset<QUuid>{kA}));
}

TEST_F(MeshManagerTest, EditedTrackIsDrawnFrameByFrameWithMarkersOnItsActiveFrame) {
  manager.replaceAllPolylines({track(kA, {0, 1, 2}), track(kB, {1})});
  manager.replacePolylineThatIsBeingEdited(track(kA, {0, 1, 2}), frameKey(1));
  const auto active = manager.activePolylineObject();
  ASSERT_TRUE(active);
  EXPECT_TRUE(active->pointsObject3d());
  EXPECT_TRUE(inScene(active));
  EXPECT_TRUE(manager.editedObjectsOfFrame(frameKey(1)).empty());
  EXPECT_TRUE(inScene(manager.editedObjectsOfFrame(frameKey(0)).at(0)));
  EXPECT_FALSE(inScene(manager.editedObjectsOfFrame(frameKey(2)).at(0)));  // frame 2 is not staged
  // The edited and active objects are never tap subjects.
  EXPECT_EQ(subjects(), 3u);

  // The next list leaves the edited track out of the static objects.
  manager.replaceAllPolylines({track(kA, {0, 1, 2}), track(kB, {1})});
  EXPECT_EQ(sceneTracks(), (std::multiset<QUuid>{kA, kA, kB}));  // edited frame 0, active frame 1, B
  EXPECT_EQ(subjects(), 1u);

  // Moving to another active frame: frame 1 gets an edited object back.
  manager.replacePolylineThatIsBeingEdited(track(kA, {0, 1, 2}), frameKey(0));
  EXPECT_TRUE(inScene(manager.editedObjectsOfFrame(frameKey(1)).at(0)));
  EXPECT_TRUE(manager.editedObjectsOfFrame(frameKey(0)).empty());
  EXPECT_FALSE(inScene(active));

  // Ending the edit without a new list leaves the track undrawn until the next list.
  manager.replacePolylineThatIsBeingEdited(nullptr, std::nullopt);
  EXPECT_EQ(sceneTracks(), (std::multiset<QUuid>{kB}));
  manager.replaceAllPolylines({track(kA, {0, 1, 2}), track(kB, {1})});
  EXPECT_EQ(sceneTracks(), (std::multiset<QUuid>{kA, kA, kB}));
}

TEST_F(MeshManagerTest, CrossFrameMovePreviews) {
  const auto edited = track(kA, {0, 1, 2});
  manager.replacePolylineThatIsBeingEdited(edited, frameKey(1));
  const auto moved = testing::polylineThrough({{0, 0, 0}, {3, 0, 0}}, kA);
  manager.showCrossFrameMovePreviews({{frameKey(0), moved}, {frameKey(2), moved}});

  // On a staged frame the preview replaces the edited object at full opacity.
  const auto staged = manager.movePreviewOfFrame(frameKey(0));
  ASSERT_TRUE(staged);
  EXPECT_TRUE(inScene(staged));
  EXPECT_EQ(staged->edgesObject3d()->material->opacity, 1.0f);
  EXPECT_TRUE(manager.editedObjectsOfFrame(frameKey(0)).empty());
  // Off the staged frames it is drawn dimmed all the same, beside the frame's edited object.
  const auto dimmed = manager.movePreviewOfFrame(frameKey(2));
  EXPECT_TRUE(inScene(dimmed));
  EXPECT_EQ(dimmed->edgesObject3d()->material->opacity, PolylineObject3d::kDimmedOpacity);
  EXPECT_EQ(manager.editedObjectsOfFrame(frameKey(2)).size(), 1u);

  manager.clearCrossFrameMovePreviews();
  EXPECT_FALSE(inScene(staged));
  EXPECT_FALSE(inScene(dimmed));
  EXPECT_TRUE(inScene(manager.editedObjectsOfFrame(frameKey(0)).at(0)));
  EXPECT_TRUE(inScene(manager.activePolylineObject()));
}

TEST_F(MeshManagerTest, EgoGuidelineAndActiveFrameMarker) {
  manager.setEgoGuideline({{0, 0, 0}, {1, 0, 0}, {2, 1, 0}});
  const auto line = manager.egoGuidelineMesh();
  ASSERT_TRUE(line);
  EXPECT_TRUE(inScene(line) && inScene(manager.egoGuidelineVertexPoints()));
  const auto& index = line->geometry->index();
  ASSERT_EQ(index->count(), 4);
  EXPECT_EQ(index->get(2, 0), 1);
  EXPECT_EQ(index->get(3, 0), 2);
  EXPECT_EQ(line->material->opacity, 0.3f);

  // One position draws nothing and takes the earlier guideline away.
  manager.setEgoGuideline({{0, 0, 0}});
  EXPECT_FALSE(manager.egoGuidelineMesh());
  EXPECT_FALSE(inScene(line));

  manager.setEgoActiveFrameMarker(Eigen::Vector3d(1, 2, 3));
  const auto marker = manager.egoActiveFrameMarker();
  EXPECT_TRUE(inScene(marker));
  manager.setEgoActiveFrameMarker(std::nullopt);
  EXPECT_FALSE(inScene(marker));
}

TEST_F(MeshManagerTest, PicksAndDisposal) {
  EditorRaycaster raycaster;
  manager.replaceAllPolylines({track(kA, {1}, -9), track(kB, {0}, -3), track(kC, {1}, -2)});
  // Staged frames in order, then bucket order: frame 0's B first.
  auto hit = manager.raycastAnyStaticPolyline(raycaster, {0, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->trackingUid, kB);
  EXPECT_EQ(hit->frameKey, frameKey(0));
  manager.changePolylineVisibility(kB, false);
  hit = manager.raycastAnyStaticPolyline(raycaster, {0, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->trackingUid, kA);

  manager.replacePolylineThatIsBeingEdited(track(kA, {1}), frameKey(1));
  ASSERT_TRUE(manager.raycastActivePolyline(raycaster, {0, 0}));
  manager.setEgoGuideline({{0, 0, 0}, {1, 0, 0}});
  manager.dispose();
  EXPECT_TRUE(scene->children().empty());
  EXPECT_EQ(subjects(), 0u);
}

}  // namespace
}  // namespace annotation_editor
