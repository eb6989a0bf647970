#include "varnook/analytics/machine_profile/machine_telemetry.h"

#include "ostrel_common/utils/production_print.h"
#include "varnook/analytics/event_queue/analytics_event_queue.h"

namespace varnook::analytics {

MachineTelemetry::MachineTelemetry(std::string machineId, std::shared_ptr<AnalyticsEventQueue> queue,
                                   ProfileCollector collector)
    : machineId_(std::move(machineId)), queue_(std::move(queue)), collector_(std::move(collector)) {}

MachineTelemetry::~MachineTelemetry() { detach(); }

void MachineTelemetry::attach() {
  detach();
  handler_ = ostrel_common::SegmentationTelemetry::installSink(
      [queue = queue_, machineId = machineId_](const ostrel_common::SegmentationTelemetryEvent& event) {
        // The back-end's own event name is not passed on: every model event is a model load.
        nlohmann::ordered_json properties =
            event.properties.is_object() ? event.properties : nlohmann::ordered_json::object();
        properties["machine_id"] = machineId;
        queue->enqueue("ai_model_load", properties, /*includeStaff=*/true);
      });
}

void MachineTelemetry::detach() {
  if (!handler_) return;
  ostrel_common::SegmentationTelemetry::clearSinkIf(handler_);
  handler_.reset();
}

void MachineTelemetry::reportMachineProfileOnce(const std::string& userKey) {
  if (!reportedUsers_.insert(userKey).second) return;
  try {
    if (!collector_) throw std::runtime_error("no profile collector");
    queue_->enqueue("machine_profile", collector_(machineId_).toProperties(), /*includeStaff=*/true);
  } catch (const std::exception& e) {
    ostrel_common::productionPrint(std::string("MachineTelemetry: machine profile collection failed: ") + e.what());
  }
}

}  // namespace varnook::analytics
