#include "ostrel_binary/crc32.h"

#include <zlib.h>

#include <array>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define OSTREL_CRC32_CLMUL 1
#endif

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

#ifdef OSTREL_CRC32_CLMUL
__attribute__((target("pclmul,sse2"))) inline __m128i load(const std::uint8_t* q) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
}

// x times x^(128 or 512) mod P, added to the next block.
__attribute__((target("pclmul,sse2"))) inline __m128i fold(__m128i x, __m128i k, __m128i next) {
  return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x11), _mm_clmulepi64_si128(x, k, 0x00)),
                       next);
}

// Carry-less multiplication folding (four 128-bit lanes, then Barrett reduction), several times
// faster than zlib's table code on large buffers. Takes and returns the raw (un-inverted) state;
// `n` is at least 64 and a multiple of 16.
__attribute__((target("pclmul,sse2"))) std::uint32_t clmulFold(std::uint32_t state,
                                                                const std::uint8_t* p, std::size_t n) {
  alignas(16) static const std::uint64_t k1k2[] = {0x0154442bd4, 0x01c6e41596};
  alignas(16) static const std::uint64_t k3k4[] = {0x01751997d0, 0x00ccaa009e};
  alignas(16) static const std::uint64_t k5k0[] = {0x0163cd6124, 0x0000000000};
  alignas(16) static const std::uint64_t poly[] = {0x01db710641, 0x01f7011641};
  __m128i x1 = _mm_xor_si128(load(p), _mm_cvtsi32_si128(static_cast<int>(state)));
  __m128i x2 = load(p + 16);
  __m128i x3 = load(p + 32);
  __m128i x4 = load(p + 48);
  p += 64;
  n -= 64;
  __m128i k = _mm_load_si128(reinterpret_cast<const __m128i*>(k1k2));
  while (n >= 64) {
    x1 = fold(x1, k, load(p));
    x2 = fold(x2, k, load(p + 16));
    x3 = fold(x3, k, load(p + 32));
    x4 = fold(x4, k, load(p + 48));
    p += 64;
    n -= 64;
  }
  k = _mm_load_si128(reinterpret_cast<const __m128i*>(k3k4));
  x1 = fold(x1, k, x2);
  x1 = fold(x1, k, x3);
  x1 = fold(x1, k, x4);
  while (n >= 16) {
    x1 = fold(x1, k, load(p));
    p += 16;
    n -= 16;
  }
  // 128 -> 64 bits.
  const __m128i mask = _mm_setr_epi32(~0, 0, ~0, 0);
  x2 = _mm_clmulepi64_si128(x1, k, 0x10);
  x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), x2);
  k = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(k5k0));
  x2 = _mm_srli_si128(x1, 4);
  x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, mask), k, 0x00), x2);
  // Barrett reduction to 32 bits.
  k = _mm_load_si128(reinterpret_cast<const __m128i*>(poly));
  x2 = _mm_clmulepi64_si128(_mm_and_si128(x1, mask), k, 0x10);
  x2 = _mm_clmulepi64_si128(_mm_and_si128(x2, mask), k, 0x00);
  x1 = _mm_xor_si128(x1, x2);
  return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(x1, 4)));
}

const bool kHasClmul = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse2");
#endif

std::uint32_t zlibUpdate(std::uint32_t crc, ByteSpan bytes) {
  if (bytes.empty()) return crc;
  const std::uint8_t* p = bytes.data();
  std::size_t n = bytes.size();
#ifdef OSTREL_CRC32_CLMUL
  if (kHasClmul && n >= 64) {
    const std::size_t whole = n & ~std::size_t(15);
    crc = ~clmulFold(~crc, p, whole);
    p += whole;
    n -= whole;
    if (n == 0) return crc;
  }
#endif
  return static_cast<std::uint32_t>(::crc32_z(crc, reinterpret_cast<const Bytef*>(p), n));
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
