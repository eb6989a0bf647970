#pragma once
// Small pieces the per-frame loaders share.
#include <QUrl>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace ostrel_common {

// The byte-cache key of a file whose version is known for its path: the path and the version,
// so that two files of one version never share an entry. None without a version.
std::function<std::optional<std::string>(const QUrl&)> versionedCacheKey(
    std::map<std::string, std::optional<std::string>> versionsByPath);

}  // namespace ostrel_common
