#pragma once
// Distance rings around the ego vehicle, and whether points beyond the outermost enabled ring
// are hidden. Nothing here is saved.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/state/cubit.h"

namespace annotation_editor {

struct DistanceBarrier {
  std::string id;       // a random version-4 UUID
  double distance = 0;  // world units around the ego vehicle
  bool enabled = true;
  std::uint32_t color = 0xFF00FF00;  // ARGB
  DistanceBarrier copyWith(bool newEnabled) const { return {id, distance, newEnabled, color}; }
  bool operator==(const DistanceBarrier&) const = default;
};

struct DistanceFromEgoRulerCubitState {
  bool globalBarriersEnabled = false;
  bool showPointsOutside = true;
  std::vector<DistanceBarrier> barriers;  // by ascending distance, one per distance

  // The largest distance among the enabled rings (the display switch does not matter).
  std::optional<double> effectiveFilterDistance() const;
  double distance() const { return effectiveFilterDistance().value_or(250); }
  bool operator==(const DistanceFromEgoRulerCubitState&) const = default;
};

class DistanceFromEgoRulerCubit : public platform::Cubit<DistanceFromEgoRulerCubitState> {
 public:
  explicit DistanceFromEgoRulerCubit(bool globalBarriersEnabled, double initialBarrierDistance = 250);

  void toggleBarrierEnabled();
  void setBarrierEnabled(bool enabled);
  void toggleShowPointsOutside();
  void addBarrier(double distance);
  void removeBarrier(const std::string& id);
  void toggleBarrierEnabledById(const std::string& id);
  std::optional<DistanceBarrier> findBarrierByDistance(double distance) const;
  void toggleOrAddBarrier(double distance);
};

}  // namespace annotation_editor
