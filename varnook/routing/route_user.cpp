#include "varnook/routing/route_user.h"

#include "varnook/common/uuid_text.h"

namespace varnook::routing {

std::optional<std::string> userProfileRouteToken(const RouteUser& user) {
  if (user.handle && !user.handle->empty() && user.handle->rfind("uid-", 0) != 0) {
    return *user.handle;
  }
  if (const auto uuid = common::Uuid::parse(user.uid)) return "uid-" + uuid->toString();
  return std::nullopt;
}

bool isCurrentUserProfileName(const RouteUser& user, std::string_view text) {
  if (const auto token = common::parseUserUidRouteToken(text)) {
    const auto own = common::Uuid::parse(user.uid);
    return own && *token == *own;
  }
  return (user.handle && *user.handle == text) || (user.userName && *user.userName == text);
}

}  // namespace varnook::routing
