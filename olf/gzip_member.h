#pragma once
// Reader of exactly one gzip member (RFC 1952) with a cap on the decompressed size. Every header
// field and both trailer checks are tested; only zero bytes may follow the member. Refusals are
// OlfException with code "gzip-malformed" or "multiple-gzip-members".
#include <cstdint>
#include <span>
#include <vector>

namespace olf {

// The decompressed bytes. maxDecompressedBytes < 0 is an ostrel_binary::ArgumentError naming
// "maxDecompressedBytes". Input more than 1 MiB longer than the cap is refused before inflating.
std::vector<std::uint8_t> decodeSingleGzipMember(std::span<const std::uint8_t> bytes,
                                                 std::int64_t maxDecompressedBytes);

}  // namespace olf
