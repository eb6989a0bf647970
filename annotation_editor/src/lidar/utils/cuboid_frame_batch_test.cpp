#include "annotation_editor/src/lidar/utils/cuboid_frame_batch.h"

#include <gtest/gtest.h>

#include <numbers>

#include "annotation_editor/src/lidar/utils/testing/cuboid_scene_fixtures.h"
#include "platform/scene3d/raycaster.h"

namespace annotation_editor {
namespace {

namespace s3d = platform::scene3d;
using testing::SceneCuboidSpec;
using testing::cuboid;
using testing::frame;
using testing::uid;

class CuboidFrameBatchTest : public ::testing::Test {
 protected:
  std::shared_ptr<s3d::BufferGeometry> unitBox_ = s3d::BufferGeometry::box(1, 1, 1);
  std::shared_ptr<s3d::BasicMaterial> pickMaterial_ = std::make_shared<s3d::BasicMaterial>();
  CuboidGeometryScratch scratch_;
  CuboidColorFunction color_ = [](const PointCloudCuboid& c) {
    return c.label() == std::optional<std::string>("bus") ? RendererColor{0, 0, 1} : RendererColor{1, 0.5, 0};
  };

  // n cuboids in a row along +x, 10 m apart, each pickable.
  std::vector<PointCloudCuboidRenderInfo> row(int n, int firstTrack = 1) {
    std::vector<PointCloudCuboidRenderInfo> infos;
    for (int i = 0; i < n; ++i) {
      const auto c = cuboid({.track = uid(firstTrack + i), .x = 10.0 * i, .dx = 4, .dy = 2, .dz = 1.5});
      infos.push_back({c, CuboidRaycastInfo{frame(3), c.objectId()}});
    }
    return infos;
  }

  static Eigen::Vector3f vertex(const s3d::BufferGeometry& g, const char* attribute, int i) {
    return g.attribute(attribute)->getXYZ(i);
  }
};

TEST_F(CuboidFrameBatchTest, ArraysFollowTheCuboidCountAndThePickMeshGrowsAheadOfNeed) {
  CuboidFrameBatch batch(unitBox_, pickMaterial_, true);
  EXPECT_EQ(batch.allMeshes().size(), 2u);  // no pick mesh before the first fill

  batch.setCuboids(scratch_, color_, row(3), true);
  const auto wirePositions = batch.wireframe()->geometry->attribute("position");
  EXPECT_EQ(wirePositions->count() * 3, 252);
  EXPECT_EQ(batch.frontFaces()->geometry->attribute("position")->count() * 3, 54);
  EXPECT_EQ(batch.pickCapacity(), 8);
  EXPECT_EQ(batch.pickMesh()->count(), 3);
  ASSERT_EQ(batch.allMeshes().size(), 3u);
  EXPECT_EQ(batch.allMeshes()[2], batch.pickMesh());
  const auto firstVersion = wirePositions->version();

  batch.setCuboids(scratch_, color_, row(3, 10), true);  // same count: arrays written in place
  EXPECT_EQ(batch.wireframe()->geometry->attribute("position"), wirePositions);
  EXPECT_GT(wirePositions->version(), firstVersion);
  EXPECT_EQ(batch.cuboidUids(), (std::vector<QUuid>{uid(10), uid(11), uid(12)}));
  EXPECT_EQ(batch.indexOf(uid(12)), 2);
  EXPECT_EQ(batch.indexOf(uid(1)), std::nullopt);

  batch.setCuboids(scratch_, color_, row(4), true);
  EXPECT_NE(batch.wireframe()->geometry->attribute("position"), wirePositions);
  EXPECT_EQ(batch.wireframe()->geometry->attribute("position")->count() * 3, 336);
  EXPECT_EQ(batch.frontFaces()->geometry->attribute("color")->count() * 3, 72);

  const auto smallPick = batch.pickMesh();
  batch.setCuboids(scratch_, color_, row(9), true);
  EXPECT_EQ(batch.pickCapacity(), 18);
  EXPECT_NE(batch.pickMesh(), smallPick);
  int flushed = 0;
  batch.flushRemovedRaycastObjects([&](const Object3DList& removed) {
    ++flushed;
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0], smallPick);
  });
  batch.flushRemovedRaycastObjects([&](const Object3DList&) { ++flushed; });
  EXPECT_EQ(flushed, 1);

  const auto bigPick = batch.pickMesh();
  batch.setCuboids(scratch_, color_, row(2), true);
  EXPECT_EQ(batch.pickMesh(), bigPick);
  EXPECT_EQ(batch.pickCapacity(), 18);
  EXPECT_EQ(batch.pickMesh()->count(), 2);
  EXPECT_FALSE(batch.pickMesh()->visible);
}

