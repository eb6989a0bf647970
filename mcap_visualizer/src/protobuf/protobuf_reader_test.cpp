#include "mcap_visualizer/src/protobuf/protobuf_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "mcap_visualizer/src/utils/utf8_scalar.h"

namespace mcap_visualizer {
namespace {

ProtobufReader readerOf(std::vector<std::uint8_t> bytes) {
  return ProtobufReader(Bytes::fromVector(std::move(bytes)));
}

TEST(ProtobufReaderTest, PlainVarintsAcceptAnyLengthAndDropHighGroups) {
  // Eleven bytes: the groups beyond bit 63 contribute nothing.
  auto r = readerOf({0x81, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0xFF, 0x7F});
  EXPECT_EQ(r.readVarint32(), static_cast<std::int64_t>(0x8000000000000001ull));
  EXPECT_TRUE(r.isAtEnd());
  // readVarint32 does not truncate to 32 bits.
  auto wide = readerOf({0x80, 0x80, 0x80, 0x80, 0x10});
  EXPECT_EQ(wide.readVarint32(), std::int64_t{1} << 32);
  auto truncated = readerOf({0x80, 0x80});
  EXPECT_THROW(truncated.readVarint64(), RangeError);
}

TEST(ProtobufReaderTest, StrictVarints) {
  auto minusOne = readerOf({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01});
  EXPECT_EQ(minusOne.readInt32(), -1);
  auto tooWide = readerOf({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x02});
  try {
    tooWide.readInt32();
    FAIL();
  } catch (const FormatException& e) {
    EXPECT_STREQ(e.what(), "Protobuf signed varint exceeds 64 bits");
  }
  auto cut = readerOf({0xFF, 0xFF});
  try {
    cut.readSignedVarint64();
    FAIL();
  } catch (const FormatException& e) {
    EXPECT_STREQ(e.what(), "Truncated protobuf signed varint");
  }

  struct Case {
    std::vector<std::uint8_t> bytes;
    std::int32_t expected;
  };
  for (const Case& c : std::vector<Case>{{{0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, INT32_MIN},
                                         {{0x01}, -1},
                                         {{0x02}, 1},
                                         {{0x00}, 0}}) {
    auto r = readerOf(c.bytes);
    EXPECT_EQ(r.readSignedVarint32(), c.expected);
  }
  auto sint64 = readerOf({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01});
  EXPECT_EQ(sint64.readSignedVarint64(), INT64_MIN);
  auto sint64Max = readerOf({0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01});
  EXPECT_EQ(sint64Max.readSignedVarint64(), INT64_MAX);
}

TEST(ProtobufReaderTest, FixedWidthValues) {
  auto r = readerOf({0xFE, 0xFF, 0xFF, 0xFF,                          // sfixed32 -2
                     0, 0, 0, 0, 0, 0, 0, 0x80,                       // fixed64 2^63 reads negative
                     0x00, 0x00, 0xC0, 0x3F,                          // float 1.5
                     0, 0, 0, 0, 0, 0, 0xF0, 0x7F,                    // double +inf
                     0x01});
  EXPECT_EQ(r.readSfixed32(), -2);
  EXPECT_EQ(r.readFixed64(), INT64_MIN);
  EXPECT_EQ(r.readFloat(), 1.5);
  EXPECT_TRUE(std::isinf(r.readDouble()));
  EXPECT_THROW(r.readFixed32(), RangeError);
  EXPECT_EQ(r.position(), 24u);  // a failed read does not move
}

TEST(ProtobufReaderTest, BytesAndStringsAreViews) {
  auto r = readerOf({0x03, 'a', 'b', 'c', 0x02, 0xC3, 0xA9, 0x05, 'x'});
  Bytes bytes = r.readBytes();
  EXPECT_EQ(bytes.size(), 3u);
  EXPECT_EQ(bytes.data(), r.view().data() + 1);
  EXPECT_EQ(r.readString(), "\xC3\xA9");
  EXPECT_THROW(r.readBytes(), RangeError);
}

TEST(ProtobufReaderTest, PackedFramingFailuresAreTyped) {
  // Length needing more than 32 bits, length beyond the bytes, truncated length.
  for (auto bytes : std::vector<std::vector<std::uint8_t>>{
           {0x80, 0x80, 0x80, 0x80, 0x10}, {0x05, 0x01, 0x02}, {0x80}}) {
    auto r = readerOf(bytes);
    EXPECT_THROW(r.readPackedBytes(), ProtobufPackedFieldException);
  }
  auto ok = readerOf({0x02, 0x07, 0x08, 0x09});
  EXPECT_EQ(ok.readPackedBytes().size(), 2u);
  EXPECT_EQ(ok.position(), 3u);
}

TEST(ProtobufReaderTest, SkipField) {
  // Group (field 1) holding a varint, a nested group with a fixed32, then its end; then 0x2A.
  auto r = readerOf({0x08, 0x96, 0x01, 0x13, 0x1D, 1, 2, 3, 4, 0x14, 0x0C, 0x2A});
  r.skipField(WireType::startGroup);
  EXPECT_EQ(r.readVarint32(), 0x2A);

  auto scalars = readerOf({0x96, 0x01, 1, 2, 3, 4, 5, 6, 7, 8, 0x02, 9, 9, 1, 2, 3, 4, 0x33});
  scalars.skipField(WireType::varint);
  scalars.skipField(WireType::fixed64);
  scalars.skipField(WireType::lengthDelimited);
  scalars.skipField(WireType::endGroup);
  scalars.skipField(WireType::fixed32);
  EXPECT_EQ(scalars.readVarint32(), 0x33);

  // Skipping past the end is allowed; reads after it fail. A negative length is refused.
  auto past = readerOf({0x0A, 0x01});
  past.skipField(WireType::lengthDelimited);
  EXPECT_TRUE(past.isAtEnd());
  EXPECT_THROW(past.readVarint32(), RangeError);
  auto negative = readerOf({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01});
  EXPECT_THROW(negative.skipField(WireType::lengthDelimited), RangeError);

  EXPECT_THROW(wireTypeFromInt(6), ArgumentError);
  EXPECT_EQ(wireTypeFromInt(5), WireType::fixed32);
}

TEST(ProtobufReaderTest, DeeplyNestedGroupsDoNotExhaustTheStack) {
  std::vector<std::uint8_t> bytes(1'000'000, 0x0B);  // a million nested group starts
  auto r = readerOf(bytes);
  EXPECT_THROW(r.skipField(WireType::startGroup), RangeError);
}

TEST(Utf8ScalarTest, DecodesStrictlyAndKeepsByteOrderMark) {
  const std::vector<std::uint8_t> bom = {0xEF, 0xBB, 0xBF, 'A'};
  EXPECT_EQ(decodeUtf8Scalar(bom), "\xEF\xBB\xBF" "A");
  EXPECT_EQ(decodeUtf8Scalar(std::vector<std::uint8_t>{0xF0, 0x9F, 0x98, 0x80}), "\xF0\x9F\x98\x80");
  for (auto bad : std::vector<std::vector<std::uint8_t>>{
           {0xC3}, {0x80}, {0xC0, 0x80}, {0xED, 0xA0, 0x80}, {0xF4, 0x90, 0x80, 0x80}, {0xE2, 0x28, 0xA1}}) {
    EXPECT_THROW(decodeUtf8Scalar(bad), FormatException);
  }
}

}  // namespace
}  // namespace mcap_visualizer
