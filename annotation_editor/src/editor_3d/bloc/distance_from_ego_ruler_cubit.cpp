#include "annotation_editor/src/editor_3d/bloc/distance_from_ego_ruler_cubit.h"

#include <algorithm>

#include "annotation_editor/src/common/utils/uid_generator.h"

namespace annotation_editor {

namespace {
constexpr std::uint32_t kPalette[] = {0xFF00FF00, 0xFF00FFFF, 0xFFFFFF00, 0xFFFF00FF, 0xFFFF8800};
}

std::optional<double> DistanceFromEgoRulerCubitState::effectiveFilterDistance() const {
  std::optional<double> largest;
  for (const auto& b : barriers) {
    if (b.enabled && (!largest || b.distance > *largest)) largest = b.distance;
  }
  return largest;
}

DistanceFromEgoRulerCubit::DistanceFromEgoRulerCubit(bool globalBarriersEnabled, double initialBarrierDistance)
    : Cubit({globalBarriersEnabled, true,
             {DistanceBarrier{UidGenerator::getUid(), initialBarrierDistance, globalBarriersEnabled, kPalette[0]}}}) {}

void DistanceFromEgoRulerCubit::toggleBarrierEnabled() { setBarrierEnabled(!state().globalBarriersEnabled); }

void DistanceFromEgoRulerCubit::setBarrierEnabled(bool enabled) {
  auto next = state();
  next.globalBarriersEnabled = enabled;
  emit(next);
}

void DistanceFromEgoRulerCubit::toggleShowPointsOutside() {
  auto next = state();
  next.showPointsOutside = !next.showPointsOutside;
  emit(next);
}

void DistanceFromEgoRulerCubit::addBarrier(double distance) {
  if (findBarrierByDistance(distance)) return;
  auto next = state();
  next.barriers.push_back({UidGenerator::getUid(), distance, true, kPalette[next.barriers.size() % 5]});
  std::stable_sort(next.barriers.begin(), next.barriers.end(),
                   [](const DistanceBarrier& a, const DistanceBarrier& b) { return a.distance < b.distance; });
  emit(next);
}

void DistanceFromEgoRulerCubit::removeBarrier(const std::string& id) {
  auto next = state();
  std::erase_if(next.barriers, [&id](const DistanceBarrier& b) { return b.id == id; });
  emit(next);
}

void DistanceFromEgoRulerCubit::toggleBarrierEnabledById(const std::string& id) {
  auto next = state();
  for (auto& b : next.barriers) {
    if (b.id == id) b = b.copyWith(!b.enabled);
  }
  emit(next);
}

std::optional<DistanceBarrier> DistanceFromEgoRulerCubit::findBarrierByDistance(double distance) const {
  for (const auto& b : state().barriers) {
    if (b.distance == distance) return b;
  }
  return std::nullopt;
}

void DistanceFromEgoRulerCubit::toggleOrAddBarrier(double distance) {
  if (const auto existing = findBarrierByDistance(distance)) {
    toggleBarrierEnabledById(existing->id);
  } else {
    addBarrier(distance);
  }
}

}  // namespace annotation_editor
