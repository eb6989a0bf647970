// Reads arbitrary bytes as a point payload file (plain or gzip-wrapped) of every kind and type.
#include <cstdint>
#include <exception>

#include "olf/ostrel_binary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const auto extension = static_cast<olf::OstrelBinaryExtension>(data[0] & 3);
  const auto type = static_cast<olf::OstrelBinaryType>((data[0] >> 2) % 9);
  const std::span<const std::uint8_t> file(data + 1, size - 1);
  try {
    const olf::OstrelBinary bin = olf::OstrelBinary::fromEncodedBytes(file, extension, type);
    const auto& array = bin.byteArrayNow();
    if (!array || array->byteLength() > file.size()) __builtin_trap();
  } catch (const std::exception&) {
  }
  return 0;
}
