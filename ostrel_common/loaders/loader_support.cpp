#include "ostrel_common/loaders/loader_support.h"

#include <algorithm>

#include "platform/async/detached.h"
#include "platform/async/shared_future.h"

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

namespace {

struct LimitRun {
  std::size_t count = 0;
  std::size_t limit = 0;
  std::size_t next = 0;
  std::size_t ended = 0;
  std::function<QCoro::Task<>(std::size_t)> task;
  platform::SharedFuture<void> done = platform::SharedFuture<void>::pending();
};

void startNext(const std::shared_ptr<LimitRun>& run);

QCoro::Task<> runOne(std::shared_ptr<LimitRun> run, std::size_t index) {
  try {
    auto t = run->task(index);
    co_await std::move(t);
  } catch (...) {
  }
  ++run->ended;
  if (run->ended == run->count) {
    run->done.complete();
  } else {
    startNext(run);
  }
}

void startNext(const std::shared_ptr<LimitRun>& run) {
  if (run->next >= run->count) return;
  platform::runDetached(runOne(run, run->next++));
}

}  // namespace

QCoro::Task<> runWithLimit(std::size_t count, std::size_t limit, std::function<QCoro::Task<>(std::size_t)> task) {
  if (count == 0) co_return;
  auto run = std::make_shared<LimitRun>();
  run->count = count;
  run->limit = std::max<std::size_t>(1, limit);
  run->task = std::move(task);
  for (std::size_t i = 0; i < std::min(run->count, run->limit); ++i) startNext(run);
  auto done = run->done.wait();
  co_await std::move(done);
}

}  // namespace ostrel_common
