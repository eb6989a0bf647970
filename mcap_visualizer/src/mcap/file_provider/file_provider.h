#pragma once
// Byte sources of recordings. The indexed reader never touches files or the network itself;
// it reads byte ranges from one of these. A source is owned, and closed, by whoever made it.
#include <cstdint>
#include <optional>
#include <string>

#include <qcoro/qcorotask.h>

#include "mcap_visualizer/src/utils/bytes.h"

namespace mcap_visualizer {

class McapWarmableSource;

struct McapSuffix {
  Bytes bytes;               // the file's last min(n, size) bytes
  std::int64_t fileSize = 0;
};

class McapFileProvider {
 public:
  virtual ~McapFileProvider() = default;
  // Bytes of the file range [start, end).
  virtual QCoro::Task<Bytes> readBytes(std::int64_t start, std::int64_t end) = 0;
  virtual QCoro::Task<McapSuffix> readSuffix(std::int64_t n) = 0;
  virtual QCoro::Task<void> close() = 0;
  // The persistent warm cache of this source, when it offers one.
  virtual McapWarmableSource* warmableSource() { return nullptr; }
};

// The server's entity tag of a recording file in its strong form, or none when the tag is
// absent, weak ("W/..."), "*", empty or holds characters a strong tag cannot.
std::optional<std::string> strongMcapEtag(const std::optional<std::string>& etag);

}  // namespace mcap_visualizer
