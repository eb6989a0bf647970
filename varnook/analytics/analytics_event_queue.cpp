#include "varnook/analytics/analytics_event_queue.h"

#include "ostrel_telemetry/telemetry.h"

namespace varnook::analytics {

AnalyticsEventQueue::AnalyticsEventQueue(StaffCheck isStaffUser) : isStaffUser_(std::move(isStaffUser)) {}

void AnalyticsEventQueue::enqueue(const std::string& type, const nlohmann::ordered_json& properties,
                                  bool includeStaff) noexcept {
  try {
    if (!enabled_) return;
    if (!includeStaff && isStaffUser_ && isStaffUser_()) return;
    AnalyticsEvent event{type, properties.is_object() ? properties : nlohmann::ordered_json::object()};
    pending_.push_back(std::move(event));
  } catch (const std::exception& e) {
    ostrel_telemetry::debugPrint(std::string("AnalyticsEventQueue: event dropped: ") + e.what());
  } catch (...) {
    ostrel_telemetry::debugPrint("AnalyticsEventQueue: event dropped");
  }
}

void AnalyticsEventQueue::flush(const BatchSender& send) {
  if (pending_.empty() || !send) return;
  std::vector<AnalyticsEvent> batch = std::move(pending_);
  pending_.clear();
  try {
    send(batch);
  } catch (...) {
    // Put the batch back in front of what was queued while sending.
    batch.insert(batch.end(), std::make_move_iterator(pending_.begin()), std::make_move_iterator(pending_.end()));
    pending_ = std::move(batch);
    throw;
  }
}

}  // namespace varnook::analytics
