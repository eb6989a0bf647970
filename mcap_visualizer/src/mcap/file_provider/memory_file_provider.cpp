#include "mcap_visualizer/src/mcap/file_provider/memory_file_provider.h"

#include <algorithm>

namespace mcap_visualizer {

QCoro::Task<Bytes> MemoryFileProvider::readBytes(std::int64_t start, std::int64_t end) {
  const auto size = static_cast<std::int64_t>(bytes_.size());
  const std::int64_t clampedEnd = std::min(end, size);
  if (start < 0 || start > clampedEnd) {
    throw RangeError("Invalid byte range [" + std::to_string(start) + ", " + std::to_string(end) +
                     ") of a " + std::to_string(size) + "-byte file");
  }
  co_return bytes_.slice(static_cast<std::size_t>(start), static_cast<std::size_t>(clampedEnd));
}

QCoro::Task<McapSuffix> MemoryFileProvider::readSuffix(std::int64_t n) {
  const auto size = static_cast<std::int64_t>(bytes_.size());
  const std::int64_t start = n >= size ? 0 : std::max<std::int64_t>(size - std::max<std::int64_t>(n, 0), 0);
  co_return McapSuffix{bytes_.slice(static_cast<std::size_t>(start), bytes_.size()), size};
}

QCoro::Task<void> MemoryFileProvider::close() { co_return; }

}  // namespace mcap_visualizer
