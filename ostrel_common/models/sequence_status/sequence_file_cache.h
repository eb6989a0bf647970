#pragma once
// The per-sequence file cache of hub-hosted sequences. It stores nothing on purpose: hub media
// may be withdrawn, so every load reads the network.
#include <memory>

#include "olf/ostrel_binary_http.h"

namespace ostrel_common {

class SequenceFileCache : public olf::OstrelBinaryByteCache {
 public:
  static std::shared_ptr<SequenceFileCache> instance();

  QCoro::Task<std::optional<QByteArray>> read(std::string scope, std::string key) override;
  QCoro::Task<void> write(std::string scope, std::string key, QByteArray bytes) override;
};

}  // namespace ostrel_common
