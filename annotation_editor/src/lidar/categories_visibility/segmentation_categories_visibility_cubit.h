#pragma once
// Which segmentation categories and instances of a segmented point cloud are shown. Hidden ones
// are flagged in the point cloud by its manager; nothing here is stored, so a new viewer starts
// with everything visible.
#include <cstdint>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "platform/async/clock.h"
#include "platform/state/cubit.h"

namespace annotation_editor {

enum class SegmentationCategoryVisibility { visible, hidden };

// Category code to visibility, in insertion order.
using CategoriesVisibilityMap = std::vector<std::pair<int, SegmentationCategoryVisibility>>;

struct SegmentationCategoriesVisibilityState {
  CategoriesVisibilityMap visibilityByCategory;
  bool hasHiddenCategories = false;
  bool operator==(const SegmentationCategoriesVisibilityState&) const = default;
};

class SegmentationCategoriesVisibilityCubit : public platform::Cubit<SegmentationCategoriesVisibilityState> {
 public:
  explicit SegmentationCategoriesVisibilityCubit(CategoriesVisibilityMap initial);

  // A code the map does not hold is left alone.
  void toggleCategoryVisibility(int category);
  // Only `category` visible; a code the map does not hold is not added, so every category hides.
  void isolateCategory(int category);
  void clearHiddenCategories();
};

// Two states are equal exactly when they were made in the same millisecond.
struct InstanceVisibilityState {
  std::set<int> hiddenInstanceIds;
  std::int64_t createdAtMs = 0;
  bool isHidden(int instanceId) const { return hiddenInstanceIds.contains(instanceId); }
  bool operator==(const InstanceVisibilityState& o) const { return createdAtMs == o.createdAtMs; }
};

class InstanceVisibilityCubit : public platform::Cubit<InstanceVisibilityState> {
 public:
  // `clock` defaults to the system clock.
  explicit InstanceVisibilityCubit(const platform::Clock* clock = nullptr);

  void toggleInstanceVisibility(int instanceId);
  // Hides the other instances of the same category row; instances of other rows are shown again.
  void isolateInstance(int instanceId, const std::vector<int>& rowInstanceIds);
  void showAllInstances();

 private:
  void publish(std::set<int> hidden);
  const platform::Clock& clock_;
};

// Told about every change of the categories' visibility (the point cloud manager).
class CategoriesVisibilityListener {
 public:
  virtual ~CategoriesVisibilityListener() = default;
  virtual void onCategoriesVisibilityChanged(const CategoriesVisibilityMap& visibilityByCategory) = 0;
};

// Passes every new category state on to the point cloud manager while it lives.
class SegmentationCategoryVisibilityChangeApplier {
 public:
  SegmentationCategoryVisibilityChangeApplier(const SegmentationCategoriesVisibilityCubit& categories,
                                              CategoriesVisibilityListener& pointCloud);

 private:
  platform::Subscription subscription_;
};

}  // namespace annotation_editor
