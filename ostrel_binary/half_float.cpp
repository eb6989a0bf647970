#include "ostrel_binary/half_float.h"

#include <array>
#include <bit>
#include <cmath>

#include "ostrel_telemetry/telemetry.h"

namespace ostrel_binary {
namespace {

struct Tables {
  std::array<std::uint32_t, 2048> mantissa{};
  std::array<std::uint32_t, 64> exponent{};
  std::array<std::uint32_t, 64> offset{};
  std::array<std::uint32_t, 512> base{};
  std::array<std::uint32_t, 512> shift{};

  constexpr Tables() {
    for (std::uint32_t i = 1; i < 1024; ++i) {
      std::uint32_t m = i << 13;
      std::uint32_t e = 0;
      while ((m & 0x00800000u) == 0) {
        e -= 0x00800000u;
        m <<= 1;
      }
      mantissa[i] = (m & ~0x00800000u) | (e + 0x38800000u);
    }
    for (std::uint32_t i = 1024; i < 2048; ++i) mantissa[i] = 0x38000000u + ((i - 1024) << 13);

    for (std::uint32_t i = 1; i < 31; ++i) exponent[i] = i << 23;
    exponent[31] = 0x47800000u;
    exponent[32] = 0x80000000u;
    for (std::uint32_t i = 33; i < 63; ++i) exponent[i] = 0x80000000u + ((i - 32) << 23);
    exponent[63] = 0xC7800000u;

    for (int i = 0; i < 64; ++i) offset[i] = (i == 0 || i == 32) ? 0 : 1024;

    for (int i = 0; i < 256; ++i) {
      const int e = i - 127;
      std::uint32_t b = 0;
      std::uint32_t s = 0;
      if (e < -27) {
        b = 0;
        s = 24;
      } else if (e < -14) {
        b = 0x0400u >> (-e - 14);
        s = std::uint32_t(-e - 1);
      } else if (e <= 15) {
        b = std::uint32_t(e + 15) << 10;
        s = 13;
      } else if (e < 128) {
        b = 0x7C00u;
        s = 24;
      } else {
        b = 0x7C00u;
        s = 13;
      }
      base[i] = b;
      base[i + 256] = b | 0x8000u;  // b < 0x8000, so OR equals adding
      shift[i] = s;
      shift[i + 256] = s;
    }
  }
};

constexpr Tables kTables{};
constexpr double kMaxHalf = 65504.0;

inline std::uint16_t halfOfClamped(float f) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(f);
  const std::uint32_t i = bits >> 23;
  return std::uint16_t(kTables.base[i] + ((bits & 0x7FFFFFu) >> kTables.shift[i]));
}

inline float floatOfHalf(std::uint16_t h) {
  const std::uint32_t bits =
      kTables.mantissa[kTables.offset[h >> 10] + (h & 0x3FFu)] + kTables.exponent[h >> 10];
  return std::bit_cast<float>(bits);
}

// NaN counts as greater than every number, so it clamps to +65504.
inline double clampHalfRange(double x) {
  if (std::isnan(x) || x > kMaxHalf) return kMaxHalf;
  if (x < -kMaxHalf) return -kMaxHalf;
  return x;
}

void printOutOfRange() { ostrel_telemetry::debugPrint("toHalfFloat(): Value out of range."); }

}  // namespace

std::uint16_t HalfFloatUtils::toHalfFloat(double x) {
  if (std::fabs(x) > kMaxHalf) printOutOfRange();
  return halfOfClamped(static_cast<float>(clampHalfRange(x)));
}

double HalfFloatUtils::fromHalfFloatPreservingNonFinite(std::uint16_t bits) {
  return static_cast<double>(floatOfHalf(bits));
}

std::optional<double> HalfFloatUtils::fromHalfFloat(std::uint16_t bits) {
  if ((bits & 0x7C00u) == 0x7C00u) return std::nullopt;
  return static_cast<double>(floatOfHalf(bits));
}

HalfFloatFastPath HalfFloatUtils::fastPath() {
  return {kTables.mantissa.data(), kTables.exponent.data(), kTables.offset.data()};
}

void HalfFloatUtils::toHalfFloats(std::span<const float> in, std::span<std::uint16_t> out) {
  const std::size_t n = std::min(in.size(), out.size());
  bool outOfRange = false;
  for (std::size_t k = 0; k < n; ++k) {
    float v = in[k];
    if (!(v <= 65504.0f && v >= -65504.0f)) {
      if (!std::isnan(v)) outOfRange = true;
      v = (std::isnan(v) || v > 0) ? 65504.0f : -65504.0f;
    }
    out[k] = halfOfClamped(v);
  }
  if (outOfRange) printOutOfRange();
}

void HalfFloatUtils::fromHalfFloats(std::span<const std::uint16_t> in, std::span<float> out) {
  const std::size_t n = std::min(in.size(), out.size());
  for (std::size_t k = 0; k < n; ++k) out[k] = floatOfHalf(in[k]);
}

std::span<const std::uint32_t, 512> HalfFloatUtils::baseTable() { return kTables.base; }
std::span<const std::uint32_t, 512> HalfFloatUtils::shiftTable() { return kTables.shift; }

}  // namespace ostrel_binary
