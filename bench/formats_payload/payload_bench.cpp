// Point payload decoding, half-float conversion and CRC-32, each beside a memcpy of the same
// bytes as the baseline.
#include <benchmark/benchmark.h>
#include <lz4frame.h>
#include <zstd.h>

#include <cstring>
#include <random>
#include <string>
#include <memory>
#include <vector>

#include "olf/ostrel_binary.h"
#include "ostrel_binary/chunk_decompression.h"
#include "ostrel_binary/crc32.h"
#include "ostrel_binary/half_float.h"

namespace {

std::vector<std::uint8_t> positionsFile(std::size_t points) {
  const std::string meta = "{\"_total_points\":" + std::to_string(points) + ",\"frame_id\":\"bench\"}";
  std::vector<std::uint8_t> file = {2};
  const std::uint32_t l = std::uint32_t(meta.size());
  for (int i = 0; i < 4; ++i) file.push_back(std::uint8_t(l >> (8 * i)));
  file.insert(file.end(), meta.begin(), meta.end());
  std::mt19937 rng(1);
  for (std::size_t i = 0; i < points * 3; ++i) {
    const std::uint16_t h = ostrel_binary::HalfFloatUtils::toHalfFloat(double(rng() % 20000) / 100.0 - 100.0);
    file.push_back(std::uint8_t(h));
    file.push_back(std::uint8_t(h >> 8));
  }
  return file;
}

void BM_PayloadDecode(benchmark::State& state) {
  const auto file = positionsFile(std::size_t(state.range(0)));
  for (auto _ : state) {
    auto bin = olf::OstrelBinary::fromBytes(file, olf::OstrelBinaryExtension::olp,
                                            olf::OstrelBinaryType::float16LikeArray);
    benchmark::DoNotOptimize(bin.byteArrayNow()->rawBytes().data());
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(file.size()));
}
BENCHMARK(BM_PayloadDecode)->Arg(100000)->Arg(2000000)->Unit(benchmark::kMicrosecond);

void BM_PayloadMemcpyBaseline(benchmark::State& state) {
  const auto file = positionsFile(std::size_t(state.range(0)));
  for (auto _ : state) {
    auto copy = std::make_unique_for_overwrite<std::uint8_t[]>(file.size());
    std::memcpy(copy.get(), file.data(), file.size());
    benchmark::DoNotOptimize(copy.get());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(file.size()));
}
BENCHMARK(BM_PayloadMemcpyBaseline)->Arg(100000)->Arg(2000000)->Unit(benchmark::kMicrosecond);

constexpr std::size_t kHalfCount = 1 << 20;

void BM_HalfToFloatBulk(benchmark::State& state) {
  std::vector<std::uint16_t> in(kHalfCount);
  std::mt19937 rng(2);
  for (auto& h : in) h = std::uint16_t(rng() % 0x7BFF);
  std::vector<float> out(kHalfCount);
  for (auto _ : state) {
    ostrel_binary::HalfFloatUtils::fromHalfFloats(in, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(kHalfCount));
}
BENCHMARK(BM_HalfToFloatBulk)->Unit(benchmark::kMicrosecond);

void BM_FloatToHalfBulk(benchmark::State& state) {
  std::vector<float> in(kHalfCount);
  std::mt19937 rng(3);
  for (auto& f : in) f = float(rng() % 200000) / 1000.0f - 100.0f;
  std::vector<std::uint16_t> out(kHalfCount);
  for (auto _ : state) {
    ostrel_binary::HalfFloatUtils::toHalfFloats(in, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(kHalfCount));
}
BENCHMARK(BM_FloatToHalfBulk)->Unit(benchmark::kMicrosecond);

void BM_HalfMemcpyBaseline(benchmark::State& state) {
  // The float side of the conversion: 4 bytes per value.
  std::vector<float> in(kHalfCount, 1.0f), out(kHalfCount);
  for (auto _ : state) {
    std::memcpy(out.data(), in.data(), kHalfCount * sizeof(float));
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(kHalfCount));
}
BENCHMARK(BM_HalfMemcpyBaseline)->Unit(benchmark::kMicrosecond);

std::vector<std::uint8_t> randomBytes(std::size_t n) {
  std::vector<std::uint8_t> b(n);
  std::mt19937 rng(4);
  for (auto& x : b) x = std::uint8_t(rng());
  return b;
}

void BM_Crc32(benchmark::State& state) {
  const auto data = randomBytes(std::size_t(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(ostrel_binary::crc32(data));
  state.SetBytesProcessed(std::int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Crc32)->Arg(1 << 12)->Arg(1 << 24);

void BM_Crc32Portable(benchmark::State& state) {
  const auto data = randomBytes(std::size_t(state.range(0)));
  const std::vector<ostrel_binary::ByteSpan> parts = {data};
  for (auto _ : state) benchmark::DoNotOptimize(ostrel_binary::crc32OfPartsPortable(parts));
  state.SetBytesProcessed(std::int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Crc32Portable)->Arg(1 << 12)->Arg(1 << 24);

void BM_Crc32MemcpyBaseline(benchmark::State& state) {
  const auto data = randomBytes(std::size_t(state.range(0)));
  std::vector<std::uint8_t> out(data.size());
  for (auto _ : state) {
    std::memcpy(out.data(), data.data(), data.size());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Crc32MemcpyBaseline)->Arg(1 << 12)->Arg(1 << 24);

// Recording chunks: 4 MiB of compressible records through the LZ4 frame and zstd paths.
std::vector<std::uint8_t> chunkRecords() {
  std::vector<std::uint8_t> data;
  std::mt19937 rng(5);
  while (data.size() < (4u << 20)) {
    const std::string line = "topic/" + std::to_string(rng() % 50) + " x=" + std::to_string(rng() % 1000) + ";";
    data.insert(data.end(), line.begin(), line.end());
  }
  return data;
}

void BM_ChunkLz4Frame(benchmark::State& state) {
  const auto data = chunkRecords();
  std::vector<std::uint8_t> frame(LZ4F_compressFrameBound(data.size(), nullptr));
  frame.resize(LZ4F_compressFrame(frame.data(), frame.size(), data.data(), data.size(), nullptr));
  for (auto _ : state) {
    auto out = ostrel_binary::decompress("lz4", frame, data.size());
    benchmark::DoNotOptimize(out->data());
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(data.size()));
}
BENCHMARK(BM_ChunkLz4Frame)->Unit(benchmark::kMicrosecond);

// liblz4 alone on the same frame, into a buffer it fills: the floor for BM_ChunkLz4Frame.
void BM_ChunkLz4FrameLiblz4(benchmark::State& state) {
  const auto data = chunkRecords();
  std::vector<std::uint8_t> frame(LZ4F_compressFrameBound(data.size(), nullptr));
  frame.resize(LZ4F_compressFrame(frame.data(), frame.size(), data.data(), data.size(), nullptr));
  LZ4F_dctx* ctx = nullptr;
  LZ4F_createDecompressionContext(&ctx, LZ4F_VERSION);
  for (auto _ : state) {
    std::unique_ptr<std::uint8_t[]> out(new std::uint8_t[data.size()]);
    std::size_t outSize = data.size();
    std::size_t inSize = frame.size();
    LZ4F_resetDecompressionContext(ctx);
    const std::size_t r = LZ4F_decompress(ctx, out.get(), &outSize, frame.data(), &inSize, nullptr);
    if (LZ4F_isError(r) || outSize != data.size()) state.SkipWithError("liblz4 failed");
    benchmark::DoNotOptimize(out.get());
  }
  LZ4F_freeDecompressionContext(ctx);
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(data.size()));
}
BENCHMARK(BM_ChunkLz4FrameLiblz4)->Unit(benchmark::kMicrosecond);

void BM_ChunkZstd(benchmark::State& state) {
  const auto data = chunkRecords();
  std::vector<std::uint8_t> packed(ZSTD_compressBound(data.size()));
  packed.resize(ZSTD_compress(packed.data(), packed.size(), data.data(), data.size(), 3));
  for (auto _ : state) {
    auto out = ostrel_binary::decompress("zstd", packed, data.size());
    benchmark::DoNotOptimize(out->data());
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(data.size()));
}
BENCHMARK(BM_ChunkZstd)->Unit(benchmark::kMicrosecond);

void BM_ChunkMemcpyBaseline(benchmark::State& state) {
  const auto data = chunkRecords();
  for (auto _ : state) {
    std::vector<std::uint8_t> out(data.begin(), data.end());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(data.size()));
}
BENCHMARK(BM_ChunkMemcpyBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace
