// Reading every message of a chunked MCAP file through the indexed reader (open, then load,
// verify and split each chunk), against only decompressing the same chunks in the same run.
// Files: ~32 MiB of payload in chunks of ~1 MiB, uncompressed, lz4 or zstd; messages of 100
// bytes or 1 MiB. BM_PrefetchAllPeakMemory reads a 200 MiB file in one prefetch and reports the
// peak resident memory it added (Linux).
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <memory>
#include <stdexcept>

#include "mcap_visualizer/src/mcap/file_provider/memory_file_provider.h"
#include "mcap_visualizer/src/mcap/indexed_reader.h"
#include "mcap_visualizer/src/mcap/testing/mcap_test_writer.h"
#include "ostrel_binary/chunk_decompression.h"
#include "ostrel_binary/crc32.h"
#include "ostrel_telemetry/telemetry.h"

namespace {

using namespace mcap_visualizer;
using namespace mcap_visualizer::testing;

constexpr std::size_t kPayloadBytes = 32u << 20;
constexpr std::size_t kChunkBytes = 1u << 20;
const char* const kCompressions[] = {"", "lz4", "zstd"};

struct Fixture {
  Bytes file;
  std::size_t messages = 0;
  std::size_t payloadBytes = 0;
};

std::uint64_t nextRandom(std::uint64_t& state) {
  state ^= state << 13;
  state ^= state >> 7;
  state ^= state << 17;
  return state;
}

// Payload that both codecs can compress (about three to one): short runs copied from a small
// pool of random bytes, mixed with fresh random bytes.
Buf payload(std::size_t size, std::uint64_t& state) {
  static const Buf pool = [] {
    std::uint64_t s = 12345;
    Buf p(4096);
    for (auto& b : p) b = static_cast<std::uint8_t>(nextRandom(s));
    return p;
  }();
  Buf out;
  out.reserve(size);
  while (out.size() < size) {
    const std::uint64_t r = nextRandom(state);
    const std::size_t length = std::min<std::size_t>(size - out.size(), 8 + (r & 31));
    if ((r >> 8) % 4 == 0) {
      for (std::size_t i = 0; i < length; ++i) out.push_back(static_cast<std::uint8_t>(nextRandom(state)));
    } else {
      const std::size_t from = (r >> 16) % (pool.size() - 64);
      out.insert(out.end(), pool.begin() + static_cast<long>(from), pool.begin() + static_cast<long>(from + length));
    }
  }
  return out;
}

const Fixture& fixture(int compression, std::size_t messageSize, std::size_t totalBytes = kPayloadBytes) {
  static std::map<std::tuple<int, std::size_t, std::size_t>, Fixture> cache;
  auto key = std::make_tuple(compression, messageSize, totalBytes);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  McapFileBuilder builder;
  builder.channel(1, 0, "/data", "raw");
  Fixture f;
  std::uint64_t state = 0x9E3779B97F4A7C15ull;
  std::uint32_t sequence = 0;
  const std::size_t perChunk = std::max<std::size_t>(1, kChunkBytes / messageSize);
  while (f.payloadBytes < totalBytes) {
    ChunkPlan plan({}, kCompressions[compression]);
    for (std::size_t i = 0; i < perChunk; ++i) {
      plan.messages.push_back({1, sequence, sequence, sequence, payload(messageSize, state)});
      ++sequence;
      f.payloadBytes += messageSize;
      ++f.messages;
    }
    builder.chunk(plan);
  }
  f.file = Bytes::fromVector(builder.build());
  return cache.emplace(key, std::move(f)).first->second;
}

template <class T>
QCoro::Task<void> capture(QCoro::Task<T> task, bool* done, std::exception_ptr* error) {
  try {
    co_await task;
  } catch (...) {
    *error = std::current_exception();
  }
  *done = true;
}

// The in-memory source never suspends, so the task has ended when this returns.
template <class T>
void drive(QCoro::Task<T> task) {
  bool done = false;
  std::exception_ptr error;
  capture(std::move(task), &done, &error);
  if (error) std::rethrow_exception(error);
  if (!done) throw std::logic_error("reader suspended on an in-memory source");
}

void silenceLogs() {
  static const bool once = [] {
    ostrel_telemetry::setDebugPrintSink([](std::string_view) {});
    return true;
  }();
  (void)once;
}

void BM_ReadAllMessages(benchmark::State& state) {
  silenceLogs();
  const Fixture& f = fixture(static_cast<int>(state.range(0)), static_cast<std::size_t>(state.range(1)));
  auto provider = std::make_shared<MemoryFileProvider>(f.file);
  for (auto _ : state) {
    auto reader = std::make_shared<McapIndexedReader>(provider);
    drive(reader->initialize());
    std::size_t messages = 0;
    for (const ChunkIndex& chunk : reader->summary().chunkIndexes) {
      drive(reader->prefetchChunks({chunk}, [&](std::int64_t, const std::vector<Message>& list) {
        messages += list.size();
        for (const auto& m : list) benchmark::DoNotOptimize(m.data.data());
      }));
    }
    if (messages != f.messages) state.SkipWithError("lost messages");
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * f.messages));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.payloadBytes));
}

