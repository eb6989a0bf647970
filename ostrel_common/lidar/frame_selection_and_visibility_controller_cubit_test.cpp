#include "ostrel_common/lidar/frame_selection_and_visibility_controller_cubit.h"

#include <gtest/gtest.h>

namespace ostrel_common {
namespace {

using V = FrameVisibility;

LidarTimelineFrames loaded(int from, int to) {
  auto frames = std::make_shared<std::vector<LidarFrameKey>>();
  for (int i = from; i <= to; ++i) frames->push_back({"f" + std::to_string(i), i});
  return frames;
}

LidarFrameKey key(int i) { return {"f" + std::to_string(i), i}; }

struct SelectionFixture : ::testing::Test {
  // Range 0-99, frames 0-9 loaded, frame 3 selected with 3 and 5 visible.
  SelectionFixture() {
    cubit.onLoadedFramesChanged(loaded(0, 9), key(3));
    cubit.goToFrame(key(3));
    cubit.showFrame(key(5));
  }
  V at(int i) const { return cubit.state().frameVisibilityState.at(i); }
  std::vector<int> visible() const {
    std::vector<int> out;
    for (int i = 0; i < 100; ++i) {
      if (at(i) == V::visible) out.push_back(i);
    }
    return out;
  }
  FrameSelectionAndVisibilityControllerCubit cubit{{}, IndicesInclusiveRange(0, 99)};
};

TEST_F(SelectionFixture, ResetShowsOnlyTheNewSelection) {
  EXPECT_EQ(visible(), (std::vector<int>{3, 5}));
  cubit.goToNextFrame();
  EXPECT_EQ(cubit.state().selectedFrameState.frame, key(4));
  EXPECT_EQ(visible(), (std::vector<int>{4}));
  EXPECT_EQ(at(3), V::hidden);
  EXPECT_EQ(at(10), V::frameNotLoaded);
  EXPECT_EQ(cubit.state().frameVisibilityState.hiddenFramesSequenceIndices().size(), 9u);
}

TEST_F(SelectionFixture, RelativeLockTravelsWithTheSelection) {
  cubit.setStrategy(FrameNavigationStrategyType::relative);
  EXPECT_EQ(std::get<RelativeLockFramesNavigationStrategy>(cubit.state().strategy).relativeTimelineIndices,
            (std::vector<int>{0, 2}));
  cubit.goToFrameWithIndexInSequence(6);
  EXPECT_EQ(visible(), (std::vector<int>{6, 8}));
  cubit.goToLastFrame();
  EXPECT_EQ(visible(), (std::vector<int>{9}));
  EXPECT_TRUE(cubit.state().selectedFrameState.isLastFrame());
}

TEST_F(SelectionFixture, AbsoluteLockKeepsItsFramesAndMapModeRestoresIt) {
  cubit.setStrategy(FrameNavigationStrategyType::absolute);
  EXPECT_EQ(std::get<AbsoluteLockFramesNavigationStrategy>(cubit.state().strategy).visibleSequenceIndices,
            (std::vector<std::int64_t>{5}));
  cubit.goToFrameWithIndexInSequence(7);
  EXPECT_EQ(visible(), (std::vector<int>{5, 7}));

  cubit.toggleMapMode();
  EXPECT_EQ(visible(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  cubit.goToFrameWithIndexInSequence(2);
  EXPECT_EQ(cubit.state().frameVisibilityState.visibleFramesCount, 10) << "only the selection moves";
  cubit.toggleMapMode();
  EXPECT_EQ(visible(), (std::vector<int>{2, 5}));
  EXPECT_FALSE(cubit.state().isMapMode);

  cubit.toggleMapMode();
  cubit.hideFrame(key(9));
  EXPECT_FALSE(cubit.state().isMapMode);
  EXPECT_EQ(cubit.state().frameVisibilityState.visibleFramesCount, 9) << "hiding leaves the others as they were";
}

TEST_F(SelectionFixture, NewlyLoadedFramesAndIgnoredRequests) {
  cubit.onLoadedFramesChanged(loaded(0, 14), key(3));
  EXPECT_EQ(at(12), V::hidden);
  EXPECT_EQ(cubit.state().selectedFrameState.currentFrameIndexInTimeline, 3);
  cubit.toggleMapMode();
  cubit.onLoadedFramesChanged(loaded(0, 19), key(3));
  EXPECT_EQ(at(17), V::visible);

  const auto before = cubit.state();
  cubit.goToFrameAtTimelineIndex(3);
  cubit.goToFrameAtTimelineIndex(-1);
  cubit.goToFrameAtTimelineIndex(20);
  EXPECT_EQ(cubit.state(), before);
  cubit.goToFirstFrame();
  const auto atFirst = cubit.state();
  cubit.goToPreviousFrame();
  EXPECT_EQ(cubit.state(), atFirst);

  // A frame that is not loaded is selected at timeline index -1; the next step goes to 0.
  cubit.goToFrame(key(50));
  EXPECT_EQ(cubit.state().selectedFrameState.currentFrameIndexInTimeline, -1);
  cubit.goToNextFrame();
  EXPECT_EQ(cubit.state().selectedFrameState.frame, key(0));
  cubit.clear();
  EXPECT_FALSE(cubit.state().selectedFrameState.frame);
}

}  // namespace
}  // namespace ostrel_common
