#include "ostrel_binary/chunk_decompression.h"

#include <lz4.h>
#include <zstd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include "ostrel_binary/errors.h"
#include "ostrel_telemetry/telemetry.h"

namespace ostrel_binary {
namespace {

constexpr std::uint32_t kLz4FrameMagic = 0x184D2204u;
// No LZ4 sequence yields more than 255 output bytes per input byte (an extra match-length byte
// adds at most 255), so this bounds what any block or frame can produce.
constexpr std::uint64_t kLz4MaxExpansion = 255;

std::uint32_t readLe32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}

[[noreturn]] void tooFewElements() { throw StateError("Too few elements"); }

std::uint64_t lz4OutputBound(std::size_t inputSize) {
  return std::uint64_t(inputSize) * kLz4MaxExpansion;
}

// Walks the sequences of a block without copying. Answers true when the block is well formed and
// has no zero match offset, i.e. when liblz4 and the reference decoder can only differ by liblz4
// refusing it (its end-of-block rules), never by decoding it differently.
bool suitsLiblz4(std::span<const std::uint8_t> src) {
  const std::uint8_t* p = src.data();
  const std::size_t n = src.size();
  std::size_t ip = 0;
  while (ip < n) {
    const std::uint8_t token = p[ip++];
    std::size_t lit = token >> 4;
    if (lit == 15) {
      std::uint8_t b;
      do {
        if (ip >= n) return false;
        b = p[ip++];
        lit += b;
      } while (b == 255);
    }
    if (lit > n - ip) return false;
    ip += lit;
    if (ip >= n) return true;
    if (n - ip < 2) return false;
    const std::uint32_t offset = std::uint32_t(p[ip]) | std::uint32_t(p[ip + 1]) << 8;
    if (offset == 0) return false;
    ip += 2;
    if ((token & 15) == 15) {
      std::uint8_t b;
      do {
        if (ip >= n) return false;
        b = p[ip++];
      } while (b == 255);
    }
  }
  return true;
}

// liblz4 (1.9 and later) writes zeros for a match of offset 0, which the format leaves undefined
// and the reference decoder reads as the zero at the write position; every other block liblz4
// accepts decodes the same both ways. Checked once on the linked library: where it holds, blocks
// go straight to liblz4 without the sequence walk above.
bool liblz4ZeroesZeroOffsets() {
  static const bool zeroes = [] {
    // 'a', a match of offset 0 and length 6, then 5 literals (liblz4's end-of-block rules).
    const std::uint8_t block[] = {0x12, 'a', 0x00, 0x00, 0x50, 'b', 'c', 'd', 'e', 'f'};
    char out[32];
    std::memset(out, 'Q', sizeof out);
    const int r = LZ4_decompress_safe(reinterpret_cast<const char*>(block), out, int(sizeof block), int(sizeof out));
    const char expected[] = {'a', 0, 0, 0, 0, 0, 0, 'b', 'c', 'd', 'e', 'f'};
    return r == int(sizeof expected) && std::memcmp(out, expected, sizeof expected) == 0;
  }();
  return zeroes;
}

std::optional<Bytes> decompressZstd(std::span<const std::uint8_t> bytes, std::uint64_t declared) {
  // One decompression context per thread, made on first use and kept.
  thread_local std::unique_ptr<ZSTD_DCtx, decltype(&ZSTD_freeDCtx)> ctx(ZSTD_createDCtx(),
                                                                         &ZSTD_freeDCtx);
  if (!ctx) return std::nullopt;
  ZSTD_DCtx_reset(ctx.get(), ZSTD_reset_session_only);
  if (bytes.empty()) return Bytes{};

  // The output grows with what is really produced, never past the declared size; a chunk that
  // inflates beyond it is refused instead of being allowed to exhaust memory.
  const std::uint64_t limit = declared;
  Bytes out;
  std::uint64_t initial = std::min<std::uint64_t>(limit, std::uint64_t(bytes.size()) * 8 + 65536);
  out.resize(static_cast<std::size_t>(initial));
  ZSTD_inBuffer in{bytes.data(), bytes.size(), 0};
  std::size_t produced = 0;
  std::size_t hint = 1;  // zstd's hint: 0 once a frame is complete and fully flushed
  for (;;) {
    if (in.pos == in.size && hint == 0) break;
    if (produced == out.size()) {
      if (out.size() < limit) {
        const std::uint64_t next =
            std::min<std::uint64_t>(limit, std::max<std::uint64_t>(out.size() * 2, 65536));
        out.resize(static_cast<std::size_t>(next));
      } else {
        // Full at the declared size: only the end of the data may follow.
        std::uint8_t probe = 0;
        ZSTD_outBuffer po{&probe, 1, 0};
        const std::size_t before = in.pos;
        const std::size_t r = ZSTD_decompressStream(ctx.get(), &po, &in);
        if (ZSTD_isError(r)) return std::nullopt;
        if (po.pos > 0) {
          throw StateError("zstd output exceeds the declared uncompressed size of " +
                           std::to_string(declared) + " bytes");
        }
        if (in.pos == before && in.pos == in.size) return std::nullopt;  // truncated
        hint = r;
        continue;
      }
    }
    ZSTD_outBuffer ob{out.data() + produced, out.size() - produced, 0};
    const std::size_t r = ZSTD_decompressStream(ctx.get(), &ob, &in);
    if (ZSTD_isError(r)) return std::nullopt;
    produced += ob.pos;
    hint = r;
    // All input taken and room left: the data is complete exactly when the last frame ended.
    if (in.pos == in.size && ob.pos < ob.size && hint != 0) return std::nullopt;
  }
  out.resize(produced);
  return out;
}

}  // namespace

