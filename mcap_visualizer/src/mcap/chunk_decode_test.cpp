// Chunk decoding with integrity checks and the attested re-decode from message indexes.
#include <gtest/gtest.h>

#include "mcap_visualizer/src/mcap/indexed_reader.h"
#include "mcap_visualizer/src/mcap/testing/log_capture.h"
#include "mcap_visualizer/src/mcap/testing/mcap_test_writer.h"
#include "mcap_visualizer/src/mcap/testing/task_runner.h"
#include "mcap_visualizer/src/mcap/testing/test_providers.h"
#include "mcap_visualizer/src/telemetry/playback_telemetry.h"

namespace mcap_visualizer {
namespace {

using namespace mcap_visualizer::testing;

std::vector<TestMessage> messages(int n, std::uint16_t channel = 1, std::uint64_t t0 = 10) {
  std::vector<TestMessage> result;
  for (int i = 0; i < n; ++i) {
    result.push_back({channel, static_cast<std::uint32_t>(i), t0 + i, t0 + i + 100,
                      Buf(5, static_cast<std::uint8_t>(i))});
  }
  return result;
}

// One file with one chunk, opened; `damage` may change the file bytes before opening.
class ChunkFixture : public ::testing::Test {
 protected:
  void build(const ChunkPlan& plan, const std::function<void(Buf&, WrittenChunk&)>& damage = {}) {
    notified.clear();
    decompressionFailures.clear();
    McapFileBuilder b;
    b.channel(1, 0, "/a").channel(2, 0, "/b");
    b.chunk(plan);
    written = b.chunks()[0];
    file = b.build();
    if (damage) damage(file, written);
    provider = std::make_shared<RecordingProvider>(file);
    reader = std::make_shared<McapIndexedReader>(provider);
    reader->onAnomaly = [this](const ChunkDecodeAnomaly& a) { notified.push_back(a); };
    reader->onDecompressionFailure = [this](const std::string& d, std::int64_t o) {
      decompressionFailures.emplace_back(d, o);
    };
    run(reader->initialize());
    chunkIndex = reader->summary().chunkIndexes.at(0);
  }
  DecodedChunkPtr load() { return run(reader->loadDecodedChunk_(chunkIndex)); }
  std::optional<ChunkDecodeAnomaly> anomaly() const {
    auto it = reader->anomalies().find(chunkIndex.chunkStartOffset);
    if (it == reader->anomalies().end()) return std::nullopt;
    return it->second;
  }
  std::vector<std::uint32_t> sequences(const DecodedChunkPtr& chunk) const {
    std::vector<std::uint32_t> out;
    for (const auto& m : chunk->messages) out.push_back(m.sequence);
    return out;
  }

