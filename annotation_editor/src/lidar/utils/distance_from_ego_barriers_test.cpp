#include "annotation_editor/src/lidar/utils/distance_from_ego_barriers.h"

#include <gtest/gtest.h>

#include "annotation_editor/src/lidar/utils/scene_manager_test_support.h"
#include "ostrel_common/lidar/frame_selection_and_visibility_controller_cubit.h"

namespace annotation_editor {
namespace {

namespace s3 = platform::scene3d;
using ostrel_common::FrameVisibility;
using ostrel_common::IndicesInclusiveRange;
using ostrel_common::LidarFrameKey;

const std::vector<LidarFrameKey> kFrames = {{"a", 10}, {"b", 11}, {"c", 12}};

LidarFrame frameAt(const LidarFrameKey& key, Eigen::Vector3d position) {
  const Eigen::Quaterniond identity = Eigen::Quaterniond::Identity();
  ostrel_common::LidarSensor sensor(position, identity, position, identity);
  auto points = std::make_shared<ostrel_binary::Float16LikeArray>(3);
  return {key,
          std::make_shared<ostrel_common::LidarData>(points, nullptr, nullptr, sensor,
                                                     std::vector<ostrel_common::LidarCameraImage>{}, QDateTime()),
          std::nullopt};
}

DistanceFromEgoRulerCubitState ruler(bool global, std::vector<DistanceBarrier> rings) {
  DistanceFromEgoRulerCubitState s;
  s.globalBarriersEnabled = global;
  s.barriers = std::move(rings);
  return s;
}

const DistanceBarrier kNear{"near", 10, true, 0xFF00FF00};
const DistanceBarrier kFar{"far", 30, false, 0xFFFF0000};

Eigen::Vector3d translationOf(const s3::Mat4& m) { return m.col(3).head<3>(); }

// The wall's scale of a frame's instance: its radius when shown, 0 when hidden.
double wallScale(const DistanceFromEgoBarriersObject3d& o, const std::string& id, int slot) {
  return o.barrierMeshPairs().at(id).wallMesh->getMatrixAt(slot)(0, 0);
}
double bandScale(const DistanceFromEgoBarriersObject3d& o, const std::string& id, int slot) {
  return o.barrierMeshPairs().at(id).ringMesh->getMatrixAt(slot)(1, 1);
}

class BarriersTest : public ::testing::Test {
 protected:
  DistanceFromEgoBarrierAnnotationsManager manager{kFrames, ruler(false, {kNear, kFar}), IndicesInclusiveRange(10, 12),
                                                   {kFrames[0], kFrames[2]}};
  DistanceFromEgoBarriersObject3d& barriers = *manager.barriers();

