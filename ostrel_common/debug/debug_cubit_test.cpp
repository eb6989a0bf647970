#include "ostrel_common/debug/debug_cubit.h"

#include <gtest/gtest.h>

namespace ostrel_common {
namespace {

TEST(DebugCubitTest, TogglesInvertAndLosingAccessRestoresDefaultsButNotTheResizeFlag) {
  DebugCubit cubit;
  const auto initial = cubit.state();
  EXPECT_TRUE(initial.showStaffBanner);
  EXPECT_FALSE(initial.showPerformanceOverlay);
  cubit.toggleShowStaffBanner();
  cubit.toggleShowPerformanceOverlay();
  EXPECT_FALSE(cubit.state().showStaffBanner);
  EXPECT_TRUE(cubit.state().showPerformanceOverlay);
  cubit.onDebugAccessChanged(true);
  EXPECT_FALSE(cubit.state().showStaffBanner);

  cubit.toggleMultiWindowConfigShowResizeAreas();
  EXPECT_TRUE(cubit.state().multiWindowConfigShowResizeAreas);
  cubit.onDebugAccessChanged(false);
  EXPECT_TRUE(cubit.state().showStaffBanner);
  EXPECT_FALSE(cubit.state().showPerformanceOverlay);
  EXPECT_TRUE(cubit.state().multiWindowConfigShowResizeAreas);

  cubit.toggleMultiWindowConfigShowResizeAreas();
  EXPECT_EQ(cubit.state(), initial);
  cubit.toggleShowNotifications();
  cubit.toggleShowNotifications();
  EXPECT_EQ(cubit.state(), initial);
}

}  // namespace
}  // namespace ostrel_common
