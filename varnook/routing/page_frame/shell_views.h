#pragma once
// The application services' views around the pages: the banners of the frame (upgrade, then
// maintenance, top to bottom), the toasts over the frame body and the maintenance overlay over
// the whole container. Each reads its state holder from the registry and is skipped without it.
#include <memory>
#include <vector>

#include "varnook/routing/page_frame/route_page_frame.h"

namespace platform {
class Registry;
}

namespace varnook {

class MaintenanceOverlay;
class NotificationsPopupView;

std::vector<routing::RoutePageFrame::BannerFactory> shellBannerFactories(std::shared_ptr<platform::Registry> registry);
// Lays the toasts over `body` (the frame's body).
NotificationsPopupView* installNotificationsPopup(platform::Registry& registry, QWidget* body);
// Covers `host` while maintenance runs.
MaintenanceOverlay* installMaintenanceOverlay(platform::Registry& registry, QWidget* host);

}  // namespace varnook