  void loadAll() {
    manager.onFramesLoaded({frameAt(kFrames[0], {1, 2, 3}), frameAt(kFrames[1], {4, 5, 6}), frameAt(kFrames[2], {7, 8, 9})});
  }
};

TEST_F(BarriersTest, TheObjectIsTheOnlySceneObjectAndEachRingHasOneInstancePerFrame) {
  const auto scene = testing::bindToNewScene(manager);
  ASSERT_EQ(scene->children().size(), 1u);
  EXPECT_EQ(scene->children()[0], manager.barriers());
  EXPECT_EQ(barriers.children().size(), 4u);
  const auto& pair = barriers.barrierMeshPairs().at("near");
  EXPECT_EQ(pair.wallMesh->count(), 3);
  EXPECT_FALSE(pair.wallMesh->frustumCulled);
  EXPECT_EQ(pair.wallMesh->material->color, s3::vec3(0, 1, 0));
  EXPECT_FLOAT_EQ(pair.wallMesh->material->opacity, 0.5f);
  // Before any frame loads, every instance matrix is all zeros and draws nothing.
  for (int slot = 0; slot < 3; ++slot) EXPECT_TRUE(pair.wallMesh->getMatrixAt(slot).isZero()) << slot;
}

TEST_F(BarriersTest, TheGlobalSwitchAndEachRingsFlagDecideWhichStagedFramesShowIt) {
  loadAll();
  const auto nearPair = barriers.barrierMeshPairs().at("near").wallMesh;
  for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(wallScale(barriers, "near", slot), 0) << "global switch off";
  const auto m = barriers.barrierMeshPairs().at("near").wallMesh->getMatrixAt(1);
  EXPECT_EQ(translationOf(m), Eigen::Vector3d(4, 5, 6)) << "placed at the frame's sensor";

  const auto version = nearPair->instanceMatrix()->version();
  manager.onDistanceFromEgoRulerCubitStateChanged(ruler(true, {kNear, kFar}));
  EXPECT_EQ(barriers.barrierMeshPairs().at("near").wallMesh, nearPair) << "no rebuild";
  EXPECT_GT(nearPair->instanceMatrix()->version(), version);
  EXPECT_EQ(wallScale(barriers, "near", 0), 10);
  EXPECT_EQ(bandScale(barriers, "near", 0), 1);
  EXPECT_EQ(wallScale(barriers, "near", 1), 0) << "frame 11 is not staged";
  EXPECT_EQ(wallScale(barriers, "near", 2), 10);
  EXPECT_EQ(wallScale(barriers, "far", 0), 0) << "the far ring is disabled";

  // Enabling the far ring alone keeps its meshes and shows it.
  const auto farPair = barriers.barrierMeshPairs().at("far").wallMesh;
  DistanceBarrier farOn = kFar;
  farOn.enabled = true;
  manager.onDistanceFromEgoRulerCubitStateChanged(ruler(true, {kNear, farOn}));
  EXPECT_EQ(barriers.barrierMeshPairs().at("far").wallMesh, farPair);
  EXPECT_EQ(wallScale(barriers, "far", 2), 30);

  // Staging follows the timeline: frame 11 only.
  ostrel_common::FrameIndexInSequenceBasedList<FrameVisibility> visibility(IndicesInclusiveRange(10, 12),
                                                                           FrameVisibility::hidden);
  visibility.setAtFrameIndex(11, FrameVisibility::visible);
  manager.onFramesVisibilityChanged(visibility);
  EXPECT_EQ(wallScale(barriers, "near", 0), 0);
  EXPECT_EQ(wallScale(barriers, "near", 1), 10);
  EXPECT_EQ(bandScale(barriers, "far", 1), 1);

  manager.onDistanceFromEgoRulerCubitStateChanged(ruler(false, {kNear, farOn}));
  EXPECT_EQ(wallScale(barriers, "near", 1), 0);
  EXPECT_EQ(wallScale(barriers, "far", 1), 0);
}

TEST_F(BarriersTest, ANewDistanceReplacesTheRingsMeshesAndARemovedRingLeavesTheGroup) {
  loadAll();
  manager.onDistanceFromEgoRulerCubitStateChanged(ruler(true, {kNear, kFar}));
  const auto old = barriers.barrierMeshPairs().at("near").ringMesh;
  DistanceBarrier moved = kNear;
  moved.distance = 20;
  manager.onDistanceFromEgoRulerCubitStateChanged(ruler(true, {moved}));
  ASSERT_EQ(barriers.barrierMeshPairs().size(), 1u);
  const auto& pair = barriers.barrierMeshPairs().at("near");
  EXPECT_NE(pair.ringMesh, old);
  EXPECT_EQ(old->parent(), nullptr);
  EXPECT_EQ(barriers.children().size(), 2u);
  EXPECT_EQ(wallScale(barriers, "near", 0), 20) << "shown at once in staged frames";
  EXPECT_EQ(translationOf(pair.wallMesh->getMatrixAt(0)), Eigen::Vector3d(1, 2, 3));
  pair.ringMesh->geometry->computeBoundingSphere();
  EXPECT_NEAR(pair.ringMesh->geometry->boundingSphere()->radius, 20.5, 1e-4) << "band from 20 to 20.5";
  const auto position = pair.ringMesh->geometry->attribute("position");
  double innermost = 1e9;
  for (int i = 0; i < position->count(); ++i) innermost = std::min(innermost, double(position->getXYZ(i).norm()));
  EXPECT_NEAR(innermost, 20, 1e-4);
}

TEST_F(BarriersTest, RingsAddedBeforeFramesShowOnceTheyLoadAndFramesOutsideTheSequenceAreIgnored) {
  manager.onDistanceFromEgoRulerCubitStateChanged(ruler(true, {kNear}));
  EXPECT_EQ(wallScale(barriers, "near", 0), 0);
  EXPECT_TRUE(translationOf(barriers.barrierMeshPairs().at("near").wallMesh->getMatrixAt(0)).isZero());
  manager.onFramesLoaded({frameAt(kFrames[0], {1, 2, 3}), frameAt(LidarFrameKey{"z", 99}, {0, 0, 0})});
  EXPECT_EQ(wallScale(barriers, "near", 0), 10);
  EXPECT_EQ(translationOf(barriers.barrierMeshPairs().at("near").wallMesh->getMatrixAt(0)), Eigen::Vector3d(1, 2, 3));
  EXPECT_TRUE(barriers.barrierMeshPairs().at("near").wallMesh->getMatrixAt(2).isZero()) << "frame 12 not loaded";
}

}  // namespace
}  // namespace annotation_editor
