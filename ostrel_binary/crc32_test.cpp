#include "ostrel_binary/crc32.h"

#include <gtest/gtest.h>

#include <random>
#include <string_view>
#include <vector>

namespace ostrel_binary {
namespace {

ByteSpan bytesOf(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(Crc32, CheckValueWholeOrSplit) {
  const ByteSpan digits = bytesOf("123456789");
  EXPECT_EQ(crc32(digits), 0xCBF43926u);
  EXPECT_EQ(crc32OfParts({digits.first(4), digits.subspan(4)}), 0xCBF43926u);
  EXPECT_EQ(crc32OfParts({digits.first(1), digits.subspan(1)}), 0xCBF43926u);
  EXPECT_EQ(crc32OfPartsPortable(std::vector<ByteSpan>{digits.first(1), ByteSpan{}, digits.subspan(1)}),
            0xCBF43926u);
  EXPECT_EQ(Crc32().update(digits.first(3)).update(digits.subspan(3)).value(), 0xCBF43926u);
}

TEST(Crc32, NoPartsOrEmptyPartsGiveZero) {
  EXPECT_EQ(crc32OfParts(std::span<const ByteSpan>{}), 0u);
  EXPECT_EQ(crc32OfParts({ByteSpan{}, ByteSpan{}}), 0u);
  EXPECT_EQ(crc32OfPartsPortable(std::vector<ByteSpan>{ByteSpan{}}), 0u);
  EXPECT_EQ(crc32(ByteSpan{}), 0u);
}

// The zlib path must agree with the table-driven definition on any data and any split.
TEST(Crc32, FastPathMatchesTableDrivenForm) {
  std::mt19937 rng(7);
  for (int round = 0; round < 200; ++round) {
    std::vector<std::uint8_t> data(rng() % 300);
    for (auto& b : data) b = std::uint8_t(rng());
    std::vector<ByteSpan> parts;
    std::size_t at = 0;
    while (at < data.size()) {
      const std::size_t len = std::min<std::size_t>(data.size() - at, rng() % 20);
      parts.push_back(ByteSpan(data).subspan(at, len));
      at += len;
    }
    ASSERT_EQ(crc32OfParts(parts), crc32OfPartsPortable(parts)) << "round " << round;
    ASSERT_EQ(crc32(data), crc32OfPartsPortable(std::vector<ByteSpan>{ByteSpan(data)}));
  }
}

// Large buffers take the folding path: every length around its 64- and 16-byte steps, at
// unaligned starts, and a running checksum continued across such buffers.
TEST(Crc32, LargeBuffersMatchTableDrivenForm) {
  std::mt19937 rng(11);
  std::vector<std::uint8_t> data(70000);
  for (auto& b : data) b = std::uint8_t(rng());
  for (std::size_t len : {63u, 64u, 65u, 79u, 80u, 127u, 128u, 129u, 191u, 255u, 256u, 1000u, 4097u, 65599u}) {
    for (std::size_t start : {0u, 1u, 7u, 13u}) {
      const ByteSpan span = ByteSpan(data).subspan(start, len);
      ASSERT_EQ(crc32(span), crc32OfPartsPortable(std::vector<ByteSpan>{span})) << len << "@" << start;
    }
  }
  const ByteSpan all(data);
  Crc32 running;
  running.update(all.subspan(0, 333)).update(all.subspan(333, 4096)).update(all.subspan(4429));
  EXPECT_EQ(running.value(), crc32OfPartsPortable(std::vector<ByteSpan>{all}));
}

}  // namespace
}  // namespace ostrel_binary
