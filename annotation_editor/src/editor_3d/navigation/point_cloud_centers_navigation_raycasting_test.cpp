#include "annotation_editor/src/editor_3d/navigation/point_cloud_centers_navigation_raycasting.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <qcoro/qcorotimer.h>

#include "platform/testing/debug_print_capture.h"
#include "platform/testing/qt_test_env.h"

namespace annotation_editor {
namespace {

using Positions = PointCloudCentersNavigationRaycasting::Positions;
using Root = PointCloudCentersNavigationRaycasting::Root;

Positions grid(float z, int side = 5) {
  std::vector<float> xyz;
  for (int i = 0; i < side; ++i)
    for (int j = 0; j < side; ++j) xyz.insert(xyz.end(), {i * 0.5f - 1, j * 0.5f - 1, z});
  return std::make_shared<const std::vector<float>>(std::move(xyz));
}

// Builds on the UI thread, one turn later, failing while `failures` is positive.
struct FakeBuilds {
  int calls = 0;
  int failures = 0;
  std::vector<std::size_t> pointCounts;
  PointCloudCentersNavigationRaycasting::Build build() {
    return [this](OlpGeometry geometry, Eigen::Vector3d mean) -> QCoro::Task<Root> {
      ++calls;
      pointCounts.push_back(geometry.data->size() / 3);
      auto pause = QCoro::sleepFor(std::chrono::milliseconds(0));
      co_await std::move(pause);
      if (failures > 0) {
        --failures;
        throw std::runtime_error("worker gone");
      }
      auto root = std::shared_ptr<PointCloudApproximationOctreeNode>(
          PointCloudToOctreeConverter::approximatePointCloudWithOctree(4, *geometry.data, mean).release());
      co_return root;
    };
  }
};

// Pauses that end on the next turn, whatever their length.
PointCloudCentersNavigationRaycasting::Sleep quickSleep(std::vector<std::chrono::milliseconds>* log) {
  return [log](std::chrono::milliseconds d) -> QCoro::Task<> {
    if (log && d.count() > 0) log->push_back(d);
    auto pause = QCoro::sleepFor(std::chrono::milliseconds(0));
    co_await std::move(pause);
  };
}

Raycaster rayDown(float x, float y) {
  Raycaster r;
  r.ray.origin = platform::scene3d::vec3(x, y, 50);
  r.ray.direction = platform::scene3d::vec3(0, 0, -1);
  return r;
}

TEST(SplatCentresNavigationTest, SamplesAUniformStride) {
  const auto million = PointCloudCentersNavigationRaycasting::sampleIndices(1'000'000);
  ASSERT_EQ(million.size(), 300'000u);
  EXPECT_EQ(std::vector<std::size_t>(million.begin(), million.begin() + 8),
            (std::vector<std::size_t>{0, 3, 6, 10, 13, 16, 20, 23}));
  EXPECT_EQ(million.back(), 999'996u);
  const auto all = PointCloudCentersNavigationRaycasting::sampleIndices(200'000);
  EXPECT_EQ(all.size(), 200'000u);
  EXPECT_EQ(all.back(), 199'999u);
}

TEST(SplatCentresNavigationTest, BurstsCollapseIntoOneFurtherBuildOfTheLatestCentres) {
  FakeBuilds builds;
  PointCloudCentersNavigationRaycasting navigation(builds.build(), quickSleep(nullptr));
  navigation.update(grid(0), std::nullopt);
  for (int i = 1; i <= 10; ++i) navigation.update(grid(static_cast<float>(i), i % 2 ? 4 : 6), std::nullopt);
  ASSERT_TRUE(platform::testing::waitUntil([&] { return !navigation.draining(); }));
  EXPECT_EQ(builds.calls, 2);
  EXPECT_EQ(builds.pointCounts.back(), 36u) << "the tenth update's 6 x 6 centres";
  ASSERT_TRUE(navigation.hasOctree());
  const auto hit = navigation.raycastAimed(rayDown(0, 0));
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->z(), 10, 0.5);
  ASSERT_TRUE(navigation.sceneBounds());
  EXPECT_FLOAT_EQ(navigation.sceneBounds()->max.z(), 10);
}

TEST(SplatCentresNavigationTest, NothingUsableClearsTheOctreeAndTheBounds) {
  FakeBuilds builds;
  PointCloudCentersNavigationRaycasting navigation(builds.build(), quickSleep(nullptr));
  navigation.update(grid(1), std::nullopt);
  ASSERT_TRUE(platform::testing::waitUntil([&] { return !navigation.draining(); }));
  ASSERT_TRUE(navigation.hasOctree());
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const auto& positions : {std::make_shared<const std::vector<float>>(std::vector<float>{1, 2}),
                                std::make_shared<const std::vector<float>>(std::vector<float>{nan, 0, 0, 1, nan, 0})}) {
    navigation.update(grid(1), std::nullopt);
    ASSERT_TRUE(platform::testing::waitUntil([&] { return !navigation.draining(); }));
    navigation.update(positions, std::nullopt);
    ASSERT_TRUE(platform::testing::waitUntil([&] { return !navigation.draining(); }));
    EXPECT_FALSE(navigation.hasOctree());
    EXPECT_FALSE(navigation.sceneBounds());
  }
}

TEST(SplatCentresNavigationTest, AFailingBuildIsTriedThreeTimes) {
  platform::testing::DebugPrintCapture log;
  FakeBuilds builds;
  builds.failures = 5;
  std::vector<std::chrono::milliseconds> pauses;
  PointCloudCentersNavigationRaycasting navigation(builds.build(), quickSleep(&pauses));
  navigation.update(grid(0), std::nullopt);
  ASSERT_TRUE(platform::testing::waitUntil([&] { return !navigation.draining(); }));
  EXPECT_EQ(builds.calls, 3);
  EXPECT_EQ(pauses, (std::vector<std::chrono::milliseconds>(2, std::chrono::milliseconds(250))));
  for (int attempt = 1; attempt <= 3; ++attempt) {
    EXPECT_TRUE(log.printed("PointCloudCentersNavigationRaycasting: octree build failed (attempt " +
                            std::to_string(attempt) + "): worker gone"));
  }
  EXPECT_FALSE(navigation.hasOctree());
}

TEST(SplatCentresNavigationTest, TheSceneBoundsAnswerWhenTheOctreeMissesAndDisposalIsFinal) {
  FakeBuilds builds;
  PointCloudCentersNavigationRaycasting navigation(builds.build(), quickSleep(nullptr));
  // Two clusters far apart: the bounds span the gap between them, the octree does not.
  std::vector<float> xyz;
  for (float x : {-20.0f, 20.0f})
    for (int i = 0; i < 5; ++i) xyz.insert(xyz.end(), {x + i * 0.1f, 0, 0});
  navigation.update(std::make_shared<const std::vector<float>>(xyz), std::nullopt);
  ASSERT_TRUE(platform::testing::waitUntil([&] { return !navigation.draining(); }));
  const auto hit = navigation.raycastAimed(rayDown(0, 0));
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->x(), 0, 1e-4);
  EXPECT_NEAR(hit->z(), 0, 1e-4);
  EXPECT_FALSE(navigation.raycastAimed(rayDown(0, 5))) << "beside the scene nothing is hit";
  navigation.dispose();
  EXPECT_FALSE(navigation.raycastAimed(rayDown(0, 0)));
  navigation.update(grid(0), std::nullopt);
  EXPECT_FALSE(navigation.draining());
}

}  // namespace
}  // namespace annotation_editor
