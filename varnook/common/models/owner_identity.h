#pragma once
// The resolved owner of a dataset, project or slice: a user or an organization, how to address it
// in a route, how to show it and which picture to draw.
#include <optional>
#include <string>

#include "ostrel_api/generated/models_01.h"

namespace varnook::common {

enum class OwnerIdentityKind { user, organization };

struct OwnerIdentity {
  OwnerIdentityKind kind = OwnerIdentityKind::user;
  std::optional<std::string> uid;
  std::string routeName;
  std::optional<std::string> displayName;
  std::optional<std::string> avatarUrl;
  bool operator==(const OwnerIdentity&) const = default;

  // None for an absent summary or an entity type the client does not know.
  static std::optional<OwnerIdentity> fromSummary(const std::optional<ostrel_api::OwnerSummary>& summary);
  // Route names compare trimmed, without one leading "@", ignoring letter case.
  bool matches(const std::string& ownerName) const;
  std::optional<OwnerIdentity> forOwnerName(const std::optional<std::string>& ownerName) const;
  static std::string normalizeOwnerName(const std::string& name);
};

}  // namespace varnook::common
