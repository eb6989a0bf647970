#include "mcap_ktx2/src/ktx2.h"

#include <zstd.h>

#include <algorithm>
#include <memory>

namespace mcap_ktx2 {
namespace {

constexpr std::uint8_t kIdentifier[12] = {0xAB, 0x4B, 0x54, 0x58, 0x20, 0x32, 0x30, 0xBB, 0x0D, 0x0A, 0x1A, 0x0A};
constexpr std::size_t kHeaderBytes = 80;
constexpr std::size_t kLevelEntryBytes = 24;
// Largest high word of a 64-bit field whose value stays below 2^53.
constexpr std::uint32_t kMaxHighWord = 2'097'151;

std::uint32_t u32(std::span<const std::uint8_t> b, std::size_t at) {
  return std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8 | std::uint32_t{b[at + 2]} << 16 |
         std::uint32_t{b[at + 3]} << 24;
}

std::uint64_t u53(std::span<const std::uint8_t> b, std::size_t at) {
  const std::uint32_t high = u32(b, at + 4);
  if (high > kMaxHighWord) throw Ktx2FormatException("64-bit field exceeds 2^53");
  return std::uint64_t{high} << 32 | u32(b, at);
}

// UTF-8 with each malformed sequence replaced by U+FFFD.
std::string decodeLenientUtf8(std::span<const std::uint8_t> bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::uint8_t b = bytes[i];
    std::size_t n = 0;
    std::uint32_t cp = 0;
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    if ((b & 0xE0) == 0xC0) n = 1, cp = b & 0x1F;
    else if ((b & 0xF0) == 0xE0) n = 2, cp = b & 0x0F;
    else if ((b & 0xF8) == 0xF0) n = 3, cp = b & 0x07;
    bool ok = n != 0 && bytes.size() - i > n;
    for (std::size_t k = 1; ok && k <= n; ++k) {
      const std::uint8_t c = bytes[i + k];
      ok = (c & 0xC0) == 0x80;
      cp = cp << 6 | (c & 0x3F);
    }
    static constexpr std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (ok && cp >= kMin[n] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF)) {
      out.append(reinterpret_cast<const char*>(bytes.data() + i), n + 1);
      i += n + 1;
    } else {
      out += "\xEF\xBF\xBD";
      ++i;
    }
  }
  return out;
}

struct Level {
  Ktx2Header header;
  Ktx2LevelIndex index;
  std::span<const std::uint8_t> bytes;
};

Level readLevel(std::span<const std::uint8_t> bytes) {
  const Ktx2Header h = Ktx2Header::parse(bytes);
  if (h.levelCount > 1 || h.pixelDepth != 0 || h.layerCount != 0 || h.faceCount != 1) {
    throw Ktx2FormatException("unsupported KTX2 shape: levels=" + std::to_string(h.levelCount) +
                              " depth=" + std::to_string(h.pixelDepth) + " layers=" + std::to_string(h.layerCount) +
                              " faces=" + std::to_string(h.faceCount));
  }
  if (h.supercompressionScheme != kKtx2SupercompressionNone &&
      h.supercompressionScheme != kKtx2SupercompressionZstd) {
    throw Ktx2FormatException("unsupported supercompression scheme " + std::to_string(h.supercompressionScheme));
  }
  const Ktx2LevelIndex entry = parseKtx2LevelIndex(bytes, h).front();
  const std::uint64_t lowest =
      std::max({std::uint64_t{104}, std::uint64_t{h.dfdByteOffset} + h.dfdByteLength,
                std::uint64_t{h.kvdByteOffset} + h.kvdByteLength});
  if (entry.byteOffset < lowest) {
    throw Ktx2FormatException("KTX2 level offset " + std::to_string(entry.byteOffset) +
                              " overlaps the container header/metadata");
  }
  if (bytes.size() < entry.byteOffset + entry.byteLength) throw Ktx2FormatException("truncated KTX2 level data");
  return Level{h, entry, bytes.subspan(entry.byteOffset, entry.byteLength)};
}

}  // namespace

bool isKtx2(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 12 && std::equal(kIdentifier, kIdentifier + 12, bytes.begin());
}

Ktx2Header Ktx2Header::parse(std::span<const std::uint8_t> bytes) {
  if (!isKtx2(bytes)) throw Ktx2FormatException("not a KTX2 file (bad identifier)");
  if (bytes.size() < kHeaderBytes) throw Ktx2FormatException("truncated KTX2 header");
  Ktx2Header h;
  h.vkFormat = u32(bytes, 12);
  h.pixelWidth = u32(bytes, 20);
  h.pixelHeight = u32(bytes, 24);
  h.pixelDepth = u32(bytes, 28);
  h.layerCount = u32(bytes, 32);
  h.faceCount = u32(bytes, 36);
  h.levelCount = u32(bytes, 40);
  h.supercompressionScheme = u32(bytes, 44);
  h.dfdByteOffset = u32(bytes, 48);
  h.dfdByteLength = u32(bytes, 52);
  h.kvdByteOffset = u32(bytes, 56);
  h.kvdByteLength = u32(bytes, 60);
  if (u32(bytes, 68) > kMaxHighWord || u32(bytes, 76) > kMaxHighWord) {
    throw Ktx2FormatException("64-bit field exceeds 2^53");
  }
  return h;
}

