#include "varnook/common/right_panel/right_panel_cubit.h"

#include <gtest/gtest.h>

#include <limits>

namespace varnook {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(RightPanelWidthLimits, FollowTheAreaAndTheReservedWidth) {
  struct Case {
    double maxWidth, reserved, min, max;
  };
  const Case cases[] = {
      {1400, 600, 320, 560},  // docked in a wide area
      {1000, 600, 320, 400},  // docked in a narrower one
      {700, 0, 320, 560},     // floating
      {300, 0, 300, 300},     // short of space: the lower limit drops to the upper one
      {kInf, 0, 320, 560},
      {std::numeric_limits<double>::quiet_NaN(), 0, 320, 560},
      {400, 600, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rightPanelWidthLimits(c.maxWidth, 560, 320, c.reserved), (RightPanelWidthLimits{c.min, c.max}))
        << c.maxWidth << " " << c.reserved;
  }
}

TEST(RightPanelCubit, StartsClampedAndFollowsTheSpaceBackToThePreferredWidth) {
  auto cubit = RightPanelCubit::withLimitsFromConstraints(1400, true, 700);
  EXPECT_EQ(cubit->state(), (RightPanelCubitState{false, 560}));

  cubit->updateLimitsFromConstraints(1000, 600);
  EXPECT_EQ(cubit->state().panelWidth, 400);
  cubit->updateLimitsFromConstraints(2000, 600);
  EXPECT_EQ(cubit->state().panelWidth, 560);

  // A dragged width becomes the preferred one.
  cubit->onChangeWidth(-100);
  EXPECT_EQ(cubit->state().panelWidth, 460);
  cubit->updateLimitsFromConstraints(1000, 600);
  EXPECT_EQ(cubit->state().panelWidth, 400);
  cubit->updateLimitsFromConstraints(1400, 600);
  EXPECT_EQ(cubit->state().panelWidth, 460);
  cubit->onChangeWidth(-1000);  // clamped to the lower limit
  EXPECT_EQ(cubit->state().panelWidth, 320);
  cubit->onChangeWidth(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(cubit->state().panelWidth, 320);

  RightPanelCubit splat(false, 320, 560, 320);
  EXPECT_TRUE(splat.state().isClosed);
  RightPanelCubit inverted(true, 700, 200, 500);  // a minimum above the maximum never crashes
  EXPECT_EQ(inverted.state().panelWidth, 200);
}

TEST(RightPanelCubit, OpenCloseToggle) {
  RightPanelCubit cubit(true, 500, 500, 200);
  int emissions = 0;
  auto sub = cubit.listen([&](const RightPanelCubitState&) { ++emissions; });
  cubit.onOpened();  // equal state: nothing
  EXPECT_EQ(emissions, 0);
  cubit.toggle();
  EXPECT_TRUE(cubit.state().isClosed);
  cubit.toggle();
  EXPECT_EQ(cubit.state(), (RightPanelCubitState{false, 500}));
  cubit.onClosed();
  EXPECT_EQ(emissions, 3);
}

TEST(RightToolbarTabSelection, PressesToggleAndNewListsReset) {
  RightToolbarTabSelection none({false, false});
  EXPECT_EQ(none.selectedIndex(), -1);
  RightToolbarTabSelection tabs({false, true, true});
  EXPECT_EQ(tabs.selectedIndex(), 1);
  tabs.press(1);
  EXPECT_EQ(tabs.selectedIndex(), -1);
  tabs.press(2);
  EXPECT_EQ(tabs.selectedIndex(), 2);
  tabs.press(0);
  EXPECT_EQ(tabs.selectedIndex(), 0);
  tabs.reset({false, false, true});
  EXPECT_EQ(tabs.selectedIndex(), 2);
}

}  // namespace
}  // namespace varnook
