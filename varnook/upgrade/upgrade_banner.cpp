#include "varnook/upgrade/upgrade_banner.h"

namespace varnook {

QWidget* makeUpgradeBanner(const std::shared_ptr<UpgradeCubit>&, QWidget*) { return nullptr; }

}  // namespace varnook
