#include "varnook/routing/page_frame/shell_views.h"

#include "ostrel_common/debug/debug_cubit.h"
#include "platform/providers/registry.h"
#include "varnook/maintenance/maintenance_overlay.h"
#include "varnook/maintenance/maintenance_warning_banner.h"
#include "varnook/notifications_popup/notifications_popup_view.h"
#include "varnook/upgrade/upgrade_banner.h"
#include "varnook/upgrade/upgrade_cubit.h"

namespace varnook {

std::vector<routing::RoutePageFrame::BannerFactory> shellBannerFactories(std::shared_ptr<platform::Registry> registry) {
  std::weak_ptr<platform::Registry> weak = registry;
  return {
      [weak](QWidget* parent) -> QWidget* {
        auto r = weak.lock();
        return r ? makeUpgradeBanner(r->maybeRead<UpgradeCubit>(), parent) : nullptr;
      },
      [weak](QWidget* parent) -> QWidget* {
        auto r = weak.lock();
        auto cubit = r ? r->maybeRead<ostrel_common::MaintenanceCubit>() : nullptr;
        return cubit ? new MaintenanceWarningBanner(cubit, parent) : nullptr;
      },
  };
}

NotificationsPopupView* installNotificationsPopup(platform::Registry& registry, QWidget* body) {
  auto bloc = registry.maybeRead<ostrel_common::OsNotificationBloc>();
  if (!bloc || !body) return nullptr;
  NotificationsPopupServices services;
  services.bloc = bloc;
  services.debug = registry.maybeRead<ostrel_common::DebugCubit>();
  return new NotificationsPopupView(std::move(services), body);
}

MaintenanceOverlay* installMaintenanceOverlay(platform::Registry& registry, QWidget* host) {
  auto cubit = registry.maybeRead<ostrel_common::MaintenanceCubit>();
  return cubit ? MaintenanceOverlay::install(host, cubit) : nullptr;
}

}  // namespace varnook
