#include "varnook/common/models/owner_identity.h"

#include <QString>

namespace varnook::common {

std::optional<OwnerIdentity> OwnerIdentity::fromSummary(const std::optional<ostrel_api::OwnerSummary>& summary) {
  if (!summary) return std::nullopt;
  OwnerIdentity out;
  switch (summary->entity_type) {
    case ostrel_api::OwnerSummaryEntityType::user:
      out.kind = OwnerIdentityKind::user;
      break;
    case ostrel_api::OwnerSummaryEntityType::organization:
      out.kind = OwnerIdentityKind::organization;
      break;
    default:
      return std::nullopt;
  }
  out.uid = summary->uid;
  out.routeName = summary->route_name;
  out.displayName = summary->display_name;
  out.avatarUrl = summary->avatar_url;
  return out;
}

std::string OwnerIdentity::normalizeOwnerName(const std::string& name) {
  QString n = QString::fromStdString(name).trimmed();
  if (n.startsWith(QLatin1Char('@'))) n.remove(0, 1);
  return n.toLower().toStdString();
}

bool OwnerIdentity::matches(const std::string& ownerName) const {
  return normalizeOwnerName(routeName) == normalizeOwnerName(ownerName);
}

std::optional<OwnerIdentity> OwnerIdentity::forOwnerName(const std::optional<std::string>& ownerName) const {
  if (ownerName && matches(*ownerName)) return *this;
  return std::nullopt;
}

}  // namespace varnook::common