// Baseline: the same chunks only decompressed (uncompressed chunks: copied with memcpy); with
// `withCrc`, also checksummed as the reader does, to show what the integrity check costs.
void decompressChunks(benchmark::State& state, bool withCrc) {
  silenceLogs();
  const Fixture& f = fixture(static_cast<int>(state.range(0)), static_cast<std::size_t>(state.range(1)));
  auto reader = std::make_shared<McapIndexedReader>(std::make_shared<MemoryFileProvider>(f.file));
  drive(reader->initialize());
  std::vector<Chunk> chunks;
  for (const ChunkIndex& index : reader->summary().chunkIndexes) {
    ByteReader r(f.file.slice(static_cast<std::size_t>(index.chunkStartOffset),
                              static_cast<std::size_t>(index.chunkStartOffset + index.chunkLength)));
    chunks.push_back(std::get<Chunk>(kRecordParser.readRecord(r)->record));
  }
  std::vector<std::uint8_t> copy;
  for (auto _ : state) {
    for (const Chunk& c : chunks) {
      std::optional<ostrel_binary::Bytes> out;
      std::span<const std::uint8_t> records;
      if (c.compression.empty()) {
        copy.resize(c.records.size());
        std::memcpy(copy.data(), c.records.data(), c.records.size());
        records = copy;
      } else {
        out = ostrel_binary::decompress(c.compression, c.records.span(),
                                        static_cast<std::uint64_t>(c.uncompressedSize));
        records = *out;
      }
      benchmark::DoNotOptimize(records.data());
      if (withCrc && ostrel_binary::crc32(records) != c.uncompressedCrc) state.SkipWithError("CRC mismatch");
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * f.messages));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.payloadBytes));
}

// Resident memory in KiB from /proc/self/status ("VmRSS", "VmHWM"); 0 where unavailable.
std::int64_t statusKib(const std::string& key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(key + ":", 0) == 0) return std::stoll(line.substr(key.size() + 1));
  }
  return 0;
}

// Starts a new peak: writing 5 to clear_refs resets VmHWM to the current RSS.
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Hands out a fresh buffer per read, as file and network sources do, so that what a prefetch
// keeps alive shows in its memory.
class CopyingProvider : public McapFileProvider {
 public:
  explicit CopyingProvider(Bytes file) : memory_(std::move(file)) {}
  QCoro::Task<Bytes> readBytes(std::int64_t start, std::int64_t end) override {
    const Bytes view = co_await memory_.readBytes(start, end);
    co_return Bytes::copyOf(view.span());
  }
  QCoro::Task<McapSuffix> readSuffix(std::int64_t n) override { return memory_.readSuffix(n); }
  QCoro::Task<void> close() override { return memory_.close(); }

 private:
  MemoryFileProvider memory_;
};

void BM_PrefetchAllPeakMemory(benchmark::State& state) {
  silenceLogs();
  const Fixture& f = fixture(static_cast<int>(state.range(0)), 1u << 20, 200u << 20);
  auto provider = std::make_shared<CopyingProvider>(f.file);
  double peakMiB = 0;
  for (auto _ : state) {
    resetPeak();
    const std::int64_t before = statusKib("VmRSS");
    {
      auto reader = std::make_shared<McapIndexedReader>(provider);
      drive(reader->initialize());
      std::size_t messages = 0;
      drive(reader->prefetchChunks(reader->summary().chunkIndexes,
                                   [&](std::int64_t, const std::vector<Message>& list) { messages += list.size(); }));
      if (messages != f.messages) state.SkipWithError("lost messages");
    }
    peakMiB = std::max(peakMiB, static_cast<double>(statusKib("VmHWM") - before) / 1024.0);
  }
  state.counters["peakMiB"] = peakMiB;
  state.counters["fileMiB"] = static_cast<double>(f.file.size()) / (1 << 20);
}
BENCHMARK(BM_PrefetchAllPeakMemory)->ArgName("codec")->Arg(0)->Arg(1)->Iterations(2)->Unit(benchmark::kMillisecond);

void args(benchmark::internal::Benchmark* b) {
  b->ArgNames({"codec", "msgBytes"});
  for (int c = 0; c < 3; ++c) {
    for (std::int64_t size : {100, 1 << 20}) b->Args({c, size});
  }
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_ReadAllMessages)->Apply(args);
void BM_DecompressOnly(benchmark::State& state) { decompressChunks(state, false); }
void BM_DecompressAndCrc(benchmark::State& state) { decompressChunks(state, true); }

BENCHMARK(BM_DecompressOnly)->Apply(args);
BENCHMARK(BM_DecompressAndCrc)->Apply(args);

}  // namespace
