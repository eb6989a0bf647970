#pragma once
// Fills the persistent warm cache of a remote recording's byte source in the background,
// starting at the playhead and moving on around the file, within a byte budget, while it
// publishes its progress. One range is warmed at a time on the UI thread.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <qcoro/qcorotask.h>

#include "mcap_visualizer/src/mcap/file_provider/cache/mcap_range_cache_stub.h"
#include "mcap_visualizer/src/mcap/file_provider/cache/mcap_warmable_source.h"

namespace mcap_visualizer {

struct McapWarmRange {
  std::int64_t start = 0;
  std::int64_t end = 0;  // exclusive
  std::int64_t length() const { return end - start; }
  bool operator==(const McapWarmRange&) const = default;
  std::string toString() const;
};

struct McapWarmProgress {
  std::int64_t total = 0;
  std::int64_t settled = 0;
  std::int64_t alreadyCached = 0;
  std::int64_t fetched = 0;
  std::int64_t failed = 0;
  std::int64_t skippedOverBudget = 0;
  std::int64_t warmedBytes = 0;
  bool running = false;
  bool refused = false;

  static const McapWarmProgress zero;

  struct Changes {
    std::optional<std::int64_t> total = {};
    std::optional<std::int64_t> settled = {};
    std::optional<std::int64_t> alreadyCached = {};
    std::optional<std::int64_t> fetched = {};
    std::optional<std::int64_t> failed = {};
    std::optional<std::int64_t> skippedOverBudget = {};
    std::optional<std::int64_t> warmedBytes = {};
    std::optional<bool> running = {};
    std::optional<bool> refused = {};
  };
  McapWarmProgress copyWith(const Changes& changes) const;
  std::string toString() const;
  bool operator==(const McapWarmProgress&) const = default;
};

class McapCacheWarmer : public std::enable_shared_from_this<McapCacheWarmer> {
 public:
  static constexpr std::int64_t kFallbackBudget = 314'572'800;  // 300 MiB

  McapCacheWarmer(std::vector<McapWarmRange> ranges, std::shared_ptr<McapWarmableSource> source,
                  std::shared_ptr<McapRangeCacheBudget> rangeCache = McapRangeCache::instance());

  // Works through the ranges; runs at most once.
  QCoro::Task<void> start();
  // Makes `index` the next range to visit when it names a range.
  void retarget(std::int64_t index);
  // Asks the running warm to end after the current range.
  void stop();
  // Stops and silences all later publications; later calls do nothing.
  void dispose();

  const McapWarmProgress& progress() const { return progress_; }
  using Listener = std::function<void(const McapWarmProgress&)>;
  int addListener(Listener listener);
  void removeListener(int id);
  const std::vector<McapWarmRange>& ranges() const { return ranges_; }

  QCoro::Task<std::int64_t> resolveBudget_();
  void publish_(const McapWarmProgress& progress);

 private:
  std::shared_ptr<McapCacheWarmer> keepAlive() { return weak_from_this().lock(); }

  const std::vector<McapWarmRange> ranges_;
  std::shared_ptr<McapWarmableSource> source_;
  std::shared_ptr<McapRangeCacheBudget> rangeCache_;
  McapWarmProgress progress_;
  std::map<int, Listener> listeners_;
  int nextListenerId_ = 0;
  bool stopped_ = false;
  bool started_ = false;
  bool disposed_ = false;
  std::int64_t cursor_ = 0;
};

}  // namespace mcap_visualizer
