#include "varnook/analytics/common_analytics_jx.h"

#include "varnook/analytics/event_queue/analytics_event_queue.h"

namespace varnook::analytics {

void CommonAnalyticsJx::trackEvent(const ostrel_common::AnalyticsEvent& event) {
  queue_->enqueue(event.type, event.properties);
}

void CommonAnalyticsJx::trackPlatformSpecificEvent(const ostrel_common::AnalyticsEvent& event, bool includeStaff) {
  queue_->enqueue(event.type, event.properties, includeStaff);
}

}  // namespace varnook::analytics
