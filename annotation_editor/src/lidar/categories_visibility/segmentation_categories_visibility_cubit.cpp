#include "annotation_editor/src/lidar/categories_visibility/segmentation_categories_visibility_cubit.h"

#include <algorithm>

namespace annotation_editor {

namespace {

bool anyHidden(const CategoriesVisibilityMap& map) {
  return std::any_of(map.begin(), map.end(),
                     [](const auto& entry) { return entry.second == SegmentationCategoryVisibility::hidden; });
}

}  // namespace

SegmentationCategoriesVisibilityCubit::SegmentationCategoriesVisibilityCubit(CategoriesVisibilityMap initial)
    : Cubit({initial, anyHidden(initial)}) {}

void SegmentationCategoriesVisibilityCubit::toggleCategoryVisibility(int category) {
  auto map = state().visibilityByCategory;
  for (auto& [code, visibility] : map) {
    if (code != category) continue;
    visibility = visibility == SegmentationCategoryVisibility::visible ? SegmentationCategoryVisibility::hidden
                                                                       : SegmentationCategoryVisibility::visible;
  }
  const bool hidden = anyHidden(map);
  emit({std::move(map), hidden});
}

void SegmentationCategoriesVisibilityCubit::isolateCategory(int category) {
  auto map = state().visibilityByCategory;
  for (auto& [code, visibility] : map) {
    visibility = code == category ? SegmentationCategoryVisibility::visible : SegmentationCategoryVisibility::hidden;
  }
  emit({std::move(map), true});
}

void SegmentationCategoriesVisibilityCubit::clearHiddenCategories() {
  auto map = state().visibilityByCategory;
  for (auto& entry : map) entry.second = SegmentationCategoryVisibility::visible;
  emit({std::move(map), false});
}

InstanceVisibilityCubit::InstanceVisibilityCubit(const platform::Clock* clock)
    : Cubit({{}, (clock ? *clock : platform::SystemClock::instance()).nowEpochMs()}),
      clock_(clock ? *clock : platform::SystemClock::instance()) {}

void InstanceVisibilityCubit::publish(std::set<int> hidden) { emit({std::move(hidden), clock_.nowEpochMs()}); }

void InstanceVisibilityCubit::toggleInstanceVisibility(int instanceId) {
  auto hidden = state().hiddenInstanceIds;
  if (!hidden.erase(instanceId)) hidden.insert(instanceId);
  publish(std::move(hidden));
}

void InstanceVisibilityCubit::isolateInstance(int instanceId, const std::vector<int>& rowInstanceIds) {
  std::set<int> hidden(rowInstanceIds.begin(), rowInstanceIds.end());
  hidden.erase(instanceId);
  publish(std::move(hidden));
}

void InstanceVisibilityCubit::showAllInstances() { publish({}); }

SegmentationCategoryVisibilityChangeApplier::SegmentationCategoryVisibilityChangeApplier(
    const SegmentationCategoriesVisibilityCubit& categories, CategoriesVisibilityListener& pointCloud)
    : subscription_(categories.listen([&pointCloud](const SegmentationCategoriesVisibilityState& state) {
        pointCloud.onCategoriesVisibilityChanged(state.visibilityByCategory);
      })) {}

}  // namespace annotation_editor
