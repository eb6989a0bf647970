#pragma once
// The navigation operations views use: each posts one event to the route state holder (or walks
// the in-app history) read from the registry. None of them fails its caller: a missing entry or
// an error is reported and the request dropped.
#include <string>

#include "varnook/routing/bloc/current_route_bloc.h"
#include "varnook/routing/route_path.h"

namespace platform {
class Registry;
}

namespace varnook::navigation {

using routing::AddToBrowserHistory;
using routing::BrowserHistoryConfig;
using routing::RoutePath;
using routing::RoutePathPtr;

// Shows a route as a new address (by default a new history entry).
void go(platform::Registry& registry, const RoutePath& path, BrowserHistoryConfig config = AddToBrowserHistory{});
// Shows an address given as text.
void goToUrl(platform::Registry& registry, const std::string& address,
             BrowserHistoryConfig config = AddToBrowserHistory{});
// Puts a route above the current one.
void push(platform::Registry& registry, RoutePathPtr path);
// Puts a route in place of the current one.
void replace(platform::Registry& registry, RoutePathPtr path);
// Returns to the route below the current one.
void pop(platform::Registry& registry);
// Asks for the current address again, so the guard runs anew; no history entry is added.
void reload(platform::Registry& registry);
// Step through the in-app history; true when there was a page to go to.
bool back(platform::Registry& registry);
bool forward(platform::Registry& registry);

}  // namespace varnook::navigation
