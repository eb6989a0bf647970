#pragma once
// Usage events of the user's interactions: navigation menu choices, applied dataset filters,
// started exports and opened features. Staff users are left out.
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace varnook::analytics {

class AnalyticsEventQueue;

class InteractionTracker {
 public:
  explicit InteractionTracker(std::shared_ptr<AnalyticsEventQueue> queue) : queue_(std::move(queue)) {}

  // "jx_menu_selection" of the left navigation.
  void trackMenuSelection(const std::string& selectedItem);
  // "jx_filter_applied" with the dataset filter's value.
  void trackFilterApplied(const std::string& filterValue);
  // "jx_export_initiated" with the chosen format.
  void trackExport(const std::string& exportType);
  // "jx_feature_used"; the given properties come last and win over the base ones.
  void trackFeatureUsed(const std::string& featureName, const nlohmann::ordered_json& properties,
                        const std::optional<std::string>& screenName = std::nullopt);

 private:
  void track(const std::string& eventType, const std::string& screenName, nlohmann::ordered_json properties);

  std::shared_ptr<AnalyticsEventQueue> queue_;
};

}  // namespace varnook::analytics
