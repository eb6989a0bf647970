#include "mcap_ros2/src/cdr_reader.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace mcap_ros2 {
namespace {

using Buf = std::vector<std::uint8_t>;

TEST(CdrReader, ByteOrderFollowsBitZeroOfTheIdentifier) {
  EXPECT_FALSE(CdrReader(Buf{0x00}).littleEndian());
  EXPECT_TRUE(CdrReader(Buf{0x00, 0x01, 0x00, 0x00}).littleEndian());
  EXPECT_FALSE(CdrReader(Buf{0x00, 0x00, 0x00, 0x00}).littleEndian());
  EXPECT_TRUE(CdrReader(Buf{0x00, 0x03, 0x00, 0x00}).littleEndian());

  const Buf le{0, 1, 0, 0, 0x78, 0x56, 0x34, 0x12};
  EXPECT_EQ(CdrReader(le).readUint32(), 0x12345678u);
  const Buf be{0, 0, 0, 0, 0x12, 0x34, 0x56, 0x78};
  EXPECT_EQ(CdrReader(be).readUint32(), 0x12345678u);
  const Buf neg{0, 1, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(CdrReader(neg).readInt32(), -2);

  EXPECT_EQ(cdrEncapsulationKindFromInt(2), CdrEncapsulationKind::plCdrBe);
  EXPECT_EQ(cdrEncapsulationKindFromInt(0x42), CdrEncapsulationKind::cdrLe);
}

TEST(CdrReader, ReadsAreAlignedFromTheStartOfTheMessage) {
  const Buf bytes{0, 1, 0, 0, 0xAA, 0, 0, 0, 7, 0, 0, 0};
  CdrReader reader(bytes);
  reader.setPosition(5);  // a caller read one byte
  EXPECT_EQ(reader.readUint32(), 7u);
  EXPECT_EQ(reader.position(), 12u);
  EXPECT_THROW(reader.readUint32(), std::out_of_range);

  CdrReader shortOne(Buf{0, 1, 0, 0, 1, 2, 3});
  EXPECT_THROW(shortOne.readUint32(), std::out_of_range);
  CdrReader past(bytes);
  past.setPosition(1000);
  EXPECT_THROW(past.readUint32(), std::out_of_range);
}

TEST(CdrReader, SeekStaysWithinThePayload) {
  const Buf bytes(10, 0);
  CdrReader reader(bytes);
  reader.seek(6);
  EXPECT_EQ(reader.position(), 10u);
  try {
    reader.seek(1);
    FAIL();
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "seek(1) would go to 11, which is outside [4, 10]");
  }
  reader.seek(-6);
  EXPECT_EQ(reader.position(), 4u);
  try {
    reader.seek(-1);
    FAIL();
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "seek(-1) would go to 3, which is outside [4, 10]");
  }
  EXPECT_THROW(reader.seek(INT64_MAX), std::out_of_range);
  EXPECT_THROW(reader.seek(INT64_MIN), std::out_of_range);
  EXPECT_EQ(reader.position(), 4u);
}

}  // namespace
}  // namespace mcap_ros2
