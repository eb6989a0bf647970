#pragma once
// UUIDs as addresses carry them: read from the usual textual forms, written canonically.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace varnook::common {

struct Uuid {
  std::array<std::uint8_t, 16> bytes{};

  // The hyphenated 36-character form (also in braces or behind "urn:uuid:") or 32 hex digits,
  // in either letter case; absent for anything else.
  static std::optional<Uuid> parse(std::string_view text);
  // Lower-case hyphenated form.
  std::string toString() const;

  bool operator==(const Uuid&) const = default;
};

// "uid-" followed by a UUID: the UUID, else absent.
std::optional<Uuid> parseUserUidRouteToken(std::string_view token);

}  // namespace varnook::common
