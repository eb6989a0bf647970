#include "ostrel_common/models/frame_range/frame_range_spec.h"

#include <gtest/gtest.h>

#include <limits>

#include "ostrel_common/models/support/model_errors.h"

namespace ostrel_common {
namespace {

using Frames = std::vector<std::int64_t>;

TEST(FrameRangeSpecTest, ExpandEndsOnTheEndFrame) {
  struct Case {
    std::int64_t start, end, step;
    Frames frames;
  };
  const Case cases[] = {
      {0, 10, 3, {0, 3, 6, 9, 10}},
      {0, 9, 3, {0, 3, 6, 9}},
      {5, 5, 1, {5}},
      {2, 3, 10, {2, 3}},
      {0, 4, 1, {0, 1, 2, 3, 4}},
      {-3, 1, 2, {-3, -1, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FrameRangeSpec(c.start, c.end, c.step).expand(), c.frames) << c.start << "-" << c.end << "/" << c.step;
  }
}

TEST(FrameRangeSpecTest, RangesNearTheIntegerLimitsDoNotOverflow) {
  constexpr auto max = std::numeric_limits<std::int64_t>::max();
  EXPECT_EQ(FrameRangeSpec(max - 5, max, 4).expand(), (Frames{max - 5, max - 1, max}));
  EXPECT_EQ(FrameRangeSpec(0, max, max).expand(), (Frames{0, max}));
  constexpr auto min = std::numeric_limits<std::int64_t>::min();
  EXPECT_EQ(FrameRangeSpec(min, max, max).expand(), (Frames{min, -1, max - 1, max}));
}

TEST(FrameRangeSpecTest, RejectsRangesThatBreakTheInvariant) {
  EXPECT_THROW(FrameRangeSpec(0, 10, 0), ArgumentError);
  EXPECT_THROW(FrameRangeSpec(0, 10, -2), ArgumentError);
  EXPECT_THROW(FrameRangeSpec(5, 4, 1), ArgumentError);
}

}  // namespace
}  // namespace ostrel_common
