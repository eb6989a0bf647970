// Decoded-chunk cache, shared in-flight decodes and the chunk queries.
#include <gtest/gtest.h>

#include "mcap_visualizer/src/mcap/indexed_reader.h"
#include "mcap_visualizer/src/mcap/testing/mcap_test_writer.h"
#include "mcap_visualizer/src/mcap/testing/task_runner.h"
#include "mcap_visualizer/src/mcap/testing/test_providers.h"

namespace mcap_visualizer {
namespace {

using namespace mcap_visualizer::testing;
using Ids = std::set<std::uint16_t>;

struct Opened {
  std::shared_ptr<RecordingProvider> provider;
  std::shared_ptr<McapIndexedReader> reader;
  std::size_t chunkReads() const { return provider->reads.size() - 1; }  // minus the head read
};

Opened open(Buf bytes) {
  Opened o{std::make_shared<RecordingProvider>(std::move(bytes)), nullptr};
  o.reader = std::make_shared<McapIndexedReader>(o.provider);
  run(o.reader->initialize());
  return o;
}

TestMessage msg(std::uint16_t channel, std::uint64_t time, std::uint32_t seq = 0) {
  return {channel, seq, time, time, Buf{static_cast<std::uint8_t>(seq)}};
}

Buf oneChunkFile(std::vector<TestMessage> list) {
  McapFileBuilder b;
  b.channel(1, 0, "/a").channel(2, 0, "/b").channel(3, 0, "/c");
  b.chunk(ChunkPlan(std::move(list)));
  return b.build();
}

TEST(ChunkCacheTest, ConcurrentLoadsShareOneReadAndDecode) {
  Opened o = open(oneChunkFile({msg(1, 1), msg(2, 2)}));
  const ChunkIndex chunk = o.reader->summary().chunkIndexes[0];
  o.provider->hold();
  auto first = start(o.reader->loadChunkChannelMessages(chunk, Ids{1}));
  auto second = start(o.reader->loadChunkChannelMessages(chunk, Ids{1, 2}));
  EXPECT_FALSE(first->done);
  EXPECT_TRUE(o.reader->isInFlight_(chunk.chunkStartOffset));
  o.provider->release();
  ASSERT_TRUE(first->done && second->done);
  EXPECT_EQ(first->value->size(), 1u);
  EXPECT_EQ(second->value->size(), 2u);
  EXPECT_EQ(o.chunkReads(), 1u);
  EXPECT_FALSE(o.reader->isInFlight_(chunk.chunkStartOffset));
  // Now served from the cache.
  EXPECT_EQ(run(o.reader->loadChunkChannelMessages(chunk, Ids{2})).size(), 1u);
  EXPECT_EQ(o.chunkReads(), 1u);
}

TEST(ChunkCacheTest, FailedReadRejectsEveryCallerAndIsRetriedLater) {
  Opened o = open(oneChunkFile({msg(1, 1)}));
  const ChunkIndex chunk = o.reader->summary().chunkIndexes[0];
  o.provider->failWhen = [](std::int64_t, std::int64_t) { return true; };
  o.provider->hold();
  auto first = start(o.reader->loadChunkChannelMessages(chunk, Ids{1}));
  auto second = start(o.reader->loadChunkFrames(chunk, Ids{1}));
  o.provider->release();
  ASSERT_TRUE(first->done && second->done);
  EXPECT_TRUE(first->error);
  EXPECT_TRUE(second->error);
  EXPECT_FALSE(o.reader->isInFlight_(chunk.chunkStartOffset));
  o.provider->failWhen = nullptr;
  EXPECT_EQ(run(o.reader->loadChunkChannelMessages(chunk, Ids{1})).size(), 1u);
  EXPECT_EQ(o.chunkReads(), 2u);
}

TEST(ChunkCacheTest, EvictsInAdmissionOrderByEstimate) {
  McapIndexedReader reader(std::make_shared<MemoryFileProvider>(Bytes{}));
  // One shared 100 MiB payload makes each chunk's estimate exactly 100 MiB.
  const std::int64_t mib100 = 100 * 1024 * 1024;
  Bytes payload = Bytes::fromVector(Buf(static_cast<std::size_t>(mib100 - 64 - 160)));
  auto chunkOf = [&] {
    auto c = std::make_shared<DecodedChunk>();
    c->add(LocatedMcapMessage{Message{1, 0, 0, 0, payload}, 0, 0, 0, 0});
    return DecodedChunkPtr(c);
  };
  EXPECT_EQ(McapIndexedReader::estimateChunkBytes_(*chunkOf()), mib100);
  reader.admitToCache_(1, chunkOf());
  reader.admitToCache_(2, chunkOf());
  ASSERT_TRUE(reader.cachedChunk_(2));  // a hit does not protect it
  reader.admitToCache_(3, chunkOf());
  EXPECT_EQ(reader.cacheOffsetsInAdmissionOrder_(), (std::vector<std::int64_t>{2, 3}));
  reader.admitToCache_(4, chunkOf());
  EXPECT_EQ(reader.cacheOffsetsInAdmissionOrder_(), (std::vector<std::int64_t>{3, 4}));
  // Re-admitting an offset replaces it, moves it last and corrects the total.
  reader.admitToCache_(3, std::make_shared<DecodedChunk>());
  EXPECT_EQ(reader.cacheOffsetsInAdmissionOrder_(), (std::vector<std::int64_t>{4, 3}));
  EXPECT_EQ(reader.cacheTotalBytes_(), mib100 + 64);
  // A chunk above the limit empties the cache and is still admitted.
  auto huge = std::make_shared<DecodedChunk>();
  for (int i = 0; i < 3; ++i) huge->add(LocatedMcapMessage{Message{1, 0, 0, 0, payload}, 0, 0, 0, 0});
  reader.admitToCache_(9, huge);
  EXPECT_EQ(reader.cacheOffsetsInAdmissionOrder_(), (std::vector<std::int64_t>{9}));
}

TEST(ChunkCacheTest, FramesSampleAndHold) {
  // Channel 1 has two messages at time 30; the later record wins.
  Opened o = open(oneChunkFile({msg(1, 30, 29), msg(1, 10, 10), msg(2, 20, 20), msg(1, 30, 30), msg(3, 15, 15)}));
  auto frames = run(o.reader->loadChunkFrames(o.reader->summary().chunkIndexes[0], Ids{1, 2}));
  ASSERT_EQ(frames.size(), 3u);
  auto seqs = [](const McapFrame& f) {
    std::map<std::uint16_t, std::uint32_t> out;
    for (const auto& [id, m] : f.messages) out[id] = m.sequence;
    return out;
  };
  EXPECT_EQ(frames[0].time, 10);
  EXPECT_EQ(seqs(frames[0]), (std::map<std::uint16_t, std::uint32_t>{{1, 10}}));
  EXPECT_EQ(frames[1].time, 20);
  EXPECT_EQ(seqs(frames[1]), (std::map<std::uint16_t, std::uint32_t>{{1, 10}, {2, 20}}));
  EXPECT_EQ(frames[2].time, 30);
  EXPECT_EQ(seqs(frames[2]), (std::map<std::uint16_t, std::uint32_t>{{1, 30}, {2, 20}}));
}

TEST(ChunkCacheTest, SecondaryChunkWithoutTheChannelsIsNotRead) {
  Opened o = open(oneChunkFile({msg(1, 1)}));
  ChunkIndex foreign;
  foreign.chunkStartOffset = kSecondaryOffsetTag + 100;
  foreign.chunkLength = 50;
  foreign.messageIndexOffsets.set(7, kSecondaryOffsetTag + 150);
  EXPECT_TRUE(run(o.reader->loadChunkChannelMessages(foreign, Ids{1, 2})).empty());
  EXPECT_TRUE(run(o.reader->loadChunkFrames(foreign, Ids{1})).empty());
  EXPECT_EQ(o.chunkReads(), 0u);
}

TEST(ChunkCacheTest, FirstMessagesForChannels) {
  // 30 chunks without message indexes: every one is relevant.
  McapFileBuilder b;
  b.channel(1, 0, "/a").channel(2, 0, "/tf");
  for (std::uint64_t i = 0; i < 30; ++i) {
    ChunkPlan plan({msg(1, 100 - i, static_cast<std::uint32_t>(i))});
    plan.messageIndexes = false;
    b.chunk(plan);
  }
  Opened o = open(b.build());
  EXPECT_TRUE(run(o.reader->loadFirstMessagesForChannels({}, {})).empty());
  EXPECT_EQ(o.chunkReads(), 0u);
  auto none = run(o.reader->loadFirstMessagesForChannels(Ids{9}, {}));
  EXPECT_EQ(none.size(), 1u);
  EXPECT_TRUE(none[9].empty());
  EXPECT_EQ(o.chunkReads(), 24u);

  // Chunks in time order; channel 1 is found in the first, accumulating channel 2 appears in
  // the first two: the scan stops after the first chunk without it (the third).
  McapFileBuilder c;
  c.channel(1, 0, "/a").channel(2, 0, "/tf");
  c.chunk(ChunkPlan({msg(2, 12, 1), msg(1, 10, 2), msg(2, 11, 3)}));
  c.chunk(ChunkPlan({msg(2, 20, 4)}));
  c.chunk(ChunkPlan({msg(1, 30, 5)}));
  c.chunk(ChunkPlan({msg(2, 40, 6)}));
  c.chunk(ChunkPlan({msg(3, 5, 7)}));  // holds neither channel: skipped unread
  Opened p = open(c.build());
  auto first = run(p.reader->loadFirstMessagesForChannels(Ids{1, 2}, Ids{2}));
  std::vector<std::uint32_t> tf;
  for (const auto& m : first[2]) tf.push_back(m.sequence);
  EXPECT_EQ(tf, (std::vector<std::uint32_t>{3, 1, 4}));  // sorted by log time
  EXPECT_EQ(first[1].size(), 2u);
  EXPECT_EQ(p.chunkReads(), 3u);
}

TEST(ChunkCacheTest, HostileChunkIndexesFailWithTypedErrorsOrDecodeToNothing) {
  Opened o = open(oneChunkFile({msg(1, 1)}));
  ChunkIndex before = o.reader->summary().chunkIndexes[0];
  before.chunkStartOffset = -5;
  EXPECT_THROW(run(o.reader->loadChunkChannelMessages(before, Ids{1})), RangeError);
  ChunkIndex huge = o.reader->summary().chunkIndexes[0];
  huge.chunkLength = INT64_MAX;  // the end wraps below the start
  EXPECT_THROW(run(o.reader->loadChunkChannelMessages(huge, Ids{1})), RangeError);
  ChunkIndex past = o.reader->summary().chunkIndexes[0];
  past.chunkStartOffset = 1 << 30;
  EXPECT_THROW(run(o.reader->loadChunkChannelMessages(past, Ids{1})), RangeError);
  // A length reaching past the file end is clamped by the source; the record inside still decodes.
  ChunkIndex longer = o.reader->summary().chunkIndexes[0];
  longer.chunkLength = 1 << 30;
  longer.messageIndexOffsets = {};
  longer.messageIndexLength = 0;
  EXPECT_EQ(run(o.reader->loadChunkChannelMessages(longer, Ids{1})).size(), 1u);
  EXPECT_FALSE(o.reader->isInFlight_(before.chunkStartOffset));
}

}  // namespace
}  // namespace mcap_visualizer
