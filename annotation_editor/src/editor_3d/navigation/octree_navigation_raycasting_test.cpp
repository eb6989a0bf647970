#include <gtest/gtest.h>

#include "annotation_editor/src/editor_3d/navigation/octree_navigation_raycasting.h"
#include "ostrel_binary/half_float.h"
#include "platform/scene3d/objects.h"
#include "platform/testing/qt_test_env.h"

namespace annotation_editor {
namespace {

using ostrel_common::LidarFrameKey;
using V = Eigen::Vector3d;

// A small cluster of points around `centre` (relative to the sensor at `sensor`).
NavigationFrame frameAt(std::int64_t index, V sensor, V centre) {
  std::vector<float> xyz;
  for (int i = -2; i <= 2; ++i) {
    for (int j = -2; j <= 2; ++j) {
      xyz.insert(xyz.end(), {static_cast<float>(centre.x() + i * 0.25), static_cast<float>(centre.y() + j * 0.25),
                             static_cast<float>(centre.z())});
    }
  }
  auto codes = std::make_shared<std::vector<std::uint16_t>>(xyz.size());
  ostrel_binary::HalfFloatUtils::toHalfFloats(xyz, *codes);
  return {LidarFrameKey{"frame-" + std::to_string(index), index}, OlpGeometry{codes, "fp16"}, sensor};
}

Raycaster rayDown(V origin) {
  Raycaster r;
  r.ray.origin = origin.cast<float>();
  r.ray.direction = platform::scene3d::vec3(0, 0, -1);
  return r;
}

bool waitForOctrees(const OctreePointCloudApproximationForNavigationRaycasting& s, const std::vector<LidarFrameKey>& keys) {
  return platform::testing::waitUntil([&] {
    return std::all_of(keys.begin(), keys.end(), [&s](const LidarFrameKey& k) { return s.hasOctree(k); });
  });
}

TEST(OctreeNavigationRaycasting, StagesFramesThatAreNotHidden) {
  const std::vector<NavigationFrame> frames{frameAt(0, V::Zero(), V(0, 0, 0)), frameAt(1, V::Zero(), V(5, 0, 0)),
                                            frameAt(2, V::Zero(), V(9, 0, 0))};
  OctreePointCloudApproximationForNavigationRaycasting all(false, std::nullopt, frames);
  EXPECT_EQ(all.stagedFrames().size(), 3u);
  OctreePointCloudApproximationForNavigationRaycasting some(false, std::set<std::int64_t>{1}, frames);
  EXPECT_EQ(some.stagedFrames(), (std::vector<LidarFrameKey>{frames[0].key, frames[2].key}));
}

TEST(OctreeNavigationRaycasting, PicksTheNearestHitOverStagedFramesOnceBuilt) {
  // Two frames, both under the ray; the second one is higher (nearer a ray from above).
  const std::vector<NavigationFrame> frames{frameAt(0, V(0, 0, 0), V(0, 0, 0)), frameAt(1, V(0, 0, 2), V(0, 0, 0))};
  OctreePointCloudApproximationForNavigationRaycasting strategy(false, std::nullopt, frames);
  const auto raycaster = rayDown(V(0.1, 0.1, 10));
  const std::vector<LidarFrameKey> keys{frames[0].key, frames[1].key};
  EXPECT_FALSE(strategy.intersectPrimaryContent(raycaster, keys));  // nothing built yet
  ASSERT_TRUE(waitForOctrees(strategy, keys));
  const auto hit = strategy.intersectPrimaryContent(raycaster, keys);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->z(), 2.1, 1e-4);
  // Missing the clusters: nothing primary, and no fallback boxes this shallow in a flat cloud away from the ray.
  EXPECT_FALSE(strategy.intersectPrimaryContent(rayDown(V(30, 30, 10)), keys));
}

TEST(OctreeNavigationRaycasting, DisposingDropsLateAnswers) {
  const std::vector<NavigationFrame> frames{frameAt(0, V::Zero(), V(0, 0, 0))};
  auto strategy = std::make_unique<OctreePointCloudApproximationForNavigationRaycasting>(false, std::nullopt, frames);
  strategy->dispose();
  platform::testing::pumpEvents(50);
  EXPECT_FALSE(strategy->hasOctree(frames[0].key));
  EXPECT_FALSE(strategy->intersectPrimaryContent(rayDown(V(0, 0, 10)), {frames[0].key}));
}

TEST(OctreeNavigationRaycasting, OnlyTheLatestRequestForAFrameCounts) {
  const auto first = frameAt(0, V::Zero(), V(0, 0, 0));
  OctreePointCloudApproximationForNavigationRaycasting strategy(false, std::nullopt, {first});
  // The frame's points change before the first answer is applied: its answer is stale.
  strategy.addFrame(frameAt(0, V::Zero(), V(0, 0, 5)));
  ASSERT_TRUE(waitForOctrees(strategy, {first.key}));
  platform::testing::pumpEvents(100);
  const auto hit = strategy.intersectPrimaryContent(rayDown(V(0.1, 0.1, 10)), {first.key});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->z(), 5.1, 1e-4);
  EXPECT_EQ(strategy.stagedFrames().size(), 1u);
}

TEST(OctreeNavigationRaycasting, ShowsDeveloperBoxesWhenEnabledAndBound) {
  const std::vector<NavigationFrame> frames{frameAt(0, V::Zero(), V(0, 0, 0))};
  OctreePointCloudApproximationForNavigationRaycasting strategy(true, std::nullopt, frames);
  auto scene = std::make_shared<Scene>();
  const VisualizationSettings settings({std::make_shared<RecordedRgbVisualizationMode>()}, std::nullopt,
                                       std::make_shared<RecordedRgbVisualizationMode>());
  EXPECT_TRUE(strategy.bindToScene(SceneInteractionsProvider::forScene(scene), settings).empty());  // no octree yet
  ASSERT_TRUE(waitForOctrees(strategy, {frames[0].key}));
  ASSERT_EQ(scene->children().size(), 1u);
  const auto* boxes = dynamic_cast<const platform::scene3d::InstancedMesh*>(scene->children()[0].get());
  ASSERT_NE(boxes, nullptr);
  EXPECT_GT(boxes->count(), 0);
  strategy.setEnabled(false);
  EXPECT_TRUE(scene->children().empty());
}

}  // namespace
}  // namespace annotation_editor
