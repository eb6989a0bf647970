#pragma once
#include <cstdint>

#include <qcoro/qcorotask.h>

namespace mcap_visualizer {

// A persistent warm cache of byte ranges that a byte source may offer.
class McapWarmableSource {
 public:
  virtual ~McapWarmableSource() = default;
  // Whether the warm cache can be used at all.
  virtual QCoro::Task<bool> ensureWarmCache() = 0;
  // Whether [start, end) is held whole.
  virtual QCoro::Task<bool> isRangeCached(std::int64_t start, std::int64_t end) = 0;
  // Completes once [start, end) is held.
  virtual QCoro::Task<void> warmRange(std::int64_t start, std::int64_t end) = 0;
};

}  // namespace mcap_visualizer
