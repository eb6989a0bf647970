// Inflates arbitrary bytes as one gzip member under a small cap.
#include <cstdint>
#include <exception>

#include "olf/gzip_member.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const auto out = olf::decodeSingleGzipMember(std::span(data, size), 1 << 20);
    if (out.size() > (1u << 20)) __builtin_trap();
  } catch (const std::exception&) {
  }
  return 0;
}