namespace lz4 {

bool isLz4Frame(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 4 && readLe32(bytes.data()) == kLz4FrameMagic;
}

std::size_t decodeBlockReference(std::span<const std::uint8_t> src, std::span<std::uint8_t> dst,
                                 std::span<const std::uint8_t> dict) {
  const std::uint8_t* p = src.data();
  const std::size_t n = src.size();
  const std::size_t d = dict.size();
  std::size_t ip = 0;
  std::size_t op = 0;
  auto next = [&]() -> std::uint8_t {
    if (ip >= n) throw RangeError("LZ4 block ends inside a sequence");
    return p[ip++];
  };
  while (ip < n) {
    const std::uint8_t token = p[ip++];
    std::size_t lit = token >> 4;
    if (lit == 15) {
      std::uint8_t b;
      do {
        b = next();
        lit += b;
      } while (b == 255);
    }
    if (lit > dst.size() - op) throw RangeError("LZ4 literals run past the end of the output");
    if (lit > n - ip) tooFewElements();
    if (lit > 0) std::memcpy(dst.data() + op, p + ip, lit);
    op += lit;
    ip += lit;
    if (ip >= n) break;
    std::size_t offset = next();
    offset |= std::size_t(next()) << 8;
    std::size_t len = (token & 15) + 4;
    if ((token & 15) == 15) {
      std::uint8_t b;
      do {
        b = next();
        len += b;
      } while (b == 255);
    }
    if (offset > d + op) throw RangeError("LZ4 match offset reaches before the dictionary");
    for (std::size_t k = 0; k < len; ++k) {
      if (op >= dst.size()) throw RangeError("LZ4 match runs past the end of the output");
      // The output starts zero-filled, so an offset of 0 reads the zero at the write position.
      std::uint8_t byte = 0;
      if (offset != 0) {
        const std::size_t v = d + op - offset;
        byte = v < d ? dict[v] : dst[v - d];
      }
      dst[op++] = byte;
    }
  }
  return op;
}

std::size_t decodeBlock(std::span<const std::uint8_t> src, std::span<std::uint8_t> dst,
                        std::size_t dictSize) {
  const std::span<const std::uint8_t> dict(dst.data() - dictSize, dictSize);
  if (src.size() <= INT_MAX && dst.size() <= INT_MAX && (liblz4ZeroesZeroOffsets() || suitsLiblz4(src))) {
    // Offsets reach back at most 65,535 bytes: the last 64 KiB before dst are the whole window.
    const std::size_t window = std::min<std::size_t>(dictSize, 65536);
    const int r = dictSize == 0
                      ? LZ4_decompress_safe(reinterpret_cast<const char*>(src.data()),
                                            reinterpret_cast<char*>(dst.data()), int(src.size()),
                                            int(dst.size()))
                      : LZ4_decompress_safe_usingDict(
                            reinterpret_cast<const char*>(src.data()),
                            reinterpret_cast<char*>(dst.data()), int(src.size()), int(dst.size()),
                            reinterpret_cast<const char*>(dst.data() - window), int(window));
    if (r >= 0) return std::size_t(r);
  }
  // liblz4 refuses some blocks the format accepts (its end-of-block rules); decode those here.
  // What liblz4 may have written into dst is overwritten: the reference reads no earlier output.
  return decodeBlockReference(src, dst, dict);
}

namespace {

void checkFrame(std::span<const std::uint8_t> bytes, std::uint64_t size) {
  const std::size_t n = bytes.size();
  if (n < 7) throw StateError("LZ4 frame too short");
  if (size > lz4OutputBound(n)) {
    throw StateError("LZ4 frame of " + std::to_string(n) + " bytes cannot hold the declared " +
                     std::to_string(size) + " bytes");
  }
}

// Decodes the frame's blocks into `out` (checked by checkFrame), calling onOutput as they end.
template <class OnOutput>
void decodeFrameBlocks(std::span<const std::uint8_t> bytes, std::span<std::uint8_t> out, OnOutput&& onOutput) {
  const std::size_t n = bytes.size();
  const std::uint8_t flg = bytes[4];
  std::size_t ip = 4 + 2 + ((flg & 0x08) ? 8 : 0) + ((flg & 0x01) ? 4 : 0) + 1;
  std::size_t op = 0;
  while (ip <= n && n - ip >= 4) {
    const std::uint32_t word = readLe32(bytes.data() + ip);
    ip += 4;
    if (word == 0) break;
    const std::size_t len = word & 0x7FFFFFFFu;
    if (word & 0x80000000u) {
      if (len > out.size() - op) throw RangeError("LZ4 stored block runs past the end of the output");
      if (len > n - ip) tooFewElements();
      if (len > 0) std::memcpy(out.data() + op, bytes.data() + ip, len);
      op += len;
    } else {
      if (len > n - ip) throw RangeError("LZ4 block runs past the end of the frame");
      op += decodeBlock(bytes.subspan(ip, len), out.subspan(op), op);
    }
    onOutput(op);
    ip += len;
    if (flg & 0x10) ip += 4;
  }
  // liblz4 may leave scratch bytes past the last block's end; the unfilled rest reads as zero.
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(op), out.end(), 0);
  onOutput(out.size());
}

}  // namespace

