#include "ostrel_common/paint/paint_utils.h"

#include <gtest/gtest.h>

namespace ostrel_common {
namespace {

double lightness(const QColor& c) { return (std::max({c.redF(), c.greenF(), c.blueF()}) + std::min({c.redF(), c.greenF(), c.blueF()})) / 2; }

TEST(PaintUtils, HexColours) {
  EXPECT_EQ(colorFromHexString("#80ff0000"), QColor(255, 0, 0, 128));
  EXPECT_EQ(colorFromHexString("ff0000"), QColor(255, 0, 0, 255));
  EXPECT_EQ(colorFromHexString("ab#cdef"), QColor(0xab, 0xcd, 0xef));
  EXPECT_EQ(colorFromHexString("#fff"), std::nullopt);
  EXPECT_EQ(colorFromHexString(std::nullopt), std::nullopt);
  EXPECT_THROW(colorFromHexString("zz0000"), ColorFormatException);
}

TEST(PaintUtils, LightnessHoverAndPressColours) {
  EXPECT_NEAR(lightness(ColorExtension::getHoverColor(Qt::white)), 0.85, 1.0 / 255);
  EXPECT_NEAR(lightness(ColorExtension::getRippleColor(Qt::black)), 0.4, 1.0 / 255);
  // Luma exactly 128 is lightened.
  const QColor grey(128, 128, 128);
  EXPECT_GT(lightness(ColorExtension::getHoverColor(grey)), lightness(grey));
  const QColor red(200, 30, 30, 77);
  EXPECT_EQ(ColorExtension::lighten(ColorExtension::darken(red, 0), 0), red);
  EXPECT_EQ(ColorExtension::darken(red, 2).alpha(), 77);
  EXPECT_EQ(ColorExtension::darken(red, 2), QColor(0, 0, 0, 77));

  EXPECT_EQ(ColorExtension::inverted(Qt::white), QColor(Qt::black));
  QColor half = Qt::white;
  half.setAlphaF(0.5);
  EXPECT_EQ(ColorExtension::inverted(half).alphaF(), half.alphaF());
}

TEST(PaintUtils, PaintCopiesAndRectangles) {
  Paint paint;
  paint.strokeWidth = 3;
  paint.style = PaintingStyle::stroke;
  paint.strokeCap = Qt::RoundCap;
  paint.strokeJoin = Qt::BevelJoin;
  paint.strokeMiterLimit = 7;
  const Paint copy = PaintExtension::copyWith(paint, {.color = QColor(10, 20, 30)});
  EXPECT_EQ(copy.color, QColor(10, 20, 30));
  EXPECT_EQ(copy.strokeWidth, 3);
  EXPECT_EQ(copy.style, PaintingStyle::stroke);
  EXPECT_EQ(copy.strokeCap, Qt::RoundCap);
  EXPECT_EQ(copy.strokeJoin, Qt::BevelJoin);
  EXPECT_EQ(copy.strokeMiterLimit, 7);

  EXPECT_EQ(RectExtensions::intersectSafe(Rect::fromLTRB(0, 0, 10, 10), Rect::fromLTRB(10, 0, 20, 10)), std::nullopt);
  EXPECT_EQ(RectExtensions::intersectSafe(Rect::fromLTRB(0, 0, 10, 10), Rect::fromLTRB(5, 5, 20, 20)),
            Rect::fromLTRB(5, 5, 10, 10));
  EXPECT_EQ(RectExtensions::scaleFromCenter(Rect::fromLTRB(0, 0, 10, 20), 2), Rect::fromLTRB(-5, -10, 15, 30));
  const Rect empty = getWrappingRect({});
  EXPECT_TRUE(std::isinf(empty.left) && empty.left > 0 && std::isinf(empty.right) && empty.right < 0);
}

}  // namespace
}  // namespace ostrel_common
