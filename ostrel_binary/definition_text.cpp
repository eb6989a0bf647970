#include "ostrel_binary/definition_text.h"

namespace ostrel_binary::definition_text {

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

}  // namespace ostrel_binary::definition_text
