#pragma once
// Forwards the segmentation back-ends' telemetry to analytics as "ai_model_load" events that
// carry this machine's identity. Staff machines are counted too.
#include <functional>
#include <memory>
#include <string>

#include "ostrel_common/ai_segmentation/segmentation_service.h"

namespace platform {
class SyncPreferenceStore;
}

namespace varnook::analytics {

class AnalyticsEventQueue;

class MachineTelemetry {
 public:
  MachineTelemetry(std::shared_ptr<AnalyticsEventQueue> queue, std::function<std::string()> machineId);
  ~MachineTelemetry();
  MachineTelemetry(const MachineTelemetry&) = delete;
  MachineTelemetry& operator=(const MachineTelemetry&) = delete;

  // Takes over the segmentation telemetry slot, replacing whatever handler was there.
  void attach();
  // Empties the slot, but only while it still holds this instance's handler.
  void detach();

 private:
  std::shared_ptr<AnalyticsEventQueue> queue_;
  std::function<std::string()> machineId_;
  std::shared_ptr<ostrel_common::SegmentationTelemetry::Sink> handler_;
};

}  // namespace varnook::analytics
