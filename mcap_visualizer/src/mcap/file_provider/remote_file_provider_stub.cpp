#include "mcap_visualizer/src/mcap/file_provider/remote_file_provider_stub.h"

namespace mcap_visualizer {

QCoro::Task<Bytes> RemoteFileProvider::readBytes(std::int64_t, std::int64_t) {
  throw UnsupportedError(kRemoteFileProviderUnavailable);
  co_return Bytes{};
}

QCoro::Task<McapSuffix> RemoteFileProvider::readSuffix(std::int64_t) {
  throw UnsupportedError(kRemoteFileProviderUnavailable);
  co_return McapSuffix{};
}

QCoro::Task<void> RemoteFileProvider::close() { co_return; }

QCoro::Task<bool> RemoteFileProvider::ensureWarmCache() { co_return false; }

QCoro::Task<bool> RemoteFileProvider::isRangeCached(std::int64_t, std::int64_t) { co_return false; }

QCoro::Task<void> RemoteFileProvider::warmRange(std::int64_t, std::int64_t) {
  throw UnsupportedError(kRemoteFileProviderUnavailable);
  co_return;
}

}  // namespace mcap_visualizer
