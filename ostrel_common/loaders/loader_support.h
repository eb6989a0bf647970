#pragma once
// Small pieces the per-frame loaders share.
#include <QUrl>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <qcoro/qcorotask.h>

namespace ostrel_common {

// A large per-frame value shared between successive states without copying; two are equal
// when they hold the same object or equal values.
template <class T>
struct SharedValue {
  std::shared_ptr<const T> data;
  bool operator==(const SharedValue& o) const { return data == o.data || (data && o.data && *data == *o.data); }
};

template <class T>
SharedValue<T> shareValue(T value) {
  return SharedValue<T>{std::make_shared<const T>(std::move(value))};
}

// The byte-cache key of a file whose version is known for its path: the path and the version,
// so that two files of one version never share an entry. None without a version.
std::function<std::optional<std::string>(const QUrl&)> versionedCacheKey(
    std::map<std::string, std::optional<std::string>> versionsByPath);

// Runs task(0) … task(count − 1) with at most `limit` running at once, starting them in order;
// completes when all have ended. A task that throws counts as ended (its error is its own
// business: tasks catch what they want to report).
QCoro::Task<> runWithLimit(std::size_t count, std::size_t limit, std::function<QCoro::Task<>(std::size_t)> task);

}  // namespace ostrel_common
