#include "mcap_visualizer/src/utils/utf8_scalar.h"

#include "mcap_visualizer/src/utils/format_errors.h"

namespace mcap_visualizer {

namespace {

[[noreturn]] void fail(const char* what, std::size_t offset) {
  throw FormatException(std::string("Invalid UTF-8: ") + what + " at byte " + std::to_string(offset));
}

}  // namespace

std::string decodeUtf8Scalar(std::span<const std::uint8_t> bytes) {
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    const std::uint8_t b = bytes[i];
    if (b < 0x80) {
      ++i;
      continue;
    }
    std::size_t need;
    std::uint32_t cp;
    std::uint32_t min;
    if (b >= 0xC2 && b <= 0xDF) {
      need = 1, cp = b & 0x1F, min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
      need = 2, cp = b & 0x0F, min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
      need = 3, cp = b & 0x07, min = 0x10000;
    } else if (b >= 0x80 && b <= 0xBF) {
      fail("unexpected continuation byte", i);
    } else {
      fail("invalid leading byte", i);
    }
    if (n - i - 1 < need) fail("missing continuation byte", n);
    for (std::size_t k = 1; k <= need; ++k) {
      const std::uint8_t c = bytes[i + k];
      if ((c & 0xC0) != 0x80) fail("missing continuation byte", i + k);
      cp = (cp << 6) | (c & 0x3F);
    }
    if (cp < min) fail("overlong encoding", i);
    if (cp >= 0xD800 && cp <= 0xDFFF) fail("surrogate code point", i);
    if (cp > 0x10FFFF) fail("code point above U+10FFFF", i);
    i += need + 1;
  }
  // Valid UTF-8 is its own text form; a leading EF BB BF stays in the text as U+FEFF.
  return std::string(reinterpret_cast<const char*>(bytes.data()), n);
}

}  // namespace mcap_visualizer
