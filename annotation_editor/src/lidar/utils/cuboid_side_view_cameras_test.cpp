#include "annotation_editor/src/lidar/utils/cuboid_side_view_cameras.h"

#include <gtest/gtest.h>

#include <numbers>

#include "annotation_editor/src/lidar/utils/testing/cuboid_scene_fixtures.h"

namespace annotation_editor {
namespace {

namespace s3d = platform::scene3d;
using testing::cuboid;

s3d::Vec3 screenUp(const s3d::Camera& camera) {
  return (camera.quaternion() * Eigen::Vector3d::UnitY()).cast<float>();
}

TEST(CuboidSideViewCameras, EachViewLooksAlongItsAxisWithTheBoxUpright) {
  // Turned a quarter turn: forward is world +y, left is world -x.
  const auto box = cuboid({.x = 10, .y = 20, .z = 1, .yaw = std::numbers::pi / 2, .dx = 4, .dy = 2, .dz = 1.5});
  struct Case {
    SideViewType view;
    s3d::Vec3 position, looking, up;
  };
  for (const auto& c : {Case{SideViewType::left, s3d::vec3(5, 20, 1), s3d::vec3(1, 0, 0), s3d::vec3(0, 0, 1)},
                        Case{SideViewType::front, s3d::vec3(10, 15, 1), s3d::vec3(0, 1, 0), s3d::vec3(0, 0, 1)},
                        Case{SideViewType::top, s3d::vec3(10, 20, 6), s3d::vec3(0, 0, -1), s3d::vec3(1, 0, 0)}}) {
    s3d::OrthographicCamera camera;
    CuboidSideViewCameras::positionCuboidSideView(camera, 1.5, box, c.view);
    EXPECT_TRUE(camera.position.isApprox(c.position, 1e-5f)) << camera.position.transpose();
    EXPECT_TRUE(camera.getWorldDirection().isApprox(c.looking, 1e-5f)) << camera.getWorldDirection().transpose();
    EXPECT_TRUE(screenUp(camera).isApprox(c.up, 1e-5f)) << screenUp(camera).transpose();
  }
}

TEST(CuboidSideViewCameras, FrustumFitsTheLimitingSideWithAMarginAndCutsDepthToTheBox) {
  s3d::OrthographicCamera camera;
  // Long and low, seen from the left in a 2:1 viewport: the width rules.
  CuboidSideViewCameras::positionCuboidSideView(camera, 2, cuboid({.dx = 10, .dy = 2, .dz = 1}), SideViewType::left);
  EXPECT_DOUBLE_EQ(camera.right - camera.left, 13);
  EXPECT_DOUBLE_EQ(camera.top - camera.bottom, 6.5);
  EXPECT_DOUBLE_EQ(camera.near, 5 - 1 - 0.01);
  EXPECT_DOUBLE_EQ(camera.far, 5 + 1 + 0.01);
  // Tall: the height rules.
  CuboidSideViewCameras::positionCuboidSideView(camera, 2, cuboid({.dx = 1, .dy = 2, .dz = 4}), SideViewType::left);
  EXPECT_DOUBLE_EQ(camera.top - camera.bottom, 5.2);
  EXPECT_DOUBLE_EQ(camera.right - camera.left, 10.4);
  // Deeper than twice the camera distance: the near plane goes behind the camera.
  CuboidSideViewCameras::positionCuboidSideView(camera, 1, cuboid({.dx = 12, .dy = 1, .dz = 1}), SideViewType::front);
  EXPECT_DOUBLE_EQ(camera.near, 5 - 6 - 0.01);
  EXPECT_DOUBLE_EQ(camera.zoom, 1);

  const double before = camera.right;
  CuboidSideViewCameras::positionCuboidSideView(camera, std::nan(""), cuboid({.dx = 3}), SideViewType::top);
  EXPECT_EQ(camera.right, before);  // not laid out yet: unchanged
}

TEST(CuboidSideViewCameras, YawDoesNotChangeTheFraming) {
  const auto straight = cuboid({.x = 3, .dx = 4, .dy = 2, .dz = 1.5});
  const auto turned = cuboid({.x = 3, .yaw = 0.7, .dx = 4, .dy = 2, .dz = 1.5});
  for (const auto view : {SideViewType::left, SideViewType::front, SideViewType::top}) {
    s3d::OrthographicCamera a, b;
    CuboidSideViewCameras::positionCuboidSideView(a, 1.6, straight, view);
    CuboidSideViewCameras::positionCuboidSideView(b, 1.6, turned, view);
    straight.forEachPoint([&](const s3d::Vec3& p) {
      const s3d::Vec3 ndc = s3d::project(p, a);
      EXPECT_LE(ndc.head<2>().cwiseAbs().maxCoeff(), 1.0f / 1.3f + 1e-4f);  // the box fills 1/1.3 at most
    });
    std::vector<s3d::Vec3> na, nb;
    straight.forEachPoint([&](const s3d::Vec3& p) { na.push_back(s3d::project(p, a)); });
    turned.forEachPoint([&](const s3d::Vec3& p) { nb.push_back(s3d::project(p, b)); });
    ASSERT_EQ(na.size(), nb.size());
    for (std::size_t i = 0; i < na.size(); ++i) EXPECT_TRUE(na[i].isApprox(nb[i], 1e-4f)) << static_cast<int>(view) << " " << i;
  }
}

}  // namespace
}  // namespace annotation_editor
