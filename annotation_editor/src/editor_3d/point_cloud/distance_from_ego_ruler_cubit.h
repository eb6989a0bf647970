#pragma once
// Rings at chosen distances around the ego vehicle, and the distance beyond which the point cloud
// may hide its points. One holder per lidar view host; nothing is saved.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/state/cubit.h"

namespace annotation_editor {

struct DistanceBarrier {
  std::string id;
  double distance = 0;  // metres from the ego vehicle
  bool enabled = true;
  std::uint32_t color = 0xFF00FF00;  // ARGB
  bool operator==(const DistanceBarrier&) const = default;

  DistanceBarrier copyWith(std::optional<bool> enabledValue) const {
    auto copy = *this;
    if (enabledValue) copy.enabled = *enabledValue;
    return copy;
  }
};

struct DistanceFromEgoRulerCubitState {
  bool globalBarriersEnabled = false;
  bool showPointsOutside = true;
  std::vector<DistanceBarrier> barriers;  // ascending distance, at most one per distance
  bool operator==(const DistanceFromEgoRulerCubitState&) const = default;

  static constexpr double kDefaultDistance = 250;
  // The largest distance among the enabled rings, whether or not they are displayed.
  std::optional<double> effectiveFilterDistance() const;
  double distance() const { return effectiveFilterDistance().value_or(kDefaultDistance); }
};

class DistanceFromEgoRulerCubit : public platform::Cubit<DistanceFromEgoRulerCubitState> {
 public:
  // Ring colours by the number of rings already there, cycling.
  static constexpr std::uint32_t kPalette[] = {0xFF00FF00, 0xFF00FFFF, 0xFFFFFF00, 0xFFFF00FF, 0xFFFF8800};

  explicit DistanceFromEgoRulerCubit(bool barriersEnabled,
                                     double initialBarrierDistance = DistanceFromEgoRulerCubitState::kDefaultDistance);

  void toggleBarrierEnabled();
  void setBarrierEnabled(bool enabled);
  void toggleShowPointsOutside();
  // No-op when a ring already stands at exactly this distance.
  void addBarrier(double distance);
  void removeBarrier(const std::string& id);
  void toggleBarrierEnabledById(const std::string& id);
  std::optional<DistanceBarrier> findBarrierByDistance(double distance) const;
  void toggleOrAddBarrier(double distance);
};

}  // namespace annotation_editor
