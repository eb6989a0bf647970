#pragma once
// IEEE CRC-32 (reflected polynomial 0xEDB88320, initial value and final XOR 0xFFFFFFFF): the
// checksum of zlib, gzip, PNG and MCAP.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>

namespace ostrel_binary {

using ByteSpan = std::span<const std::uint8_t>;

// Checksum of the concatenation of `parts`, in order, without joining them. No parts, or only
// empty parts, give 0.
std::uint32_t crc32OfParts(std::span<const ByteSpan> parts);
std::uint32_t crc32OfParts(std::initializer_list<ByteSpan> parts);
std::uint32_t crc32(ByteSpan bytes);

// Running checksum for data that arrives in pieces.
class Crc32 {
 public:
  Crc32& update(ByteSpan bytes);
  std::uint32_t value() const { return crc_; }

 private:
  std::uint32_t crc_ = 0;  // zlib's convention: the finalised value of what was seen so far
};

// The portable table-driven form (eight tables, eight bytes per step). Gives the same results as
// crc32OfParts; kept as the reference the fast path is checked against.
std::uint32_t crc32OfPartsPortable(std::span<const ByteSpan> parts);

}  // namespace ostrel_binary
