// Decodes arbitrary bytes as an LZ4 chunk and checks that the liblz4 fast path and the reference
// block decoder agree.
#include <cstdint>
#include <cstring>
#include <exception>
#include <optional>
#include <vector>

#include "ostrel_binary/chunk_decompression.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::uint64_t declared = std::uint64_t(data[0]) << 8 | data[1];
  const std::span<const std::uint8_t> input(data + 2, size - 2);
  try {
    ostrel_binary::lz4::decompressLz4(input, declared);
  } catch (const std::exception&) {
  }
  std::vector<std::uint8_t> fast(declared), ref(declared);
  std::optional<std::size_t> a, b;
  try {
    a = ostrel_binary::lz4::decodeBlock(input, fast, 0);
  } catch (const std::exception&) {
  }
  try {
    b = ostrel_binary::lz4::decodeBlockReference(input, ref);
  } catch (const std::exception&) {
  }
  if (a != b) __builtin_trap();
  if (a && *a > 0 && std::memcmp(fast.data(), ref.data(), *a) != 0) __builtin_trap();
  return 0;
}
