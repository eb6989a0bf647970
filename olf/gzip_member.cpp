#include "olf/gzip_member.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "olf/olf_exception.h"
#include "ostrel_binary/crc32.h"
#include "ostrel_binary/errors.h"

namespace olf {
namespace {

constexpr std::int64_t kInputSlack = 1048576;
constexpr std::size_t kInitialCapacity = 32768;

[[noreturn]] void malformed(const std::string& message) { throw OlfException("gzip-malformed", message); }

// Position in the member's bytes; every read is bounds-tested.
struct Cursor {
  std::span<const std::uint8_t> bytes;
  std::size_t pos = 0;
  std::size_t left() const { return bytes.size() - pos; }
  void skip(std::size_t n) { pos += std::min(n, left()); }
  std::uint8_t u8() {
    if (left() < 1) malformed("Corrupt gzip stream: read past the end of the input");
    return bytes[pos++];
  }
  std::uint32_t u16() {
    const std::uint32_t lo = u8();
    return lo | std::uint32_t(u8()) << 8;
  }
  std::uint32_t u32() {
    const std::uint32_t lo = u16();
    return lo | u16() << 16;
  }
};

void skipZeroTerminated(Cursor& in, const char* fieldName) {
  const auto rest = in.bytes.subspan(in.pos);
  const auto* zero = static_cast<const std::uint8_t*>(std::memchr(rest.data(), 0, rest.size()));
  if (!zero) malformed(std::string("Truncated gzip ") + fieldName);
  in.pos += std::size_t(zero - rest.data()) + 1;
}

void readMemberHeader(Cursor& in) {
  const std::size_t start = in.pos;
  if (in.left() < 10 || in.bytes[in.pos] != 0x1F || in.bytes[in.pos + 1] != 0x8B) {
    malformed("Invalid gzip signature");
  }
  in.pos += 2;
  if (in.u8() != 8) malformed("Unsupported gzip compression method");
  const std::uint8_t flg = in.u8();
  if (flg & 0xE0) malformed("Gzip reserved flags are set");
  in.skip(6);
  if (flg & 0x04) {
    if (in.left() < 2) malformed("Truncated gzip extra field");
    const std::uint32_t xlen = in.u16();
    if (in.left() < xlen) malformed("Truncated gzip extra field");
    in.skip(xlen);
  }
  if (flg & 0x08) skipZeroTerminated(in, "filename");
  if (flg & 0x10) skipZeroTerminated(in, "comment");
  if (flg & 0x02) {
    if (in.left() < 2) malformed("Truncated gzip header checksum");
    const std::uint32_t computed = ostrel_binary::crc32(in.bytes.subspan(start, in.pos - start)) & 0xFFFF;
    const std::uint32_t stored = in.u16();
    if (stored != computed) {
      malformed("Gzip header CRC16 mismatch: header says " + std::to_string(stored) +
                ", decoded header gives " + std::to_string(computed));
    }
  }
}

// Growable output that refuses, before storing anything, a write past its cap.
class CappedOutput {
 public:
  explicit CappedOutput(std::uint64_t cap) : cap_(cap) {
    buffer_.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kInitialCapacity, cap)));
  }
  // Room to write into without growing past the cap; empty only when the cap is reached.
  std::span<std::uint8_t> room() {
    if (written_ == buffer_.size() && buffer_.size() < cap_) {
      buffer_.resize(static_cast<std::size_t>(
          std::min<std::uint64_t>(cap_, std::max<std::size_t>(buffer_.size() * 2, kInitialCapacity))));
    }
    return std::span(buffer_).subspan(written_);
  }
  void commit(std::size_t n) { written_ += n; }
  std::size_t length() const { return written_; }
  [[noreturn]] void overflow() const {
    malformed("Compressed OLF expands past the " + std::to_string(cap_) + "-byte decompressed limit");
  }
  std::vector<std::uint8_t> take() {
    buffer_.resize(written_);
    return std::move(buffer_);
  }

 private:
  std::uint64_t cap_;
  std::vector<std::uint8_t> buffer_;
  std::size_t written_ = 0;
};

