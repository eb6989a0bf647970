#include "mcap_visualizer/src/mcap/file_provider/cache/mcap_cache_warmer.h"

#include <cstdio>
#include <set>

namespace mcap_visualizer {

const McapWarmProgress McapWarmProgress::zero{};

std::string McapWarmRange::toString() const {
  return "McapWarmRange(" + std::to_string(start) + ", " + std::to_string(end) + ")";
}

McapWarmProgress McapWarmProgress::copyWith(const Changes& c) const {
  McapWarmProgress p = *this;
  p.total = c.total.value_or(total);
  p.settled = c.settled.value_or(settled);
  p.alreadyCached = c.alreadyCached.value_or(alreadyCached);
  p.fetched = c.fetched.value_or(fetched);
  p.failed = c.failed.value_or(failed);
  p.skippedOverBudget = c.skippedOverBudget.value_or(skippedOverBudget);
  p.warmedBytes = c.warmedBytes.value_or(warmedBytes);
  p.running = c.running.value_or(running);
  p.refused = c.refused.value_or(refused);
  return p;
}

std::string McapWarmProgress::toString() const {
  char megabytes[64];
  std::snprintf(megabytes, sizeof megabytes, "%.1f", static_cast<double>(warmedBytes) / 1048576.0);
  return "McapWarmProgress(" + std::to_string(settled) + "/" + std::to_string(total) +
         " settled, cached=" + std::to_string(alreadyCached) + " fetched=" + std::to_string(fetched) +
         " failed=" + std::to_string(failed) + " overBudget=" + std::to_string(skippedOverBudget) + " " +
         megabytes + "MB running=" + (running ? "true" : "false") +
         " refused=" + (refused ? "true" : "false") + ")";
}

McapCacheWarmer::McapCacheWarmer(std::vector<McapWarmRange> ranges,
                                 std::shared_ptr<McapWarmableSource> source,
                                 std::shared_ptr<McapRangeCacheBudget> rangeCache)
    : ranges_(std::move(ranges)), source_(std::move(source)), rangeCache_(std::move(rangeCache)) {}

void McapCacheWarmer::retarget(std::int64_t index) {
  if (index >= 0 && index < static_cast<std::int64_t>(ranges_.size())) cursor_ = index;
}

void McapCacheWarmer::stop() { stopped_ = true; }

void McapCacheWarmer::dispose() {
  if (disposed_) return;
  stop();
  disposed_ = true;
  listeners_.clear();
}

int McapCacheWarmer::addListener(Listener listener) {
  if (disposed_) return -1;
  listeners_.emplace(nextListenerId_, std::move(listener));
  return nextListenerId_++;
}

void McapCacheWarmer::removeListener(int id) { listeners_.erase(id); }

void McapCacheWarmer::publish_(const McapWarmProgress& progress) {
  if (disposed_) return;
  progress_ = progress;
  const auto listeners = listeners_;  // a listener may remove itself
  for (const auto& [id, listener] : listeners) listener(progress_);
}

QCoro::Task<std::int64_t> McapCacheWarmer::resolveBudget_() {
  auto self = keepAlive();
  std::optional<std::int64_t> maxBytes;
  try {
    maxBytes = co_await rangeCache_->resolveMaxBytes();
  } catch (...) {
  }
  if (!maxBytes) co_return kFallbackBudget;
  co_return static_cast<std::int64_t>(static_cast<double>(*maxBytes) * 0.6);
}

QCoro::Task<void> McapCacheWarmer::start() {
  auto self = keepAlive();
  if (started_) co_return;
  started_ = true;
  const auto n = static_cast<std::int64_t>(ranges_.size());
  if (n == 0) co_return;

  // A source that cannot say whether its cache is usable counts as refusing.
  bool usable = false;
  try {
    usable = co_await source_->ensureWarmCache();
  } catch (...) {
  }
  if (!usable) {
    publish_(McapWarmProgress::zero.copyWith({.total = n, .refused = true}));
    co_return;
  }
  if (stopped_) co_return;
  McapWarmProgress p = McapWarmProgress::zero.copyWith({.total = n, .running = true});
  publish_(p);
  const std::int64_t budget = co_await resolveBudget_();

  std::set<std::int64_t> visited;
  std::int64_t next = cursor_;
  std::int64_t lastSeen = cursor_;
  while (static_cast<std::int64_t>(visited.size()) < n && !stopped_) {
    const std::int64_t c = cursor_;
    const std::int64_t index = c == lastSeen ? next : c;  // a retarget makes the walk jump
    lastSeen = c;
    next = (index + 1) % n;
    if (!visited.insert(index).second) continue;

    const McapWarmRange range = ranges_[static_cast<std::size_t>(index)];
    bool cached = false;
    try {
      cached = co_await source_->isRangeCached(range.start, range.end);
    } catch (...) {
    }
    if (stopped_) break;
    if (cached) {
      p = p.copyWith({.settled = p.settled + 1, .alreadyCached = p.alreadyCached + 1});
    } else if (range.length() > budget) {
      p = p.copyWith({.settled = p.settled + 1, .skippedOverBudget = p.skippedOverBudget + 1});
    } else {
      bool warmed = false;
      try {
        co_await source_->warmRange(range.start, range.end);
        warmed = true;
      } catch (...) {
      }
      if (warmed) {
        p = p.copyWith({.settled = p.settled + 1, .fetched = p.fetched + 1,
                        .warmedBytes = p.warmedBytes + range.length()});
      } else {
        p = p.copyWith({.settled = p.settled + 1, .failed = p.failed + 1});
      }
    }
    publish_(p);
  }
  publish_(p.copyWith({.running = false}));
}

}  // namespace mcap_visualizer
