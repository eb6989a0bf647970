#include "mcap_ros1/src/message_definition.h"

#include <array>

#include "ostrel_binary/definition_text.h"

namespace mcap_ros1 {
namespace {

using ostrel_binary::definition_text::isSpace;
using ostrel_binary::definition_text::prepareLine;
using ostrel_binary::definition_text::splitWhitespace;
using ostrel_binary::definition_text::trim;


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
