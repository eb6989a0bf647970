#pragma once
// How wide the customer navigation panel docks beside the page, or 0 when it does not dock.
#include <optional>

#include "ostrel_api/generated/enums.h"
#include "varnook/routing/page_frame/route_page_frame_bloc.h"
#include "varnook/routing/route_path.h"

namespace varnook {

// `toolbarHasPageItems`: the page's toolbar configuration gives content for its left or centre
// region. `textScale` is the scaled 13-pixel body size divided by 13.
double customerNavigationWidth(const RoutePageFrameConfig& config, bool toolbarHasPageItems,
                               const routing::RoutePath* route, std::optional<ostrel_api::UserType> userType,
                               double availableWidth, double textScale);

}  // namespace varnook
