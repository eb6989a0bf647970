#include "annotation_editor/src/tools/lidar_cuboid/utils/frame_scope.h"

#include <gtest/gtest.h>

namespace annotation_editor {
namespace {

TEST(FrameScope, FormatsAndDescribesRuns) {
  struct Case {
    FrameIndexSet frames;
    std::string text;
    std::string description;
  };
  const std::vector<Case> cases{
      {{}, "", "no frames"},
      {{7}, "7", "frame 7"},
      {{0}, "0", "frame 0"},
      {{4, 5}, "4-5", "frames 4\u20135"},
      {{10, 9, 7, 3, 2, 1}, "1-3, 7, 9-10", "frames 1\u20133, 7, 9\u201310"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatFrameScopeSpec(c.frames), c.text);
    EXPECT_EQ(describeFrameScope(c.frames), c.description);
    if (!c.frames.empty()) EXPECT_EQ(parseFrameScopeSpec(c.text).frames, c.frames) << c.text;
  }
}

TEST(FrameScope, ParsesListsAndRangesWithBlanks) {
  EXPECT_EQ(parseFrameScopeSpec(" 1 , 3 - 6,9,, ").frames, (FrameIndexSet{1, 3, 4, 5, 6, 9}));
  EXPECT_EQ(parseFrameScopeSpec("5-5", 5).frames, (FrameIndexSet{5}));
}

TEST(FrameScope, RejectsBadScopesWithTheirMessages) {
  struct Case {
    std::string text;
    std::optional<std::int64_t> max;
    std::string error;
  };
  const std::vector<Case> cases{
      {"   ", std::nullopt, "Enter a frame number, range, or list"},
      {"6-3", std::nullopt, "Start frame must be less than or equal to end frame"},
      {"-2", std::nullopt, "Frame must be 0 or greater"},
      {"1, 12", 10, "Frame must be between 0 and 10"},
      {"3-12", 10, "Frame must be between 0 and 10"},
      {"a", std::nullopt, "Use numbers, ranges, or a list (e.g. 1, 3-6, 9)"},
      {"1-2-3", std::nullopt, "Use numbers, ranges, or a list (e.g. 1, 3-6, 9)"},
      {"99999999999999999999", std::nullopt, "Use numbers, ranges, or a list (e.g. 1, 3-6, 9)"},
  };
  for (const auto& c : cases) {
    const auto result = parseFrameScopeSpec(c.text, c.max);
    EXPECT_EQ(result.error, c.error) << c.text;
    EXPECT_FALSE(result.frames) << c.text;
  }
}

}  // namespace
}  // namespace annotation_editor
