#pragma once
// Rectangles in addresses: left, top, right and bottom joined by ":".
#include <optional>
#include <string>

namespace varnook::common {

struct QueryRect {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const QueryRect&) const = default;
};

struct RectQueryParamSerializer {
  // Each value with exactly three decimals.
  static std::string toQueryParamValueString(const QueryRect& rect);
  // Absent for absent text, fewer than four parts or a part that is not a finite decimal
  // (logged); parts after the fourth are ignored.
  static std::optional<QueryRect> fromStringFailSafe(const std::optional<std::string>& text);
};

// A finite decimal number written the way people and JSON write them; absent otherwise.
std::optional<double> parseStrictDouble(std::string_view text);
// A decimal integer with an optional sign, within 64 bits; absent otherwise.
std::optional<long long> parseStrictInt(std::string_view text);

}  // namespace varnook::common
