// A second recording file merged into one reader.
#include <gtest/gtest.h>

#include "mcap_visualizer/src/mcap/indexed_reader.h"
#include "mcap_visualizer/src/mcap/testing/log_capture.h"
#include "mcap_visualizer/src/mcap/testing/mcap_test_writer.h"
#include "mcap_visualizer/src/mcap/testing/task_runner.h"
#include "mcap_visualizer/src/mcap/testing/test_providers.h"

namespace mcap_visualizer {
namespace {

using namespace mcap_visualizer::testing;

QCoro::Task<std::shared_ptr<McapFileProvider>> openProvider(std::shared_ptr<RecordingProvider> provider) {
  co_return provider;
}
QCoro::Task<std::shared_ptr<McapFileProvider>> failOpen() {
  throw std::runtime_error("no such file");
  co_return std::shared_ptr<McapFileProvider>();
}

struct Merged {
  std::shared_ptr<RecordingProvider> primary;
  std::shared_ptr<RecordingProvider> secondary;
  std::shared_ptr<McapIndexedReader> reader;
  int opens = 0;
};

Buf primaryFile() {
  McapFileBuilder b;
  b.schema(1, "pkg.Signal", "protobuf").channel(1, 1, "/signal").channel(2, 1, "/speed");
  b.chunk(ChunkPlan({{1, 0, 5, 5, Buf{1}}, {2, 0, 6, 6, Buf{2}}}));
  return b.build();
}

// Secondary: /cam/front (id 1, schema 1), /cam/rear (id 7, schema 1), /signal (id 3, schema 2),
// /lidar (id 4) in chunks at their own offsets.
Buf secondaryFile(McapFileBuilder& b) {
  b.schema(1, "pkg.Image", "protobuf").schema(2, "pkg.Signal", "protobuf");
  b.channel(1, 1, "/cam/front").channel(7, 1, "/cam/rear").channel(3, 2, "/signal").channel(4, 0, "/lidar");
  b.chunk(ChunkPlan({{1, 0, 10, 10, Buf{10}}, {4, 0, 11, 11, Buf{11}}, {7, 0, 12, 12, Buf{12}}, {3, 0, 13, 13, Buf{13}}}));
  b.chunk(ChunkPlan({{4, 1, 20, 20, Buf{20}}}));  // only a channel that is not taken
  return b.build();
}

Merged openMerged(Buf secondaryBytes, std::set<std::string> topics) {
  Merged m;
  m.primary = std::make_shared<RecordingProvider>(primaryFile());
  m.secondary = std::make_shared<RecordingProvider>(std::move(secondaryBytes));
  McapSecondarySource source;
  auto secondary = m.secondary;
  auto* opens = &m.opens;
  source.open = [secondary, opens] {
    ++*opens;
    return openProvider(secondary);
  };
  source.topics = std::move(topics);
  m.reader = std::make_shared<McapIndexedReader>(m.primary, source);
  run(m.reader->initialize());
  return m;
}

TEST(SecondarySourceTest, MergesWantedTopicsWithFreeIds) {
  McapFileBuilder b;
  Merged m = openMerged(secondaryFile(b), {"/cam/front", "/cam/rear", "/signal"});
  const McapSummary& s = m.reader->summary();
  std::map<std::string, std::pair<std::uint16_t, std::uint16_t>> byTopic;  // topic -> (id, schema)
  for (const auto& [id, ch] : s.channels) byTopic[ch.topic] = {id, ch.schemaId};
  // /signal stays the primary's; /cam/front's id 1 is taken, so it gets 3; /cam/rear keeps 7.
  EXPECT_EQ(byTopic.size(), 4u);
  EXPECT_EQ(byTopic["/signal"].first, 1);
  EXPECT_EQ(byTopic["/cam/front"].first, 3);
  EXPECT_EQ(byTopic["/cam/rear"].first, 7);
  // Both cameras share the one image schema, added once under a free id.
  EXPECT_EQ(s.schemas.size(), 2u);
  EXPECT_EQ(byTopic["/cam/front"].second, byTopic["/cam/rear"].second);
  EXPECT_EQ(s.schemas.find(byTopic["/cam/front"].second)->name, "pkg.Image");
  // Only the secondary chunk that holds taken channels is merged, with a tagged offset.
  ASSERT_EQ(s.chunkIndexes.size(), 2u);
  const ChunkIndex& tagged = s.chunkIndexes[1];
  EXPECT_EQ(tagged.chunkStartOffset, static_cast<std::int64_t>(b.chunks()[0].chunkStartOffset) + kSecondaryOffsetTag);
  EXPECT_TRUE(tagged.messageIndexOffsets.contains(3));
  EXPECT_TRUE(tagged.messageIndexOffsets.contains(7));
  EXPECT_FALSE(tagged.messageIndexOffsets.contains(4));

  // Reading the chunk asks the secondary source for its own offsets; only taken channels come
  // back, under their merged ids.
  auto messages = run(m.reader->loadChunkChannelMessages(tagged, {3, 7, 4, 1}));
  std::vector<std::pair<std::uint16_t, std::uint8_t>> got;
  for (const auto& msg : messages) got.emplace_back(msg.channelId, msg.data[0]);
  EXPECT_EQ(got, (std::vector<std::pair<std::uint16_t, std::uint8_t>>{{3, 10}, {7, 12}}));
  EXPECT_EQ(m.secondary->reads.back(),
            std::make_pair(static_cast<std::int64_t>(b.chunks()[0].chunkStartOffset),
                           static_cast<std::int64_t>(b.chunks()[0].chunkStartOffset + b.chunks()[0].chunkLength)));
  EXPECT_TRUE(m.reader->fileEndFor_(tagged.chunkStartOffset).has_value());
  EXPECT_EQ(m.secondary->closes, 0);
}

TEST(SecondarySourceTest, DamagedSecondaryChunkIsReportedUnderItsTaggedOffset) {
  McapFileBuilder b;
  Buf file = secondaryFile(b);
  file[b.chunks()[0].recordsFileOffset + 40] ^= 1;  // CRC mismatch; indexes recover it
  Merged m = openMerged(file, {"/cam/front"});
  const ChunkIndex& tagged = m.reader->summary().chunkIndexes[1];
  auto messages = run(m.reader->loadChunkChannelMessages(tagged, {3}));
  EXPECT_EQ(messages.size(), 1u);
  ASSERT_EQ(m.reader->anomalies().count(tagged.chunkStartOffset), 1u);
  EXPECT_TRUE(m.reader->anomalies().at(tagged.chunkStartOffset).recoveredViaIndex);
}

TEST(SecondarySourceTest, NothingToTakeClosesTheSourceAndKeepsThePrimary) {
  McapFileBuilder b;
  Merged m = openMerged(secondaryFile(b), {"/signal"});  // the primary has /signal already
  EXPECT_EQ(m.reader->summary().channels.size(), 2u);
  EXPECT_EQ(m.reader->summary().chunkIndexes.size(), 1u);
  EXPECT_EQ(m.secondary->closes, 1);
  EXPECT_EQ(m.opens, 1);
}

TEST(SecondarySourceTest, FailuresFallBackToThePrimary) {
  LogCapture logs;
  auto primary = std::make_shared<RecordingProvider>(primaryFile());
  McapSecondarySource source{[] { return failOpen(); }, {"/cam/front"}};
  auto reader = std::make_shared<McapIndexedReader>(primary, source);
  run(reader->initialize());
  EXPECT_EQ(reader->summary().channels.size(), 2u);
  EXPECT_EQ(logs.count("[IndexedReader] Secondary source unavailable, playing the primary alone: no such file"), 1);

  // A secondary file that is not an MCAP file: closed, primary alone.
  Merged m = openMerged(Buf(100, 0), {"/cam/front"});
  EXPECT_EQ(m.reader->summary().channels.size(), 2u);
  EXPECT_EQ(m.secondary->closes, 1);
  EXPECT_EQ(logs.count("Secondary source unavailable"), 2);

  // Without a secondary source nothing is opened and reads route to the primary.
  auto plain = std::make_shared<McapIndexedReader>(std::make_shared<RecordingProvider>(primaryFile()));
  run(plain->initialize());
  EXPECT_FALSE(plain->fileEndFor_(kSecondaryOffsetTag + 5).has_value());
}

}  // namespace
}  // namespace mcap_visualizer
