#pragma once
// Operations views reach through the place they sit in: the profile a page belongs to, where a
// new project would be created, the browser address of query changes, in-app notifications and
// searches up the widget tree. The route, history and notification holders come from the
// registry (navigation.h has the route changes themselves).
#include <QList>
#include <QWidget>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "ostrel_common/notifications/os_notification.h"
#include "varnook/organizations/repository/organization_repository.h"
#include "varnook/routing/bloc/current_route_bloc.h"
#include "varnook/routing/route_path.h"
#include "varnook/routing/route_user.h"
#include "varnook/routing/routes/profile_routes.h"

namespace platform {
class Registry;
}

namespace varnook::ui_context {

// The profile of the current page (a profile, a place in it, an organization's pages or its
// settings); otherwise the signed-in user's. None when neither is known (nobody signed in).
std::optional<routing::ProfilePath> currentOrCurrentUserProfilePath(const routing::CurrentRouteState& route,
                                                                    const std::optional<routing::RouteUser>& user);

struct ProjectCreationContext {
  routing::CurrentRouteState route;
  std::optional<routing::RouteUser> user;
  // The viewer's organization slugs; none until loaded.
  std::optional<std::set<std::string>> knownOrganizationSlugs;
  // Resolved owner types by profile name.
  std::map<std::string, ProfileOwnerType> resolvedProfileOwnerTypes;
};

// Where the create-project page opens for the current page, or none when the user may not
// create a project there.
std::optional<routing::ProjectsAddPath> currentProjectCreationPath(const ProjectCreationContext& context);

// Reports the path's address to the browser history in place of the current entry; the route
// state does not change.
void updateQueryParams(const routing::RoutePath& path);

void showNotification(platform::Registry& registry, ostrel_common::OsNotification notification, bool withDelay = false);
void closeNotification(platform::Registry& registry, std::uint64_t key);

// The ancestors of `widget` that are a T, nearest first (the widget itself not included).
template <class T = QWidget>
QList<T*> findAllAncestorWidgetsOfType(const QWidget* widget) {
  QList<T*> out;
  for (QWidget* p = widget ? widget->parentWidget() : nullptr; p; p = p->parentWidget()) {
    if (auto* t = qobject_cast<T*>(p)) out.push_back(t);
  }
  return out;
}

// The same walk with the widget itself first when it is a T.
template <class T = QWidget>
QList<T*> checkSelfAndFindAllAncestorWidgetsOfType(QWidget* widget) {
  QList<T*> out;
  if (auto* self = qobject_cast<T*>(widget)) out.push_back(self);
  out.append(findAllAncestorWidgetsOfType<T>(widget));
  return out;
}

// The route stack a widget sits in.
class TopRouteFinder {
 public:
  // The name (page key) of the topmost route of the nearest page stack holding `context`; none
  // outside a page stack or when its stack is empty.
  static std::optional<std::string> getTopRouteName(const QWidget* context);
};

}  // namespace varnook::ui_context
