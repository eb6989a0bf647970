#include "mcap_ros1/src/message_definition.h"

#include <array>

namespace mcap_ros1 {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string_view trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && isSpace(s[b])) ++b;
  while (e > b && isSpace(s[e - 1])) --e;
  return s.substr(b, e - b);
}

std::vector<std::string_view> splitWhitespace(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && isSpace(s[i])) ++i;
    const std::size_t start = i;
    while (i < s.size() && !isSpace(s[i])) ++i;
    if (i > start) out.push_back(s.substr(start, i - start));
  }
  return out;
}

std::optional<std::string_view> prepareLine(std::string_view line) {
  std::string_view s = trim(line);
  if (s.empty() || s.front() == '#') return std::nullopt;
  if (auto hash = s.find('#'); hash != std::string_view::npos) s = trim(s.substr(0, hash));
  if (s.empty()) return std::nullopt;
  return s;
}

// "type name" with a primitive type, as the part before "=" of a constant line.
bool isPrimitiveDeclaration(std::string_view beforeEquals) {
  const auto tokens = splitWhitespace(trim(beforeEquals));
  return tokens.size() == 2 && isRos1PrimitiveType(tokens[0]);
}

}  // namespace

bool isRos1PrimitiveType(std::string_view type) {
  static constexpr std::array<std::string_view, 16> kPrimitives = {
      "bool",   "int8",  "uint8",  "int16",   "uint16",  "int32",  "uint32", "int64",
      "uint64", "float32", "float64", "string", "byte", "char", "time", "duration"};
  for (auto p : kPrimitives) {
    if (p == type) return true;
  }
  return false;
}

std::optional<Ros1Constant> Ros1Constant::parse(std::string_view line) {
  auto prepared = prepareLine(line);
  if (!prepared) return std::nullopt;
  const std::string_view s = *prepared;
  const auto eq = s.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  const auto tokens = splitWhitespace(trim(s.substr(0, eq)));
  if (tokens.size() != 2 || !isRos1PrimitiveType(tokens[0])) return std::nullopt;
  return Ros1Constant{std::string(tokens[0]), std::string(tokens[1]), std::string(trim(s.substr(eq + 1)))};
}

std::optional<Ros1Field> Ros1Field::parse(std::string_view line) {
  auto prepared = prepareLine(line);
  if (!prepared) return std::nullopt;
  const std::string_view s = *prepared;
  const auto eq = s.find('=');
  // Exactly one "=" after a primitive declaration: a constant, not a field.
  if (eq != std::string_view::npos && s.find('=', eq + 1) == std::string_view::npos &&
      isPrimitiveDeclaration(s.substr(0, eq))) {
    return std::nullopt;
  }
  const auto tokens = splitWhitespace(s);
  if (tokens.size() < 2) return std::nullopt;
  std::string_view name = tokens[1];
  if (auto cut = name.find('='); cut != std::string_view::npos) name = name.substr(0, cut);
  return Ros1Field{std::string(tokens[0]), std::string(name)};
}

std::string Ros1Field::toString() const { return "Ros1Field(" + type + " " + name + ")"; }

std::string Ros1Constant::toString() const {
  return "Ros1Constant(" + type + " " + name + "=" + value + ")";
}

Ros1MessageDefinition Ros1MessageDefinition::parse(std::string name, std::string_view text) {
  Ros1MessageDefinition def;
  const auto slash = name.find('/');
  if (slash == std::string::npos) {
    def.shortName = name;
  } else {
    const auto next = name.find('/', slash + 1);
    def.shortName = name.substr(slash + 1, next == std::string::npos ? std::string::npos : next - slash - 1);
  }
  def.name = std::move(name);
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t nl = text.find('\n', start);
    const std::string_view line =
        text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    if (!Ros1Constant::parse(line)) {
      if (auto f = Ros1Field::parse(line)) def.fields.push_back(std::move(*f));
    }
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return def;
}

std::string Ros1MessageDefinition::toString() const {
  return "Ros1MessageDefinition(" + name + ", " + std::to_string(fields.size()) + " fields)";
}

}  // namespace mcap_ros1
