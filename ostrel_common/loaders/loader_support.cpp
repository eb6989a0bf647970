#include "ostrel_common/loaders/loader_support.h"

namespace ostrel_common {

std::function<std::optional<std::string>(const QUrl&)> versionedCacheKey(
    std::map<std::string, std::optional<std::string>> versionsByPath) {
  return [versions = std::move(versionsByPath)](const QUrl& url) -> std::optional<std::string> {
    const std::string path = url.path().toStdString();
    const auto it = versions.find(path);
    if (it == versions.end() || !it->second) return std::nullopt;
    return path + "#" + *it->second;
  };
}

}  // namespace ostrel_common
