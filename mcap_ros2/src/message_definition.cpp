#include "mcap_ros2/src/message_definition.h"

#include <array>
#include <charconv>
#include <cstdint>

#include "ostrel_binary/definition_text.h"

namespace mcap_ros2 {
namespace {

using ostrel_binary::definition_text::isSpace;
using ostrel_binary::definition_text::prepareLine;
using ostrel_binary::definition_text::splitWhitespace;
using ostrel_binary::definition_text::trim;

bool isWord(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
bool isDigit(char c) { return c >= '0' && c <= '9'; }
// '.' of a regular expression: anything but a line terminator.
bool isLineChar(char c) { return c != '\n' && c != '\r'; }

std::size_t skipWhile(std::string_view s, std::size_t i, bool (*pred)(char)) {
  while (i < s.size() && pred(s[i])) ++i;
  return i;
}

struct ConstantMatch {
  std::string_view type, name, value;
};

// ^(\w+)\s+(\w+)\s*=\s*(.+)$ on a prepared line.
std::optional<ConstantMatch> matchConstant(std::string_view s) {
  std::size_t i = skipWhile(s, 0, isWord);
  if (i == 0) return std::nullopt;
  const std::string_view type = s.substr(0, i);
  std::size_t j = skipWhile(s, i, isSpace);
  if (j == i) return std::nullopt;
  std::size_t k = skipWhile(s, j, isWord);
  if (k == j) return std::nullopt;
  const std::string_view name = s.substr(j, k - j);
  k = skipWhile(s, k, isSpace);
  if (k >= s.size() || s[k] != '=') return std::nullopt;
  const std::string_view rest = s.substr(k + 1);
  if (rest.empty()) return std::nullopt;
  for (char c : rest) {
    if (!isLineChar(c)) return std::nullopt;
  }
  return ConstantMatch{type, name, rest};
}

struct SequenceMatch {
  std::string_view element;
  std::optional<std::string_view> bound;
  std::string_view name;
  std::optional<std::string_view> defaultValue;
};

// ^sequence<([^,>]+)(?:,\s*(\d+))?>\s+(\w+)(?:\s+(.+))?$ on a prepared line.
std::optional<SequenceMatch> matchSequence(std::string_view s) {
  constexpr std::string_view kPrefix = "sequence<";
  if (s.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
  std::size_t i = kPrefix.size();
  const std::size_t elementStart = i;
  while (i < s.size() && s[i] != ',' && s[i] != '>') ++i;
  if (i == elementStart || i >= s.size()) return std::nullopt;
  SequenceMatch m;
  m.element = s.substr(elementStart, i - elementStart);
  if (s[i] == ',') {
    std::size_t j = skipWhile(s, i + 1, isSpace);
    std::size_t k = skipWhile(s, j, isDigit);
    if (k == j) return std::nullopt;
    m.bound = s.substr(j, k - j);
    i = k;
  }
  if (i >= s.size() || s[i] != '>') return std::nullopt;
  std::size_t j = skipWhile(s, i + 1, isSpace);
  if (j == i + 1) return std::nullopt;
  std::size_t k = skipWhile(s, j, isWord);
  if (k == j) return std::nullopt;
  m.name = s.substr(j, k - j);
  if (k == s.size()) return m;
  std::size_t d = skipWhile(s, k, isSpace);
  if (d == k || d == s.size()) return std::nullopt;
  const std::string_view rest = s.substr(d);
  for (char c : rest) {
    if (!isLineChar(c)) return std::nullopt;
  }
  m.defaultValue = rest;
  return m;
}

std::string joinSpaces(const std::vector<std::string_view>& tokens, std::size_t from) {
  std::string out;
  for (std::size_t i = from; i < tokens.size(); ++i) {
    if (i > from) out += ' ';
    out += tokens[i];
  }
  return out;
}

}  // namespace

bool isRos2PrimitiveType(std::string_view type) {
  static constexpr std::array<std::string_view, 15> kPrimitives = {
      "bool",  "byte",   "char",  "float32", "float64", "int8",   "uint8",  "int16",
      "uint16", "int32", "uint32", "int64",  "uint64",  "string", "wstring"};
  for (auto p : kPrimitives) {
    if (p == type) return true;
  }
  return false;
}

std::optional<Ros2Constant> Ros2Constant::parse(std::string_view line) {
  auto prepared = prepareLine(line);
  if (!prepared) return std::nullopt;
  auto m = matchConstant(*prepared);
  if (!m || !isRos2PrimitiveType(m->type)) return std::nullopt;
  return Ros2Constant{std::string(m->type), std::string(m->name), std::string(trim(m->value))};
}

std::optional<Ros2Field> Ros2Field::parse(std::string_view line) {
  auto prepared = prepareLine(line);
  if (!prepared) return std::nullopt;
  const std::string_view s = *prepared;
  if (auto c = matchConstant(s); c && isRos2PrimitiveType(c->type)) return std::nullopt;
  if (auto seq = matchSequence(s)) {
    Ros2Field field;
    field.type = "sequence<" + std::string(trim(seq->element));
    if (seq->bound) {
      std::uint64_t bound = 0;
      const char* first = seq->bound->data();
      const char* last = first + seq->bound->size();
      auto [ptr, ec] = std::from_chars(first, last, bound);
      // A bound too large for an integer is left out, as an unreadable one would be.
      if (ec == std::errc() && ptr == last && bound <= static_cast<std::uint64_t>(INT64_MAX)) {
        field.type += ", " + std::to_string(bound);
      }
    }
    field.type += ">";
    field.name = std::string(seq->name);
    if (seq->defaultValue) field.defaultValue = std::string(*seq->defaultValue);
    return field;
  }
  const auto tokens = splitWhitespace(s);
  if (tokens.size() < 2) return std::nullopt;
  Ros2Field field{std::string(tokens[0]), std::string(tokens[1]), std::nullopt};
  if (tokens.size() > 2) field.defaultValue = joinSpaces(tokens, 2);
  return field;
}

std::string Ros2Field::toString() const { return "Ros2Field(" + type + " " + name + ")"; }

std::string Ros2Constant::toString() const {
  return "Ros2Constant(" + type + " " + name + "=" + value + ")";
}

Ros2MessageDefinition Ros2MessageDefinition::parse(std::string name, std::string_view text) {
  Ros2MessageDefinition def;
  std::vector<std::string_view> parts;
  {
    std::string_view rest = name;
    while (true) {
      auto slash = rest.find('/');
      parts.push_back(rest.substr(0, slash));
      if (slash == std::string_view::npos) break;
      rest = rest.substr(slash + 1);
    }
  }
  if (parts.size() >= 3) {
    std::string shortName;
    for (std::size_t i = 2; i < parts.size(); ++i) {
      if (i > 2) shortName += '/';
      shortName += parts[i];
    }
    def.shortName = shortName;
  } else if (parts.size() == 2) {
    def.shortName = std::string(parts[1]);
  } else {
    def.shortName = name;
  }
  def.name = std::move(name);

  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t nl = text.find('\n', start);
    const std::string_view line =
        text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    if (auto c = Ros2Constant::parse(line)) {
      def.constants.push_back(std::move(*c));
    } else if (auto f = Ros2Field::parse(line)) {
      def.fields.push_back(std::move(*f));
    }
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return def;
}

std::string Ros2MessageDefinition::toString() const {
  return "Ros2MessageDefinition(" + name + ", " + std::to_string(fields.size()) + " fields)";
}

}  // namespace mcap_ros2
