#include "mcap_visualizer/src/mcap/record_parser.h"

#include <gtest/gtest.h>

#include "mcap_visualizer/src/mcap/testing/mcap_test_writer.h"

namespace mcap_visualizer {
namespace {

using testing::Buf;
using namespace mcap_visualizer::testing;

ByteReader readerOf(Buf bytes) { return ByteReader(Bytes::fromVector(std::move(bytes))); }

template <class E>
std::string failureOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const E& e) {
    return e.what();
  }
  return "no failure";
}

TEST(ByteReaderTest, FixedWidthReadsAndBoundsErrors) {
  Buf b;
  putU16(b, 0xBEEF);
  putU64(b, 0x8000000000000000ull);
  auto r = readerOf(b);
  EXPECT_EQ(r.readUint16(), 0xBEEF);
  const std::size_t at = r.offset();
  EXPECT_EQ(r.readUint64(), INT64_MIN);
  r.setOffset(at);
  EXPECT_EQ(r.readUint64BigInt(), 9223372036854775808ull);
  EXPECT_EQ(failureOf<RangeError>([&] { r.readUint8(); }), "Read beyond bounds: offset=10, size=1, length=10");
  EXPECT_EQ(r.offset(), 10u);
}

TEST(ByteReaderTest, PrefixedForms) {
  Buf b;
  putU32(b, 0);  // empty string
  putU32(b, 25);  // u16->u64 map: two entries and 5 bytes left over
  putU16(b, 7);
  putU64(b, 70);
  putU16(b, 7);
  putU64(b, 71);  // duplicate key replaces
  putBytes(b, {1, 2, 3, 4, 5});
  auto r = readerOf(b);
  EXPECT_EQ(r.readPrefixedString(), "");
  EXPECT_EQ(r.offset(), 4u);
  auto map = r.readPrefixedUint16Uint64Map();
  ASSERT_EQ(map.size(), 1u);
  EXPECT_EQ(*map.find(7), 71);
  EXPECT_EQ(r.remaining(), 5u);

  Buf pairs;
  putU32(pairs, 24);
  putBytes(pairs, Buf(24, 0));
  auto p = readerOf(pairs);
  EXPECT_EQ(failureOf<RangeError>([&] { p.readPrefixedTupleArray(); }),
            "Tuple array length 24 is not a multiple of 16");

  Buf hostileMap;
  putU32(hostileMap, 0xFFFFFFF0u);  // claims far more entries than there are bytes
  putU16(hostileMap, 1);
  auto h = readerOf(hostileMap);
  EXPECT_THROW(h.readPrefixedUint16Uint64Map(), RangeError);

  Buf strings;
  Buf entries;
  putStr(entries, "k");
  putStr(entries, "v");
  putPrefixed(strings, entries);
  auto s = readerOf(strings);
  auto sm = s.readPrefixedStringMap();
  ASSERT_EQ(sm.size(), 1u);
  EXPECT_EQ(*sm.find("k"), "v");
}

TEST(RecordParserTest, Framing) {
  auto empty = readerOf({});
  EXPECT_FALSE(kRecordParser.readRecordFraming(empty).has_value());

  auto zero = readerOf({0x00, 0, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(failureOf<McapParseException>([&] { kRecordParser.readRecordFraming(zero); }),
            "McapParseException: Invalid record opcode 0x00");

  for (std::size_t n = 1; n <= 8; ++n) {
    Buf b(n, 0x05);
    auto r = readerOf(b);
    EXPECT_THROW(kRecordParser.readRecordFraming(r), RangeError) << n;
  }

  Buf hostile = {0x05};
  putU64(hostile, UINT64_MAX);  // a body length no buffer can hold
  auto h = readerOf(hostile);
  EXPECT_THROW(kRecordParser.readRecordFraming(h), RangeError);

  for (std::uint8_t opcode : {0x09, 0x42}) {
    auto r = readerOf(record(opcode, {1, 2, 3}));
    auto parsed = kRecordParser.readRecord(r);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->opcode, opcode);
    const auto* unknown = std::get_if<UnknownRecord>(&parsed->record);
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->data.toVector(), (Buf{1, 2, 3}));
  }
}

