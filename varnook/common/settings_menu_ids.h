#pragma once
// Sections of the personal and organization settings pages and their address segments.
#include <optional>
#include <string>
#include <string_view>

namespace varnook::common {

enum class PersonalSettingsMenuId {
  profile, account, security, organizations, notifications, appearance, earnCredit, plans,
  billing, keys, storage, runtime, sessions, webhooks,
};

struct PersonalSettingsMenuIdMapper {
  static std::string toPathSegment(PersonalSettingsMenuId section);
  // Unknown text and the disabled sections (earn credit, plans, billing) give the profile.
  static PersonalSettingsMenuId fromPathSegment(std::string_view segment);
  // Old "section" query values, kept for bookmarks made before sections had their own paths.
  static PersonalSettingsMenuId fromLegacyQueryParam(const std::optional<std::string>& value);
};

enum class OrgSettingsMenuId {
  general, readme, members, teams, invitations, plans, billing, roles, security, storage,
};

struct OrgSettingsMenuIdMapper {
  static std::string toPathSegment(OrgSettingsMenuId section);
  // Unknown text and the disabled section roles give general.
  static OrgSettingsMenuId fromPathSegment(std::string_view segment);
  static OrgSettingsMenuId fromLegacyQueryParam(const std::optional<std::string>& value);
};

// The older organization settings tabs.
enum class OrgSettingsTab { account, members, invitations };

// The target when it is a path inside the application, else the fallback: refuses the empty
// text, anything not starting with "/", "//" and "/\" (other hosts), any backslash, and
// anything with a scheme or an authority, and control characters.
std::string safeLocalRedirect(std::string_view target, std::string_view fallback = "/waitlist");

}  // namespace varnook::common
