#pragma once
// Whether the server has announced that this build is older than the oldest it accepts. Once
// required, an upgrade stays required for the rest of the process.
#include <memory>

#include "ostrel_api/client/version_monitor.h"
#include "platform/state/cubit.h"

namespace varnook {

struct UpgradeState {
  bool upgradeRequired = false;
  bool operator==(const UpgradeState&) const = default;
};

class UpgradeCubit : public platform::Cubit<UpgradeState> {
 public:
  // Listens to the monitor of the REST client (the process-wide one by default).
  explicit UpgradeCubit(
      std::shared_ptr<ostrel_api::JxVersionMonitor> monitor = ostrel_api::JxVersionMonitor::instance());
  void close() override;

 private:
  std::shared_ptr<ostrel_api::JxVersionMonitor> monitor_;
  platform::Subscription subscription_;
};

}  // namespace varnook
