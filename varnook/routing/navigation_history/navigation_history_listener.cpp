#include "varnook/routing/navigation_history/navigation_history_listener.h"

#include "varnook/routing/bloc/current_route_bloc.h"
#include "varnook/routing/navigation_history/navigation_history_cubit.h"

namespace varnook::routing {

NavigationHistoryListener::NavigationHistoryListener(std::shared_ptr<CurrentRouteBloc> routes,
                                                     std::shared_ptr<NavigationHistoryCubit> history, QObject* parent)
    : QObject(parent), history_(std::move(history)) {
  // A page already shown when the listener starts is the first entry, so back can return to it.
  onRoute(currentPathOf(routes->state()));
  subscription_ = routes->listen([this](const CurrentRouteState& state) { onRoute(currentPathOf(state)); });
}

void NavigationHistoryListener::onRoute(const RoutePathPtr& current) {
  const bool changed = current && (!previous_ || previous_->fullUrl() != current->fullUrl());
  previous_ = current;
  if (changed) history_->recordNavigation(current);
}

}  // namespace varnook::routing
