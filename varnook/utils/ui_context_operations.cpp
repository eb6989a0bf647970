#include "varnook/utils/ui_context_operations.h"

#include <QString>

#include "platform/providers/registry.h"
#include "varnook/routing/app_container/page_content_stack.h"
#include "varnook/routing/known_routes.h"

namespace varnook::ui_context {

namespace {

const routing::RoutePath* currentPath(const routing::CurrentRouteState& route) {
  const auto* known = std::get_if<routing::CurrentRouteKnown>(&route);
  return known ? known->currentPath().get() : nullptr;
}

// Names compare ignoring letter case, surrounding white space and one leading "@".
QString ownerKey(const std::string& name) {
  QString text = QString::fromStdString(name).trimmed();
  if (text.startsWith('@')) text.remove(0, 1);
  return text.toLower();
}

bool namesUser(const std::string& profileName, const std::optional<routing::RouteUser>& user) {
  if (!user) return false;
  const QString key = ownerKey(profileName);
  if (const auto token = routing::userProfileRouteToken(*user); token && ownerKey(*token) == key) return true;
  if (user->handle && !user->handle->empty() && ownerKey(*user->handle) == key) return true;
  return ownerKey("uid-" + user->uid) == key;
}

bool isOrganizationPlace(const routing::RoutePath* path) {
  return dynamic_cast<const routing::OrganizationContentPath*>(path) ||
         dynamic_cast<const routing::OrgSettingsPath*>(path);
}

bool isOrganizationScopedProjects(const routing::RoutePath* path) {
  if (const auto* add = dynamic_cast<const routing::ProjectsAddPath*>(path)) return add->isOrganizationScoped();
  if (const auto* projects = dynamic_cast<const routing::ProjectsContentPath*>(path)) return projects->isOrganizationScoped();
  return false;
}

}  // namespace

std::optional<routing::ProfilePath> currentOrCurrentUserProfilePath(const routing::CurrentRouteState& route,
                                                                    const std::optional<routing::RouteUser>& user) {
  const routing::RoutePath* path = currentPath(route);
  if (const auto* content = dynamic_cast<const routing::ProfileContentPath*>(path)) return content->profilePath();
  if (const auto* profile = dynamic_cast<const routing::ProfilePath*>(path)) return *profile;
  if (const auto* org = dynamic_cast<const routing::OrganizationContentPath*>(path)) {
    return routing::ProfilePath(org->organizationSlug());
  }
  if (const auto* settings = dynamic_cast<const routing::OrgSettingsPath*>(path)) {
    return routing::ProfilePath(settings->organizationSlug());
  }
  if (!user || !routing::userProfileRouteToken(*user)) return std::nullopt;
  return routing::ProfilePath::withCurrentUser(user);
}

std::optional<routing::ProjectsAddPath> currentProjectCreationPath(const ProjectCreationContext& c) {
  const routing::RoutePath* path = currentPath(c.route);
  const auto q = currentOrCurrentUserProfilePath(c.route, c.user);
  if (!q) return std::nullopt;
  const auto forQ = [&](bool organization) { return routing::ProjectsAddPath(*q, std::nullopt, organization); };
  const auto own = [&]() -> std::optional<routing::ProjectsAddPath> {
    if (!c.user || !routing::userProfileRouteToken(*c.user)) return std::nullopt;
    return routing::ProjectsAddPath(routing::ProfilePath::withCurrentUser(c.user), std::nullopt, false);
  };

  if (isOrganizationPlace(path) || isOrganizationScopedProjects(path)) return forQ(true);

  const bool inProfile = dynamic_cast<const routing::ProfilePath*>(path) ||
                         dynamic_cast<const routing::ProfileContentPath*>(path);
  if (inProfile) {
    if (namesUser(q->profileName(), c.user)) return own();
    const bool staff = c.user && c.user->isStaff;
    const auto resolved = c.resolvedProfileOwnerTypes.find(q->profileName());
    const std::optional<ProfileOwnerType> type =
        resolved == c.resolvedProfileOwnerTypes.end() ? std::nullopt : std::optional(resolved->second);
    const bool isOrganization = type == ProfileOwnerType::organization || type == ProfileOwnerType::organizationAlias;
    if (!c.knownOrganizationSlugs && !(staff && isOrganization)) return std::nullopt;
    if (c.knownOrganizationSlugs && c.knownOrganizationSlugs->contains(q->profileName())) return forQ(true);
    if (staff) {
      if (!type || type == ProfileOwnerType::resolutionFailed) return std::nullopt;
      if (isOrganization) return forQ(true);
    }
  }
  return own();
}

void updateQueryParams(const routing::RoutePath& path) { routing::CurrentRouteBloc::updateWebUrl(path.fullUrl(), true); }

void showNotification(platform::Registry& registry, ostrel_common::OsNotification notification, bool withDelay) {
  registry.read<ostrel_common::OsNotificationBloc>()->add(ostrel_common::OsNotificationAdded{std::move(notification), withDelay});
}

void closeNotification(platform::Registry& registry, std::uint64_t key) {
  registry.read<ostrel_common::OsNotificationBloc>()->add(ostrel_common::OsNotificationRemoved{key});
}

std::optional<std::string> TopRouteFinder::getTopRouteName(const QWidget* context) {
  for (const QWidget* w = context; w; w = w->parentWidget()) {
    if (const auto* stack = qobject_cast<const routing::PageContentStackWithDelayedStateCreation*>(w)) {
      const auto key = stack->topPageKey();
      if (!key) return std::nullopt;
      return key->text();
    }
  }
  return std::nullopt;
}

}  // namespace varnook::ui_context
