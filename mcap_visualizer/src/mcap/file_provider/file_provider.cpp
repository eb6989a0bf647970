#include "mcap_visualizer/src/mcap/file_provider/file_provider.h"

namespace mcap_visualizer {

std::optional<std::string> strongMcapEtag(const std::optional<std::string>& etag) {
  if (!etag || *etag == "*" || etag->rfind("W/", 0) == 0) return std::nullopt;
  std::string tag = *etag;
  if (tag.size() > 1 && tag.front() == '"' && tag.back() == '"') tag = tag.substr(1, tag.size() - 2);
  if (tag.empty()) return std::nullopt;
  for (char ch : tag) {
    const auto c = static_cast<unsigned char>(ch);
    const bool allowed = c == 0x21 || (c >= 0x23 && c <= 0x7E) || c >= 0x80;
    if (!allowed) return std::nullopt;
  }
  return tag;
}

}  // namespace mcap_visualizer
