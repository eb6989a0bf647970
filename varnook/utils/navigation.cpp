#include "varnook/utils/navigation.h"

#include <exception>

#include "ostrel_telemetry/telemetry.h"
#include "platform/providers/registry.h"
#include "varnook/routing/navigation_history/navigation_history_cubit.h"

namespace varnook::navigation {

using routing::CurrentRouteBloc;
using routing::CurrentRouteEvent;

namespace {

// Runs one navigation request; an error is reported, never passed to the view that asked.
template <typename F>
auto guarded(F&& request) noexcept -> decltype(request()) {
  try {
    return request();
  } catch (...) {
    ostrel_telemetry::debugPrintAndCaptureException(std::current_exception());
    return decltype(request())();
  }
}

void post(platform::Registry& registry, CurrentRouteEvent event) {
  guarded([&] { registry.read<CurrentRouteBloc>()->add(std::move(event)); });
}

// Walks the history one step and shows the page found there, without a new platform entry.
bool step(platform::Registry& registry, bool forward) {
  return guarded([&] {
    const auto history = registry.maybeRead<routing::NavigationHistoryCubit>();
    if (!history) return false;
    // Read first: without a route state holder the history must not move.
    const auto routes = registry.read<CurrentRouteBloc>();
    const auto path = forward ? history->goForward() : history->goBack();
    if (!path) return false;
    routes->add(
        routing::CurrentRouteNewRouteRequested{path->fullUrl(), routing::DoNotAddToBrowserHistory{}});
    return true;
  });
}

}  // namespace

void go(platform::Registry& registry, const RoutePath& path, BrowserHistoryConfig config) {
  post(registry, routing::CurrentRouteNewRouteRequested::path(path, config));
}

void goToUrl(platform::Registry& registry, const std::string& address, BrowserHistoryConfig config) {
  post(registry, routing::CurrentRouteNewRouteRequested{address, config});
}

void push(platform::Registry& registry, RoutePathPtr path) {
  if (path) post(registry, routing::CurrentRoutePushRequested{std::move(path)});
}

void replace(platform::Registry& registry, RoutePathPtr path) {
  if (path) post(registry, routing::CurrentRoutePushReplacementRequested{std::move(path)});
}

void pop(platform::Registry& registry) { post(registry, routing::CurrentRoutePopRequested{}); }

void reload(platform::Registry& registry) {
  guarded([&] {
    const auto routes = registry.read<CurrentRouteBloc>();
    if (const auto current = routing::currentPathOf(routes->state())) {
      routes->add(routing::CurrentRouteNewRouteRequested{current->fullUrl(), routing::DoNotAddToBrowserHistory{}});
    }
  });
}

bool back(platform::Registry& registry) { return step(registry, false); }

bool forward(platform::Registry& registry) { return step(registry, true); }

}  // namespace varnook::navigation
