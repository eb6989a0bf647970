#include "ostrel_common/models/box3/box3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ostrel_common {
namespace {

using V = Eigen::Vector3d;

TEST(Box3Test, CornersSizesAndText) {
  const Box3 b(V(1, 5, -2), V(3, 0, -7));
  EXPECT_EQ(b.min(), V(1, 0, -7));
  EXPECT_EQ(b.max(), V(3, 5, -2));
  EXPECT_EQ(Box3(V(0, 0, 0), V(2, 7, 3)).biggestSide(), 7);
  EXPECT_EQ(Box3(V(0, 0, 0), V(1, 2, 3)).toString(), "0.0:0.0:0.0:1.0:2.0:3.0");
  EXPECT_EQ(Box3(V(1e21, 1e-7, 0.5), V(1e21, 1e-7, 0.5)).toString(), "1e+21:1e-7:0.5:1e+21:1e-7:0.5");
  const Box3 zeros(V(0, -0.0, 0), V(-0.0, 0, 0));
  EXPECT_TRUE(std::signbit(zeros.min().x()));
  EXPECT_TRUE(std::signbit(zeros.min().y()));
  EXPECT_FALSE(std::signbit(zeros.max().x()));
  EXPECT_TRUE(std::isnan(Box3(V(NAN, 0, 0), V(1, 1, 1)).min().x()));
}

TEST(Box3Test, ContainsAndIntersects) {
  const Box3 b(V(0, 0, 0), V(1, 1, 1));
  EXPECT_TRUE(b.contains(1, 0.5, 0));
  EXPECT_FALSE(b.contains(1.0001, 0.5, 0));
  EXPECT_FALSE(b.contains(NAN, 0.5, 0.5));
  EXPECT_TRUE(b.intersects(Box3(V(1, 0, 0), V(2, 1, 1))));
  EXPECT_FALSE(b.intersects(Box3(V(0, 0, 1.01), V(1, 1, 2))));
  EXPECT_FALSE(b.intersects(Box3(V(NAN, 0, 0), V(1, 1, 1))));
}

TEST(Box3Test, FinitenessAndTranslation) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_FALSE(Box3(V(0, 0, 0), V(inf, 1, 1)).isFinite());
  EXPECT_TRUE(Box3(V(0, NAN, 0), V(1, 1, 1)).isFinite());
  Box3 b(V(0, 0, 0), V(2, 4, 6));
  const V before = b.center();
  EXPECT_EQ(b.sizeY(), 4);
  b.translate(V(1, 1, 1));
  EXPECT_EQ(b.center() - before, V(1, 1, 1));
  EXPECT_EQ(b.sizeY(), 4);
  Box3 copy = b.clone();
  copy.translate(V(5, 0, 0));
  EXPECT_EQ(b.min(), V(1, 1, 1));
}

}  // namespace
}  // namespace ostrel_common
