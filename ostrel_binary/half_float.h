#pragma once
// IEEE 754 half precision <-> double, table driven. Float to half clamps to +-65504 and truncates
// the mantissa; half to float is exact. The tables are built at compile time and shared read-only,
// so every function here may be called from any thread.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace ostrel_binary {

// The half -> float tables for callers that inline the lookup in a bulk loop: the float bits of
// half h are mantissa[offset[h >> 10] + (h & 0x3FF)] + exponent[h >> 10].
struct HalfFloatFastPath {
  const std::uint32_t* mantissa;  // 2048 entries
  const std::uint32_t* exponent;  // 64 entries
  const std::uint32_t* offset;    // 64 entries
};

class HalfFloatUtils {
 public:
  HalfFloatUtils() = delete;

  // The half bit pattern of x. Magnitudes above 65504 (NaN excluded) print
  // "toHalfFloat(): Value out of range." and clamp; NaN and +infinity give 0x7BFF, -infinity
  // 0xFBFF. Never returns an infinity or NaN pattern.
  static std::uint16_t toHalfFloat(double x);
  // Exact value of the half, infinities and NaN included.
  static double fromHalfFloatPreservingNonFinite(std::uint16_t bits);
  // Exact value of the half; none for infinities and NaN.
  static std::optional<double> fromHalfFloat(std::uint16_t bits);
  static HalfFloatFastPath fastPath();

  // Bulk forms with the same results per element; the out-of-range line is printed at most once
  // per call. The spans must have the same length.
  static void toHalfFloats(std::span<const float> in, std::span<std::uint16_t> out);
  static void fromHalfFloats(std::span<const std::uint16_t> in, std::span<float> out);

  // Raw table access (for tests of the table contents).
  static std::span<const std::uint32_t, 512> baseTable();
  static std::span<const std::uint32_t, 512> shiftTable();
};

}  // namespace ostrel_binary
