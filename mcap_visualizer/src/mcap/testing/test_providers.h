#pragma once
// Byte sources for tests: they record every call, can hold reads until released, and can fail.
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "mcap_visualizer/src/mcap/file_provider/cache/mcap_warmable_source.h"
#include "mcap_visualizer/src/mcap/file_provider/memory_file_provider.h"
#include "mcap_visualizer/src/mcap/shared_result.h"

namespace mcap_visualizer::testing {

class RecordingProvider : public McapFileProvider {
 public:
  explicit RecordingProvider(std::vector<std::uint8_t> bytes)
      : memory_(Bytes::fromVector(std::move(bytes))) {}

  std::vector<std::pair<std::int64_t, std::int64_t>> reads;
  int suffixReads = 0;
  int closes = 0;
  // Reads for which this answers true fail with a runtime error.
  std::function<bool(std::int64_t, std::int64_t)> failWhen;
  // While held, reads wait until release().
  void hold() { gate_ = SharedResult<bool>(); held_ = true; }
  void release() {
    held_ = false;
    gate_.complete(true);
  }

  QCoro::Task<Bytes> readBytes(std::int64_t start, std::int64_t end) override {
    reads.emplace_back(start, end);
    if (held_) {
      SharedResult<bool> gate = gate_;
      co_await gate.wait();
    }
    if (failWhen && failWhen(start, end)) throw std::runtime_error("read failed");
    co_return co_await memory_.readBytes(start, end);
  }
  QCoro::Task<McapSuffix> readSuffix(std::int64_t n) override {
    ++suffixReads;
    co_return co_await memory_.readSuffix(n);
  }
  QCoro::Task<void> close() override {
    ++closes;
    co_return;
  }

 private:
  MemoryFileProvider memory_;
  SharedResult<bool> gate_;
  bool held_ = false;
};

class WarmRecordingProvider : public RecordingProvider, public McapWarmableSource {
 public:
  using RecordingProvider::RecordingProvider;
  bool usable = true;
  bool probeFails = false;
  std::set<std::pair<std::int64_t, std::int64_t>> cached;
  std::vector<std::pair<std::int64_t, std::int64_t>> probes;
  std::vector<std::pair<std::int64_t, std::int64_t>> warms;
  std::function<bool(std::int64_t, std::int64_t)> warmFails;

  McapWarmableSource* warmableSource() override { return this; }
  QCoro::Task<bool> ensureWarmCache() override {
    if (probeFails) throw std::runtime_error("probe failed");
    co_return usable;
  }
  QCoro::Task<bool> isRangeCached(std::int64_t start, std::int64_t end) override {
    probes.emplace_back(start, end);
    co_return cached.count({start, end}) != 0;
  }
  QCoro::Task<void> warmRange(std::int64_t start, std::int64_t end) override {
    warms.emplace_back(start, end);
    if (warmFails && warmFails(start, end)) throw std::runtime_error("warm failed");
    cached.insert({start, end});
    co_return;
  }
};

}  // namespace mcap_visualizer::testing
