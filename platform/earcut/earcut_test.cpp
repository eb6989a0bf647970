#include "platform/earcut/earcut.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace platform {
namespace {

double ringArea(const std::vector<double>& c, std::size_t from, std::size_t to) {
  double s = 0;
  for (std::size_t i = from, j = to - 1; i < to; j = i++) s += (c[2 * j] + c[2 * i]) * (c[2 * j + 1] - c[2 * i + 1]);
  return std::fabs(s) / 2;
}

double trianglesArea(const std::vector<double>& c, const std::vector<std::uint32_t>& t) {
  double sum = 0;
  for (std::size_t k = 0; k < t.size(); k += 3) {
    const double ax = c[2 * t[k]], ay = c[2 * t[k] + 1];
    const double bx = c[2 * t[k + 1]], by = c[2 * t[k + 1] + 1];
    const double cx = c[2 * t[k + 2]], cy = c[2 * t[k + 2] + 1];
    sum += std::fabs((bx - ax) * (cy - ay) - (cx - ax) * (by - ay)) / 2;
  }
  return sum;
}

TEST(EarcutTest, ConcaveRings) {
  struct Case {
    const char* name;
    std::vector<double> coords;
    std::size_t triangles;
  } cases[] = {
      {"triangle", {0, 0, 1, 0, 0, 1}, 1},
      {"square", {0, 0, 10, 0, 10, 10, 0, 10}, 2},
      {"L shape", {0, 0, 4, 0, 4, 1, 1, 1, 1, 4, 0, 4}, 4},
      {"clockwise comb", {0, 0, 0, 3, 1, 3, 1, 1, 2, 1, 2, 3, 3, 3, 3, 0}, 6},
  };
  for (const auto& c : cases) {
    const auto t = earcut(c.coords);
    EXPECT_EQ(t.size(), 3 * c.triangles) << c.name;
    EXPECT_NEAR(trianglesArea(c.coords, t), ringArea(c.coords, 0, c.coords.size() / 2), 1e-9) << c.name;
    for (auto v : t) EXPECT_LT(v, c.coords.size() / 2) << c.name;
  }
}

TEST(EarcutTest, RingsWithHoles) {
  // A 10 × 10 square with a 2 × 2 hole and a 1 × 3 hole.
  std::vector<double> c = {0, 0, 10, 0, 10, 10, 0, 10, 2, 2, 4, 2, 4, 4, 2, 4, 6, 5, 7, 5, 7, 8, 6, 8};
  const std::uint32_t holes[] = {4, 8};
  const auto t = earcut(c, holes);
  EXPECT_NEAR(trianglesArea(c, t), 100 - 4 - 3, 1e-9);
  bool usesHoleVertex = false;
  for (auto v : t) usesHoleVertex |= v >= 4;
  EXPECT_TRUE(usesHoleVertex);
}

TEST(EarcutTest, StarPolygonsAreCoveredExactly) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> radius(1, 10);
  for (int round = 0; round < 50; ++round) {
    const int n = 5 + round * round;  // past 80 vertices the z-order hash is used
    std::vector<double> c;
    for (int i = 0; i < n; ++i) {
      const double a = 2 * M_PI * i / n, r = radius(rng);
      c.push_back(r * std::cos(a));
      c.push_back(r * std::sin(a));
    }
    const auto t = earcut(c);
    EXPECT_EQ(t.size(), static_cast<std::size_t>(3 * (n - 2))) << n;
    EXPECT_NEAR(trianglesArea(c, t), ringArea(c, 0, n), 1e-7) << n;
  }
}

TEST(EarcutTest, LargeRingWithManyHoles) {
  // A 100 × 100 square with a 9 × 9 grid of 4 × 4 square holes.
  std::vector<double> c = {0, 0, 100, 0, 100, 100, 0, 100};
  std::vector<std::uint32_t> holes;
  for (int i = 0; i < 9; ++i) {
    for (int j = 0; j < 9; ++j) {
      holes.push_back(static_cast<std::uint32_t>(c.size() / 2));
      const double x = 8 + i * 10, y = 8 + j * 10;
      for (double v : {x, y, x + 4, y, x + 4, y + 4, x, y + 4}) c.push_back(v);
    }
  }
  const auto t = earcut(c, holes);
  EXPECT_NEAR(trianglesArea(c, t), 10000 - 81 * 16, 1e-6);
}

TEST(EarcutTest, DegenerateInputGivesNoTrianglesAndNoCrash) {
  EXPECT_TRUE(earcut(std::vector<double>{}).empty());
  EXPECT_TRUE(earcut(std::vector<double>{0, 0, 1, 1}).empty());
  EXPECT_TRUE(earcut(std::vector<double>{0, 0, 1, 1, 2, 2, 3, 3}).empty());  // collinear
  EXPECT_TRUE(earcut(std::vector<double>{0, 0, 1, NAN, 0, 1}).empty());
  EXPECT_TRUE(earcut(std::vector<double>{0, 0, 1}).empty());
  const std::vector<double> square = {0, 0, 1, 0, 1, 1, 0, 1};
  const std::uint32_t badHoles[] = {9};
  EXPECT_TRUE(earcut(square, badHoles).empty());
  // Repeated points and a self-touching bow tie still finish.
  const std::vector<double> dup = {0, 0, 0, 0, 1, 0, 1, 1, 1, 1, 0, 1};
  EXPECT_NEAR(trianglesArea(dup, earcut(dup)), 1, 1e-9);
  const std::vector<double> bowTie = {0, 0, 2, 2, 2, 0, 0, 2};
  for (auto v : earcut(bowTie)) EXPECT_LT(v, 4u);
}

}  // namespace
}  // namespace platform
