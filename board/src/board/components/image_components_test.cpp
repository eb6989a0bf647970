#include "board/src/board/components/image_components.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace board {
namespace {

QImage grey(int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  image.fill(QColor(100, 100, 100));
  return image;
}

QColor paintedPixel(const BoardComponent& component) {
  QImage target(4, 4, QImage::Format_ARGB32_Premultiplied);
  target.fill(Qt::transparent);
  QPainter painter(&target);
  const BoardTransformation t(Matrix4::identity(), WidgetAndWindowSize{QRectF(0, 0, 4, 4), QSizeF(4, 4)});
  component.paint(painter, BoardPaintContext{nullptr, &t, QSizeF(4, 4), nullptr});
  painter.end();
  return target.pixelColor(1, 1);
}

TEST(ImageComponents, AdjustmentsOfTheStateHolderAreApplied) {
  auto colors = std::make_shared<ostrel_common::ImageColorTransformationCubit>();
  const TransformablePreLoadedImageComponent adjusted(grey(4, 4), colors);
  const PreLoadedImageComponent plain(grey(4, 4), QPointF(0, 0), -50);
  EXPECT_EQ(paintedPixel(plain), QColor(100, 100, 100));
  EXPECT_EQ(paintedPixel(adjusted), QColor(100, 100, 100));
  colors->setBrightness(0.5);
  EXPECT_GT(paintedPixel(adjusted).red(), 100);
  EXPECT_EQ(paintedPixel(plain), QColor(100, 100, 100));
  colors->applyPreset(ostrel_common::ImageColorPreset::none);
  EXPECT_EQ(paintedPixel(adjusted), QColor(100, 100, 100));
}

TEST(ImageComponents, WrappingRectanglesAndEquality) {
  const auto colors = std::make_shared<ostrel_common::ImageColorTransformationCubit>();
  const QImage big = grey(4000, 3000);
  EXPECT_EQ(TransformablePreLoadedImageComponent(big, colors).rectForViewportComputation(), QRectF(0, 0, 4000, 3000));
  EXPECT_EQ(PreLoadedImageComponent(grey(10, 20), QPointF(5, 6), 3).rectForViewportComputation(), QRectF(5, 6, 10, 20));
  // The same decoded picture compares equal; another picture of the same size does not.
  EXPECT_TRUE(TransformablePreLoadedImageComponent(big, colors).equals(TransformablePreLoadedImageComponent(big, colors)));
  EXPECT_FALSE(TransformablePreLoadedImageComponent(big, colors).equals(TransformablePreLoadedImageComponent(grey(4000, 3000), colors)));
}

}  // namespace
}  // namespace board
