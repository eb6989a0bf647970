#pragma once
// Loose number reading of JSON values: a number, or the text of a number.
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace ostrel_common {

// Strict decimal floating-point text (surrounding white space allowed; also "NaN", "Infinity",
// "-Infinity"). None when the text is not a number.
std::optional<double> tryParseDouble(std::string_view text);
// Decimal integer text (optional sign, surrounding white space allowed) within 64 bits.
std::optional<std::int64_t> tryParseInt(std::string_view text);

struct DoubleParser {
  // A number as double; a text parsed (FormatException when it does not parse); anything else,
  // null included, fails with ArgumentError "Can't convert to double: <value>".
  static double toDoubleTypeSafe(const nlohmann::ordered_json& value);
  // None for null, for other kinds and for text that does not parse.
  static std::optional<double> toDoubleTypeSafeNullable(const nlohmann::ordered_json& value);
};

// Text of a JSON value for error messages: texts unquoted, everything else as JSON.
std::string jsonValueText(const nlohmann::ordered_json& value);

}  // namespace ostrel_common
