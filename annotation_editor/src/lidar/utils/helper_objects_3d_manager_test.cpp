#include "annotation_editor/src/lidar/utils/helper_objects_3d_manager.h"

#include <gtest/gtest.h>

#include <numbers>

#include "annotation_editor/src/lidar/utils/plane_annotations_mesh_manager.h"
#include "annotation_editor/src/lidar/utils/scene_manager_test_support.h"
#include "ostrel_common/lidar/frame_selection_and_visibility_controller_cubit.h"

namespace annotation_editor {
namespace {

namespace s3 = platform::scene3d;

class FakeCursorRays : public CursorRaySource {
 public:
  std::shared_ptr<s3::Ray> liveRay = std::make_shared<s3::Ray>();
  bool show = false;
  std::vector<PinnedRay> pinned;
  int version = 0;

  std::shared_ptr<const s3::Ray> ray() const override { return liveRay; }
  bool shouldRenderRayIn3d() const override { return show; }
  std::vector<PinnedRay> persistentRays() const override { return pinned; }
  int persistentRaysVersion() const override { return version; }
};

s3::Vec3 vertex(const s3::Object3D& group, int i) {
  return dynamic_cast<const s3::LineSegments&>(*group.children()[0]).geometry->attribute("position")->getXYZ(i);
}

TEST(HelperObjects3dManager, TheCursorRayIsMadeOnceAndFollowsTheRayWhileShown) {
  HelperObjects3dManager manager;
  const auto scene = testing::bindToNewScene(manager);
  FakeCursorRays rays;
  manager.onMouseCursorRayUpdated(rays);
  const auto cursor = manager.cursorRayObject();
  ASSERT_TRUE(cursor);
  EXPECT_FALSE(cursor->visible) << "the feature is off";
  EXPECT_TRUE(testing::isChildOf(cursor, scene));

  rays.show = true;
  rays.liveRay->origin = s3::vec3(1, 2, 3);
  rays.liveRay->direction = s3::vec3(0, 2, 0);
  const auto version = cursor->line()->geometry->attribute("position")->version();
  manager.onMouseCursorRayUpdated(rays);
  EXPECT_EQ(manager.cursorRayObject(), cursor) << "reused";
  EXPECT_TRUE(cursor->visible);
  EXPECT_EQ(vertex(*cursor, 0), s3::vec3(1, 2, 3));
  EXPECT_EQ(vertex(*cursor, 1), s3::vec3(1, 502, 3));
  EXPECT_GT(cursor->line()->geometry->attribute("position")->version(), version);
  EXPECT_EQ(cursor->line()->material->color, s3::vec3(1, 1, 1));

  // Hidden again: the line keeps its last place.
  rays.show = false;
  rays.liveRay->origin = s3::vec3(9, 9, 9);
  manager.onMouseCursorRayUpdated(rays);
  EXPECT_FALSE(cursor->visible);
  EXPECT_EQ(vertex(*cursor, 0), s3::vec3(1, 2, 3));
  EXPECT_EQ(scene->children().size(), 1u);
}

TEST(HelperObjects3dManager, PinnedRaysAreRebuiltOnEveryVersionAndClearedFromTheScene) {
  HelperObjects3dManager manager;
  FakeCursorRays rays;
  rays.pinned = {{s3::vec3(0, 0, 0), s3::vec3(1, 0, 0), "front"}};
  rays.version = 1;
  manager.onMouseCursorRayUpdated(rays);  // before binding: kept for the initial scene
  const auto scene = testing::bindToNewScene(manager);
  ASSERT_EQ(scene->children().size(), 2u);

  rays.pinned.push_back({s3::vec3(0, 0, 1), s3::vec3(0, 0, -3), "top"});
  manager.onMouseCursorRayUpdated(rays);
  EXPECT_EQ(manager.persistentRayObjects().size(), 1u) << "same version, no change";

  rays.version = 2;
  const auto first = manager.persistentRayObjects()[0];
  manager.onMouseCursorRayUpdated(rays);
  ASSERT_EQ(manager.persistentRayObjects().size(), 2u);
  EXPECT_NE(manager.persistentRayObjects()[0], first);
  EXPECT_FALSE(testing::isChildOf(first, scene));
  EXPECT_EQ(vertex(*manager.persistentRayObjects()[1], 1), s3::vec3(0, 0, -499));
  EXPECT_EQ(dynamic_cast<s3::LineSegments&>(*manager.persistentRayObjects()[1]->children()[0]).material->color,
            s3::vec3(1, 1, 0));
  EXPECT_EQ(scene->children().size(), 3u);

  rays.pinned.clear();
  rays.version = 3;
  manager.onMouseCursorRayUpdated(rays);
  EXPECT_TRUE(manager.persistentRayObjects().empty());
  EXPECT_EQ(scene->children().size(), 1u) << "only the cursor ray stays";
}

TEST(PlaneAnnotationsMeshManager, DiscsFaceTheirNormalAndStayWhateverFramesAreStaged) {
  const std::vector<ostrel_common::LidarFrameKey> frames = {{"a", 0}, {"b", 1}};
  PlaneAnnotationsMeshManager manager(frames, {frames[0]});
  const auto scene = testing::bindToNewScene(manager);
  // The plane's normal is its rotation applied to +x: here +y.
  const s3::Quat quarter(Eigen::AngleAxisd(std::numbers::pi / 2, Eigen::Vector3d::UnitZ()));
  manager.replaceFrameIndependentPlanes(
      {{ostrel_common::Plane3dData::withQuaternion(s3::vec3(1, 2, 3), quarter), true},
       {ostrel_common::Plane3dData::withQuaternion(s3::vec3(0, 0, 0), s3::Quat::Identity()), false}});
  ASSERT_EQ(scene->children().size(), 2u);
  const auto& disc = manager.planeObjects()[0]->disc();
  EXPECT_EQ(disc->position, s3::vec3(1, 2, 3));
  EXPECT_LT(((disc->quaternion() * Eigen::Vector3d::UnitZ()).cast<float>() - s3::vec3(0, 1, 0)).norm(), 1e-6);
  EXPECT_FLOAT_EQ(disc->material->opacity, 0.7f);
  EXPECT_EQ(disc->material->color, s3::vec3(1, 0x5C / 255.0, 0));
  disc->geometry->computeBoundingSphere();
  EXPECT_NEAR(disc->geometry->boundingSphere()->radius, 3, 1e-6);

  ostrel_common::FrameIndexInSequenceBasedList<ostrel_common::FrameVisibility> visibility(
      ostrel_common::IndicesInclusiveRange(0, 1), ostrel_common::FrameVisibility::hidden);
  manager.onFramesVisibilityChanged(visibility);
  EXPECT_EQ(scene->children().size(), 2u) << "a frame change leaves the discs";

  const auto old = manager.planeObjects()[0];
  manager.replaceFrameIndependentPlanes({});
  EXPECT_TRUE(manager.planeObjects().empty());
  EXPECT_EQ(scene->children().size(), 0u);
  EXPECT_FALSE(testing::isChildOf(old, scene));
}

}  // namespace
}  // namespace annotation_editor
