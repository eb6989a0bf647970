#pragma once
// Build-time values are kept in the binary as two integer lists whose element-wise exclusive-or
// gives the value's bytes, so they do not show up as plain strings. This is obfuscation, not
// protection: anything shipped in the binary is readable by its user.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace varnook {

template <std::size_t N>
struct ObfuscatedText {
  std::array<int, N> a{};
  std::array<int, N> b{};

  std::string reveal() const {
    std::string out(N, '\0');
    for (std::size_t i = 0; i < N; ++i) out[i] = static_cast<char>(a[i] ^ b[i]);
    return out;
  }
};

namespace detail {
constexpr std::uint32_t nextMask(std::uint32_t& state) {
  // xorshift32: enough to scatter the masks, evaluated at compile time.
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}
}  // namespace detail

// Splits a string literal at compile time; `seed` varies the masks between values.
template <std::size_t M>
consteval ObfuscatedText<M - 1> obfuscate(const char (&text)[M], std::uint32_t seed) {
  ObfuscatedText<M - 1> out;
  std::uint32_t state = seed * 2654435761u + 0x9E3779B9u;
  for (std::size_t i = 0; i + 1 < M; ++i) {
    const int mask = static_cast<int>(detail::nextMask(state) & 0x7FFF);
    out.a[i] = mask;
    out.b[i] = mask ^ static_cast<int>(static_cast<unsigned char>(text[i]));
  }
  return out;
}

}  // namespace varnook
