#include "annotation_editor/src/lidar/cuboid_grouping/cuboid_grouping_cubit.h"

#include <algorithm>
#include <map>

#include "annotation_editor/src/common/utils/figure_classification_result_forest_utils.h"

namespace annotation_editor {

bool operator==(const CuboidGroup& a, const CuboidGroup& b) {
  return a.key == b.key && a.visibleCount == b.visibleCount && a.hiddenCount == b.hiddenCount &&
         std::equal(a.cuboids.begin(), a.cuboids.end(), b.cuboids.begin(), b.cuboids.end(),
                    [](const CuboidFigure& x, const CuboidFigure& y) {
                      return x == y || (x && y && static_cast<const ValueObject&>(*x) == static_cast<const ValueObject&>(*y));
                    });
}

namespace {

std::string groupKey(const LidarCuboidInstanceFigure& figure, const CuboidGroupMode& mode) {
  if (const auto* byClassification = std::get_if<CuboidGroupByClassification>(&mode)) {
    const auto* result =
        TrafficLightStateColorUtils::findClassificationByName(figure.results(), byClassification->classificationName);
    return result && result->label ? result->label->labelName : kUnclassifiedGroupKey;
  }
  const auto& object = figure.data().annotationObject;
  return object ? object->objectName : kUnlabeledGroupKey;
}

bool isNoAnswerKey(const std::string& key) { return key == kUnclassifiedGroupKey || key == kUnlabeledGroupKey; }

void collectClassificationNames(const ClassificationForest& forest, std::set<std::string>& names) {
  for (const auto& result : forest) {
    if (result.stationConfig && result.stationConfig->classificationBy()) {
      names.insert(result.stationConfig->classificationBy()->classificationByName);
    }
    collectClassificationNames(result.childResults, names);
  }
}

}  // namespace

std::vector<CuboidGroup> groupCuboids(const std::vector<CuboidFigure>& cuboids, const CuboidUidSet& hiddenUids,
                                      const CuboidGroupMode& mode) {
  std::vector<std::string> keys;
  std::map<std::string, std::vector<CuboidFigure>> members;
  for (const auto& figure : cuboids) {
    if (!figure) continue;
    const auto key = groupKey(*figure, mode);
    auto& list = members[key];
    if (list.empty()) keys.push_back(key);
    list.push_back(figure);
  }
  std::stable_sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
    if (isNoAnswerKey(a) != isNoAnswerKey(b)) return isNoAnswerKey(b);
    return a < b;
  });
  std::vector<CuboidGroup> groups;
  for (const auto& key : keys) {
    auto& list = members[key];
    const auto hidden = std::count_if(list.begin(), list.end(), [&](const CuboidFigure& figure) {
      const auto uid = figure->data().trackingUid();
      return uid && hiddenUids.count(*uid) != 0;
    });
    const int size = static_cast<int>(list.size());
    groups.push_back({key, std::move(list), size - static_cast<int>(hidden), static_cast<int>(hidden)});
  }
  return groups;
}

std::vector<CuboidGroupMode> availableCuboidGroupModes(const std::vector<CuboidFigure>& cuboids) {
  std::set<std::string> names;
  for (const auto& figure : cuboids) {
    if (figure) collectClassificationNames(figure->results(), names);
  }
  std::vector<CuboidGroupMode> modes{CuboidGroupByLabel{}};
  for (const auto& name : names) modes.push_back(CuboidGroupByClassification{name});
  return modes;
}

void CuboidGroupingCubit::regroupWith(CuboidGroupingState next) {
  next.groups = groupCuboids(cuboids_, next.hiddenCuboidUids, next.groupMode);
  emit(std::move(next));
}

void CuboidGroupingCubit::updateCuboids(std::vector<CuboidFigure> cuboids) {
  cuboids_ = std::move(cuboids);
  regroupWith(state());
}

void CuboidGroupingCubit::updateHiddenCuboidUids(const CuboidUidSet& uids) {
  if (uids == state().hiddenCuboidUids) return;
  auto next = state();
  next.hiddenCuboidUids = uids;
  regroupWith(std::move(next));
}

void CuboidGroupingCubit::changeGroupMode(const CuboidGroupMode& mode) {
  auto next = state();
  next.groupMode = mode;
  next.expandedGroupKeys.clear();
  emit(next);
  regroupWith(std::move(next));
}

void CuboidGroupingCubit::toggleGroupExpanded(const std::string& key) {
  auto next = state();
  if (!next.expandedGroupKeys.erase(key)) next.expandedGroupKeys.insert(key);
  emit(std::move(next));
}

const CuboidGroup* CuboidGroupingCubit::findGroup(const std::string& key) const {
  const auto& groups = state().groups;
  const auto it = std::find_if(groups.begin(), groups.end(), [&](const CuboidGroup& g) { return g.key == key; });
  return it == groups.end() ? nullptr : &*it;
}

void CuboidGroupingCubit::isolateGroup(const std::string& key) {
  const auto* group = findGroup(key);
  if (!group) return;
  CuboidUidSet uids;
  for (const auto& figure : group->cuboids) {
    if (const auto uid = figure->data().trackingUid()) uids.insert(*uid);
  }
  manager_.setGroupIsolation(uids);
  syncHiddenUids();
}

void CuboidGroupingCubit::toggleGroupVisibility(const std::string& key) {
  const auto* group = findGroup(key);
  if (!group) return;
  const bool show = group->hiddenCount != 0;
  // Copied: the manager's hidden-set listener may publish a new state of this holder meanwhile.
  const auto cuboids = group->cuboids;
  for (const auto& figure : cuboids) {
    if (const auto uid = figure->data().trackingUid()) manager_.changeCuboidVisibility(*uid, show);
  }
  syncHiddenUids();
}

void CuboidGroupingCubit::showAll() {
  manager_.showAllCuboids();
  syncHiddenUids();
}

void CuboidGroupingCubit::syncHiddenUids() {
  auto next = state();
  next.hiddenCuboidUids = manager_.effectiveHiddenCuboidUids();
  regroupWith(std::move(next));
}

}  // namespace annotation_editor
