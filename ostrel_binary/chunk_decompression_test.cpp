#include "ostrel_binary/chunk_decompression.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <lz4.h>
#include <lz4frame.h>
#include <zstd.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "ostrel_binary/errors.h"
#include "ostrel_telemetry/telemetry.h"

namespace ostrel_binary {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// Collects debug lines for the lifetime of the object.
class DebugLines {
 public:
  DebugLines() {
    previous_ = ostrel_telemetry::setDebugPrintSink(
        [this](std::string_view line) { lines.emplace_back(line); });
  }
  ~DebugLines() { ostrel_telemetry::setDebugPrintSink(previous_); }
  std::vector<std::string> lines;

 private:
  ostrel_telemetry::DebugPrintSink previous_;
};

Bytes frameHeader(std::uint8_t flg) {
  Bytes f = {0x04, 0x22, 0x4D, 0x18, flg, 0x40};
  if (flg & 0x08) f.insert(f.end(), 8, 0xAA);  // content size (not read)
  if (flg & 0x01) f.insert(f.end(), 4, 0xBB);  // dictionary id (not read)
  f.push_back(0xCC);                           // header checksum (not tested)
  return f;
}

void appendBlock(Bytes& f, const Bytes& data, bool stored, bool checksum = false) {
  const std::uint32_t word = std::uint32_t(data.size()) | (stored ? 0x80000000u : 0u);
  for (int i = 0; i < 4; ++i) f.push_back(std::uint8_t(word >> (8 * i)));
  f.insert(f.end(), data.begin(), data.end());
  if (checksum) f.insert(f.end(), {0xDE, 0xAD, 0xBE, 0xEF});
}

Bytes randomText(std::size_t n, unsigned seed) {
  // Compressible but varied: words from a small alphabet.
  std::mt19937 rng(seed);
  Bytes out;
  while (out.size() < n) {
    const int len = 1 + int(rng() % 8);
    for (int i = 0; i < len && out.size() < n; ++i) out.push_back(std::uint8_t('a' + rng() % 6));
    if (out.size() < n) out.push_back(' ');
  }
  return out;
}

TEST(ChunkDecompression, NamesDispatch) {
  DebugLines debug;
  const Bytes input = {1, 2, 3};
  EXPECT_EQ(decompress("", input, 99), input);
  EXPECT_EQ(decompress("gzip", input, 3), std::nullopt);
  EXPECT_EQ(decompress("LZ4", input, 3), std::nullopt);
  EXPECT_TRUE(debug.lines.empty());
}

TEST(ChunkDecompression, FrameWithoutBlocksIsAllZero) {
  EXPECT_EQ(decompress("lz4", frameHeader(0x60), 10), Bytes(10, 0));
  Bytes endMark = frameHeader(0x60);
  appendBlock(endMark, {}, false);  // size word 0 ends the frame
  endMark.push_back(0x55);
  EXPECT_EQ(decompress("lz4", endMark, 4), Bytes(4, 0));
}

TEST(ChunkDecompression, FirstBlockPositionFollowsFlags) {
  for (std::uint8_t flg : {std::uint8_t(0x60), std::uint8_t(0x68), std::uint8_t(0x69), std::uint8_t(0x70)}) {
    Bytes f = frameHeader(flg);
    const std::size_t expectedStart = flg == 0x68 ? 15 : flg == 0x69 ? 19 : 7;
    ASSERT_EQ(f.size(), expectedStart);
    appendBlock(f, {'x', 'y', 'z'}, true, flg & 0x10);
    appendBlock(f, {'w'}, true, flg & 0x10);
    EXPECT_THAT(lz4::decompressLz4Frame(f, 6), ElementsAre('x', 'y', 'z', 'w', 0, 0)) << int(flg);
  }
}

TEST(ChunkDecompression, RawBlockSequences) {
  // Five literals only; the room of 8 leaves a 5-byte result.
  const Bytes literals = {0x50, 'h', 'e', 'l', 'l', 'o'};
  EXPECT_THAT(lz4::decompressLz4Block(literals, 8), ElementsAre('h', 'e', 'l', 'l', 'o'));
  EXPECT_THAT(*decompress("lz4", literals, 5), ElementsAre('h', 'e', 'l', 'l', 'o'));
  // One literal then a match of offset 1 and length 6 repeats it; liblz4 refuses the missing
  // final literals, the reference decoder takes over.
  EXPECT_EQ(lz4::decompressLz4Block(Bytes{0x12, 'q', 0x01, 0x00}, 100), Bytes(7, 'q'));
  // Offset 0 reads the not-yet-written (zero) output.
  EXPECT_THAT(lz4::decompressLz4Block(Bytes{0x10, 'q', 0x00, 0x00, 0x10, 'r'}, 100),
              ElementsAre('q', 0, 0, 0, 0, 'r'));
  // Extended literal length: 15 + 3.
  Bytes longLit = {0xF0, 3};
  longLit.insert(longLit.end(), 18, 'L');
  EXPECT_EQ(lz4::decompressLz4Block(longLit, 100), Bytes(18, 'L'));
}

TEST(ChunkDecompression, OutputBuffersNeedNoZeroFillForTheSameResult) {
  // A match of offset 0 that liblz4 accepts (final literals present) decodes to zeros even over
  // a dirty buffer, in agreement with the reference decoder; so do the frame's unfilled tail and
  // a refused block that liblz4 wrote into before the reference decoder took over.
  const Bytes block = {0x12, 'a', 0x00, 0x00, 0x50, 'b', 'c', 'd', 'e', 'f'};
  const Bytes expected = {'a', 0, 0, 0, 0, 0, 0, 'b', 'c', 'd', 'e', 'f'};
  for (const Bytes& input : {block, Bytes{0x12, 'q', 0x00, 0x00}}) {
    Bytes fast(32, 'Q');
    Bytes reference(32, 'R');
    const std::size_t a = lz4::decodeBlock(input, fast, 0);
    const std::size_t b = lz4::decodeBlockReference(input, reference);
    ASSERT_EQ(a, b);
    EXPECT_TRUE(std::equal(fast.begin(), fast.begin() + static_cast<std::ptrdiff_t>(a), reference.begin()));
  }
  Bytes f = frameHeader(0x40);
  appendBlock(f, block, false);
  for (int round = 0; round < 3; ++round) {  // reused heap memory is not zero
    Bytes out = lz4::decompressLz4Frame(f, 20);
    Bytes want = expected;
    want.resize(20, 0);
    EXPECT_EQ(out, want);
  }
}

TEST(ChunkDecompression, LinkedBlocksReachIntoEarlierOutput) {
  Bytes f = frameHeader(0x40);
  appendBlock(f, {0x60, 'a', 'b', 'c', 'd', 'e', 'f'}, false);
  appendBlock(f, {0x02, 0x06, 0x00}, false);  // match offset 6, length 6, from block one
  EXPECT_EQ(lz4::decompressLz4Frame(f, 12), (Bytes{'a', 'b', 'c', 'd', 'e', 'f', 'a', 'b', 'c', 'd', 'e', 'f'}));
}

TEST(ChunkDecompression, RealFramesAndBlocksRoundTrip) {
  for (const bool linked : {true, false}) {
    const Bytes original = randomText(300000, linked ? 1 : 2);
    LZ4F_preferences_t prefs{};
    prefs.frameInfo.blockSizeID = LZ4F_max64KB;
    prefs.frameInfo.blockMode = linked ? LZ4F_blockLinked : LZ4F_blockIndependent;
    prefs.frameInfo.contentChecksumFlag = LZ4F_contentChecksumEnabled;
    prefs.frameInfo.blockChecksumFlag = LZ4F_blockChecksumEnabled;
    prefs.frameInfo.contentSize = original.size();
    Bytes frame(LZ4F_compressFrameBound(original.size(), &prefs));
    const std::size_t n = LZ4F_compressFrame(frame.data(), frame.size(), original.data(), original.size(), &prefs);
    ASSERT_FALSE(LZ4F_isError(n));
    frame.resize(n);
    EXPECT_EQ(*decompress("lz4", frame, original.size()), original);
  }
  const Bytes original = randomText(100000, 3);
  Bytes block(LZ4_compressBound(int(original.size())));
  block.resize(LZ4_compress_default(reinterpret_cast<const char*>(original.data()),
                                    reinterpret_cast<char*>(block.data()), int(original.size()),
                                    int(block.size())));
  EXPECT_EQ(*decompress("lz4", block, original.size()), original);
  EXPECT_EQ(*decompress("lz4", block, original.size() + 1000), original);
}

TEST(ChunkDecompression, FrameIntoCallerBufferReportsEachBlockAsItEnds) {
  const Bytes original = randomText(300000, 5);
  LZ4F_preferences_t prefs{};
  prefs.frameInfo.blockSizeID = LZ4F_max64KB;
  prefs.frameInfo.blockMode = LZ4F_blockLinked;
  Bytes frame(LZ4F_compressFrameBound(original.size(), &prefs));
  frame.resize(LZ4F_compressFrame(frame.data(), frame.size(), original.data(), original.size(), &prefs));
  // A stored block and the frame's end follow; the output is longer than the frame fills.
  frame.resize(frame.size() - 4);
  appendBlock(frame, {'x', 'y'}, true);
  frame.insert(frame.end(), 4, 0);
  Bytes out(original.size() + 2 + 10, 0xEE);
  std::vector<std::size_t> ends;
  Bytes seen;  // what each call has final, read at the time of the call
  lz4::decompressLz4FrameInto(frame, out, [&](std::size_t end) {
    seen.insert(seen.end(), out.begin() + static_cast<std::ptrdiff_t>(seen.size()),
                out.begin() + static_cast<std::ptrdiff_t>(end));
    ends.push_back(end);
  });
  Bytes expected = original;
  expected.insert(expected.end(), {'x', 'y'});
  expected.insert(expected.end(), 10, 0);
  EXPECT_EQ(out, expected);
  EXPECT_EQ(seen, expected);
  EXPECT_GE(ends.size(), 6u);  // five 64 KiB blocks, the stored one, the zero rest
  EXPECT_TRUE(std::is_sorted(ends.begin(), ends.end()));
  EXPECT_EQ(ends.back(), out.size());
  EXPECT_EQ(out, lz4::decompressLz4Frame(frame, out.size()));

  DebugLines debug;
  Bytes small(10);
  EXPECT_THROW(lz4::decompressLz4FrameInto(frame, small, [](std::size_t) {}), RangeError);
  Bytes huge(7 * 255 + 1);
  EXPECT_THROW(lz4::decompressLz4FrameInto(frameHeader(0x60), huge, [](std::size_t) {}), StateError);
  EXPECT_EQ(debug.lines.size(), 2u);
}

TEST(ChunkDecompression, MalformedLz4IsRefusedAndLogged) {
  struct Case {
    const char* name;
    Bytes input;
    std::uint64_t size;
    bool range;  // RangeError, else StateError
    const char* text;
  };
  Bytes storedTooLong = frameHeader(0x60);
  appendBlock(storedTooLong, {1, 2, 3, 4}, true);
  Bytes storedShort = frameHeader(0x60);
  appendBlock(storedShort, {1, 2, 3, 4}, true);
  storedShort.resize(storedShort.size() - 2);
  Bytes blockPastFrame = frameHeader(0x60);
  appendBlock(blockPastFrame, {0x40, 1, 2, 3, 4}, false);
  blockPastFrame.pop_back();
  const std::vector<Case> cases = {
      {"frame too short", {0x04, 0x22, 0x4D, 0x18, 0x60, 0x40}, 4, false, "LZ4 frame too short"},
      {"stored block past output", storedTooLong, 3, true, ""},
      {"stored block past input", storedShort, 10, false, "Too few elements"},
      {"block past frame", blockPastFrame, 10, true, ""},
      {"literals past input", {0x50, 'a', 'b'}, 10, false, "Too few elements"},
      {"literals past output", {0x50, 'a', 'b', 'c', 'd', 'e'}, 3, true, ""},
      {"offset before start", {0x10, 'a', 0x02, 0x00}, 10, true, ""},
      {"match past output", {0x1F, 'a', 0x01, 0x00, 0x10}, 10, true, ""},
      {"cut inside offset", {0x10, 'a', 0x01}, 10, true, ""},
      {"cut inside length", {0xF0}, 10, true, ""},
  };
  for (const Case& c : cases) {
    DebugLines debug;
    try {
      decompress("lz4", c.input, c.size);
      ADD_FAILURE() << c.name << ": no error";
    } catch (const RangeError&) {
      EXPECT_TRUE(c.range) << c.name;
    } catch (const StateError& e) {
      EXPECT_FALSE(c.range) << c.name;
      EXPECT_STREQ(e.what(), c.text) << c.name;
    }
    ASSERT_EQ(debug.lines.size(), 1u) << c.name;
    EXPECT_THAT(debug.lines[0], HasSubstr("[Compression] lz4 decompression failed: ")) << c.name;
  }
}

TEST(ChunkDecompression, DeclaredSizeBeyondWhatTheFrameCanHoldIsRefused) {
  // 7 bytes can produce at most 7 * 255 bytes; a declared terabyte is not allocated.
  EXPECT_EQ(lz4::decompressLz4Frame(frameHeader(0x60), 7 * 255).size(), 7u * 255);
  EXPECT_THROW(lz4::decompressLz4Frame(frameHeader(0x60), 1ull << 40), StateError);
  // A raw block's room is bounded the same way without changing its result.
  EXPECT_EQ(lz4::decompressLz4Block(Bytes{0x50, 'h', 'e', 'l', 'l', 'o'}, 1ull << 50).size(), 5u);
}

// liblz4 is used only where it decodes exactly like the reference decoder: compare both on
// corrupted real blocks.
TEST(ChunkDecompression, FastPathAgreesWithReferenceOnDamagedBlocks) {
  const Bytes original = randomText(2000, 4);
  Bytes block(LZ4_compressBound(int(original.size())));
  block.resize(LZ4_compress_default(reinterpret_cast<const char*>(original.data()),
                                    reinterpret_cast<char*>(block.data()), int(original.size()),
                                    int(block.size())));
  std::mt19937 rng(5);
  int decoded = 0;
  for (int round = 0; round < 3000; ++round) {
    Bytes damaged = block;
    for (int k = 0; k < 1 + int(rng() % 3); ++k) damaged[rng() % damaged.size()] ^= std::uint8_t(1 + rng() % 255);
    if (rng() % 4 == 0) damaged.resize(rng() % damaged.size());
    const std::size_t room = 1500 + rng() % 1000;
    Bytes fast(room), ref(room);
    std::optional<std::size_t> a, b;
    try { a = lz4::decodeBlock(damaged, fast, 0); } catch (const std::exception&) {}
    try { b = lz4::decodeBlockReference(damaged, ref); } catch (const std::exception&) {}
    ASSERT_EQ(a, b) << "round " << round;
    if (a) {
      ++decoded;
      ASSERT_TRUE(std::equal(fast.begin(), fast.begin() + long(*a), ref.begin())) << "round " << round;
    }
  }
  EXPECT_GT(decoded, 0);
}

Bytes zstdCompress(const Bytes& data) {
  Bytes out(ZSTD_compressBound(data.size()));
  out.resize(ZSTD_compress(out.data(), out.size(), data.data(), data.size(), 3));
  return out;
}

TEST(ChunkDecompression, Zstd) {
  const Bytes original = randomText(200000, 6);
  const Bytes packed = zstdCompress(original);
  EXPECT_EQ(*decompress("zstd", packed, original.size()), original);
  // Two frames back to back decode as one stream.
  Bytes two = packed;
  two.insert(two.end(), packed.begin(), packed.end());
  Bytes twice = original;
  twice.insert(twice.end(), original.begin(), original.end());
  EXPECT_EQ(*decompress("zstd", two, twice.size()), twice);
  // A larger declared size is not padded.
  EXPECT_EQ(decompress("zstd", packed, original.size() + 10)->size(), original.size());
  // Corrupt or truncated data: the library rejects it, the result is none.
  Bytes cut(packed.begin(), packed.begin() + long(packed.size() / 2));
  EXPECT_EQ(decompress("zstd", cut, original.size()), std::nullopt);
  EXPECT_EQ(decompress("zstd", Bytes{1, 2, 3, 4, 5, 6, 7, 8}, 100), std::nullopt);
}

TEST(ChunkDecompression, ZstdPastDeclaredSizeIsRefused) {
  DebugLines debug;
  const Bytes bomb = zstdCompress(Bytes(1 << 20, 0));
  EXPECT_THROW(decompress("zstd", bomb, 1000), StateError);
  ASSERT_EQ(debug.lines.size(), 1u);
  EXPECT_THAT(debug.lines[0], HasSubstr("[Compression] zstd decompression failed: zstd output exceeds"));
  EXPECT_EQ(decompress("zstd", bomb, 1 << 20)->size(), std::size_t(1) << 20);
}

}  // namespace
}  // namespace ostrel_binary
