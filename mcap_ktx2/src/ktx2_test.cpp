#include "mcap_ktx2/src/ktx2.h"

#include <gtest/gtest.h>
#include <zstd.h>

#include <QCoreApplication>
#include <functional>
#include <optional>

namespace mcap_ktx2 {
namespace {

using Buf = std::vector<std::uint8_t>;

void putU32(Buf& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void putU64(Buf& b, std::size_t at, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

struct Container {
  std::uint32_t vkFormat = 70, width = 2, height = 1, depth = 0, layers = 0, faces = 1, levels = 1, scheme = 0;
  std::uint32_t kvdOffset = 0, kvdLength = 0;
  Buf keyValues;
  Buf level{1, 0, 2, 0};
  std::optional<std::uint64_t> levelOffset;
  std::optional<std::uint64_t> uncompressedLength;

  Buf build() const {
    Buf b(104, 0);
    const std::uint8_t id[12] = {0xAB, 0x4B, 0x54, 0x58, 0x20, 0x32, 0x30, 0xBB, 0x0D, 0x0A, 0x1A, 0x0A};
    std::copy(id, id + 12, b.begin());
    putU32(b, 12, vkFormat);
    putU32(b, 20, width);
    putU32(b, 24, height);
    putU32(b, 28, depth);
    putU32(b, 32, layers);
    putU32(b, 36, faces);
    putU32(b, 40, levels);
    putU32(b, 44, scheme);
    std::uint32_t kvd = kvdOffset;
    if (!keyValues.empty() && kvd == 0) kvd = 104;
    putU32(b, 56, kvd);
    putU32(b, 60, keyValues.empty() ? kvdLength : static_cast<std::uint32_t>(keyValues.size()));
    b.insert(b.end(), keyValues.begin(), keyValues.end());
    const std::uint64_t offset = levelOffset.value_or(b.size());
    putU64(b, 80, offset);
    putU64(b, 88, level.size());
    putU64(b, 96, uncompressedLength.value_or(level.size()));
    if (b.size() < offset) b.resize(offset, 0);
    b.insert(b.end(), level.begin(), level.end());
    return b;
  }
};

// Runs the decode to its end on the event loop.
template <class T>
T await(QCoro::Task<T> task) {
  std::optional<T> value;
  std::exception_ptr error;
  bool done = false;
  [](QCoro::Task<T> t, std::optional<T>& v, std::exception_ptr& e, bool& d) -> QCoro::Task<void> {
    try {
      v = co_await std::move(t);
    } catch (...) {
      e = std::current_exception();
    }
    d = true;
  }(std::move(task), value, error, done);
  while (!done) QCoreApplication::processEvents();
  if (error) std::rethrow_exception(error);
  return std::move(*value);
}

std::string decodeError(const Buf& bytes, Ktx2Inflate inflate = inflateKtx2ZstdAsync) {
  try {
    await(decodeKtx2Async(bytes, std::move(inflate)));
  } catch (const Ktx2FormatException& e) {
    return e.message();
  }
  return "no error";
}

Buf zstd(const Buf& data) {
  Buf out(ZSTD_compressBound(data.size()));
  out.resize(ZSTD_compress(out.data(), out.size(), data.data(), data.size(), 3));
  return out;
}

TEST(Ktx2, IdentifierAndHeader) {
  const Buf full = Container{}.build();
  EXPECT_TRUE(isKtx2(full));
  const Buf eleven(full.begin(), full.begin() + 11);
  EXPECT_FALSE(isKtx2(eleven));
  EXPECT_EQ(decodeError(eleven), "not a KTX2 file (bad identifier)");
  EXPECT_EQ(decodeError(Buf(full.begin(), full.begin() + 79)), "truncated KTX2 header");
  EXPECT_EQ(decodeError(Buf(full.begin(), full.begin() + 90)), "truncated KTX2 level index");
  Buf bigSgd = full;
  putU32(bigSgd, 76, 2097152);
  EXPECT_EQ(decodeError(bigSgd), "64-bit field exceeds 2^53");
  Buf bigLevel = full;
  putU32(bigLevel, 92, 2097152);
  EXPECT_EQ(decodeError(bigLevel), "64-bit field exceeds 2^53");

  const Ktx2Header h = Ktx2Header::parse(full);
  EXPECT_EQ(h.vkFormat, 70u);
  EXPECT_EQ(h.pixelWidth, 2u);
  EXPECT_EQ(h.faceCount, 1u);
  try {
    Ktx2Header::parse(eleven);
  } catch (const Ktx2FormatException& e) {
    EXPECT_STREQ(e.what(), "Ktx2FormatException: not a KTX2 file (bad identifier)");
  }
}

TEST(Ktx2, ShapeSchemeAndLevelPlacement) {
  Container zeroLevels;
  zeroLevels.levels = 0;
  const Ktx2Image image = await(decodeKtx2Async(zeroLevels.build()));
  EXPECT_EQ(image.bytes, (Buf{1, 0, 2, 0}));
  EXPECT_EQ(image.width(), 2u);
  EXPECT_EQ(image.height(), 1u);

  Container two;
  two.levels = 2;
  EXPECT_EQ(decodeError(two.build()), "unsupported KTX2 shape: levels=2 depth=0 layers=0 faces=1");
  Container cube;
  cube.faces = 6;
  EXPECT_EQ(decodeError(cube.build()), "unsupported KTX2 shape: levels=1 depth=0 layers=0 faces=6");
  Container basis;
  basis.scheme = 1;
  EXPECT_EQ(decodeError(basis.build()), "unsupported supercompression scheme 1");

  Container early;
  early.levelOffset = 100;
  EXPECT_EQ(decodeError(early.build()), "KTX2 level offset 100 overlaps the container header/metadata");
  Container overKvd;
  overKvd.keyValues = Buf(8, 0);
  overKvd.levelOffset = 108;  // kvd covers [104, 112)
  EXPECT_EQ(decodeError(overKvd.build()), "KTX2 level offset 108 overlaps the container header/metadata");
  Buf cut = Container{}.build();
  cut.pop_back();
  EXPECT_EQ(decodeError(cut), "truncated KTX2 level data");

  Container lying;
  lying.uncompressedLength = 6;
  EXPECT_EQ(decodeError(lying.build()), "level data is 4 bytes, header says 6");
  Container unknownLength;
  unknownLength.uncompressedLength = 0;
  unknownLength.level = Buf(7, 9);
  EXPECT_EQ(await(decodeKtx2Async(unknownLength.build())).bytes.size(), 7u);
}

TEST(Ktx2, KeyValueData) {
  Container c;
  // KTXorientation\0rd\0 (18 bytes) + 2 padding, then a second entry 24 bytes later.
  Buf kv;
  const auto entry = [&](const std::string& text) {
    const std::uint32_t n = static_cast<std::uint32_t>(text.size());
    for (int i = 0; i < 4; ++i) kv.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
    kv.insert(kv.end(), text.begin(), text.end());
    while (kv.size() % 4) kv.push_back(0);
  };
  entry(std::string("KTXorientation\0rd\0", 18));
  EXPECT_EQ(kv.size(), 24u);
  entry(std::string("k2\0v\xFF", 5));
  entry(std::string("\0empty-key", 10));
  entry(std::string("no-zero", 7));
  entry(std::string("KTXorientation\0ru", 17));
  c.keyValues = kv;
  const Buf bytes = c.build();
  const auto map = parseKtx2KeyValues(bytes, Ktx2Header::parse(bytes));
  EXPECT_EQ(map, (std::map<std::string, std::string>{{"KTXorientation", "ru"}, {"k2", "v\xEF\xBF\xBD"}}));
  EXPECT_EQ(await(decodeKtx2Async(bytes)).bytes, c.level);

  // A length that runs past the block ends the scan.
  Buf overrun = kv;
  putU32(overrun, 0, 1000);
  Container o;
  o.keyValues = overrun;
  const Buf ob = o.build();
  EXPECT_TRUE(parseKtx2KeyValues(ob, Ktx2Header::parse(ob)).empty());

  Container outside;
  outside.kvdOffset = 40;
  outside.kvdLength = 8;
  outside.levelOffset = 104;
  EXPECT_EQ(decodeError(outside.build()), "KTX2 key/value data [40, 48) does not fit in 108 bytes");
  outside.kvdOffset = 104;
  outside.kvdLength = 4000;
  outside.levelOffset = 4104;
  const Buf far = outside.build();
  EXPECT_NO_THROW(Ktx2Header::parse(far));
  outside.levelOffset = 104;
  EXPECT_EQ(decodeError(outside.build()), "KTX2 level offset 104 overlaps the container header/metadata");
}

TEST(Ktx2, ZstdSupercompression) {
  Buf depth(512);
  for (std::size_t i = 0; i < depth.size(); ++i) depth[i] = static_cast<std::uint8_t>(i * 7);
  Container c;
  c.scheme = 2;
  c.level = zstd(depth);
  c.uncompressedLength = depth.size();
  EXPECT_EQ(await(decodeKtx2Async(c.build())).bytes, depth);

  // Larger than the first output buffer: the buffer grows with the output.
  Buf large(300'000);
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<std::uint8_t>(i % 251);
  EXPECT_EQ(inflateKtx2Zstd(zstd(large), large.size()), large);
  EXPECT_THROW(inflateKtx2Zstd(zstd(large), large.size() - 1), Ktx2FormatException);
  EXPECT_THROW(inflateKtx2Zstd(zstd(large), large.size() + 1), Ktx2FormatException);

  c.uncompressedLength = depth.size() + 1;
  EXPECT_EQ(decodeError(c.build()), "zstd inflated to 512 bytes, level says 513");
  c.uncompressedLength = 100;
  EXPECT_EQ(decodeError(c.build()), "zstd inflated to more than 100 bytes, level says 100");
  c.uncompressedLength = kKtx2MaxInflatedBytes + 1;
  EXPECT_EQ(decodeError(c.build()), "zstd level of 268435457 bytes exceeds the 268435456-byte limit");
  Container garbage;
  garbage.scheme = 2;
  garbage.level = Buf{1, 2, 3, 4, 5};
  garbage.uncompressedLength = 4;
  EXPECT_EQ(decodeError(garbage.build()), "zstd inflated to null bytes, level says 4");
  Container cut = c;
  cut.level.resize(cut.level.size() / 2);
  cut.uncompressedLength = depth.size();
  EXPECT_EQ(decodeError(cut.build()), "zstd inflated to null bytes, level says 512");

  // The inflater is injectable and given the level and its expected length.
  std::uint64_t seenExpected = 0;
  Buf seenLevel;
  c.uncompressedLength = 3;
  const Ktx2Image image = await(decodeKtx2Async(
      c.build(), [&](Buf level, std::uint64_t expected) -> QCoro::Task<Buf> {
        seenLevel = level;
        seenExpected = expected;
        co_return Buf{1, 2, 3};
      }));
  EXPECT_EQ(image.bytes, (Buf{1, 2, 3}));
  EXPECT_EQ(seenExpected, 3u);
  EXPECT_EQ(seenLevel, c.level);
}

}  // namespace
}  // namespace mcap_ktx2
