#pragma once
// The application's analytics for the shared packages: every event goes to the event queue.
#include <memory>

#include "ostrel_common/navigation/common_analytics.h"

namespace varnook::analytics {

class AnalyticsEventQueue;

class CommonAnalyticsJx : public ostrel_common::CommonAnalytics {
 public:
  explicit CommonAnalyticsJx(std::shared_ptr<AnalyticsEventQueue> queue) : queue_(std::move(queue)) {}

  void trackEvent(const ostrel_common::AnalyticsEvent& event) override;
  void trackPlatformSpecificEvent(const ostrel_common::AnalyticsEvent& event, bool includeStaff = false) override;

 private:
  std::shared_ptr<AnalyticsEventQueue> queue_;
};

}  // namespace varnook::analytics
