#include "olf/gzip_member.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "olf/olf_exception.h"
#include "ostrel_binary/crc32.h"
#include "ostrel_binary/errors.h"

namespace olf {
namespace {

using Bytes = std::vector<std::uint8_t>;
using ::testing::HasSubstr;

Bytes rawDeflate(const Bytes& data) {
  z_stream z{};
  deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  Bytes out(deflateBound(&z, data.size()) + 16);
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = uInt(data.size());
  z.next_out = out.data();
  z.avail_out = uInt(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

void putLe32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}

struct MemberOptions {
  std::uint8_t flg = 0;
  Bytes extra;
  std::string name;
  std::string comment;
  bool headerCrc = false;
};

Bytes gzipMember(const Bytes& data, const MemberOptions& o = {}) {
  Bytes b = {0x1F, 0x8B, 8, o.flg, 1, 2, 3, 4, 0, 3};
  if (o.flg & 0x04) {
    b.push_back(std::uint8_t(o.extra.size()));
    b.push_back(std::uint8_t(o.extra.size() >> 8));
    b.insert(b.end(), o.extra.begin(), o.extra.end());
  }
  if (o.flg & 0x08) {
    b.insert(b.end(), o.name.begin(), o.name.end());
    b.push_back(0);
  }
  if (o.flg & 0x10) {
    b.insert(b.end(), o.comment.begin(), o.comment.end());
    b.push_back(0);
  }
  if (o.flg & 0x02) {
    const std::uint32_t crc = ostrel_binary::crc32(b) & 0xFFFF;
    b.push_back(std::uint8_t(crc));
    b.push_back(std::uint8_t(crc >> 8));
  }
  const Bytes deflated = rawDeflate(data);
  b.insert(b.end(), deflated.begin(), deflated.end());
  putLe32(b, ostrel_binary::crc32(data));
  putLe32(b, std::uint32_t(data.size()));
  return b;
}

Bytes text(std::size_t n) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = std::uint8_t("olf points "[i % 11]);
  return b;
}

// Runs the reader and returns "code: message" of its refusal, or "ok".
std::string refusal(const Bytes& input, std::int64_t cap) {
  try {
    decodeSingleGzipMember(input, cap);
    return "ok";
  } catch (const OlfException& e) {
    return e.code() + ": " + e.what();
  }
}

TEST(GzipMember, AcceptsOneMemberWithAnyOptionalFields) {
  const Bytes data = text(100000);
  EXPECT_EQ(decodeSingleGzipMember(gzipMember(data), 100000), data);
  EXPECT_EQ(decodeSingleGzipMember(gzipMember({}), 0), Bytes{});
  MemberOptions all{0x1F, {9, 9, 9}, "points.olp", "a comment", true};
  EXPECT_EQ(decodeSingleGzipMember(gzipMember(data, all), 200000), data);
  Bytes padded = gzipMember(data);
  padded.insert(padded.end(), 16, 0);
  EXPECT_EQ(decodeSingleGzipMember(padded, 100000), data);
}

TEST(GzipMember, CapIsExact) {
  const Bytes data = text(70000);
  EXPECT_EQ(decodeSingleGzipMember(gzipMember(data), 70000).size(), 70000u);
  EXPECT_EQ(refusal(gzipMember(data), 69999),
            "gzip-malformed: Compressed OLF expands past the 69999-byte decompressed limit");
  EXPECT_EQ(refusal(gzipMember(Bytes{1}), 0),
            "gzip-malformed: Compressed OLF expands past the 0-byte decompressed limit");
}

TEST(GzipMember, RefusesMalformedMembers) {
  const Bytes data = text(500);
  const Bytes good = gzipMember(data);
  auto with = [&](auto edit) {
    Bytes b = good;
    edit(b);
    return b;
  };
  Bytes noNameEnd = {0x1F, 0x8B, 8, 0x08, 0, 0, 0, 0, 0, 3, 'a', 'b'};
  MemberOptions crcOpts;
  crcOpts.flg = 0x02;
  Bytes badHeaderCrc = gzipMember(data, crcOpts);
  badHeaderCrc[10] ^= 0xFF;
  const std::uint32_t goodHcrc = ostrel_binary::crc32(ostrel_binary::ByteSpan(badHeaderCrc).first(10)) & 0xFFFF;
  struct Case {
    Bytes input;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {Bytes{0x1F, 0x8B, 8, 0}, "gzip-malformed: Invalid gzip signature"},
      {with([](Bytes& b) { b[1] = 0x8C; }), "gzip-malformed: Invalid gzip signature"},
      {with([](Bytes& b) { b[2] = 7; }), "gzip-malformed: Unsupported gzip compression method"},
      {with([](Bytes& b) { b[3] = 0x20; }), "gzip-malformed: Gzip reserved flags are set"},
      {Bytes{0x1F, 0x8B, 8, 0x04, 0, 0, 0, 0, 0, 3, 5}, "gzip-malformed: Truncated gzip extra field"},
      {Bytes{0x1F, 0x8B, 8, 0x04, 0, 0, 0, 0, 0, 3, 5, 0, 1}, "gzip-malformed: Truncated gzip extra field"},
      {noNameEnd, "gzip-malformed: Truncated gzip filename"},
      {Bytes{0x1F, 0x8B, 8, 0x10, 0, 0, 0, 0, 0, 3, 'c'}, "gzip-malformed: Truncated gzip comment"},
      {Bytes{0x1F, 0x8B, 8, 0x02, 0, 0, 0, 0, 0, 3, 1}, "gzip-malformed: Truncated gzip header checksum"},
      {badHeaderCrc, "gzip-malformed: Gzip header CRC16 mismatch: header says " +
                         std::to_string((goodHcrc ^ 0xFF)) + ", decoded header gives " + std::to_string(goodHcrc)},
      {with([](Bytes& b) { b.resize(b.size() - 3); }), "gzip-malformed: Truncated gzip trailer"},
      {with([](Bytes& b) { b[b.size() - 8] ^= 1; }),
       "gzip-malformed: Gzip CRC32 mismatch: trailer says " + std::to_string(ostrel_binary::crc32(data) ^ 1) +
           ", decoded bytes give " + std::to_string(ostrel_binary::crc32(data))},
      {with([](Bytes& b) { b[b.size() - 4] ^= 1; }), "gzip-malformed: Gzip size mismatch: trailer says 501, decoded 500 bytes"},
      {with([&](Bytes& b) { b.insert(b.end(), good.begin(), good.end()); }),
       "multiple-gzip-members: Compressed stream holds more than one gzip member"},
      {with([](Bytes& b) { b.insert(b.end(), {0, 0, 7}); }),
       "multiple-gzip-members: Compressed stream holds more than one gzip member"},
      {with([](Bytes& b) { b.resize(14); }), "gzip-malformed: Corrupt gzip stream: deflate data ends before its last block"},
      {with([](Bytes& b) { b[10] = 0xFF; }), "gzip-malformed: Corrupt gzip stream: invalid block type"},
  };
  for (const Case& c : cases) EXPECT_EQ(refusal(c.input, 1000), c.expected);
}

// A flipped bit is refused, or (in the padding after the last block) changes nothing.
TEST(GzipMember, FlippedDeflateBitsNeverPassUnnoticed) {
  const Bytes data = text(3000);
  const Bytes good = gzipMember(data);
  for (std::size_t at = 10; at < good.size() - 8; ++at) {
    for (int bit = 0; bit < 8; bit += 3) {
      Bytes damaged = good;
      damaged[at] ^= std::uint8_t(1 << bit);
      try {
        EXPECT_EQ(decodeSingleGzipMember(damaged, 10000), data) << at;
      } catch (const OlfException& e) {
        EXPECT_EQ(e.code(), "gzip-malformed") << at;
      }
    }
  }
}

TEST(GzipMember, LimitsOnInputAndArguments) {
  EXPECT_THROW(decodeSingleGzipMember(Bytes{}, -1), ostrel_binary::ArgumentError);
  try {
    decodeSingleGzipMember(Bytes{}, -1);
  } catch (const ostrel_binary::ArgumentError& e) {
    EXPECT_EQ(e.name(), "maxDecompressedBytes");
    EXPECT_THAT(e.what(), HasSubstr("must be non-negative"));
  }
  const Bytes big(1048576 + 11, 0);
  EXPECT_EQ(refusal(big, 10), "gzip-malformed: Compressed OLF input is 1048587 bytes, past the conservative input limit");
  EXPECT_EQ(refusal(Bytes(1048576 + 10, 0), 10), "gzip-malformed: Invalid gzip signature");
}

}  // namespace
}  // namespace olf
