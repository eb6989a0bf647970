#include "varnook/common/left_nav/customer_navigation_width.h"

#include <algorithm>
#include <cmath>

#include "varnook/routing/known_routes.h"
#include "varnook/routing/routes/profile_routes.h"

namespace varnook {

namespace {

using namespace routing;

template <typename... Routes>
bool isAny(const RoutePath& route) {
  return ((dynamic_cast<const Routes*>(&route) != nullptr) || ...);
}

bool docksOn(const RoutePath& route) {
  // The home route itself; the sessions home is a subclass that never docks.
  if (dynamic_cast<const SessionsHomePath*>(&route)) return false;
  return isAny<HomePath, ProfilePath, SettingsPath, DatasetsPath, ProjectsPath, SlicesPath, OrganizationsPath,
               OrganizationOverviewPath, OrganizationDatasetsPath, OrganizationProjectsPath, OrganizationSlicesPath,
               OrganizationMembersPath, OrganizationFleetPath, OrgSettingsPath>(route);
}

}  // namespace

double customerNavigationWidth(const RoutePageFrameConfig& config, bool toolbarHasPageItems, const RoutePath* route,
                               std::optional<ostrel_api::UserType> userType, double availableWidth, double textScale) {
  if (userType != ostrel_api::UserType::customer) return 0;
  if (!config.navigationAvailable()) return 0;
  if (toolbarHasPageItems) return 0;
  if (!std::isfinite(availableWidth) || !std::isfinite(textScale)) return 0;
  if (!route || !docksOn(*route)) return 0;
  const double s = std::max(textScale, 1.0);
  if (availableWidth >= 1048 * s) return 208 * s;
  if (availableWidth >= 1016 * s) return 176 * s;
  return 0;
}

}  // namespace varnook
