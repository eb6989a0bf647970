#include "ostrel_binary/crc32.h"

#include <zlib.h>

#include <array>

namespace ostrel_binary {
namespace {

struct CrcTables {
  std::array<std::array<std::uint32_t, 256>, 8> t{};
  constexpr CrcTables() {
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
      t[0][i] = c;
    }
    for (int k = 1; k < 8; ++k) {
      for (std::uint32_t i = 0; i < 256; ++i) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
    }
  }
};

constexpr CrcTables kTables{};

std::uint32_t zlibUpdate(std::uint32_t crc, ByteSpan bytes) {
  if (bytes.empty()) return crc;
  return static_cast<std::uint32_t>(
      ::crc32_z(crc, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

}  // namespace

std::uint32_t crc32OfParts(std::span<const ByteSpan> parts) {
  std::uint32_t crc = 0;
  for (const ByteSpan& part : parts) crc = zlibUpdate(crc, part);
  return crc;
}

std::uint32_t crc32OfParts(std::initializer_list<ByteSpan> parts) {
  return crc32OfParts(std::span<const ByteSpan>(parts.begin(), parts.size()));
}

std::uint32_t crc32(ByteSpan bytes) { return zlibUpdate(0, bytes); }

Crc32& Crc32::update(ByteSpan bytes) {
  crc_ = zlibUpdate(crc_, bytes);
  return *this;
}

std::uint32_t crc32OfPartsPortable(std::span<const ByteSpan> parts) {
  const auto& t = kTables.t;
  std::uint32_t c = 0xFFFFFFFFu;
  for (const ByteSpan& part : parts) {
    const std::uint8_t* p = part.data();
    std::size_t n = part.size();
    while (n >= 8) {
      c = t[7][(c ^ p[0]) & 0xFF] ^ t[6][((c >> 8) ^ p[1]) & 0xFF] ^
          t[5][((c >> 16) ^ p[2]) & 0xFF] ^ t[4][(c >> 24) ^ p[3]] ^ t[3][p[4]] ^ t[2][p[5]] ^
          t[1][p[6]] ^ t[0][p[7]];
      p += 8;
      n -= 8;
    }
    while (n-- > 0) c = t[0][(c ^ *p++) & 0xFF] ^ (c >> 8);
  }
  return c ^ 0xFFFFFFFFu;
}

}  // namespace ostrel_binary
