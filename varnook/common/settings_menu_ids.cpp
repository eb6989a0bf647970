#include "varnook/common/settings_menu_ids.h"

#include <array>
#include <utility>

#include "varnook/common/uri_text.h"

namespace varnook::common {
namespace {

constexpr std::array<std::pair<PersonalSettingsMenuId, std::string_view>, 14> kPersonal{{
    {PersonalSettingsMenuId::profile, "profile"},
    {PersonalSettingsMenuId::account, "account"},
    {PersonalSettingsMenuId::security, "security"},
    {PersonalSettingsMenuId::organizations, "organizations"},
    {PersonalSettingsMenuId::notifications, "notifications"},
    {PersonalSettingsMenuId::appearance, "appearance"},
    {PersonalSettingsMenuId::earnCredit, "earn-credit"},
    {PersonalSettingsMenuId::plans, "plans"},
    {PersonalSettingsMenuId::billing, "billing"},
    {PersonalSettingsMenuId::keys, "keys"},
    {PersonalSettingsMenuId::storage, "storage"},
    {PersonalSettingsMenuId::runtime, "runtime"},
    {PersonalSettingsMenuId::sessions, "sessions"},
    {PersonalSettingsMenuId::webhooks, "webhooks"},
}};

constexpr std::array<std::pair<OrgSettingsMenuId, std::string_view>, 10> kOrg{{
    {OrgSettingsMenuId::general, "general"},
    {OrgSettingsMenuId::readme, "readme"},
    {OrgSettingsMenuId::members, "members"},
    {OrgSettingsMenuId::teams, "teams"},
    {OrgSettingsMenuId::invitations, "invitations"},
    {OrgSettingsMenuId::plans, "plans"},
    {OrgSettingsMenuId::billing, "billing"},
    {OrgSettingsMenuId::roles, "roles"},
    {OrgSettingsMenuId::security, "security"},
    {OrgSettingsMenuId::storage, "storage"},
}};

bool isDisabled(PersonalSettingsMenuId section) {
  return section == PersonalSettingsMenuId::earnCredit || section == PersonalSettingsMenuId::plans ||
         section == PersonalSettingsMenuId::billing;
}

}  // namespace

std::string PersonalSettingsMenuIdMapper::toPathSegment(PersonalSettingsMenuId section) {
  for (const auto& [id, segment] : kPersonal) {
    if (id == section) return std::string(segment);
  }
  return {};
}

PersonalSettingsMenuId PersonalSettingsMenuIdMapper::fromPathSegment(std::string_view segment) {
  for (const auto& [id, text] : kPersonal) {
    if (text == segment) return isDisabled(id) ? PersonalSettingsMenuId::profile : id;
  }
  return PersonalSettingsMenuId::profile;
}

PersonalSettingsMenuId PersonalSettingsMenuIdMapper::fromLegacyQueryParam(
    const std::optional<std::string>& value) {
  if (!value) return PersonalSettingsMenuId::profile;
  if (*value == "my-account") return PersonalSettingsMenuId::profile;
  if (*value == "password-security") return PersonalSettingsMenuId::security;
  if (*value == "language") return PersonalSettingsMenuId::appearance;
  // The old "security" tab held the API keys.
  if (*value == "security") return PersonalSettingsMenuId::keys;
  return fromPathSegment(*value);
}

std::string OrgSettingsMenuIdMapper::toPathSegment(OrgSettingsMenuId section) {
  for (const auto& [id, segment] : kOrg) {
    if (id == section) return std::string(segment);
  }
  return {};
}

OrgSettingsMenuId OrgSettingsMenuIdMapper::fromPathSegment(std::string_view segment) {
  for (const auto& [id, text] : kOrg) {
    if (text == segment) return id == OrgSettingsMenuId::roles ? OrgSettingsMenuId::general : id;
  }
  return OrgSettingsMenuId::general;
}

OrgSettingsMenuId OrgSettingsMenuIdMapper::fromLegacyQueryParam(
    const std::optional<std::string>& value) {
  if (!value || *value == "account") return OrgSettingsMenuId::general;
  return fromPathSegment(*value);
}

std::string safeLocalRedirect(std::string_view target, std::string_view fallback) {
  const auto refuse = [&] { return std::string(fallback); };
  if (target.empty() || target.front() != '/') return refuse();
  if (target.size() >= 2 && (target[1] == '/' || target[1] == '\\')) return refuse();
  if (target.find('\\') != std::string_view::npos) return refuse();
  // Browsers drop tabs and line breaks inside addresses, so "/<tab>/host" would leave the app.
  for (char c : target) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return refuse();
  }
  const auto parsed = parseUriReference(target);
  if (!parsed || !parsed->scheme.empty() || parsed->authority) return refuse();
  return std::string(target);
}

}  // namespace varnook::common
