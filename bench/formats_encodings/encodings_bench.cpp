// Decoding speed of the recording message encodings: protobuf by descriptor (a rich message
// and a point-cloud-sized packed run), CDR words, and a Zstandard-supercompressed KTX2 depth
// image.
#include <benchmark/benchmark.h>
#include <zstd.h>

#include <QCoreApplication>

#include "mcap_ktx2/src/ktx2.h"
#include "mcap_ros2/src/cdr_reader.h"
#include "mcap_visualizer/src/mcap/protobuf/dynamic_message.h"
#include "mcap_visualizer/src/mcap/protobuf/testing/sample_descriptors.h"
#include "mcap_visualizer/src/mcap/protobuf/testing/wire_writer.h"

namespace {

using namespace mcap_visualizer;
using Buf = std::vector<std::uint8_t>;

void BM_ProtobufRichMessage(benchmark::State& state) {
  auto type = DynamicMessageType::fromFileDescriptorSet(Bytes::copyOf(testing::kSampleDescriptorSet), "p.Outer");
  const Bytes message = Bytes::copyOf(testing::kSampleOuterMessage);
  for (auto _ : state) benchmark::DoNotOptimize(type->decode(message));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(message.size()));
}
BENCHMARK(BM_ProtobufRichMessage);

void BM_ProtobufPackedFloats(benchmark::State& state) {
  auto type = DynamicMessageType::fromFileDescriptorSet(Bytes::copyOf(testing::kSampleDescriptorSet), "p.Outer");
  Buf run(static_cast<std::size_t>(state.range(0)) * 4, 0x3F);
  testing::Wire w;
  w.field(26, run);
  const Bytes message = Bytes::copyOf(w.bytes);
  for (auto _ : state) benchmark::DoNotOptimize(type->decode(message));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(message.size()));
}
BENCHMARK(BM_ProtobufPackedFloats)->Arg(100'000);

void BM_BuildTypeFromDescriptorSet(benchmark::State& state) {
  const Bytes set = Bytes::copyOf(testing::kSampleDescriptorSet);
  for (auto _ : state) benchmark::DoNotOptimize(DynamicMessageType::fromFileDescriptorSet(set, "p.Outer"));
}
BENCHMARK(BM_BuildTypeFromDescriptorSet);

void BM_CdrWords(benchmark::State& state) {
  Buf message(4 + 4 * 65'536, 1);
  message[1] = 1;
  for (auto _ : state) {
    mcap_ros2::CdrReader reader(message);
    std::uint64_t sum = 0;
    for (int i = 0; i < 65'536; ++i) sum += reader.readUint32();
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(message.size()));
}
BENCHMARK(BM_CdrWords);

void BM_Ktx2ZstdDepth(benchmark::State& state) {
  const std::uint32_t width = 640, height = 480;
  Buf depth(width * height * 2);
  for (std::size_t i = 0; i < depth.size(); ++i) depth[i] = static_cast<std::uint8_t>((i / 64) % 256);
  Buf level(ZSTD_compressBound(depth.size()));
  level.resize(ZSTD_compress(level.data(), level.size(), depth.data(), depth.size(), 3));
  Buf b(104, 0);
  const std::uint8_t id[12] = {0xAB, 0x4B, 0x54, 0x58, 0x20, 0x32, 0x30, 0xBB, 0x0D, 0x0A, 0x1A, 0x0A};
  std::copy(id, id + 12, b.begin());
  const auto put = [&](std::size_t at, std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  put(12, 70, 4);
  put(20, width, 4);
  put(24, height, 4);
  put(36, 1, 4);
  put(40, 1, 4);
  put(44, 2, 4);
  put(80, 104, 8);
  put(88, level.size(), 8);
  put(96, depth.size(), 8);
  b.insert(b.end(), level.begin(), level.end());
  for (auto _ : state) {
    // The default inflater completes without suspending.
    std::size_t size = 0;
    [](Buf bytes, std::size_t& out) -> QCoro::Task<void> {
      out = (co_await mcap_ktx2::decodeKtx2Async(std::move(bytes))).bytes.size();
    }(b, size);
    benchmark::DoNotOptimize(size);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(depth.size()));
}
BENCHMARK(BM_Ktx2ZstdDepth);

}  // namespace