std::uint64_t outputBound(std::size_t inputSize) { return lz4OutputBound(inputSize); }

Bytes decompressLz4Frame(std::span<const std::uint8_t> bytes, std::uint64_t size) {
  checkFrame(bytes, size);
  Bytes out(static_cast<std::size_t>(size));
  decodeFrameBlocks(bytes, out, [](std::size_t) {});
  return out;
}

void decompressLz4FrameInto(std::span<const std::uint8_t> bytes, std::span<std::uint8_t> out,
                            const std::function<void(std::size_t end)>& onOutput) {
  try {
    checkFrame(bytes, out.size());
    decodeFrameBlocks(bytes, out, onOutput);
  } catch (const std::exception& e) {
    ostrel_telemetry::debugPrint(std::string("[Compression] lz4 decompression failed: ") + e.what());
    throw;
  }
}

Bytes decompressLz4Block(std::span<const std::uint8_t> bytes, std::uint64_t size) {
  const std::uint64_t room = std::min(size, lz4OutputBound(bytes.size()));
  Bytes out(static_cast<std::size_t>(room));
  out.resize(decodeBlock(bytes, out, 0));
  return out;
}

Bytes decompressLz4(std::span<const std::uint8_t> bytes, std::uint64_t size) {
  return isLz4Frame(bytes) ? decompressLz4Frame(bytes, size) : decompressLz4Block(bytes, size);
}

}  // namespace lz4

std::optional<Bytes> decompress(std::string_view compression, std::span<const std::uint8_t> bytes,
                                std::uint64_t uncompressedSize) {
  try {
    if (compression == "lz4") return lz4::decompressLz4(bytes, uncompressedSize);
    if (compression == "zstd") return decompressZstd(bytes, uncompressedSize);
    if (compression.empty()) return Bytes(bytes.begin(), bytes.end());
    return std::nullopt;
  } catch (const std::exception& e) {
    ostrel_telemetry::debugPrint("[Compression] " + std::string(compression) +
                                 " decompression failed: " + e.what());
    throw;
  }
}

}  // namespace ostrel_binary
