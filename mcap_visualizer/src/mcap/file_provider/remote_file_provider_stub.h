#pragma once
#include "mcap_visualizer/src/mcap/file_provider/cache/mcap_warmable_source.h"
#include "mcap_visualizer/src/mcap/file_provider/file_provider.h"

namespace mcap_visualizer {

inline constexpr const char* kRemoteFileProviderUnavailable =
    "RemoteFileProvider is not available on this platform";

// The source of recordings on the server. This desktop target has no ranged transport for
// them: every read fails with UnsupportedError, and the warm cache is never usable.
class RemoteFileProvider : public McapFileProvider, public McapWarmableSource {
 public:
  RemoteFileProvider() = default;

  QCoro::Task<Bytes> readBytes(std::int64_t start, std::int64_t end) override;
  QCoro::Task<McapSuffix> readSuffix(std::int64_t n) override;
  QCoro::Task<void> close() override;
  McapWarmableSource* warmableSource() override { return this; }

  QCoro::Task<bool> ensureWarmCache() override;
  QCoro::Task<bool> isRangeCached(std::int64_t start, std::int64_t end) override;
  QCoro::Task<void> warmRange(std::int64_t start, std::int64_t end) override;
};

}  // namespace mcap_visualizer