  Buf file;
  WrittenChunk written;
  std::shared_ptr<RecordingProvider> provider;
  std::shared_ptr<McapIndexedReader> reader;
  ChunkIndex chunkIndex;
  std::vector<ChunkDecodeAnomaly> notified;
  std::vector<std::pair<std::string, std::int64_t>> decompressionFailures;
};

TEST_F(ChunkFixture, CleanChunksDecodeInEveryCompression) {
  for (std::string compression : {"", "lz4", "zstd"}) {
    ChunkPlan plan{messages(3), compression};
    build(plan);
    auto chunk = load();
    EXPECT_EQ(sequences(chunk), (std::vector<std::uint32_t>{0, 1, 2})) << compression;
    ASSERT_EQ(chunk->recordOffsets.size(), 3u);
    EXPECT_EQ(chunk->located(1).recordOffset, static_cast<std::int64_t>(written.recordOffsets[1]));
    EXPECT_EQ(chunk->located(1).logTime, 11u);
    EXPECT_EQ(chunk->located(1).publishTime, 111u);
    EXPECT_EQ(chunk->messages[2].data.toVector(), Buf(5, 2));
    EXPECT_FALSE(anomaly()) << compression;
  }
}

// Chunks of several LZ4 blocks are walked block by block as they are decoded: records and
// payloads that straddle block ends, a Schema record spanning blocks, and empty payloads come
// out as they do uncompressed, with and without a CRC.
TEST_F(ChunkFixture, LargeChunksDecodeAlikeInEveryCompression) {
  std::vector<TestMessage> list;
  for (std::uint32_t i = 0; i < 1500; ++i) {
    Buf data(i == 700 ? 150000 : (i * 37) % 400);
    for (std::size_t k = 0; k < data.size(); ++k) data[k] = static_cast<std::uint8_t>(k * 7 + i);
    list.push_back({static_cast<std::uint16_t>(1 + i % 2), i, 10 + i, 20 + i, data});
  }
  Buf schemaData(100000);
  for (std::size_t k = 0; k < schemaData.size(); ++k) schemaData[k] = static_cast<std::uint8_t>(k % 251);
  for (const bool crc : {true, false}) {
    for (std::string compression : {"", "lz4", "zstd"}) {
      SCOPED_TRACE(compression + (crc ? " with CRC" : " without CRC"));
      ChunkPlan plan{list, compression};
      plan.crc = crc;
      plan.leadingRecords = record(0x03, schemaBody(7, "big", "raw", schemaData));
      putBytes(plan.leadingRecords, record(0x04, channelBody(1, 7, "/a", "raw")));
      build(plan);
      auto chunk = load();
      ASSERT_EQ(chunk->messages.size(), list.size());
      for (std::size_t i = 0; i < list.size(); ++i) {
        ASSERT_EQ(chunk->messages[i].data.toVector(), list[i].data) << i;
        ASSERT_EQ(chunk->messages[i].sequence, list[i].sequence);
        ASSERT_EQ(chunk->located(i).recordOffset, static_cast<std::int64_t>(written.recordOffsets[i]));
      }
      ASSERT_EQ(chunk->schemas.size(), 1u);
      EXPECT_EQ(chunk->schemas[0].data.toVector(), schemaData);
      EXPECT_EQ(chunk->channels.size(), 1u);
      EXPECT_FALSE(anomaly());
    }
  }
}

TEST_F(ChunkFixture, NoCrcNoIndexesDecodesWithoutAnomaly) {
  ChunkPlan plan{messages(3)};
  plan.crc = false;
  plan.messageIndexes = false;
  build(plan);
  EXPECT_EQ(load()->messages.size(), 3u);
  EXPECT_FALSE(anomaly());
}

TEST_F(ChunkFixture, BytesThatAreNotAChunkRecord) {
  build(ChunkPlan{messages(1)});
  auto empty = run(reader->decode_(chunkIndex, Bytes{}));
  EXPECT_TRUE(empty->messages.empty());
  EXPECT_EQ(anomaly()->detail, "Expected a Chunk record at offset " +
                                   std::to_string(chunkIndex.chunkStartOffset) + ", found nothing");
  EXPECT_TRUE(anomaly()->truncated);

  build(ChunkPlan{messages(1)});
  auto message = run(reader->decode_(
      chunkIndex, Bytes::fromVector(record(0x05, messageBody(1, 0, 0, 0, {})))));
  EXPECT_TRUE(message->messages.empty());
  EXPECT_EQ(anomaly()->detail.substr(anomaly()->detail.size() - 8), "opcode 5");

  build(ChunkPlan{messages(1)});
  run(reader->decode_(chunkIndex, Bytes::fromVector(Buf{0x06, 1, 0})));
  EXPECT_EQ(anomaly()->detail.rfind("Chunk record unreadable: ", 0), 0u);
}

TEST_F(ChunkFixture, DecompressionFailures) {
  // A raw LZ4 block whose match reaches before the start of the output.
  ChunkPlan plan{messages(2), "lz4"};
  build(plan, [](Buf& f, WrittenChunk& w) {
    const Buf bad = {0x10, 'x', 0x09, 0x00};  // one literal, then a match 9 bytes back
    std::copy(bad.begin(), bad.end(), f.begin() + static_cast<long>(w.recordsFileOffset));
  });
  auto chunk = load();
  EXPECT_TRUE(chunk->messages.empty());
  ASSERT_EQ(decompressionFailures.size(), 1u);
  EXPECT_EQ(decompressionFailures[0].first.rfind("lz4: ", 0), 0u);
  ASSERT_TRUE(anomaly());
  EXPECT_EQ(anomaly()->decoded, 0);
  EXPECT_TRUE(anomaly()->truncated);
  EXPECT_EQ(anomaly()->detail.rfind("Chunk decompression failed (lz4): ", 0), 0u);
  EXPECT_NE(anomaly()->detail.find(" — chunk dropped"), std::string::npos);

  ChunkPlan zstd{messages(2), "zstd"};
  build(zstd, [](Buf& f, WrittenChunk& w) { f[w.recordsFileOffset] ^= 0xFF; });  // frame magic
  EXPECT_TRUE(load()->messages.empty());
  ASSERT_EQ(decompressionFailures.size(), 1u);
  EXPECT_EQ(decompressionFailures[0].first, "zstd: returned null");
  EXPECT_EQ(anomaly()->detail, "Chunk decompression returned null (zstd) — chunk dropped");
}

TEST_F(ChunkFixture, CrcVerifiedChunkSkipsUnreadableBodiesAndCountsUnexpectedRecords) {
  ChunkPlan plan{messages(2)};
  plan.extraRecords = record(0x05, Buf(10, 0));  // a Message body too short to parse
  putBytes(plan.extraRecords, record(0x09, Buf{1, 2}));  // an Attachment
  putBytes(plan.extraRecords, record(0x04, channelBody(1, 0, "/a", "x")));  // valid in chunks
  putBytes(plan.extraRecords, record(0x05, messageBody(1, 9, 50, 51, {})));
  build(plan);
  auto chunk = load();
  EXPECT_EQ(sequences(chunk), (std::vector<std::uint32_t>{0, 1, 9}));
  ASSERT_TRUE(anomaly());
  EXPECT_EQ(anomaly()->decoded, 3);
  EXPECT_EQ(anomaly()->skipped, 1);
  EXPECT_FALSE(anomaly()->truncated);
  EXPECT_FALSE(anomaly()->recoveredViaIndex);
  const std::string d = anomaly()->detail;
  EXPECT_EQ(d.find("1 unreadable record(s) skipped (chunk CRC verified, framing intact; first: record at "
                    "chunk-relative offset " + std::to_string(written.recordOffsets[1] + 36) + ": ", 0), 0u) << d;
  EXPECT_NE(d.find("; 1 unexpected record type(s) in chunk (only Schema/Channel/Message are valid)"),
            std::string::npos);
  EXPECT_EQ(notified.size(), 1u);
}

TEST_F(ChunkFixture, CrcVerifiedChunkWithCutFramingStops) {
  ChunkPlan plan{messages(2)};
  plan.extraRecords = {0x05, 0xFF, 0, 0, 0, 0, 0, 0, 0};  // claims 255 bytes, none follow
  build(plan);
  auto chunk = load();
  EXPECT_EQ(chunk->messages.size(), 2u);
  EXPECT_TRUE(anomaly()->truncated);
  EXPECT_FALSE(anomaly()->skipped);
  EXPECT_EQ(anomaly()->detail.rfind("walk stopped at chunk-relative offset 72 despite intact CRC: ", 0), 0u)
      << anomaly()->detail;
  EXPECT_NE(anomaly()->toString().find("skipped=unknown, recoveredViaIndex=false, truncated=true"),
            std::string::npos);
}

// Message framings at the edges of what a message record can be: a body one byte short of the
// fixed fields, and a record claiming more than is left while a full header's worth remains.
TEST_F(ChunkFixture, CrcVerifiedChunkWithShortBodyThenOverlongMessage) {
  ChunkPlan plan{messages(2)};
  plan.extraRecords = record(0x05, Buf(21, 0));
  putBytes(plan.extraRecords, Buf{0x05, 100, 0, 0, 0, 0, 0, 0, 0});
  putBytes(plan.extraRecords, Buf(30, 7));
  build(plan);
  auto chunk = load();
  EXPECT_EQ(sequences(chunk), (std::vector<std::uint32_t>{0, 1}));
  ASSERT_TRUE(anomaly());
  EXPECT_TRUE(anomaly()->truncated);
  const std::string d = anomaly()->detail;
  const std::size_t shortAt = written.recordOffsets[1] + 36;
  EXPECT_EQ(d.find("1 unreadable record(s) skipped (chunk CRC verified, framing intact; first: record at "
                   "chunk-relative offset " + std::to_string(shortAt) + ": "), 0u) << d;
  EXPECT_NE(d.find("walk stopped at chunk-relative offset " + std::to_string(shortAt + 30) + " despite intact CRC"),
            std::string::npos) << d;
}

TEST_F(ChunkFixture, CrcMismatch) {
  // Without message indexes the chunk is dropped.
  ChunkPlan noIndexes{messages(3)};
  noIndexes.messageIndexes = false;
  build(noIndexes, [](Buf& f, WrittenChunk& w) { f[w.recordsFileOffset + w.recordOffsets[1] + 30] ^= 1; });
  EXPECT_TRUE(load()->messages.empty());
  EXPECT_EQ(anomaly()->detail,
            "Chunk CRC mismatch (corrupt data) and no readable message indexes — chunk dropped rather "
            "than risk decoding corrupt bytes as records");

  // With message indexes the attested messages come back. A flipped payload byte keeps every
  // record readable; a damaged channel id makes one record disagree with its index entry.
  ChunkPlan indexed{messages(3)};
  build(indexed, [](Buf& f, WrittenChunk& w) {
    f[w.recordsFileOffset + w.recordOffsets[2] + 30] ^= 1;
    f[w.recordsFileOffset + w.recordOffsets[1] + 9] = 7;
  });
  auto chunk = load();
  EXPECT_EQ(sequences(chunk), (std::vector<std::uint32_t>{0, 2}));
  EXPECT_EQ(*anomaly(), (ChunkDecodeAnomaly{chunkIndex.chunkStartOffset, 2, 1, true, false,
                                            "Chunk CRC mismatch (corrupt data); recovered 2 messages "
                                            "from message indexes, 1 unreadable"}));
}

TEST_F(ChunkFixture, NoCrcWithIndexes) {
  // Indexes that agree with the walk: no anomaly.
  ChunkPlan agree{messages(3)};
  agree.crc = false;
  build(agree);
  EXPECT_EQ(load()->messages.size(), 3u);
  EXPECT_FALSE(anomaly());
  EXPECT_EQ(provider->reads.size(), 3u);  // the head, the chunk, then its message indexes

  // The index attests 4 of the 5 walked messages.
  ChunkPlan partial{messages(5)};
  partial.crc = false;
  partial.unindexed = {3};
  build(partial);
  auto chunk = load();
  EXPECT_EQ(sequences(chunk), (std::vector<std::uint32_t>{0, 1, 2, 4}));
  EXPECT_EQ(anomaly()->skipped, std::nullopt);
  EXPECT_TRUE(anomaly()->recoveredViaIndex);
  EXPECT_EQ(anomaly()->detail.rfind("Linear walk found 5 messages but the index attests only 4;", 0), 0u);

  // A corrupt record in the middle: the walk stops, the indexes still attest the rest.
  ChunkPlan corrupt{messages(3)};
  corrupt.crc = false;
  build(corrupt, [](Buf& f, WrittenChunk& w) { f[w.recordsFileOffset + w.recordOffsets[1]] = 0; });
  chunk = load();
  EXPECT_EQ(sequences(chunk), (std::vector<std::uint32_t>{0, 2}));
  EXPECT_EQ(anomaly()->skipped, 1);
  EXPECT_EQ(anomaly()->detail.rfind("Corrupt record at chunk-relative offset " +
                                        std::to_string(written.recordOffsets[1]) + " (",
                                    0),
            0u);

  // Indexes that do not follow the chunk cannot be trusted: dropped.
  ChunkPlan unreadable{messages(2)};
  unreadable.crc = false;
  build(unreadable, [](Buf& f, WrittenChunk& w) { f[w.messageIndexStart] = 0x09; });
  EXPECT_TRUE(load()->messages.empty());
  EXPECT_EQ(anomaly()->detail.rfind("Chunk advertises message indexes that are unreadable or inconsistent;", 0), 0u);
}

TEST_F(ChunkFixture, AnomalyIsStoredOnEveryDecodeButReportedOnce) {
  LogCapture logs;
  ChunkPlan plan{messages(2)};
  plan.messageIndexes = false;
  build(plan, [](Buf& f, WrittenChunk& w) { f[w.recordsFileOffset + 40] ^= 1; });
  Bytes bytes = Bytes::fromVector(Buf(file.begin() + static_cast<long>(written.chunkStartOffset),
                                      file.begin() + static_cast<long>(written.chunkStartOffset + written.chunkLength)));
  run(reader->decode_(chunkIndex, bytes));
  run(reader->decode_(chunkIndex, bytes));
  EXPECT_EQ(notified.size(), 1u);
  EXPECT_EQ(logs.count("[IndexedReader] ChunkDecodeAnomaly(chunk@"), 1);
  EXPECT_EQ(reader->anomalies().size(), 1u);
}

TEST_F(ChunkFixture, StagesAreTimedWhileTelemetryIsActive) {
  auto telemetry = McapPlaybackTelemetry::start();
  build(ChunkPlan{messages(3), "lz4"});
  load();
  const auto& seen = telemetry->collector().seenStages();
  EXPECT_EQ(seen, (std::set<PlaybackStage>{PlaybackStage::decompress, PlaybackStage::crc, PlaybackStage::parse}));
  telemetry->close();
  EXPECT_EQ(McapPlaybackTelemetry::active(), nullptr);
}

// ---- Attested re-decode on hand-made index bytes ----

struct Synthetic {
  Buf records;
  std::vector<std::uint64_t> offsets;
};

Synthetic recordsOf(const std::vector<TestMessage>& list) {
  Synthetic s;
  for (const auto& m : list) {
    s.offsets.push_back(s.records.size());
    putBytes(s.records, record(0x05, messageBody(m.channel, m.sequence, m.logTime, m.publishTime, m.data)));
  }
  return s;
}

// A "file" of a chunk placeholder of `chunkLength` bytes followed by the given index records.
struct IndexedFile {
  std::shared_ptr<RecordingProvider> provider;
  std::shared_ptr<McapIndexedReader> reader;
  ChunkIndex index;
};

IndexedFile indexedFile(std::size_t chunkLength,
                        const std::vector<std::pair<std::uint16_t, Buf>>& indexRecords,
                        std::vector<std::pair<std::uint16_t, std::int64_t>> offsetsOverride = {}) {
  Buf bytes(chunkLength, 0);
  IndexedFile f;
  f.index.chunkStartOffset = 0;
  f.index.chunkLength = static_cast<std::int64_t>(chunkLength);
  for (const auto& [channel, rec] : indexRecords) {
    f.index.messageIndexOffsets.set(channel, static_cast<std::int64_t>(bytes.size()));
    putBytes(bytes, rec);
  }
  for (const auto& [channel, offset] : offsetsOverride) f.index.messageIndexOffsets.set(channel, offset);
  f.index.messageIndexLength = static_cast<std::int64_t>(bytes.size() - chunkLength);
  f.provider = std::make_shared<RecordingProvider>(bytes);
  f.reader = std::make_shared<McapIndexedReader>(f.provider);
  return f;
}

std::optional<McapIndexedReader::Attested> attest(IndexedFile& f, const Buf& records,
                                                  std::optional<Bytes> containing = std::nullopt,
                                                  std::int64_t containingStart = 0) {
  return run(f.reader->attestedRedecode_(f.index, Bytes::fromVector(records), containing, containingStart));
}

TEST(AttestedRedecodeTest, InconsistentIndexesGiveNothing) {
  Synthetic r = recordsOf(messages(2, 1));
  auto idx = [&](std::uint16_t ch, std::vector<std::pair<std::uint64_t, std::uint64_t>> e) {
    return record(0x07, messageIndexBody(ch, e));
  };
  {
    IndexedFile f = indexedFile(50, {});
    EXPECT_FALSE(attest(f, r.records));
    f.index.messageIndexOffsets.set(1, 50);  // length 0
    EXPECT_FALSE(attest(f, r.records));
    EXPECT_TRUE(f.provider->reads.empty());
  }
  {
    // Indexes one byte after the chunk's end.
    IndexedFile f = indexedFile(50, {{1, idx(1, {{10, r.offsets[0]}})}}, {{1, 51}});
    EXPECT_FALSE(attest(f, r.records));
  }
  {
    // Two channels claiming offset 0.
    IndexedFile f = indexedFile(50, {{1, idx(1, {{10, 0}})}, {2, idx(2, {{10, 0}})}});
    EXPECT_FALSE(attest(f, r.records));
  }
  {
    // An index record for a channel the chunk index does not list.
    IndexedFile f = indexedFile(50, {{1, idx(1, {{10, 0}})}, {2, idx(3, {{11, r.offsets[1]}})}});
    EXPECT_FALSE(attest(f, r.records));
  }
  {
    // A listed channel whose index never appears.
    IndexedFile f = indexedFile(50, {{1, idx(1, {{10, 0}})}});
    f.index.messageIndexOffsets.set(2, 1000);
    EXPECT_FALSE(attest(f, r.records));
  }
}

TEST(AttestedRedecodeTest, EntriesThatDoNotMatchTheirRecordAreSkipped) {
  auto list = messages(3, 1);
  list[1].data.assign(40, 1);
  Synthetic r = recordsOf(list);
  const auto f_ = static_cast<std::uint64_t>(r.records.size());
  // Entry at offset f; entry whose record runs past the next entry; entry with a wrong log time.
  IndexedFile f = indexedFile(
      50, {{1, record(0x07, messageIndexBody(1, {{10, r.offsets[0]}, {11, r.offsets[1]}, {11, r.offsets[1] + 30},
                                                  {99, r.offsets[2]}, {13, f_}}))}});
  auto result = attest(f, r.records);
  ASSERT_TRUE(result);
  ASSERT_EQ(result->chunk->messages.size(), 1u);
  EXPECT_EQ(result->chunk->messages[0].sequence, 0u);
  EXPECT_EQ(result->skipped, 4);
}

TEST(AttestedRedecodeTest, ContainingBufferSavesTheRead) {
  Synthetic r = recordsOf(messages(2, 1));
  IndexedFile f = indexedFile(3000, {{1, record(0x07, messageIndexBody(1, {{10, r.offsets[0]}, {11, r.offsets[1]}}))}});
  Buf fileBytes = f.provider->reads.empty() ? Buf{} : Buf{};
  auto whole = run(f.provider->readBytes(0, 1'000'000));
  f.provider->reads.clear();
  Buf container(whole.begin() + 1000, whole.end());
  container.resize(5000, 0);  // file offsets [1000, 6000)
  auto result = attest(f, r.records, Bytes::fromVector(container), 1000);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->chunk->messages.size(), 2u);
  EXPECT_TRUE(f.provider->reads.empty());

