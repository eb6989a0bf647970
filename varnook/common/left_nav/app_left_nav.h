#pragma once
// The application's left navigation: its state holder fed from the route and user state holders
// of the app, and the place each entry leads to.
#include <memory>
#include <optional>

#include "varnook/common/left_nav/left_nav_bloc.h"
#include "varnook/routing/route_path.h"
#include "varnook/users/current_user/current_user_bloc.h"

namespace platform {
class Registry;
}

namespace varnook {

// What the navigation knows of the signed-in user; none while nobody is signed in.
std::optional<LeftNavUser> leftNavUserOf(const CurrentUserState& state);

// The route an entry goes to, or none: entries without a place of their own (group headers,
// lessons, pay, the ranking line), and own-profile places while no user can be named.
routing::RoutePathPtr leftNavDestination(LeftNavMenuId id, const std::optional<LeftNavUser>& user);

// Built over the registry's `CurrentRouteBloc` and `CurrentUserBloc`; the feeds it listens to
// live exactly as long as the returned holder.
std::shared_ptr<LeftNavBloc> makeAppLeftNavBloc(platform::Registry& registry);

}  // namespace varnook
