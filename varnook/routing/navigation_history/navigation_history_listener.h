#pragma once
// Feeds the in-app history from the route state: each change of page is recorded. A step back
// re-requests an address the history already holds as current, so it records nothing.
#include <QObject>
#include <memory>

#include "platform/state/subscription.h"
#include "varnook/routing/route_path.h"

namespace varnook::routing {

class CurrentRouteBloc;
class NavigationHistoryCubit;

class NavigationHistoryListener : public QObject {
  Q_OBJECT
 public:
  NavigationHistoryListener(std::shared_ptr<CurrentRouteBloc> routes, std::shared_ptr<NavigationHistoryCubit> history,
                            QObject* parent = nullptr);

 private:
  void onRoute(const RoutePathPtr& current);

  std::shared_ptr<NavigationHistoryCubit> history_;
  RoutePathPtr previous_;
  platform::Subscription subscription_;
};

}  // namespace varnook::routing
