#include "ostrel_common/models/support/double_parser.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "ostrel_common/models/support/model_errors.h"

namespace ostrel_common {

namespace {
std::string_view trim(std::string_view s) {
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}
}  // namespace

std::optional<double> tryParseDouble(std::string_view text) {
  std::string_view s = trim(text);
  if (s == "NaN") return std::numeric_limits<double>::quiet_NaN();
  if (s == "Infinity" || s == "+Infinity") return std::numeric_limits<double>::infinity();
  if (s == "-Infinity") return -std::numeric_limits<double>::infinity();
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // Only digits, one point and an exponent: from_chars would also take "inf", "nan" and hex.
  if (s.empty() || !(std::isdigit(static_cast<unsigned char>(s.front())) || s.front() == '.')) return std::nullopt;
  for (char c : s) {
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-')) {
      return std::nullopt;
    }
  }
  double value = 0;
  auto res = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
  if (res.ec == std::errc::result_out_of_range) {
    // Overflow reads as infinity, underflow as zero, as decimal readers commonly do.
    std::string copy(s);
    value = std::strtod(copy.c_str(), nullptr);
  } else if (res.ec != std::errc() || res.ptr != s.data() + s.size()) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

std::optional<std::int64_t> tryParseInt(std::string_view text) {
  std::string_view s = trim(text);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  std::int64_t value = 0;
  auto res = std::from_chars(s.data(), s.data() + s.size(), value, 10);
  if (res.ec != std::errc() || res.ptr != s.data() + s.size()) return std::nullopt;
  return value;
}

std::string jsonValueText(const nlohmann::ordered_json& value) {
  if (value.is_string()) return value.get<std::string>();
  return value.dump();
}

double DoubleParser::toDoubleTypeSafe(const nlohmann::ordered_json& value) {
  if (value.is_number()) return value.get<double>();
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    auto parsed = tryParseDouble(text);
    if (!parsed) throw FormatException("Invalid double: " + text);
    return *parsed;
  }
  throw ArgumentError("Can't convert to double: " + jsonValueText(value));
}

std::optional<double> DoubleParser::toDoubleTypeSafeNullable(const nlohmann::ordered_json& value) {
  if (value.is_number()) return value.get<double>();
  if (value.is_string()) return tryParseDouble(value.get_ref<const std::string&>());
  return std::nullopt;
}

}  // namespace ostrel_common
