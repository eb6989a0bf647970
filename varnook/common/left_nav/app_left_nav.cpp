#include "varnook/common/left_nav/app_left_nav.h"

#include <stdexcept>

#include "ostrel_telemetry/telemetry.h"
#include "platform/providers/registry.h"
#include "varnook/routing/bloc/current_route_bloc.h"
#include "varnook/routing/known_routes.h"
#include "varnook/routing/routes/profile_routes.h"

namespace varnook {

namespace {

using namespace routing;
using Id = LeftNavMenuId;

// The holder and the two feeds it listens to, torn down together: listeners first, then the
// holder, then the feeds.
struct AppLeftNav {
  platform::StreamController<RoutePathPtr> routes;
  platform::StreamController<std::optional<LeftNavUser>> users;
  LeftNavBloc bloc;
  platform::SubscriptionBag subscriptions;

  AppLeftNav(RoutePathPtr initialRoute, std::optional<LeftNavUser> user)
      : bloc(std::move(initialRoute), routes.stream(), std::move(user), users.stream()) {}
};

}  // namespace

std::optional<LeftNavUser> leftNavUserOf(const CurrentUserState& state) {
  const auto user = currentUserOf(state);
  if (!user) return std::nullopt;
  LeftNavUser out;
  out.route.uid = user->uid.value_or("");
  out.route.userName = user->username;
  out.route.handle = user->handle;
  out.route.isStaff = user->is_staff.value_or(false);
  out.type = user->type;
  return out;
}

RoutePathPtr leftNavDestination(LeftNavMenuId id, const std::optional<LeftNavUser>& user) {
  const auto own = [&]() -> std::optional<ProfilePath> {
    try {
      return ProfilePath::withCurrentUser(user ? std::optional<RouteUser>(user->route) : std::nullopt);
    } catch (const std::logic_error& error) {
      ostrel_telemetry::debugPrintAndCaptureMessage(error.what());
      return std::nullopt;
    }
  };
  switch (id) {
    case Id::home:
      return std::make_shared<HomePath>();
    case Id::datasetsPublicDatasets:
      return std::make_shared<DatasetsPublicPath>();
    case Id::analyticsOverview:
      return std::make_shared<AnalyticsDashboardPath>();
    case Id::analyticsActiveUsers:
      return std::make_shared<AnalyticsActiveUsersPath>();
    case Id::analyticsSessionReplay:
      return std::make_shared<AnalyticsSessionReplayPath>(std::nullopt, std::nullopt);
    case Id::analyticsEngagement:
      return std::make_shared<AnalyticsEngagementPath>();
    case Id::analyticsHeatmap:
      return std::make_shared<AnalyticsHeatmapPath>();
    case Id::helpCenter:
    case Id::datasetsAddNew:
    case Id::datasetsYourDatasets:
    case Id::slicesYourSlices:
    case Id::projectsAddNew:
    case Id::projectsYourProjects: {
      auto profile = own();
      if (!profile) return nullptr;
      switch (id) {
        case Id::helpCenter:
          return std::make_shared<HelpCenterPath>(*profile);
        case Id::datasetsAddNew:
          return std::make_shared<DatasetAddPath>(*profile);
        case Id::datasetsYourDatasets:
          return std::make_shared<DatasetsPath>(*profile);
        case Id::slicesYourSlices:
          return std::make_shared<SlicesPath>(*profile);
        case Id::projectsAddNew:
          return std::make_shared<ProjectsAddPath>(*profile, std::nullopt, false);
        default:
          return std::make_shared<ProjectsPath>(*profile);
      }
    }
    default:
      return nullptr;
  }
}

std::shared_ptr<LeftNavBloc> makeAppLeftNavBloc(platform::Registry& registry) {
  auto routeBloc = registry.read<CurrentRouteBloc>();
  auto userBloc = registry.maybeRead<CurrentUserBloc>();
  RoutePathPtr initial = currentPathOf(routeBloc->state());
  if (!initial) initial = std::make_shared<HomePath>();
  auto holder = std::make_shared<AppLeftNav>(initial, userBloc ? leftNavUserOf(userBloc->state()) : std::nullopt);
  AppLeftNav* raw = holder.get();
  // Only known routes move the navigation.
  holder->subscriptions.add(routeBloc->listen([raw](const CurrentRouteState& state) {
    if (auto path = currentPathOf(state)) raw->routes.add(std::move(path));
  }));
  if (userBloc) {
    holder->subscriptions.add(
        userBloc->listen([raw](const CurrentUserState& state) { raw->users.add(leftNavUserOf(state)); }));
  }
  return std::shared_ptr<LeftNavBloc>(holder, &holder->bloc);
}

}  // namespace varnook
