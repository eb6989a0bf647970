#pragma once
#include "mcap_visualizer/src/mcap/file_provider/file_provider.h"

namespace mcap_visualizer {

// A whole file held in memory (local recordings, demo data). Reads are windows, never copies.
class MemoryFileProvider : public McapFileProvider {
 public:
  explicit MemoryFileProvider(Bytes bytes) : bytes_(std::move(bytes)) {}

  QCoro::Task<Bytes> readBytes(std::int64_t start, std::int64_t end) override;
  QCoro::Task<McapSuffix> readSuffix(std::int64_t n) override;
  QCoro::Task<void> close() override;

  const Bytes& bytes() const { return bytes_; }

 private:
  Bytes bytes_;
};

}  // namespace mcap_visualizer
