// Start-up of the indexed reader: footer, header, summary and its integrity flags.
#include "mcap_visualizer/src/mcap/indexed_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "mcap_visualizer/src/mcap/file_provider/remote_file_provider_stub.h"
#include "mcap_visualizer/src/mcap/testing/log_capture.h"
#include "mcap_visualizer/src/mcap/testing/mcap_test_writer.h"
#include "mcap_visualizer/src/mcap/testing/task_runner.h"
#include "mcap_visualizer/src/mcap/testing/test_providers.h"

namespace mcap_visualizer {
namespace {

using namespace mcap_visualizer::testing;

ChunkPlan chunkOf(std::vector<std::uint64_t> times, std::uint16_t channel = 1) {
  ChunkPlan plan;
  std::uint32_t seq = 0;
  for (auto t : times) plan.messages.push_back({channel, seq++, t, t + 1, Buf{1, 2, 3}});
  return plan;
}

Buf sampleFile(McapFileBuilder::Options options = {}) {
  McapFileBuilder b;
  b.schema(1, "pkg.A", "protobuf").channel(1, 1, "/a").channel(2, 0, "/b");
  b.chunk(chunkOf({5, 9}));
  b.chunk(chunkOf({2, 7}, 2));
  return b.build(options);
}

struct Opened {
  std::shared_ptr<RecordingProvider> provider;
  std::shared_ptr<McapIndexedReader> reader;
};

Opened open(Buf bytes) {
  auto provider = std::make_shared<RecordingProvider>(std::move(bytes));
  auto reader = std::make_shared<McapIndexedReader>(provider);
  run(reader->initialize());
  return {provider, reader};
}

template <class E>
std::string initFailure(Buf bytes) {
  auto reader = std::make_shared<McapIndexedReader>(std::make_shared<MemoryFileProvider>(Bytes::fromVector(bytes)));
  try {
    run(reader->initialize());
  } catch (const E& e) {
    EXPECT_THROW(reader->summary(), StateError);
    return e.what();
  }
  return "no failure";
}

TEST(IndexedReaderStartupTest, ReadsSummaryFromHeadAndTail) {
  LogCapture logs;
  auto [provider, reader] = open(sampleFile());
  const McapSummary& s = reader->summary();
  EXPECT_EQ(s.schemas.size(), 1u);
  EXPECT_EQ(s.channels.size(), 2u);
  EXPECT_EQ(s.channels.entries()[0].second.topic, "/a");
  ASSERT_EQ(s.chunkIndexes.size(), 2u);
  ASSERT_TRUE(s.statistics);
  EXPECT_EQ(s.statistics->messageCount, 4);
  EXPECT_TRUE(reader->summaryCrcVerified());
  EXPECT_FALSE(reader->summaryCorrupt());
  EXPECT_EQ(reader->fileSizeBytes(), static_cast<std::int64_t>(sampleFile().size()));
  // Two reads: the head and the suffix; no chunk is read.
  EXPECT_EQ(provider->reads, (std::vector<std::pair<std::int64_t, std::int64_t>>{{0, 4096}}));
  EXPECT_EQ(provider->suffixReads, 1);
  EXPECT_EQ(logs.find("[IndexedReader] Initialized"),
            "[IndexedReader] Initialized: 1 schemas, 2 channels, 2 chunk indexes, timeRange=(2, 9)");
  // sortedChunkIndexes is a sorted copy; the summary keeps its order.
  auto sorted = reader->sortedChunkIndexes();
  EXPECT_EQ(sorted[0].messageStartTime, 2);
  EXPECT_EQ(s.chunkIndexes[0].messageStartTime, 5);
  EXPECT_THROW(run(reader->initialize()), StateError);
}

TEST(IndexedReaderStartupTest, TimeRangeFromChunkIndexesWithoutStatistics) {
  McapFileBuilder::Options options;
  options.statistics = false;
  auto [provider, reader] = open(sampleFile(options));
  EXPECT_EQ(reader->summary().timeRange(), std::make_pair(std::int64_t{2}, std::int64_t{9}));
}

TEST(IndexedReaderStartupTest, StartupFailures) {
  EXPECT_EQ(initFailure<StateError>(Buf(36, 0)), "File too short to contain MCAP footer (36 bytes)");
  Buf file = sampleFile();
  Buf badTail = file;
  badTail.back() = 0;
  EXPECT_EQ(initFailure<StateError>(badTail), "Invalid trailing MCAP magic bytes");
  Buf noFooter = file;
  noFooter[noFooter.size() - 37] = 0x03;  // the footer's opcode
  EXPECT_EQ(initFailure<StateError>(noFooter), "Failed to read MCAP footer");
  Buf badHead = file;
  badHead[1] = 0;
  EXPECT_EQ(initFailure<McapParseException>(badHead), "McapParseException: Invalid MCAP magic bytes");

  auto remote = std::make_shared<McapIndexedReader>(std::make_shared<RemoteFileProvider>());
  EXPECT_THROW(run(remote->initialize()), UnsupportedError);
}

TEST(IndexedReaderStartupTest, NoSummarySection) {
  LogCapture logs;
  McapFileBuilder::Options options;
  options.summary = false;
  auto [provider, reader] = open(sampleFile(options));
  EXPECT_EQ(logs.count("[IndexedReader] No summary section found. File may not be indexed."), 1);
  EXPECT_TRUE(reader->summary().chunkIndexes.empty());
  EXPECT_FALSE(reader->summary().timeRange());
  EXPECT_FALSE(reader->summaryCorrupt());
  EXPECT_FALSE(reader->summaryCrcVerified());
}

TEST(IndexedReaderStartupTest, SummaryBeforeTheSuffixIsJoinedWithIt) {
  // A 10 MiB file whose summary starts 1 MiB before the end.
  McapFileBuilder b;
  b.channel(1, 0, "/a");
  ChunkPlan big = chunkOf({1});
  big.messages[0].data.assign(9 * 1024 * 1024, 7);
  b.chunk(big);
  Buf summaryPadding;
  for (int i = 0; i < 1024; ++i) {
    putBytes(summaryPadding, record(0x0C, Buf(1015, 0)));  // metadata records, ignored
  }
  McapFileBuilder::Options options;
  options.extraSummary = summaryPadding;
  Buf file = b.build(options);
  auto [provider, reader] = open(file);
  ASSERT_EQ(provider->reads.size(), 2u);
  const std::int64_t suffixStart = static_cast<std::int64_t>(file.size()) - 131072;
  EXPECT_EQ(provider->reads[1].second, suffixStart);
  const auto& written = b.chunks()[0];
  const auto summaryStart = static_cast<std::int64_t>(written.messageIndexStart + written.messageIndexLength + 13);
  EXPECT_EQ(provider->reads[1].first, summaryStart);
  EXPECT_GT(static_cast<std::int64_t>(file.size()) - summaryStart, 1024 * 1024);
  EXPECT_TRUE(reader->summaryCrcVerified());
  EXPECT_EQ(reader->summary().chunkIndexes.size(), 1u);
}

TEST(IndexedReaderStartupTest, SummaryIntegrity) {
  {
    McapFileBuilder::Options options;
    options.summaryCrc = false;
    auto [provider, reader] = open(sampleFile(options));
    EXPECT_FALSE(reader->summaryCrcVerified());
    EXPECT_FALSE(reader->summaryCorrupt());
  }
  {
    LogCapture logs;
    Buf file = sampleFile();
    file[file.size() - 8 - 4] ^= 0xFF;  // stored summary CRC
    auto [provider, reader] = open(file);
    EXPECT_TRUE(reader->summaryCorrupt());
    EXPECT_FALSE(reader->summaryCrcVerified());
    EXPECT_EQ(reader->summary().chunkIndexes.size(), 2u);
    const std::string line = logs.find("Summary CRC mismatch");
    EXPECT_NE(line.find("(stored "), std::string::npos);
    EXPECT_NE(line.find(", computed "), std::string::npos);
  }
  {
    // The third summary record (second channel) claims more bytes than the summary holds.
    LogCapture logs;
    McapFileBuilder b;
    b.schema(1, "pkg.A", "protobuf").channel(1, 1, "/a");
    b.chunk(chunkOf({5}));
    McapFileBuilder::Options options;
    options.statistics = false;
    options.summaryCrc = false;
    Buf truncated = record(0x04, channelBody(2, 0, "/b", "json"));
    truncated.resize(truncated.size() - 3);
    options.extraSummary = truncated;
    Buf file = b.build(options);
    auto [provider, reader] = open(file);
    EXPECT_TRUE(reader->summaryCorrupt());
    EXPECT_EQ(reader->summary().schemas.size(), 1u);
    EXPECT_EQ(reader->summary().channels.size(), 1u);
    EXPECT_EQ(reader->summary().chunkIndexes.size(), 1u);
    const std::string line = logs.find("Summary parsing stopped at a corrupt record (offset ");
    EXPECT_NE(line.find("Keeping 1 schemas, 1 channels, 1 chunk indexes parsed so far."), std::string::npos) << line;
  }
}

TEST(IndexedReaderStartupTest, HeaderRecord) {
  // A header of 10,000 bytes needs a second head read of [0, 10,017).
  Buf file;
  putMagic(file);
  putBytes(file, record(0x01, headerBody(std::string(10000 - 8, 'p'), "")));
  putBytes(file, record(0x0F, Buf{0, 0, 0, 0}));
  putBytes(file, record(0x02, footerBody(0, 0, 0)));
  putMagic(file);
  auto [provider, reader] = open(file);
  EXPECT_EQ(provider->reads.back(), std::make_pair(std::int64_t{0}, std::int64_t{10017}));

  // A file whose first record is a Schema starts with the empty header.
  Buf schemaFirst;
  putMagic(schemaFirst);
  putBytes(schemaFirst, record(0x03, schemaBody(1, "a", "b", {})));
  putBytes(schemaFirst, record(0x02, footerBody(0, 0, 0)));
  putMagic(schemaFirst);
  auto opened = open(schemaFirst);
  EXPECT_EQ(opened.reader->summary().header, Header{});
}

// Schemas and channels written only inside chunks, as MCAP allows: chunk 1 holds schema 1 and
// channel 1, chunk 2 channel 2 (and a second copy of channel 1 under another topic), chunk 3
// only messages. `corruptSecond` breaks chunk 2's CRC.
Buf chunkOnlyChannelsFile(bool inSummary, bool corruptSecond = false) {
  McapFileBuilder b;
  b.schema(1, "pkg.A", "protobuf").channel(1, 1, "/a").channel(2, 0, "/b");
  ChunkPlan first = chunkOf({5, 9});
  first.leadingRecords = record(0x03, schemaBody(1, "pkg.A", "protobuf", {}));
  putBytes(first.leadingRecords, record(0x04, channelBody(1, 1, "/a", "protobuf")));
  b.chunk(first);
  ChunkPlan second = chunkOf({10, 11}, 2);
  second.leadingRecords = record(0x04, channelBody(2, 0, "/b", "json"));
  putBytes(second.leadingRecords, record(0x04, channelBody(1, 1, "/renamed", "protobuf")));
  const WrittenChunk written = b.chunk(second);
  b.chunk(chunkOf({12}, 2));
  McapFileBuilder::Options options;
  options.summarySchemasAndChannels = inSummary;
  Buf file = b.build(options);
  if (corruptSecond) file[written.recordsFileOffset + written.recordOffsets[0] + 31] ^= 0xFF;
  return file;
}

std::vector<std::string> topicsOf(const McapIndexedReader& reader) {
  std::vector<std::string> topics;
  for (const auto& [id, channel] : reader.summary().channels) topics.push_back(std::to_string(id) + channel.topic);
  return topics;
}

TEST(IndexedReaderStartupTest, ChannelsMissingFromTheSummaryAreLearnedFromChunks) {
  auto [provider, reader] = open(chunkOnlyChannelsFile(false));
  int announced = 0;
  reader->onSummaryChanged = [&] { ++announced; };
  EXPECT_TRUE(reader->summary().channels.empty());
  const std::size_t startupReads = provider->reads.size();

  // The first chunk, then the first chunk naming a channel still unknown; the third is not read.
  run(reader->loadChannelsFromChunks());
  EXPECT_EQ(provider->reads.size(), startupReads + 2);
  EXPECT_EQ(topicsOf(*reader), (std::vector<std::string>{"1/a", "2/b"}));  // the first copy of 1 is kept
  ASSERT_NE(reader->summary().schemas.find(1), nullptr);
  EXPECT_EQ(reader->summary().schemas.find(1)->name, "pkg.A");
  EXPECT_EQ(reader->summary().channels.find(2)->messageEncoding, "json");
  EXPECT_EQ(announced, 2);
  run(reader->loadChannelsFromChunks());
  EXPECT_EQ(provider->reads.size(), startupReads + 2);

  // Channel queries over the learned channels see their messages.
  const auto first = run(reader->loadFirstMessagesForChannels({1, 2}, {}));
  EXPECT_EQ(first.at(1).size(), 2u);
  EXPECT_EQ(first.at(2).size(), 2u);
}

TEST(IndexedReaderStartupTest, PrefetchLearnsChannelsButNeverOverridesTheSummary) {
  {
    auto [provider, reader] = open(chunkOnlyChannelsFile(false));
    run(reader->prefetchChunks(reader->summary().chunkIndexes, nullptr));
    EXPECT_EQ(topicsOf(*reader), (std::vector<std::string>{"1/a", "2/b"}));
  }
  {
    // A summary that lists them stays exactly as written, and nothing extra is read.
    auto [provider, reader] = open(chunkOnlyChannelsFile(true));
    int announced = 0;
    reader->onSummaryChanged = [&] { ++announced; };
    const std::size_t startupReads = provider->reads.size();
    run(reader->loadChannelsFromChunks());
    EXPECT_EQ(provider->reads.size(), startupReads);
    run(reader->prefetchChunks(reader->summary().chunkIndexes, nullptr));
    EXPECT_EQ(topicsOf(*reader), (std::vector<std::string>{"1/a", "2/b"}));
    EXPECT_EQ(reader->summary().channels.find(2)->messageEncoding, "protobuf");
    EXPECT_EQ(announced, 0);
  }
  {
    // Records of a chunk whose CRC fails are not trusted.
    auto [provider, reader] = open(chunkOnlyChannelsFile(false, true));
    run(reader->prefetchChunks(reader->summary().chunkIndexes, nullptr));
    EXPECT_EQ(topicsOf(*reader), (std::vector<std::string>{"1/a"}));
  }
}

// The fuzz seeds (written by scripts/make-fuzz-seeds.py) must stay intact recordings, or the
// fuzzer starts from broken files and never reaches the decompressors.
TEST(IndexedReaderStartupTest, FuzzSeedRecordingsDecodeCleanly) {
  for (const char* name : {"none.mcap", "lz4.mcap", "zstd.mcap", "channels_in_chunks.mcap"}) {
    std::ifstream in(std::string(OSTREL_TESTDATA_DIR) + "/fuzz/mcap_indexed_reader_fuzz/" + name, std::ios::binary);
    Buf file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(file.empty()) << name;
    auto [provider, reader] = open(file);
    run(reader->loadChannelsFromChunks());
    EXPECT_EQ(reader->summary().channels.size(), 2u) << name;
    EXPECT_TRUE(reader->summaryCrcVerified()) << name;
    const auto first = run(reader->loadFirstMessagesForChannels({1, 2}, {}));
    // The earlier chunk (written second) holds both channels, channel 1 out of time order.
    ASSERT_EQ(first.at(1).size(), 2u) << name;
    EXPECT_EQ(first.at(1)[0].logTime, 11) << name;
    EXPECT_EQ(first.at(2).size(), 1u) << name;
    EXPECT_TRUE(reader->anomalies().empty()) << name;
  }
}

}  // namespace
}  // namespace mcap_visualizer