  // A buffer that ends before the read limit: the bytes are read.
  f.index.messageIndexLength = 3100;  // indexes claimed to reach 6100
  Buf shortContainer(container.begin(), container.begin() + 2100);  // [1000, 3100)
  result = attest(f, r.records, Bytes::fromVector(shortContainer), 1000);
  EXPECT_EQ(f.provider->reads.size(), 1u);
}

TEST(AttestedRedecodeTest, ReadFailureIsRetriedOnceThenPropagates) {
  Synthetic r = recordsOf(messages(1, 1));
  IndexedFile f = indexedFile(50, {{1, record(0x07, messageIndexBody(1, {{10, 0}}))}});
  int failures = 1;
  f.provider->failWhen = [&](std::int64_t, std::int64_t) { return failures-- > 0; };
  EXPECT_TRUE(attest(f, r.records));
  EXPECT_EQ(f.provider->reads.size(), 2u);
  f.provider->failWhen = [](std::int64_t, std::int64_t) { return true; };
  EXPECT_THROW(attest(f, r.records), std::runtime_error);
}

TEST(AttestedRedecodeTest, SameMessagesComparesFieldsNotPayloadBytes) {
  auto make = [](std::uint8_t fill, std::int64_t recordOffset) {
    DecodedChunk c;
    c.add(LocatedMcapMessage{Message{1, 2, 3, 4, Bytes::fromVector(Buf(4, fill))}, 3, 4, 0, recordOffset});
    return c;
  };
  EXPECT_TRUE(McapIndexedReader::sameMessages_(make(1, 0), make(2, 0)));
  EXPECT_FALSE(McapIndexedReader::sameMessages_(make(1, 0), make(1, 8)));
  EXPECT_FALSE(McapIndexedReader::sameMessages_(make(1, 0), DecodedChunk{}));
}

}  // namespace
}  // namespace mcap_visualizer
