#pragma once
// The application toolbar of the page frame: the page's items, the frame's flags and the
// application's own items, with their actions wired to the app's services.
#include <memory>
#include <vector>

#include "varnook/routing/page_frame/route_page_frame_bloc.h"
#include "varnook/routing/route_path.h"

class QWidget;

namespace platform {
class Registry;
}

namespace varnook::routing {

// A new toolbar for the bound page's configuration (a placeholder configuration gets none).
QWidget* makeFrameToolbar(const std::shared_ptr<platform::Registry>& registry, const RoutePageFrameConfig& config,
                          const RoutePathPtr& routePath, QWidget* parent);

}  // namespace varnook::routing