TEST(RecordParserTest, RecordBodies) {
  Buf file;
  putBytes(file, record(0x03, schemaBody(4, "pkg.Msg", "protobuf", {9, 9})));
  putBytes(file, record(0x04, channelBody(2, 4, "/cam", "protobuf", {{"a", "b"}})));
  putBytes(file, record(0x05, messageBody(2, 7, 100, 200, {})));
  Buf chunk = chunkBody(1, 2, 3, 4, "lz4", {5, 6});
  chunk.push_back(0xEE);  // a newer writer's extra field is ignored
  putBytes(file, record(0x06, chunk));
  auto r = readerOf(file);

  auto schema = std::get<Schema>(kRecordParser.readRecord(r)->record);
  EXPECT_EQ(schema.toString(), "Schema(id: 4, name: pkg.Msg, encoding: protobuf)");
  EXPECT_EQ(schema.data.size(), 2u);
  auto channel = std::get<Channel>(kRecordParser.readRecord(r)->record);
  EXPECT_EQ(channel.toString(), "Channel(id: 2, topic: /cam, messageEncoding: protobuf)");
  EXPECT_EQ(channel.schemaId, 4);
  EXPECT_EQ(*channel.metadata.find("a"), "b");
  auto message = std::get<Message>(kRecordParser.readRecord(r)->record);
  EXPECT_EQ(message.sequence, 7u);
  EXPECT_EQ(message.logTime, 100);
  EXPECT_EQ(message.publishTime, 200);
  EXPECT_TRUE(message.data.empty());
  auto c = std::get<Chunk>(kRecordParser.readRecord(r)->record);
  EXPECT_EQ(c.uncompressedSize, 3);
  EXPECT_EQ(c.uncompressedCrc, 4u);
  EXPECT_EQ(c.compression, "lz4");
  EXPECT_EQ(c.records.toVector(), (Buf{5, 6}));
  // Views, not copies.
  EXPECT_EQ(c.records.owner(), r.view().owner());
}

TEST(RecordParserTest, MessageIndexMustBeConsumedExactly) {
  Buf body = messageIndexBody(3, {{0x8000000000000000ull, 16}, {5, 40}});
  auto index = std::get<MessageIndex>(kRecordParser.deserializeRecord(0x07, Bytes::fromVector(body)));
  EXPECT_EQ(index.channelId, 3);
  ASSERT_EQ(index.records.size(), 2u);
  EXPECT_EQ(index.records[0].first, INT64_MIN);
  EXPECT_EQ(index.logTimes, (std::vector<std::uint64_t>{0x8000000000000000ull, 5}));
  body.push_back(0);
  body.push_back(0);
  EXPECT_EQ(failureOf<McapParseException>(
                [&] { kRecordParser.deserializeRecord(0x07, Bytes::fromVector(body)); }),
            "McapParseException: MessageIndex body not fully consumed: 2 trailing bytes");
}

TEST(RecordParserTest, Magic) {
  Buf good;
  putMagic(good);
  auto r = readerOf(good);
  EXPECT_NO_THROW(kRecordParser.validateMagic(r));
  Buf bad = good;
  bad[7] = 0x0B;
  auto b = readerOf(bad);
  EXPECT_EQ(failureOf<McapParseException>([&] { kRecordParser.validateMagic(b); }),
            "McapParseException: Invalid MCAP magic bytes");
  auto shortMagic = readerOf({0x89, 0x4D});
  EXPECT_THROW(kRecordParser.validateMagic(shortMagic), RangeError);
}

TEST(RecordParserTest, MalformedUtf8InAStringFails) {
  auto body = Bytes::fromVector(channelBody(1, 0, std::string("\xC3"), "x"));
  EXPECT_THROW(kRecordParser.deserializeRecord(0x04, body), FormatException);
}

}  // namespace
}  // namespace mcap_visualizer
