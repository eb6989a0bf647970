#include "varnook/common/rect_query_param_serializer.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "ostrel_telemetry/telemetry.h"

namespace varnook::common {

std::optional<double> parseStrictDouble(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::string_view digits = text;
  if (digits.front() == '+' || digits.front() == '-') digits.remove_prefix(1);
  if (digits.empty() || !(std::isdigit(static_cast<unsigned char>(digits.front())) || digits.front() == '.')) {
    return std::nullopt;  // refuses "inf", "nan" and hex forms
  }
  double value = 0;
  const char* begin = text.data() + (text.front() == '+' ? 1 : 0);
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::general);
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<long long> parseStrictInt(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return std::nullopt;
  long long value = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string RectQueryParamSerializer::toQueryParamValueString(const QueryRect& rect) {
  std::string out;
  for (double value : {rect.left, rect.top, rect.right, rect.bottom}) {
    char buffer[400];  // room for the largest finite double with three decimals
    std::snprintf(buffer, sizeof buffer, "%.3f", value);
    if (!out.empty()) out.push_back(':');
    out += buffer;
  }
  return out;
}

std::optional<QueryRect> RectQueryParamSerializer::fromStringFailSafe(
    const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  double values[4];
  std::string_view rest = *text;
  for (int i = 0; i < 4; ++i) {
    const std::size_t colon = rest.find(':');
    if (colon == std::string_view::npos && i < 3) {
      ostrel_telemetry::debugPrint("Invalid rectangle in address: " + *text);
      return std::nullopt;
    }
    const auto value = parseStrictDouble(rest.substr(0, colon));
    if (!value) {
      ostrel_telemetry::debugPrint("Invalid rectangle in address: " + *text);
      return std::nullopt;
    }
    values[i] = *value;
    rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
  }
  return QueryRect{values[0], values[1], values[2], values[3]};
}

}  // namespace varnook::common
