#pragma once
#include <cstdint>
#include <memory>

#include <qcoro/qcorotask.h>

#include "mcap_visualizer/src/mcap/file_provider/cache/chunk_codec.h"

namespace mcap_visualizer {

// Size budget of the persistent range cache. The cache warmer takes it through this
// interface so tests can supply their own.
class McapRangeCacheBudget {
 public:
  virtual ~McapRangeCacheBudget() = default;
  virtual QCoro::Task<std::int64_t> resolveMaxBytes() = 0;
};

// The shared range cache. This target stores nothing; it reports the configured maximum.
class McapRangeCache : public McapRangeCacheBudget {
 public:
  static constexpr std::int64_t kMaxBytes = 524'288'000;  // 500 MiB

  static const std::shared_ptr<McapRangeCache>& instance();

  QCoro::Task<std::int64_t> resolveMaxBytes() override;
  const ChunkCodec& codec() const { return codec_; }
  std::int64_t maxBytes() const { return kMaxBytes; }

 private:
  PlainCodec codec_;
};

}  // namespace mcap_visualizer
