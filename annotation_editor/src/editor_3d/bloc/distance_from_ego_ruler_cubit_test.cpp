#include <gtest/gtest.h>

#include "annotation_editor/src/editor_3d/bloc/distance_from_ego_ruler_cubit.h"

namespace annotation_editor {
namespace {

std::vector<double> distances(const DistanceFromEgoRulerCubitState& s) {
  std::vector<double> out;
  for (const auto& b : s.barriers) out.push_back(b.distance);
  return out;
}

TEST(DistanceFromEgoRuler, RingsKeepDistanceOrderAndPaletteColours) {
  DistanceFromEgoRulerCubit ruler(false);
  ASSERT_EQ(ruler.state().barriers.size(), 1u);
  EXPECT_FALSE(ruler.state().barriers[0].enabled);
  EXPECT_FALSE(ruler.state().effectiveFilterDistance());
  EXPECT_EQ(ruler.state().distance(), 250);
  ruler.addBarrier(50);
  ruler.addBarrier(100);
  EXPECT_EQ(distances(ruler.state()), (std::vector<double>{50, 100, 250}));
  EXPECT_EQ(ruler.state().barriers[0].color, 0xFF00FFFFu);
  EXPECT_EQ(ruler.state().barriers[1].color, 0xFFFFFF00u);
  const auto before = ruler.state();
  ruler.addBarrier(100);
  EXPECT_EQ(ruler.state(), before);
  EXPECT_EQ(ruler.state().effectiveFilterDistance(), 100);  // the display switch does not matter
  for (const auto& b : before.barriers) ruler.removeBarrier(b.id);
  EXPECT_TRUE(ruler.state().barriers.empty());
  EXPECT_EQ(ruler.state().distance(), 250);
}

TEST(DistanceFromEgoRuler, ToggleOrAddFlipsAnExistingRing) {
  DistanceFromEgoRulerCubit ruler(true, 80);
  ruler.toggleOrAddBarrier(30);
  ruler.toggleBarrierEnabledById(ruler.findBarrierByDistance(80)->id);
  EXPECT_EQ(ruler.state().effectiveFilterDistance(), 30);
  ruler.toggleOrAddBarrier(30);
  EXPECT_FALSE(ruler.findBarrierByDistance(30)->enabled);
  ruler.toggleOrAddBarrier(30);
  EXPECT_TRUE(ruler.findBarrierByDistance(30)->enabled);
  ruler.toggleShowPointsOutside();
  EXPECT_FALSE(ruler.state().showPointsOutside);
  ruler.toggleBarrierEnabled();
  EXPECT_FALSE(ruler.state().globalBarriersEnabled);
}

}  // namespace
}  // namespace annotation_editor
