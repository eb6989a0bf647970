#pragma once
// Machine-level analytics: a profile of the machine once per user and run, and the
// segmentation back-ends' model loads as "ai_model_load" events carrying the machine id. Staff
// machines are counted too.
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "ostrel_common/ai_segmentation/segmentation_service.h"
#include "varnook/analytics/machine_profile/machine_profile.h"

namespace varnook::analytics {

class AnalyticsEventQueue;

class MachineTelemetry {
 public:
  using ProfileCollector = std::function<MachineProfile(const std::string& machineId)>;

  MachineTelemetry(std::string machineId, std::shared_ptr<AnalyticsEventQueue> queue,
                   ProfileCollector collector = collectMachineProfile);
  ~MachineTelemetry();
  MachineTelemetry(const MachineTelemetry&) = delete;
  MachineTelemetry& operator=(const MachineTelemetry&) = delete;

  // Takes over the segmentation telemetry slot, replacing whatever handler was there.
  void attach();
  // Empties the slot, but only while it still holds this instance's handler.
  void detach();
  // "machine_profile", the first time this run for the user; a failed collection is not retried.
  void reportMachineProfileOnce(const std::string& userKey);

 private:
  std::string machineId_;
  std::shared_ptr<AnalyticsEventQueue> queue_;
  ProfileCollector collector_;
  std::set<std::string> reportedUsers_;
  std::shared_ptr<ostrel_common::SegmentationTelemetry::Sink> handler_;
};

}  // namespace varnook::analytics
