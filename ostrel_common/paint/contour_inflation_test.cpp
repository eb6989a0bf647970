#include <gtest/gtest.h>

#include "ostrel_common/models/polygon/polyline2d.h"

namespace ostrel_common {
namespace {

TEST(ContourInflation, BandsPerSide) {
  const auto a = Polyline2dVertex::create({0, 0}), b = Polyline2dVertex::create({10, 0}), c = Polyline2dVertex::create({10, 10});
  // A straight side gives one closed band of the given width around it.
  const auto straight = Polyline2d::create({{a, b, {}, std::nullopt}}, Polyline2dType::complex, {a, b});
  const auto bands = inflatePolygonContour(*straight, 4);
  ASSERT_EQ(bands.size(), 1u);
  EXPECT_EQ(bands[0].boundingRect(), QRectF(0, -2, 10, 4));
  EXPECT_TRUE(bands[0].contains(QPointF(5, 1.9)));
  EXPECT_FALSE(bands[0].contains(QPointF(5, 2.1)));

  // A curved side becomes 16 chords; a curve collapsed onto one point gives none.
  const auto curved = Polyline2d::create({{b, c, {}, Polyline2dEdgeCurve{{15, 3}, {15, 7}}}}, Polyline2dType::complex, {b, c});
  EXPECT_EQ(inflatePolygonContour(*curved, 2).size(), 16u);
  const auto d = Polyline2dVertex::create({10, 0});
  const auto collapsed = Polyline2d::create({{b, d, {}, Polyline2dEdgeCurve{{10, 0}, {10, 0}}}}, Polyline2dType::complex, {b, d});
  EXPECT_TRUE(inflatePolygonContour(*collapsed, 2).empty());
}

}  // namespace
}  // namespace ostrel_common
