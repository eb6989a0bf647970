#include "ostrel_binary/half_float.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ostrel_binary/native_array.h"
#include "ostrel_telemetry/telemetry.h"

namespace ostrel_binary {
namespace {

class PrintCount {
 public:
  PrintCount() {
    previous_ = ostrel_telemetry::setDebugPrintSink([this](std::string_view line) {
      if (line == "toHalfFloat(): Value out of range.") ++count;
    });
  }
  ~PrintCount() { ostrel_telemetry::setDebugPrintSink(previous_); }
  int count = 0;

 private:
  ostrel_telemetry::DebugPrintSink previous_;
};

TEST(HalfFloat, ToHalfClampsAndTruncates) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double in;
    std::uint16_t out;
    bool printed;
  };
  const std::vector<Case> cases = {
      {1.0, 0x3C00, false},
      {-2.0, 0xC000, false},
      {65504.0, 0x7BFF, false},
      {70000.0, 0x7BFF, true},
      {std::nan(""), 0x7BFF, false},
      {-inf, 0xFBFF, true},
      {inf, 0x7BFF, true},
      {-0.0, 0x8000, false},
      {0.0, 0x0000, false},
      {1.0009765625 * (1 + std::ldexp(1.0, -11)), 0x3C01, false},
      {std::ldexp(1.0, -25), 0x0000, false},
      {-std::ldexp(1.0, -25), 0x8000, false},
      {std::ldexp(1.0, -24), 0x0001, false},
      {std::ldexp(1.0, -14), 0x0400, false},
      {0.1, 0x2E66, false},  // truncated; rounding would give 0x2E66 too, 0.3 below differs
      {0.3, 0x34CC, false},
      {65519.0, 0x7BFF, true},
  };
  for (const Case& c : cases) {
    PrintCount prints;
    EXPECT_EQ(HalfFloatUtils::toHalfFloat(c.in), c.out) << c.in;
    EXPECT_EQ(prints.count, c.printed ? 1 : 0) << c.in;
  }
}

TEST(HalfFloat, FromHalfIsExact) {
  EXPECT_EQ(HalfFloatUtils::fromHalfFloatPreservingNonFinite(0x0001), std::ldexp(1.0, -24));
  EXPECT_EQ(HalfFloatUtils::fromHalfFloatPreservingNonFinite(0x03FF), 1023 * std::ldexp(1.0, -24));
  EXPECT_EQ(HalfFloatUtils::fromHalfFloatPreservingNonFinite(0x7BFF), 65504.0);
  EXPECT_EQ(HalfFloatUtils::fromHalfFloatPreservingNonFinite(0x3C00), 1.0);
  const double negZero = HalfFloatUtils::fromHalfFloatPreservingNonFinite(0x8000);
  EXPECT_EQ(negZero, 0.0);
  EXPECT_TRUE(std::signbit(negZero));
  EXPECT_EQ(HalfFloatUtils::fromHalfFloatPreservingNonFinite(0x7C00), std::numeric_limits<double>::infinity());
  EXPECT_EQ(HalfFloatUtils::fromHalfFloatPreservingNonFinite(0xFC00), -std::numeric_limits<double>::infinity());
  EXPECT_TRUE(std::isnan(HalfFloatUtils::fromHalfFloatPreservingNonFinite(0x7E00)));
  EXPECT_EQ(HalfFloatUtils::fromHalfFloat(0x7C00), std::nullopt);
  EXPECT_EQ(HalfFloatUtils::fromHalfFloat(0x7E00), std::nullopt);
  EXPECT_EQ(HalfFloatUtils::fromHalfFloat(0xFC01), std::nullopt);
  EXPECT_EQ(HalfFloatUtils::fromHalfFloat(0xC000), -2.0);
}

// Every finite half converts to its value and back to the same pattern; the fast-path tables and
// the bulk forms agree with the single-value functions.
TEST(HalfFloat, AllPatternsRoundTripAndBulkAgrees) {
  const HalfFloatFastPath fast = HalfFloatUtils::fastPath();
  std::vector<std::uint16_t> halves;
  for (std::uint32_t h = 0; h < 65536; ++h) {
    const auto v = HalfFloatUtils::fromHalfFloat(std::uint16_t(h));
    const std::uint32_t bits = fast.mantissa[fast.offset[h >> 10] + (h & 0x3FF)] + fast.exponent[h >> 10];
    const double viaTables = std::bit_cast<float>(bits);
    if ((h & 0x7C00) == 0x7C00) {
      ASSERT_FALSE(v.has_value());
      continue;
    }
    ASSERT_TRUE(v.has_value());
    ASSERT_EQ(HalfFloatUtils::toHalfFloat(*v), h) << std::hex << h;
    ASSERT_EQ(viaTables, *v);
    halves.push_back(std::uint16_t(h));
  }
  std::vector<float> floats(halves.size());
  HalfFloatUtils::fromHalfFloats(halves, floats);
  std::vector<std::uint16_t> back(halves.size());
  HalfFloatUtils::toHalfFloats(floats, back);
  EXPECT_EQ(back, halves);

  PrintCount prints;
  const std::vector<float> odd = {1e9f, -1e9f, std::nanf(""), 3.5f};
  std::vector<std::uint16_t> oddOut(odd.size());
  HalfFloatUtils::toHalfFloats(odd, oddOut);
  EXPECT_EQ(oddOut, (std::vector<std::uint16_t>{0x7BFF, 0xFBFF, 0x7BFF, 0x4300}));
  EXPECT_EQ(prints.count, 1);
}

TEST(HalfFloat, BaseAndShiftTableRows) {
  const auto base = HalfFloatUtils::baseTable();
  const auto shift = HalfFloatUtils::shiftTable();
  // Rows i = 0 (e < -27), 103 (e = -24), 127 (e = 0), 143 (e = 16), 255 (e = 128).
  EXPECT_EQ(base[0], 0u);
  EXPECT_EQ(shift[0], 24u);
  EXPECT_EQ(base[256], 0x8000u);
  EXPECT_EQ(base[103], 0x0400u >> 10);
  EXPECT_EQ(shift[103], 23u);
  EXPECT_EQ(base[127], 15u << 10);
  EXPECT_EQ(base[127 + 256], (15u << 10) | 0x8000u);
  EXPECT_EQ(shift[127], 13u);
  EXPECT_EQ(base[143], 0x7C00u);
  EXPECT_EQ(shift[143], 24u);
  EXPECT_EQ(base[255], 0x7C00u);
  EXPECT_EQ(base[511], 0xFC00u);
  EXPECT_EQ(shift[255], 13u);
}

TEST(NativeArray, CopyAtOffsetAndRelease) {
  Float16LikeArray a(4);
  EXPECT_EQ(a.length(), 4u);
  EXPECT_EQ(a.bytesPerElement(), 2u);
  EXPECT_EQ(a.byteLength(), 8u);
  const std::vector<std::uint16_t> two = {7, 9};
  a.setAll(2, two);
  EXPECT_EQ(a[0], 0);
  EXPECT_EQ(a[3], 9);
  EXPECT_THROW(a.setAll(3, two), RangeError);
  EXPECT_THROW(a.setAll(5, std::span<const std::uint16_t>{}), RangeError);
  a.release();
  EXPECT_TRUE(a.isReleased());
  EXPECT_EQ(a.length(), 0u);
}

}  // namespace
}  // namespace ostrel_binary
