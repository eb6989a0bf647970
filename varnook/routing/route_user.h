#pragma once
// What routing needs to know about the signed-in user.
#include <optional>
#include <string>
#include <string_view>

namespace varnook::routing {

struct RouteUser {
  std::string uid;                       // the user's UUID as text
  std::optional<std::string> userName;
  std::optional<std::string> handle;
  bool isStaff = false;

  bool operator==(const RouteUser&) const = default;
};

// The token that names the user in addresses: the handle when it is set, not empty and not
// itself a "uid-" token; else "uid-" and the uid when that is a UUID; else absent.
std::optional<std::string> userProfileRouteToken(const RouteUser& user);

// The text names the user: a "uid-" token of the user's uid, or (any other text) the user's
// handle or user name.
bool isCurrentUserProfileName(const RouteUser& user, std::string_view text);

}  // namespace varnook::routing