struct Inflater {
  z_stream z{};
  Inflater() {
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) malformed("Corrupt gzip stream: inflater unavailable");
  }
  ~Inflater() { inflateEnd(&z); }
};

// Inflates raw DEFLATE data from in.pos into out; leaves in.pos after the deflate data.
void inflateInto(Cursor& in, CappedOutput& out) {
  Inflater inf;
  const std::span<const std::uint8_t> data = in.bytes.subspan(in.pos);
  inf.z.next_in = const_cast<Bytef*>(data.data());
  std::size_t consumedBefore = 0;
  for (;;) {
    const std::size_t chunk = std::min<std::size_t>(data.size() - consumedBefore, 1u << 30);
    inf.z.avail_in = static_cast<uInt>(chunk);
    std::span<std::uint8_t> room = out.room();
    std::uint8_t probe = 0;
    const bool probing = room.empty();
    inf.z.next_out = probing ? &probe : room.data();
    inf.z.avail_out = probing ? 1 : static_cast<uInt>(std::min<std::size_t>(room.size(), 1u << 30));
    const uInt outBefore = inf.z.avail_out;
    const int rc = inflate(&inf.z, Z_NO_FLUSH);
    const std::size_t produced = outBefore - inf.z.avail_out;
    consumedBefore += chunk - inf.z.avail_in;
    if (probing && produced > 0) out.overflow();
    if (!probing) out.commit(produced);
    if (rc == Z_STREAM_END) break;
    if (rc == Z_DATA_ERROR || rc == Z_NEED_DICT || rc == Z_MEM_ERROR || rc == Z_STREAM_ERROR) {
      malformed(std::string("Corrupt gzip stream: ") + (inf.z.msg ? inf.z.msg : "invalid deflate data"));
    }
    if (consumedBefore == data.size() && produced == 0) {
      malformed("Corrupt gzip stream: deflate data ends before its last block");
    }
  }
  in.pos += consumedBefore;
}

}  // namespace

std::vector<std::uint8_t> decodeSingleGzipMember(std::span<const std::uint8_t> bytes,
                                                 std::int64_t maxDecompressedBytes) {
  if (maxDecompressedBytes < 0) {
    throw ostrel_binary::ArgumentError("maxDecompressedBytes", "must be non-negative");
  }
  if (std::uint64_t(bytes.size()) > std::uint64_t(maxDecompressedBytes) + kInputSlack) {
    malformed("Compressed OLF input is " + std::to_string(bytes.size()) +
              " bytes, past the conservative input limit");
  }
  Cursor in{bytes};
  readMemberHeader(in);
  CappedOutput out{static_cast<std::uint64_t>(maxDecompressedBytes)};
  inflateInto(in, out);
  if (in.left() < 8) malformed("Truncated gzip trailer");
  const std::uint32_t crc = in.u32();
  const std::uint32_t isize = in.u32();
  std::vector<std::uint8_t> result = out.take();
  const std::uint32_t computed = ostrel_binary::crc32(result);
  if (crc != computed) {
    malformed("Gzip CRC32 mismatch: trailer says " + std::to_string(crc) + ", decoded bytes give " +
              std::to_string(computed));
  }
  if (isize != std::uint32_t(result.size())) {
    malformed("Gzip size mismatch: trailer says " + std::to_string(isize) + ", decoded " +
              std::to_string(result.size()) + " bytes");
  }
  const auto rest = bytes.subspan(in.pos);
  if (std::any_of(rest.begin(), rest.end(), [](std::uint8_t b) { return b != 0; })) {
    throw OlfException("multiple-gzip-members", "Compressed stream holds more than one gzip member");
  }
  return result;
}

}  // namespace olf
