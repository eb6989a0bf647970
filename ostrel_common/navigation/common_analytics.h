#pragma once
// Analytics as the shared packages see it: the application implements it and provides it in the
// dependency tree; shared code reaches it through CommonAnalytics::of.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {
class Registry;
}

namespace ostrel_common {

// One analytics event: its type name and its properties (a JSON object).
struct AnalyticsEvent {
  std::string type;
  nlohmann::ordered_json properties = nlohmann::ordered_json::object();
  bool operator==(const AnalyticsEvent&) const = default;
};

class CommonAnalytics {
 public:
  virtual ~CommonAnalytics() = default;

  // The implementation the application provides; throws platform::ProviderNotFoundError when none is.
  static std::shared_ptr<CommonAnalytics> of(platform::Registry& registry);

  // An event the shared packages define; staff users are not counted.
  virtual void trackEvent(const AnalyticsEvent& event) = 0;
  // An event of the application itself; staff users only when `includeStaff`.
  virtual void trackPlatformSpecificEvent(const AnalyticsEvent& event, bool includeStaff = false) = 0;
};

}  // namespace ostrel_common