std::vector<Ktx2LevelIndex> parseKtx2LevelIndex(std::span<const std::uint8_t> bytes, const Ktx2Header& header) {
  const std::uint64_t entries = header.levelCount == 0 ? 1 : header.levelCount;
  std::vector<Ktx2LevelIndex> out;
  for (std::uint64_t i = 0; i < entries; ++i) {
    const std::uint64_t at = kHeaderBytes + kLevelEntryBytes * i;
    if (bytes.size() < at + kLevelEntryBytes) throw Ktx2FormatException("truncated KTX2 level index");
    out.push_back({u53(bytes, at), u53(bytes, at + 8), u53(bytes, at + 16)});
  }
  return out;
}

std::map<std::string, std::string> parseKtx2KeyValues(std::span<const std::uint8_t> bytes, const Ktx2Header& header) {
  std::map<std::string, std::string> out;
  if (header.kvdByteLength == 0) return out;
  const std::uint64_t start = header.kvdByteOffset;
  const std::uint64_t end = start + header.kvdByteLength;
  if (start < kHeaderBytes || bytes.size() < end) {
    throw Ktx2FormatException("KTX2 key/value data [" + std::to_string(start) + ", " + std::to_string(end) +
                              ") does not fit in " + std::to_string(bytes.size()) + " bytes");
  }
  std::uint64_t p = start;
  while (p + 4 <= end) {
    const std::uint64_t n = u32(bytes, p);
    if (n == 0 || p + 4 + n > end) break;
    const auto entry = bytes.subspan(p + 4, n);
    const auto zero = std::find(entry.begin(), entry.end(), std::uint8_t{0});
    if (zero != entry.end() && zero != entry.begin()) {
      const std::size_t keyLength = static_cast<std::size_t>(zero - entry.begin());
      auto value = entry.subspan(keyLength + 1);
      if (!value.empty() && value.back() == 0) value = value.first(value.size() - 1);
      out[decodeLenientUtf8(entry.first(keyLength))] = decodeLenientUtf8(value);
    }
    p += 4 + n + (4 - n % 4) % 4;
  }
  return out;
}

std::vector<std::uint8_t> inflateKtx2Zstd(std::span<const std::uint8_t> level, std::uint64_t expectedLength) {
  const auto mismatch = [&](const std::string& produced) {
    return Ktx2FormatException("zstd inflated to " + produced + " bytes, level says " + std::to_string(expectedLength));
  };
  if (expectedLength > kKtx2MaxInflatedBytes) {
    throw Ktx2FormatException("zstd level of " + std::to_string(expectedLength) + " bytes exceeds the " +
                              std::to_string(kKtx2MaxInflatedBytes) + "-byte limit");
  }
  // Streamed into a buffer that grows with the output up to one byte more than expected: a
  // level that inflates to more stops there, and a small level that claims a large size costs
  // only what it really inflates to.
  std::unique_ptr<ZSTD_DCtx, decltype(&ZSTD_freeDCtx)> ctx(ZSTD_createDCtx(), ZSTD_freeDCtx);
  if (!ctx) throw mismatch("null");
  const std::size_t limit = static_cast<std::size_t>(expectedLength) + 1;
  std::vector<std::uint8_t> out(std::min<std::size_t>(limit, 65'536));
  ZSTD_inBuffer in{level.data(), level.size(), 0};
  ZSTD_outBuffer sink{out.data(), out.size(), 0};
  std::size_t rc = 0;
  while (in.pos < in.size || (rc != 0 && sink.pos == sink.size)) {
    if (sink.pos == sink.size) {
      if (out.size() == limit) throw mismatch("more than " + std::to_string(expectedLength));
      out.resize(std::min(limit, out.size() * 2));
      sink.dst = out.data();
      sink.size = out.size();
    }
    const std::size_t before = in.pos + sink.pos;
    rc = ZSTD_decompressStream(ctx.get(), &sink, &in);
    if (ZSTD_isError(rc)) throw mismatch("null");
    if (in.pos + sink.pos == before && sink.pos < sink.size) break;  // no progress possible
  }
  if (sink.pos == limit) throw mismatch("more than " + std::to_string(expectedLength));
  // Input used up inside a frame: the data is cut short.
  if (rc != 0) throw mismatch("null");
  out.resize(sink.pos);
  if (out.size() != expectedLength) throw mismatch(std::to_string(out.size()));
  return out;
}

QCoro::Task<std::vector<std::uint8_t>> inflateKtx2ZstdAsync(std::vector<std::uint8_t> level,
                                                            std::uint64_t expectedLength) {
  co_return inflateKtx2Zstd(level, expectedLength);
}

QCoro::Task<Ktx2Image> decodeKtx2Async(std::vector<std::uint8_t> bytes, Ktx2Inflate inflate) {
  const Level level = readLevel(bytes);
  Ktx2Image image;
  image.header = level.header;
  if (level.header.supercompressionScheme != kKtx2SupercompressionNone) {
    std::vector<std::uint8_t> compressed(level.bytes.begin(), level.bytes.end());
    const std::uint64_t expected = level.index.uncompressedByteLength;
    image.bytes = co_await inflate(std::move(compressed), expected);
  } else {
    image.bytes.assign(level.bytes.begin(), level.bytes.end());
  }
  const std::uint64_t declared = level.index.uncompressedByteLength;
  if (declared != 0 && image.bytes.size() != declared) {
    throw Ktx2FormatException("level data is " + std::to_string(image.bytes.size()) + " bytes, header says " +
                              std::to_string(declared));
  }
  parseKtx2KeyValues(bytes, level.header);
  co_return image;
}

}  // namespace mcap_ktx2