TEST_F(CuboidFrameBatchTest, WireframeFacesAndChevronFollowTheCuboidPose) {
  // Turned a quarter turn: forward is +y, left is -x.
  const auto c = cuboid({.x = 1, .y = 2, .z = 3, .yaw = std::numbers::pi / 2, .dx = 4, .dy = 2, .dz = 1.5});
  CuboidFrameBatch batch(unitBox_, pickMaterial_, true);
  batch.setCuboids(scratch_, color_, {{c, std::nullopt}}, true);
  const auto& wire = *batch.wireframe()->geometry;
  const auto& faces = *batch.frontFaces()->geometry;
  const auto near = [](const Eigen::Vector3f& a, const Eigen::Vector3f& b) { return (a - b).norm() < 1e-5f; };

  // Corner c of the unit box lands at centre + (-c.y * dy, c.x * dx, c.z * dz).
  const auto corner = [](float ux, float uy, float uz) { return s3d::vec3(1 - uy * 2, 2 + ux * 4, 3 + uz * 1.5); };
  EXPECT_PRED2(near, vertex(wire, "position", 0), corner(-0.5f, -0.5f, -0.5f));  // edge 0-1
  EXPECT_PRED2(near, vertex(wire, "position", 1), corner(0.5f, -0.5f, -0.5f));
  EXPECT_PRED2(near, vertex(wire, "position", 23), corner(-0.5f, 0.5f, 0.5f));  // edge 3-7 ends at corner 7
  // Chevron: corners 4 and 7 to the middle of the front's top edge.
  const auto heading = corner(0.5f, 0, 0.5f);
  EXPECT_PRED2(near, vertex(wire, "position", 24), corner(-0.5f, -0.5f, 0.5f));
  EXPECT_PRED2(near, vertex(wire, "position", 25), heading);
  EXPECT_PRED2(near, vertex(wire, "position", 26), corner(-0.5f, 0.5f, 0.5f));
  EXPECT_PRED2(near, vertex(wire, "position", 27), heading);
  // Both front triangles lie on the forward face, which faces world +y.
  for (int i = 0; i < kFaceVerticesPerCuboid; ++i) EXPECT_NEAR(vertex(faces, "position", i).y(), 4, 1e-5);
  EXPECT_PRED2(near, vertex(faces, "position", 0), corner(0.5f, 0.5f, -0.5f));  // corner 2
  for (int i = 0; i < kWireframeVerticesPerCuboid; ++i) EXPECT_EQ(vertex(wire, "color", i), s3d::vec3(1, 0.5, 0));
  for (int i = 0; i < kFaceVerticesPerCuboid; ++i) EXPECT_EQ(vertex(faces, "color", i), s3d::vec3(1, 0.5, 0));
  EXPECT_TRUE(wire.boundingBox()->containsPoint(heading));
}

TEST_F(CuboidFrameBatchTest, OffsetFaceMovesTheFrontAndTheChevronToTheLeftSide) {
  const auto c = cuboid({.dx = 4, .dy = 2, .dz = 1, .offsetFace = true});
  CuboidFrameBatch batch(unitBox_, pickMaterial_, true);
  batch.setCuboids(scratch_, color_, {{c, std::nullopt}}, true);
  const auto& wire = *batch.wireframe()->geometry;
  for (int i = 0; i < kFaceVerticesPerCuboid; ++i) {
    EXPECT_NEAR(vertex(*batch.frontFaces()->geometry, "position", i).y(), 1, 1e-6);
  }
  EXPECT_EQ(vertex(wire, "position", 24), s3d::vec3(2, -1, 0.5));   // corner 5
  EXPECT_EQ(vertex(wire, "position", 25), s3d::vec3(0, 1, 0.5));    // middle of the +y top edge
  EXPECT_EQ(vertex(wire, "position", 26), s3d::vec3(-2, -1, 0.5));  // corner 4
}

TEST_F(CuboidFrameBatchTest, PickInstancesMapHitsBackToTheirCuboids) {
  CuboidFrameBatch batch(unitBox_, pickMaterial_, true);
  const auto infos = row(3);
  batch.setCuboids(scratch_, color_, infos, true);
  batch.setVisible(false);
  EXPECT_FALSE(batch.wireframe()->visible);
  EXPECT_FALSE(batch.frontFaces()->visible);

  // A ray straight down onto the third cuboid, 20 m along x, still hits its invisible pick box.
  s3d::Raycaster raycaster;
  raycaster.ray = s3d::Ray{s3d::vec3(20.5, 0.3, 10), s3d::vec3(0, 0, -1)};
  batch.pickMesh()->updateMatrixWorld();
  const auto hits = raycaster.intersectObject(*batch.pickMesh());
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits[0].instanceId, 2);
  EXPECT_NEAR(hits[0].distance, 10 - 0.75, 1e-4);
  EXPECT_EQ(cuboidRaycastInfoFromIntersection(hits[0]), (CuboidRaycastInfo{frame(3), uid(3)}));

  for (const int instance : {3, -1, 100}) {
    s3d::Intersection other = hits[0];
    other.instanceId = instance;
    EXPECT_EQ(cuboidRaycastInfoFromIntersection(other), std::nullopt) << instance;
  }
  s3d::Intersection onWireframe = hits[0];
  onWireframe.object = batch.wireframe().get();
  EXPECT_EQ(cuboidRaycastInfoFromIntersection(onWireframe), std::nullopt);
  EXPECT_NE(asCuboidInteractionSubject(batch.pickMesh()), nullptr);
  EXPECT_EQ(asCuboidInteractionSubject(batch.wireframe()), nullptr);
}

TEST_F(CuboidFrameBatchTest, CuboidsWithoutPickIdentityLeaveEmptyInfoSlots) {
  auto infos = row(3);
  infos[1].raycastInfo.reset();
  CuboidFrameBatch batch(unitBox_, pickMaterial_, true);
  batch.setCuboids(scratch_, color_, infos, true);
  ASSERT_EQ(batch.pickMesh()->raycastInfo.size(), 3u);
  EXPECT_EQ(batch.pickMesh()->raycastInfo[1], std::nullopt);
  EXPECT_EQ(batch.pickMesh()->raycastInfo[2], (CuboidRaycastInfo{frame(3), uid(3)}));
}

}  // namespace
}  // namespace annotation_editor
