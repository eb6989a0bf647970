// Batched chunk prefetch: runs, trailing message indexes, sharing with single loads, failures.
#include <gtest/gtest.h>

#include "mcap_visualizer/src/mcap/indexed_reader.h"
#include "mcap_visualizer/src/mcap/testing/log_capture.h"
#include "mcap_visualizer/src/mcap/testing/mcap_test_writer.h"
#include "mcap_visualizer/src/mcap/testing/task_runner.h"
#include "mcap_visualizer/src/mcap/testing/test_providers.h"

namespace mcap_visualizer {
namespace {

using namespace mcap_visualizer::testing;
using Reads = std::vector<std::pair<std::int64_t, std::int64_t>>;

struct Delivery {
  std::vector<std::pair<std::int64_t, std::size_t>> chunks;  // (offset, message count)
  McapIndexedReader::OnChunk callback() {
    return [this](std::int64_t offset, const std::vector<Message>& messages) {
      chunks.emplace_back(offset, messages.size());
    };
  }
};

template <class Provider = RecordingProvider>
struct Opened {
  std::shared_ptr<Provider> provider;
  std::shared_ptr<McapIndexedReader> reader;
  std::vector<ChunkIndex> chunks() const { return reader->summary().chunkIndexes; }
  Reads chunkReads() const { return Reads(provider->reads.begin() + 1, provider->reads.end()); }
};

template <class Provider = RecordingProvider>
Opened<Provider> open(Buf bytes) {
  Opened<Provider> o{std::make_shared<Provider>(std::move(bytes)), nullptr};
  o.reader = std::make_shared<McapIndexedReader>(o.provider);
  run(o.reader->initialize());
  return o;
}

// Three real chunks back to back, each followed by its message index (no CRC, so decoding
// needs the indexes).
Buf threeChunks(McapFileBuilder& b) {
  b.channel(1, 0, "/a");
  for (std::uint64_t i = 0; i < 3; ++i) {
    ChunkPlan plan({{1, static_cast<std::uint32_t>(i), i, i, Buf(4, 1)}, {1, 9, i, i, Buf(4, 2)}});
    plan.crc = false;
    b.chunk(plan);
  }
  return b.build();
}

// A synthetic chunk index over arbitrary file bytes.
ChunkIndex at(std::int64_t start, std::int64_t end) {
  ChunkIndex c;
  c.chunkStartOffset = start;
  c.chunkLength = end - start;
  return c;
}

TEST(PrefetchTest, NeighbouringChunksShareOneReadWithTheirTrailingIndexes) {
  McapFileBuilder b;
  Opened o = open(threeChunks(b));
  Delivery d;
  run(o.reader->prefetchChunks(o.chunks(), d.callback()));
  ASSERT_EQ(d.chunks.size(), 3u);
  for (const auto& [offset, count] : d.chunks) EXPECT_EQ(count, 2u);
  // The message indexes between chunks lie in the gaps; the last chunk's ride along.
  const auto& last = b.chunks().back();
  EXPECT_EQ(o.chunkReads(), (Reads{{static_cast<std::int64_t>(b.chunks()[0].chunkStartOffset),
                                    static_cast<std::int64_t>(last.messageIndexStart + last.messageIndexLength)}}));
  EXPECT_TRUE(o.reader->anomalies().empty());
  // Everything is cached now: a second prefetch reads nothing and delivers at once.
  Delivery again;
  auto pending = start(o.reader->prefetchChunks(o.chunks(), again.callback()));
  EXPECT_TRUE(pending->done);
  EXPECT_EQ(again.chunks.size(), 3u);
  EXPECT_EQ(o.chunkReads().size(), 1u);
}

TEST(PrefetchTest, RunsSplitOnLargeOrNegativeGaps) {
  McapFileBuilder b;
  b.raw(Buf(70000, 0));
  Opened o = open(b.build());
  const std::int64_t base = 8 + 21;  // magic and header record
  Delivery d;
  run(o.reader->prefetchChunks({at(base, base + 1000), at(base + 1000, base + 2000),
                                at(base + 67536, base + 68000), at(base + 67000, base + 67100)},
                               d.callback()));
  EXPECT_EQ(o.chunkReads(), (Reads{{base, base + 2000}, {base + 67536, base + 68000}, {base + 67000, base + 67100}}));
  EXPECT_EQ(d.chunks.size(), 4u);  // undecodable chunks are still delivered (empty)
}

TEST(PrefetchTest, RunsStopGrowingAtTheirByteLimit) {
  constexpr std::int64_t kLimit = McapIndexedReader::kRunMaxBytes;
  McapFileBuilder b;
  b.raw(Buf(static_cast<std::size_t>(kLimit + 4096), 0));
  Opened o = open(b.build());
  const std::int64_t base = 8 + 21;
  const std::int64_t half = kLimit / 2;
  run(o.reader->prefetchChunks({at(base, base + half), at(base + half, base + kLimit),
                                at(base + kLimit, base + kLimit + 1000)},
                               nullptr));
  EXPECT_EQ(o.chunkReads(), (Reads{{base, base + kLimit}, {base + kLimit, base + kLimit + 1000}}));
}

TEST(PrefetchTest, IndexExtensionOnlyWhenIndexesFollowTheChunk) {
  McapFileBuilder b;
  b.raw(Buf(10000, 0));
  Opened o = open(b.build());
  ChunkIndex c = at(100, 1000);
  c.messageIndexOffsets.set(1, 1010);
  c.messageIndexLength = 700;
  run(o.reader->prefetchChunks({c}, {}));
  EXPECT_EQ(o.chunkReads(), (Reads{{100, 1000}}));
  ChunkIndex d = at(2000, 3000);
  d.messageIndexOffsets.set(1, 3000);
  d.messageIndexLength = 700;
  run(o.reader->prefetchChunks({d}, {}));
  EXPECT_EQ(o.chunkReads().back(), std::make_pair(std::int64_t{2000}, std::int64_t{3700}));
}

TEST(PrefetchTest, SharesDecodesWithSingleLoads) {
  McapFileBuilder b;
  Opened o = open(threeChunks(b));
  const auto chunks = o.chunks();
  run(o.reader->loadChunkChannelMessages(chunks[0], {1}));  // cached
  o.provider->hold();
  auto single = start(o.reader->loadChunkChannelMessages(chunks[1], {1}));  // in flight
  Delivery d;
  auto batch = start(o.reader->prefetchChunks(chunks, d.callback()));
  // The cached chunk is delivered before anything is awaited.
  ASSERT_EQ(d.chunks.size(), 1u);
  EXPECT_EQ(d.chunks[0].first, chunks[0].chunkStartOffset);
  o.provider->release();
  ASSERT_TRUE(batch->done && single->done);
  EXPECT_FALSE(batch->error);
  EXPECT_EQ(d.chunks.size(), 3u);
  // One read for the single load of chunk 1, one run for chunk 2 (plus the attested index read of
  // the single load).
  std::size_t chunkOneReads = 0;
  for (const auto& r : o.chunkReads()) chunkOneReads += r.first == chunks[1].chunkStartOffset;
  EXPECT_EQ(chunkOneReads, 1u);
}

TEST(PrefetchTest, ReadFailureFailsTheRunAndClearsInFlight) {
  McapFileBuilder b;
  Opened o = open(threeChunks(b));
  const auto chunks = o.chunks();
  o.provider->failWhen = [](std::int64_t, std::int64_t) { return true; };
  o.provider->hold();
  Delivery d;
  auto batch = start(o.reader->prefetchChunks({chunks[0], chunks[1]}, d.callback()));
  auto single = start(o.reader->loadChunkChannelMessages(chunks[1], {1}));  // shares the completer
  o.provider->release();
  ASSERT_TRUE(batch->done && single->done);
  EXPECT_TRUE(batch->error);
  EXPECT_TRUE(single->error);
  EXPECT_TRUE(d.chunks.empty());
  EXPECT_FALSE(o.reader->isInFlight_(chunks[0].chunkStartOffset));
  EXPECT_FALSE(o.reader->isInFlight_(chunks[1].chunkStartOffset));
}

TEST(PrefetchTest, DecodeFailureFailsOnlyItsChunkAndCallbackErrorsAreContained) {
  LogCapture logs;
  McapFileBuilder b;
  Buf file = threeChunks(b);
  // Damage the second chunk's index so its decode reports an anomaly, and let that callback throw.
  file[b.chunks()[1].messageIndexStart] = 0x09;
  Opened o = open(file);
  o.reader->onAnomaly = [](const ChunkDecodeAnomaly&) { throw std::runtime_error("anomaly handler failed"); };
  std::vector<std::int64_t> delivered;
  auto batch = start(o.reader->prefetchChunks(o.chunks(), [&](std::int64_t offset, const std::vector<Message>&) {
    delivered.push_back(offset);
    if (offset == o.chunks()[0].chunkStartOffset) throw std::runtime_error("consumer failed");
  }));
  ASSERT_TRUE(batch->done);
  ASSERT_TRUE(batch->error);
  try {
    std::rethrow_exception(batch->error);
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "anomaly handler failed");
  }
  EXPECT_EQ(delivered, (std::vector<std::int64_t>{o.chunks()[0].chunkStartOffset, o.chunks()[2].chunkStartOffset}));
  EXPECT_EQ(logs.count("[IndexedReader] onChunk callback threw for offset " +
                       std::to_string(o.chunks()[0].chunkStartOffset) + ": consumer failed"),
            1);
  EXPECT_FALSE(o.reader->isInFlight_(o.chunks()[1].chunkStartOffset));
  EXPECT_FALSE(o.reader->cachedChunk_(o.chunks()[1].chunkStartOffset));
}

TEST(PrefetchTest, WarmCachedChunksAreReadAloneAndExactly) {
  McapFileBuilder b;
  auto o = open<WarmRecordingProvider>(threeChunks(b));
  const auto chunks = o.chunks();
  o.provider->cached.insert({chunks[1].chunkStartOffset, chunks[1].chunkStartOffset + chunks[1].chunkLength});
  Delivery d;
  run(o.reader->prefetchChunks(chunks, d.callback()));
  EXPECT_EQ(d.chunks.size(), 3u);
  const auto reads = o.chunkReads();
  ASSERT_GE(reads.size(), 3u);
  EXPECT_EQ(reads[0], std::make_pair(chunks[1].chunkStartOffset, chunks[1].chunkStartOffset + chunks[1].chunkLength));
  // Chunks 0 and 2 do not join across the warm chunk. (The warm chunk, read without its
  // indexes, reads them on its own to verify its CRC-less records.)
  std::map<std::int64_t, std::int64_t> byStart(reads.begin(), reads.end());
  ASSERT_TRUE(byStart.count(chunks[0].chunkStartOffset));
  EXPECT_LE(byStart[chunks[0].chunkStartOffset], chunks[1].chunkStartOffset);
  EXPECT_TRUE(byStart.count(chunks[2].chunkStartOffset));
  EXPECT_EQ(o.provider->probes.size(), 3u);

  LogCapture logs;
  auto p = open<WarmRecordingProvider>(threeChunks(b));
  p.provider->probeFails = true;
  run(p.reader->prefetchChunks(p.chunks(), {}));
  EXPECT_EQ(logs.count("[IndexedReader] warm-cache probe failed, treating batch as uncached: probe failed"), 1);
  EXPECT_EQ(p.chunkReads().size(), 1u);
}

}  // namespace
}  // namespace mcap_visualizer
