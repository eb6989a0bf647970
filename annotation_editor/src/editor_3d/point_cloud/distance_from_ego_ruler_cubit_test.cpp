#include "annotation_editor/src/editor_3d/point_cloud/distance_from_ego_ruler_cubit.h"

#include <gtest/gtest.h>

namespace annotation_editor {
namespace {

std::vector<double> distances(const DistanceFromEgoRulerCubitState& s) {
  std::vector<double> out;
  for (const auto& b : s.barriers) out.push_back(b.distance);
  return out;
}

TEST(DistanceFromEgoRuler, StartsWithOneRingFollowingTheDisplaySwitch) {
  DistanceFromEgoRulerCubit off(false);
  ASSERT_EQ(off.state().barriers.size(), 1u);
  const auto& ring = off.state().barriers[0];
  EXPECT_EQ(ring.distance, 250);
  EXPECT_FALSE(ring.enabled);
  EXPECT_EQ(ring.color, 0xFF00FF00u);
  EXPECT_EQ(ring.id.size(), 36u);
  EXPECT_TRUE(off.state().showPointsOutside);
  EXPECT_EQ(off.state().effectiveFilterDistance(), std::nullopt);
  EXPECT_EQ(off.state().distance(), 250);

  DistanceFromEgoRulerCubit closeRange(true, 15);
  EXPECT_TRUE(closeRange.state().globalBarriersEnabled);
  EXPECT_TRUE(closeRange.state().barriers[0].enabled);
  EXPECT_EQ(closeRange.state().distance(), 15);
}

TEST(DistanceFromEgoRuler, AddedRingsAreSortedColouredAndUniquePerDistance) {
  DistanceFromEgoRulerCubit cubit(false);
  cubit.addBarrier(100);
  cubit.addBarrier(50);
  EXPECT_EQ(distances(cubit.state()), (std::vector<double>{50, 100, 250}));
  EXPECT_EQ(cubit.state().barriers[0].color, 0xFFFFFF00u);  // third ring: yellow
  EXPECT_EQ(cubit.state().barriers[1].color, 0xFF00FFFFu);  // second ring: cyan
  EXPECT_NE(cubit.state().barriers[0].id, cubit.state().barriers[1].id);

  const auto before = cubit.state();
  int emitted = 0;
  auto sub = cubit.listen([&emitted](const auto&) { ++emitted; });
  cubit.addBarrier(50);
  EXPECT_EQ(cubit.state(), before);
  EXPECT_EQ(emitted, 0);

  for (double d : {1.0, 2.0, 3.0}) cubit.addBarrier(d);
  EXPECT_EQ(cubit.findBarrierByDistance(1)->color, 0xFFFF00FFu);
  EXPECT_EQ(cubit.findBarrierByDistance(2)->color, 0xFFFF8800u);
  EXPECT_EQ(cubit.findBarrierByDistance(3)->color, 0xFF00FF00u);  // the sixth ring wraps to green
}

TEST(DistanceFromEgoRuler, FilterDistanceFollowsEnabledRingsOnly) {
  DistanceFromEgoRulerCubit cubit(false);
  cubit.removeBarrier(cubit.state().barriers[0].id);
  EXPECT_TRUE(cubit.state().barriers.empty());
  EXPECT_EQ(cubit.state().distance(), 250);

  cubit.addBarrier(30);
  cubit.addBarrier(80);
  cubit.toggleBarrierEnabledById(cubit.findBarrierByDistance(80)->id);
  EXPECT_FALSE(cubit.state().globalBarriersEnabled);
  EXPECT_EQ(cubit.state().effectiveFilterDistance(), 30);

  cubit.toggleOrAddBarrier(30);
  EXPECT_FALSE(cubit.findBarrierByDistance(30)->enabled);
  EXPECT_EQ(cubit.state().effectiveFilterDistance(), std::nullopt);
  cubit.toggleOrAddBarrier(30);
  EXPECT_TRUE(cubit.findBarrierByDistance(30)->enabled);
  cubit.toggleOrAddBarrier(40);
  EXPECT_EQ(distances(cubit.state()), (std::vector<double>{30, 40, 80}));
  EXPECT_EQ(cubit.state().distance(), 40);
  EXPECT_EQ(cubit.findBarrierByDistance(40.0001), std::nullopt);

  cubit.toggleBarrierEnabled();
  EXPECT_TRUE(cubit.state().globalBarriersEnabled);
  cubit.setBarrierEnabled(false);
  EXPECT_FALSE(cubit.state().globalBarriersEnabled);
  cubit.toggleShowPointsOutside();
  EXPECT_FALSE(cubit.state().showPointsOutside);
}

}  // namespace
}  // namespace annotation_editor
