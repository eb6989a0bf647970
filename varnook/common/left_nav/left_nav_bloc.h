#pragma once
// The application-wide state holder of the left navigation: follows the current route to mark
// its entry, follows the signed-in user, keeps the overlay and docked flags, and reduces the
// menu to home while the coworker work policy restricts the user to assigned work.
#include <functional>
#include <optional>

#include "ostrel_api/generated/enums.h"
#include "platform/state/stream.h"
#include "platform/state/subscription.h"
#include "varnook/common/left_nav/left_nav_state.h"
#include "varnook/common/menu/menu_bloc.h"
#include "varnook/routing/route_path.h"
#include "varnook/routing/route_user.h"

namespace varnook {

// What the navigation needs of the signed-in user.
struct LeftNavUser {
  routing::RouteUser route;  // uid, user name, handle, staff flag
  std::optional<ostrel_api::UserType> type;

  bool isCustomer() const { return type == ostrel_api::UserType::customer; }
  bool isCoworker() const { return type == ostrel_api::UserType::coworker; }
  bool operator==(const LeftNavUser&) const = default;
};

// The work-route restriction switch: its value now and its changes.
struct LeftNavWorkRestriction {
  std::function<bool()> isEnabled;
  platform::Stream<bool> changes;
};

struct LeftNavEvent : MenuEvent<LeftNavMenuId> {};
struct LeftNavMenuOpeningRequested : LeftNavEvent {};
struct LeftNavMenuClosingRequested : LeftNavEvent {};
struct LeftNavSidebarToggleRequested : LeftNavEvent {};
struct LeftNavMenuWorkforceAvailabilityChanged : LeftNavEvent {};
struct LeftNavCollapseAllRequested : LeftNavEvent {};

// The entry of a route, or none. "Own" routes count only under the signed-in user's profile.
std::optional<LeftNavMenuId> leftNavMenuIdForRoute(const routing::RoutePath& route,
                                                   const std::optional<LeftNavUser>& user);

class LeftNavBloc : public MenuBloc<LeftNavMenuId, LeftNavState> {
 public:
  LeftNavBloc(routing::RoutePathPtr initialRoute, platform::Stream<routing::RoutePathPtr> routes,
              std::optional<LeftNavUser> currentUser, platform::Stream<std::optional<LeftNavUser>> users,
              LeftNavWorkRestriction restriction = {});
  ~LeftNavBloc() override;

  void close() override;

  // Shorthands for the navigation's own events.
  template <typename E>
  void send() {
    add(std::make_shared<const E>());
  }

 private:
  void onRoute(routing::RoutePathPtr route);
  void onUser(const std::optional<LeftNavUser>& user);
  bool restricts() const;

  routing::RoutePathPtr route_;
  std::optional<LeftNavUser> user_;
  bool lastRestricted_ = false;
  LeftNavWorkRestriction restriction_;
  platform::SubscriptionBag subscriptions_;
};

}  // namespace varnook
