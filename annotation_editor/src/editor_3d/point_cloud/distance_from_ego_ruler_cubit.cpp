#include "annotation_editor/src/editor_3d/point_cloud/distance_from_ego_ruler_cubit.h"

#include <algorithm>
#include <iterator>

#include "annotation_editor/src/common/utils/uid_generator.h"

namespace annotation_editor {

std::optional<double> DistanceFromEgoRulerCubitState::effectiveFilterDistance() const {
  std::optional<double> largest;
  for (const auto& barrier : barriers)
    if (barrier.enabled && (!largest || barrier.distance > *largest)) largest = barrier.distance;
  return largest;
}

DistanceFromEgoRulerCubit::DistanceFromEgoRulerCubit(bool barriersEnabled, double initialBarrierDistance)
    : Cubit({barriersEnabled, true, {{UidGenerator::getUid(), initialBarrierDistance, barriersEnabled, kPalette[0]}}}) {}

void DistanceFromEgoRulerCubit::toggleBarrierEnabled() { setBarrierEnabled(!state().globalBarriersEnabled); }

void DistanceFromEgoRulerCubit::setBarrierEnabled(bool enabled) {
  auto next = state();
  next.globalBarriersEnabled = enabled;
  emit(std::move(next));
}

void DistanceFromEgoRulerCubit::toggleShowPointsOutside() {
  auto next = state();
  next.showPointsOutside = !next.showPointsOutside;
  emit(std::move(next));
}

void DistanceFromEgoRulerCubit::addBarrier(double distance) {
  if (findBarrierByDistance(distance)) return;
  auto next = state();
  const auto color = kPalette[next.barriers.size() % std::size(kPalette)];
  next.barriers.push_back({UidGenerator::getUid(), distance, true, color});
  std::stable_sort(next.barriers.begin(), next.barriers.end(),
                   [](const DistanceBarrier& a, const DistanceBarrier& b) { return a.distance < b.distance; });
  emit(std::move(next));
}

void DistanceFromEgoRulerCubit::removeBarrier(const std::string& id) {
  auto next = state();
  std::erase_if(next.barriers, [&id](const DistanceBarrier& b) { return b.id == id; });
  emit(std::move(next));
}

void DistanceFromEgoRulerCubit::toggleBarrierEnabledById(const std::string& id) {
  auto next = state();
  for (auto& barrier : next.barriers)
    if (barrier.id == id) barrier = barrier.copyWith(!barrier.enabled);
  emit(std::move(next));
}

std::optional<DistanceBarrier> DistanceFromEgoRulerCubit::findBarrierByDistance(double distance) const {
  for (const auto& barrier : state().barriers)
    if (barrier.distance == distance) return barrier;
  return std::nullopt;
}

void DistanceFromEgoRulerCubit::toggleOrAddBarrier(double distance) {
  if (auto existing = findBarrierByDistance(distance)) {
    toggleBarrierEnabledById(existing->id);
  } else {
    addBarrier(distance);
  }
}

}  // namespace annotation_editor
