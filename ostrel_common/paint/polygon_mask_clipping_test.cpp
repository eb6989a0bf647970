#include "ostrel_common/paint/polygon_mask_clipping.h"

#include <gtest/gtest.h>

namespace ostrel_common {
namespace {

std::vector<P> ring(std::initializer_list<std::pair<double, double>> points) {
  std::vector<P> out;
  for (const auto& [x, y] : points) out.push_back({x, y, std::nullopt});
  return out;
}

const std::vector<P> kBox = ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
// Its third corner lies inside its bounding box, so it is no rectangle.
const std::vector<P> kTriangle = ring({{0, 0}, {10, 10}, {1, 9}});
// A "U": the notch between x 3 … 7 reaches down to y 2.
const std::vector<P> kConcave = ring({{0, 0}, {10, 0}, {10, 10}, {7, 10}, {7, 2}, {3, 2}, {3, 10}, {0, 10}});

std::string text(const std::vector<PSegment>& pieces) {
  std::string out;
  for (const auto& [a, b] : pieces) out += a.toString() + "-" + b.toString() + " ";
  return out;
}

TEST(PolygonMaskClipping, PiecesInsideTheMask) {
  struct Case {
    const char* name;
    PSegment segment;
    std::vector<P> ring;
    std::string expected;
  };
  const std::vector<Case> cases{
      {"touching the box at a corner", {{-1, -1}, {0, 0}}, kBox, "(0.0, 0.0)-(0.0, 0.0) "},
      {"inside a box, rounded", {{1.234, 1.236}, {2.001, 2.005}}, kBox, "(1.23, 1.24)-(2.0, 2.01) "},
      {"inside a triangle, rounded", {{1.234, 1.236}, {2.001, 2.005}}, kTriangle, "(1.23, 1.24)-(2.0, 2.01) "},
      {"a point in a triangle comes back unchanged", {{1.234, 1.236}, {1.234, 1.236}}, kTriangle,
       "(1.234, 1.236)-(1.234, 1.236) "},
      {"a diamond is its bounding box", {{0.1, 0.1}, {0.2, 0.2}}, ring({{0, 1}, {1, 0}, {2, 1}, {1, 2}}),
       "(0.1, 0.1)-(0.2, 0.2) "},
      {"crossing the box", {{-5, 5}, {15, 5}}, kBox, "(0.0, 5.0)-(10.0, 5.0) "},
      {"along an edge of a triangle", {{2, 2}, {5, 5}}, kTriangle, "(2.0, 2.0)-(5.0, 5.0) "},
      {"a box-like triangle is its box", {{1, 8}, {2, 9}}, ring({{0, 0}, {10, 0}, {0, 10}}), "(1.0, 8.0)-(2.0, 9.0) "},
      {"leaving and re-entering a concave ring", {{-1, 5}, {11, 5}}, kConcave, "(0.0, 5.0)-(3.0, 5.0) (7.0, 5.0)-(10.0, 5.0) "},
      {"outside", {{20, 20}, {30, 30}}, kTriangle, ""},
      {"a repeated first point changes nothing", {{-1, 5}, {11, 5}},
       ring({{0, 0}, {10, 0}, {10, 10}, {7, 10}, {7, 2}, {3, 2}, {3, 10}, {3, 10}, {0, 10}, {0, 0}}),
       "(0.0, 5.0)-(3.0, 5.0) (7.0, 5.0)-(10.0, 5.0) "},
  };
  for (const auto& c : cases) EXPECT_EQ(text(clipSegmentWithPolygonMask(c.segment, c.ring)), c.expected) << c.name;
}

TEST(PolygonMaskClipping, DepthIsInterpolatedAndRounded) {
  const auto pieces = clipSegmentWithPolygonMask({{-0.125, 5, 1.0}, {0.5, 5, 1.5}}, kConcave);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0].first.x, 0);
  EXPECT_EQ(*pieces[0].first.z, 1.1);  // 1.1 at x = 0 (1.0 + 0.2 · 0.5)
  const auto boxed = clipSegmentWithPolygonMask({{-0.125, 5, 1.25}, {0.5, 5, 1.25}}, ring({{-1, 0}, {1, 0}, {1, 9}, {-1, 9}}));
  EXPECT_EQ(boxed[0].first.x, -0.13);
  EXPECT_EQ(*boxed[0].first.z, 1.3);
  EXPECT_EQ((P{1, 2, std::nullopt}.lerp({3, 4, 5.0}, 0.5)), (P{2, 3, std::nullopt}));
}

TEST(PolygonMaskClipping, PointTests) {
  EXPECT_TRUE(pointInPolygonMask({0, 0}, kBox, true));
  EXPECT_FALSE(pointInPolygonMask({0, 0}, kBox, false));
  EXPECT_TRUE(pointInPolygonMask({3, 3}, kTriangle, true));
  EXPECT_TRUE(pointInPolygonMask({1.5, 5}, kTriangle, false));
  EXPECT_FALSE(pointInPolygonMask({5, 1}, kTriangle, true));
  EXPECT_FALSE(pointInPolygonMask({5, 5}, kConcave, true));
  EXPECT_TRUE(pointInPolygonMask({1, 5}, kConcave, false));
  EXPECT_FALSE(pointInPolygonMask({1, 5}, ring({{0, 0}, {1, 1}}), true));
}

}  // namespace
}  // namespace ostrel_common
