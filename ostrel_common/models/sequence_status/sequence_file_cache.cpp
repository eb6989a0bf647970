#include "ostrel_common/models/sequence_status/sequence_file_cache.h"

namespace ostrel_common {

std::shared_ptr<SequenceFileCache> SequenceFileCache::instance() {
  static const auto cache = std::make_shared<SequenceFileCache>();
  return cache;
}

QCoro::Task<std::optional<QByteArray>> SequenceFileCache::read(std::string, std::string) {
  co_return std::nullopt;
}

QCoro::Task<void> SequenceFileCache::write(std::string, std::string, QByteArray) { co_return; }

}  // namespace ostrel_common
