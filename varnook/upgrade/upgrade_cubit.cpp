#include "varnook/upgrade/upgrade_cubit.h"

namespace varnook {

UpgradeCubit::UpgradeCubit(std::shared_ptr<ostrel_api::JxVersionMonitor> monitor)
    : Cubit(UpgradeState{}), monitor_(std::move(monitor)) {
  subscription_ = monitor_->stream().listen([this](bool) {
    if (isClosed()) return;
    auto next = state();
    next.upgradeRequired = true;
    emit(next);
  });
}

void UpgradeCubit::close() {
  subscription_.cancel();
  Cubit::close();
}

}  // namespace varnook
