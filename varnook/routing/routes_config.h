#pragma once
// The address grammar: addresses to route stacks, the public-place test and the small query
// readers the route table and the navigation state share.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "varnook/common/settings_menu_ids.h"
#include "varnook/common/uuid_text.h"
#include "varnook/env/env.h"
#include "varnook/routing/route_path.h"
#include "varnook/routing/route_user.h"

namespace varnook::routing {

struct RouteStackOptions {
  // Present when a user is signed in.
  std::optional<RouteUser> currentUser;
  // Organizations the caller knows the user belongs to; decides /@{handle} between an
  // organization and a profile.
  std::optional<std::vector<std::string>> knownOrganizationSlugs;
  // The signed-in user's handle as the caller last saw it.
  std::optional<std::string> currentUserHandle;
  // Absent: the configured environment.
  std::optional<Environment> environment;
};

// The stack of routes for an address, always starting with HomePath and never empty. A full
// link's scheme and host are ignored. Never throws: an address that names no place (or cannot
// be read at all) ends with UnknownPath.
std::vector<RoutePathPtr> getRouteStack(std::string_view address, const RouteStackOptions& options = {});

// The place can be shown without a signed-in user.
bool checkIsPublicPath(const RoutePath& path);

// A login place is shown (the current route) or asked for (the requested address).
bool isLoginPath(const RoutePath* current, std::optional<std::string_view> requestedAddress);

bool isPersonalScopedProjectQuery(const QueryParameters& query);
bool isOrganizationScopedProjectQuery(const QueryParameters& query);

// A UUID query value; absent when missing, empty or not a UUID.
std::optional<common::Uuid> tryParseUuidParam(const std::optional<std::string>& value);

// A video position "minutes:seconds[.fraction]" (the fraction cut to milliseconds).
std::optional<std::chrono::microseconds> parseVideoTimestampParam(std::string_view text);

// The organization settings section an address names: the segment after the last "settings",
// else the older "tab" value, else the older "section" value.
common::OrgSettingsMenuId orgSettingsSection(const std::vector<std::string>& segments,
                                             const QueryParameters& query);

// Old addresses still in bookmarks: /gsplat and /gsplats became /splat. Anything else is
// returned unchanged.
std::string canonicalizeLegacyUrl(std::string_view address);

// What the default page of a dataset depends on.
struct DatasetRouteInfo {
  std::string slug;
  std::string dataType;             // "mcap", "splat", ...
  std::optional<bool> isSequence;   // the "is_sequence" flag
};
// The page a dataset opens on: recording or splat episodes by data type, else sequences or items.
RoutePathPtr canonicalDatasetContentPath(const DatasetRouteInfo& dataset, const std::string& ownerHandle);

// A camera-texture scale an address asked for with "texture_scale".
struct CameraTextureScaleOverride {
  double scale = 1.0;
  bool setByAddress = false;
};
CameraTextureScaleOverride cameraTextureScaleOverride();
void resetCameraTextureScaleOverrideForTesting();

}  // namespace varnook::routing
