#include "annotation_editor/src/editor_3d/utils/cursor_ray_change_notifier.h"

#include <gtest/gtest.h>

#include "annotation_editor/src/editor_3d/navigation/octree_navigation_raycasting.h"
#include "annotation_editor/src/editor_3d/testing/camera_fixtures.h"
#include "annotation_editor/src/editor_3d/view/cameras_manager.h"
#include "ostrel_binary/half_float.h"
#include "platform/scene3d/objects.h"
#include "platform/testing/qt_test_env.h"

namespace annotation_editor {
namespace {

using platform::scene3d::vec3;

using testing::cameraLookingDown;

class CursorRayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    subscription_ = notifier_.listen([this] { ++notifications_; });
  }
  CursorRayChangeNotifier notifier_;
  std::shared_ptr<CameraRenderingInfo> camera_ = cameraLookingDown();
  int notifications_ = 0;
  platform::Subscription subscription_;
};

TEST_F(CursorRayTest, PinningNeedsACurrentRayAndCopiesIt) {
  EXPECT_FALSE(notifier_.persistCurrentRay()) << "no ray yet";
  notifier_.onMouseHoversCamera(*camera_, QPointF(50, 50), kViewer3dRaySource);
  EXPECT_EQ(notifier_.raySource(), std::string("Viewer3d"));
  EXPECT_TRUE(notifier_.ray().direction.isApprox(vec3(0, 0, -1), 1e-5f));
  EXPECT_FALSE(notifier_.intersection()) << "without an approximation nothing is hit";

  ASSERT_TRUE(notifier_.persistCurrentRay());
  ASSERT_TRUE(notifier_.persistCurrentRay());
  const auto pinned = notifier_.persistentRays();
  ASSERT_EQ(pinned.size(), 2u);
  EXPECT_EQ(pinned[0], pinned[1]);

  notifier_.onMouseHoversCamera(*camera_, QPointF(90, 10), "cam-front");
  EXPECT_EQ(notifier_.persistentRays()[0], pinned[0]) << "a pinned ray stays where it was pinned";
  EXPECT_FALSE(notifier_.ray().direction.isApprox(pinned[0].direction, 1e-3f));

  EXPECT_TRUE(notifier_.removePersistentRayAt(0));
  EXPECT_EQ(notifier_.persistentRaysRevision(), 3);
  EXPECT_FALSE(notifier_.removePersistentRayAt(1));
  EXPECT_FALSE(notifier_.removePersistentRayAt(-1));
  EXPECT_EQ(notifier_.persistentRaysRevision(), 3);

  notifier_.removeRay();
  EXPECT_FALSE(notifier_.persistCurrentRay()) << "pinning right after the ray went does nothing";
  EXPECT_EQ(notifier_.persistentRays().size(), 1u);
}

TEST_F(CursorRayTest, ClearingNothingNeitherNotifiesNorRevises) {
  notifier_.clearAllPersistentRays();
  EXPECT_EQ(notifications_, 0);
  EXPECT_EQ(notifier_.persistentRaysRevision(), 0);
  notifier_.onMouseHoversCamera(*camera_, QPointF(50, 50), "cam");
  notifier_.persistCurrentRay();
  const int before = notifications_;
  notifier_.clearAllPersistentRays();
  EXPECT_EQ(notifications_, before + 1);
  EXPECT_TRUE(notifier_.persistentRays().empty());
  EXPECT_EQ(notifier_.persistentRaysRevision(), 2);
}

TEST_F(CursorRayTest, RenderQueriesFollowTheSwitchesAndTheSource) {
  struct Case {
    bool enabled, onlyIntersection, hasSource, in3d, onImages;
  };
  for (const auto& c : std::vector<Case>{{true, true, true, true, false},
                                         {true, false, true, true, true},
                                         {false, false, true, false, false},
                                         {true, false, false, false, false}}) {
    CursorRayChangeNotifier notifier;
    notifier.changeFeatureEnabled(c.enabled);
    notifier.changeShowIntersectionOnlyOnImages(c.onlyIntersection);
    if (c.hasSource) notifier.onMouseHoversCamera(*camera_, QPointF(50, 50), "cam");
    EXPECT_EQ(notifier.shouldRenderRayIn3d(), c.in3d);
    EXPECT_EQ(notifier.shouldRenderRayOnImages(), c.onImages);
  }
}

TEST_F(CursorRayTest, TheIntersectionIsWhereTheRayMeetsTheStagedPointCloud) {
  // A 1 x 1 patch of points 2 units below a sensor at (0, 0, 2): the ground at z = 0.
  std::vector<float> xyz;
  for (int i = -2; i <= 2; ++i)
    for (int j = -2; j <= 2; ++j) xyz.insert(xyz.end(), {i * 0.25f, j * 0.25f, -2.0f});
  auto codes = std::make_shared<std::vector<std::uint16_t>>(xyz.size());
  ostrel_binary::HalfFloatUtils::toHalfFloats(xyz, *codes);
  const ostrel_common::LidarFrameKey key{"frame-0", 0};
  OctreePointCloudApproximationForNavigationRaycasting approximation(
      true, std::nullopt, {NavigationFrame{key, OlpGeometry{codes, "fp16"}, Eigen::Vector3d(0, 0, 2)}});
  ASSERT_TRUE(platform::testing::waitUntil([&] { return approximation.hasOctree(key); }));
  notifier_.setNavigationApproximation(&approximation);
  notifier_.onMouseHoversCamera(*camera_, QPointF(50, 50), "cam");
  ASSERT_TRUE(notifier_.intersection());
  EXPECT_NEAR(notifier_.intersection()->z(), 0, 0.3);
  approximation.dispose();
}

TEST(PersistentRayObjectTest, DrawsA500UnitLineAlongTheDirection) {
  PersistentRayObject3d object({vec3(1, 2, 3), vec3(0, 0, 2), "cam"});
  ASSERT_EQ(object.children().size(), 1u);
  const auto& line = static_cast<const platform::scene3d::LineSegments&>(*object.children()[0]);
  const auto& position = *line.geometry->attribute("position");
  EXPECT_TRUE(position.getXYZ(1).isApprox(vec3(1, 2, 503)));
  EXPECT_TRUE(line.material->color.isApprox(vec3(1, 1, 0)));

  const auto point = SceneObjectFactory::getPointObject3D(vec3(4, 5, 6), 0xFFFF0000);
  EXPECT_TRUE(point->position.isApprox(vec3(4, 5, 6)));
  const auto& mesh = static_cast<const platform::scene3d::Mesh&>(*point);
  EXPECT_TRUE(mesh.material->color.isApprox(vec3(1, 0, 0)));
}

}  // namespace
}  // namespace annotation_editor
