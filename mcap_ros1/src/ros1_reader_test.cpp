#include "mcap_ros1/src/ros1_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace mcap_ros1 {
namespace {

using Buf = std::vector<std::uint8_t>;

void putU32(Buf& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void putStr(Buf& b, const std::string& s) {
  putU32(b, static_cast<std::uint32_t>(s.size()));
  b.insert(b.end(), s.begin(), s.end());
}

std::string formatError(const std::function<void()>& f) {
  try {
    f();
  } catch (const Ros1FormatException& e) {
    return e.what();
  }
  return "no error";
}

TEST(Ros1Reader, ReadsAndSeeksWithinTheMessage) {
  const Buf bytes{0x01, 0x78, 0x56, 0x34, 0x12};
  Ros1Reader reader(bytes);
  EXPECT_EQ(reader.readUint8(), 1);
  EXPECT_EQ(reader.readUint32(), 0x12345678u);
  EXPECT_EQ(reader.remaining(), 0u);
  EXPECT_THROW(reader.readUint8(), std::out_of_range);
  reader.seek(2);
  EXPECT_THROW(reader.readUint32(), std::out_of_range);
  reader.seek(5);
  try {
    reader.seek(6);
    FAIL();
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "Offset 6 is out of range [0, 5]");
  }
  EXPECT_THROW(reader.seek(-1), std::out_of_range);
}

TEST(CheckedRos1ImageReader, ReadsAHeaderAndTheImageBytes) {
  Buf msg;
  putU32(msg, 7);           // seq
  putU32(msg, 4294967295);  // sec
  putU32(msg, 999999999);   // nsec
  putStr(msg, "\xEF\xBB\xBF" "cam");
  putStr(msg, "jpeg");
  putU32(msg, 3);
  msg.insert(msg.end(), {9, 8, 7});
  CheckedRos1ImageReader reader(msg);
  const Ros1Header header = reader.readHeader();
  EXPECT_EQ(header.frameId, "\xEF\xBB\xBF" "cam");
  EXPECT_EQ(header.stampNs, 4294967295ull * 1000000000ull + 999999999ull);
  EXPECT_EQ(reader.readString(16), "jpeg");
  const auto data = reader.readTerminalBytes();
  EXPECT_EQ(Buf(data.begin(), data.end()), (Buf{9, 8, 7}));
}

TEST(CheckedRos1ImageReader, RefusesEveryViolationWithItsMessage) {
  Buf badNanos;
  putU32(badNanos, 0);
  putU32(badNanos, 1);
  putU32(badNanos, 1000000000);
  putStr(badNanos, "f");
  EXPECT_EQ(formatError([&] { CheckedRos1ImageReader(badNanos).readHeader(); }), "Invalid ROS1 Header nanoseconds");
  EXPECT_EQ(formatError([&] { CheckedRos1ImageReader(Buf{1, 2, 3}).readUint32(); }), "Truncated ROS1 scalar");

  Buf longId;
  putU32(longId, 0);
  putU32(longId, 0);
  putU32(longId, 0);
  putStr(longId, std::string(4097, 'x'));
  EXPECT_EQ(formatError([&] { CheckedRos1ImageReader(longId).readHeader(); }), "ROS1 image string exceeds bounds");
  Buf lying;
  putU32(lying, 10);
  lying.push_back('a');
  EXPECT_EQ(formatError([&] { CheckedRos1ImageReader(lying).readString(100); }), "ROS1 image string exceeds bounds");
  Buf badUtf8;
  putStr(badUtf8, "\xC3");
  EXPECT_NE(formatError([&] { CheckedRos1ImageReader(badUtf8).readString(100); }), "no error");

  const auto terminal = [](std::uint32_t declared, std::size_t actual) {
    Buf b;
    putU32(b, declared);
    b.resize(b.size() + actual, 0);
    return formatError([&] { CheckedRos1ImageReader(b).readTerminalBytes(); });
  };
  EXPECT_EQ(terminal(2, 3), "Invalid terminal ROS1 image bytes");  // one trailing byte
  EXPECT_EQ(terminal(0, 0), "Invalid terminal ROS1 image bytes");
  EXPECT_EQ(terminal(4, 3), "Invalid terminal ROS1 image bytes");
  EXPECT_EQ(terminal(33554433, 33554433), "Invalid terminal ROS1 image bytes");
  EXPECT_EQ(terminal(33554432, 33554432), "no error");
}

TEST(Ros1Utf8, StrictDecoding) {
  const auto ok = [](const Buf& b) {
    try {
      decodeRos1Utf8(b);
      return true;
    } catch (const Ros1FormatException&) {
      return false;
    }
  };
  EXPECT_TRUE(ok({0xEF, 0xBB, 0xBF, 0x41}));
  EXPECT_TRUE(ok({0xF0, 0x9F, 0x98, 0x80}));
  EXPECT_FALSE(ok({0xC3}));
  EXPECT_FALSE(ok({0xC0, 0x80}));        // overlong
  EXPECT_FALSE(ok({0xED, 0xA0, 0x80}));  // surrogate
  EXPECT_FALSE(ok({0xF4, 0x90, 0x80, 0x80}));
  EXPECT_FALSE(ok({0x80}));
}

}  // namespace
}  // namespace mcap_ros1
