#include "varnook/analytics/interaction/interaction_tracker.h"

#include <nlohmann/json.hpp>

#include "varnook/analytics/event_queue/analytics_event_queue.h"
#include "varnook/analytics/identity/analytics_identity.h"

namespace varnook::analytics {

using Json = nlohmann::ordered_json;

void InteractionTracker::track(const std::string& eventType, const std::string& screenName, Json properties) {
  if (!queue_) return;
  Json data{{"screen_name", screenName}, {"app_instance_token", AnalyticsIdentity::appInstanceToken()}};
  for (auto& [key, value] : properties.items()) data[key] = std::move(value);
  queue_->enqueue(eventType, data);
}

void InteractionTracker::trackMenuSelection(const std::string& selectedItem) {
  track("jx_menu_selection", "", Json{{"menu_id", "left_nav"}, {"selected_item", selectedItem}});
}

void InteractionTracker::trackFilterApplied(const std::string& filterValue) {
  track("jx_filter_applied", "", Json{{"filter_name", "dataset_filter"}, {"filter_value", filterValue}});
}

void InteractionTracker::trackExport(const std::string& exportType) {
  track("jx_export_initiated", "", Json{{"export_type", exportType}});
}

void InteractionTracker::trackFeatureUsed(const std::string& featureName, const Json& properties,
                                          const std::optional<std::string>& screenName) {
  Json data{{"feature_name", featureName}};
  if (properties.is_object()) {
    for (const auto& [key, value] : properties.items()) data[key] = value;
  }
  track("jx_feature_used", screenName.value_or(""), std::move(data));
}

}  // namespace varnook::analytics
