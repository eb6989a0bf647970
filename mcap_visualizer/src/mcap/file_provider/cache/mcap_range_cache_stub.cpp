#include "mcap_visualizer/src/mcap/file_provider/cache/mcap_range_cache_stub.h"

namespace mcap_visualizer {

const std::shared_ptr<McapRangeCache>& McapRangeCache::instance() {
  static const std::shared_ptr<McapRangeCache> cache = std::make_shared<McapRangeCache>();
  return cache;
}

QCoro::Task<std::int64_t> McapRangeCache::resolveMaxBytes() { co_return kMaxBytes; }

}  // namespace mcap_visualizer
