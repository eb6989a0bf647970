#include "annotation_editor/src/lidar/categories_visibility/segmentation_categories_visibility_cubit.h"

#include <gtest/gtest.h>

#include "platform/async/fake_time.h"

namespace annotation_editor {
namespace {

constexpr auto kShown = SegmentationCategoryVisibility::visible;
constexpr auto kHidden = SegmentationCategoryVisibility::hidden;

struct RecordingPointCloud : CategoriesVisibilityListener {
  void onCategoriesVisibilityChanged(const CategoriesVisibilityMap& map) override { received.push_back(map); }
  std::vector<CategoriesVisibilityMap> received;
};

TEST(SegmentationCategoriesVisibility, ToggleIsolateAndClear) {
  SegmentationCategoriesVisibilityCubit cubit({{1, kShown}, {2, kShown}, {3, kShown}});
  EXPECT_FALSE(cubit.state().hasHiddenCategories);
  RecordingPointCloud pointCloud;
  SegmentationCategoryVisibilityChangeApplier applier(cubit, pointCloud);

  cubit.toggleCategoryVisibility(2);
  EXPECT_EQ(cubit.state(), (SegmentationCategoriesVisibilityState{{{1, kShown}, {2, kHidden}, {3, kShown}}, true}));
  cubit.toggleCategoryVisibility(2);
  EXPECT_FALSE(cubit.state().hasHiddenCategories);
  EXPECT_EQ(pointCloud.received.size(), 2u);

  // A code the map does not know: every category hides, and none is added.
  cubit.isolateCategory(9);
  EXPECT_EQ(cubit.state(), (SegmentationCategoriesVisibilityState{{{1, kHidden}, {2, kHidden}, {3, kHidden}}, true}));
  cubit.isolateCategory(3);
  EXPECT_EQ(pointCloud.received.back(), (CategoriesVisibilityMap{{1, kHidden}, {2, kHidden}, {3, kShown}}));

  cubit.clearHiddenCategories();
  EXPECT_FALSE(cubit.state().hasHiddenCategories);
  const auto announced = pointCloud.received.size();
  cubit.clearHiddenCategories();  // nothing hidden: nothing new
  EXPECT_EQ(pointCloud.received.size(), announced);

  SegmentationCategoriesVisibilityCubit single({{5, kShown}});
  single.isolateCategory(5);
  EXPECT_TRUE(single.state().hasHiddenCategories);
  SegmentationCategoriesVisibilityCubit startsHidden({{5, kHidden}});
  EXPECT_TRUE(startsHidden.state().hasHiddenCategories);
}

TEST(InstanceVisibility, ChangesCountPerMillisecond) {
  platform::FakeClock clock;
  InstanceVisibilityCubit cubit(&clock);
  int published = 0;
  auto subscription = cubit.listen([&published](const auto&) { ++published; });
  clock.advance(std::chrono::milliseconds(1));
  cubit.toggleInstanceVisibility(7);
  EXPECT_TRUE(cubit.state().isHidden(7));
  // A second change in the same millisecond is not published.
  cubit.toggleInstanceVisibility(8);
  EXPECT_EQ(published, 1);
  EXPECT_FALSE(cubit.state().isHidden(8));

  clock.advance(std::chrono::milliseconds(1));
  cubit.toggleInstanceVisibility(7);
  EXPECT_FALSE(cubit.state().isHidden(7));
  clock.advance(std::chrono::milliseconds(1));
  cubit.toggleInstanceVisibility(40);  // another row
  clock.advance(std::chrono::milliseconds(1));
  cubit.isolateInstance(2, {1, 2, 3});
  EXPECT_EQ(cubit.state().hiddenInstanceIds, (std::set<int>{1, 3}));
  clock.advance(std::chrono::milliseconds(1));
  cubit.showAllInstances();
  EXPECT_TRUE(cubit.state().hiddenInstanceIds.empty());
  EXPECT_EQ(published, 5);
}

}  // namespace
}  // namespace annotation_editor
