#include "varnook/analytics/machine_telemetry.h"

#include <QUuid>

#include "ostrel_telemetry/telemetry.h"
#include "platform/preferences/preference_store.h"
#include "varnook/analytics/event_queue/analytics_event_queue.h"

namespace varnook::analytics {

namespace {
constexpr const char* kMachineIdKey = "ostrel_machine_id";
}

MachineTelemetry::MachineTelemetry(std::shared_ptr<AnalyticsEventQueue> queue, std::function<std::string()> machineId)
    : queue_(std::move(queue)), machineId_(std::move(machineId)) {}

MachineTelemetry::~MachineTelemetry() { detach(); }

void MachineTelemetry::attach() {
  detach();
  handler_ = ostrel_common::SegmentationTelemetry::installSink(
      [queue = queue_, machineId = machineId_](const ostrel_common::SegmentationTelemetryEvent& event) {
        // The back-end's own event name is not passed on: every model event is a model load.
        nlohmann::ordered_json properties =
            event.properties.is_object() ? event.properties : nlohmann::ordered_json::object();
        properties["machine_id"] = machineId ? machineId() : std::string();
        queue->enqueue("ai_model_load", properties, /*includeStaff=*/true);
      });
}

void MachineTelemetry::detach() {
  if (!handler_) return;
  ostrel_common::SegmentationTelemetry::clearSinkIf(handler_);
  handler_.reset();
}

}  // namespace varnook::analytics
