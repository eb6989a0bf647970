#include "board/src/board/components/image_components.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <functional>

#include "platform/async/shared_future.h"
#include "platform/testing/qt_test_env.h"

namespace board {
namespace {

QImage grey(int w, int h, int level = 100) {
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  image.fill(QColor(level, level, level));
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

using ostrel_common::ColorTransformProgram;
using ostrel_common::ImageColorTransformationCubit;
using ostrel_common::ImageColorTransformShader;

TEST(ImageComponents, GammaShadowsAndHighlightsShowOnceTheProgramHasLoaded) {
  struct Case {
    const char* name;
    int level;
    std::function<void(ImageColorTransformationCubit&)> change;
    int expected;  // the grey level drawn through the program
  };
  const Case cases[] = {
      {"gamma", 100, [](auto& c) { c.setGamma(2.2); }, 167},
      {"shadows", 100, [](auto& c) { c.setShadows(0.5); }, 108},
      {"highlights", 200, [](auto& c) { c.setHighlights(-0.5); }, 162},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    int loads = 0;
    auto gate = platform::SharedFuture<void>::pending();
    ImageColorTransformShader::resetForTesting([&loads, gate]() -> QCoro::Task<ColorTransformProgram> {
      ++loads;
      auto waiting = gate.get();
      co_await std::move(waiting);
      ColorTransformProgram program = ostrel_common::builtInColorTransform;
      co_return program;
    });
    auto colors = std::make_shared<ImageColorTransformationCubit>();
    const TransformablePreLoadedImageComponent image(grey(4, 4, test.level), colors);
    const QColor plain(test.level, test.level, test.level);

    colors->setBrightness(0.1);
    colors->setContrast(0.2);
    paintedPixel(image);
    EXPECT_EQ(loads, 0) << "the matrix alone needs no program";
    colors->applyPreset(ostrel_common::ImageColorPreset::none);

    test.change(*colors);
    EXPECT_EQ(paintedPixel(image), plain) << "drawn through the matrix while the program loads";
    paintedPixel(image);
    EXPECT_EQ(loads, 1);

    gate.complete();
    ASSERT_TRUE(platform::testing::waitUntil([] { return ImageColorTransformShader::loaded() != nullptr; }, 2000));
    const QColor shown = paintedPixel(image);
    EXPECT_NEAR(shown.red(), test.expected, 1);
    EXPECT_EQ(shown.red(), shown.blue());
    EXPECT_EQ(loads, 1);

    colors->applyPreset(ostrel_common::ImageColorPreset::none);
    EXPECT_EQ(paintedPixel(image), plain) << "neutral values draw the picture as it is";
  }
  ImageColorTransformShader::resetForTesting({});
}

TEST(ImageComponents, AProgramThatFailsToLoadLeavesTheMatrix) {
  ImageColorTransformShader::resetForTesting([]() -> QCoro::Task<ColorTransformProgram> {
    throw std::runtime_error("missing asset");
    co_return ColorTransformProgram{};
  });
  auto colors = std::make_shared<ImageColorTransformationCubit>();
  const TransformablePreLoadedImageComponent image(grey(4, 4), colors);
  colors->setBrightness(0.2);
  const QColor brighter = paintedPixel(image);
  EXPECT_GT(brighter.red(), 100);
  colors->setGamma(2.2);
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::processEvents();
    EXPECT_EQ(paintedPixel(image), brighter);
  }
  ImageColorTransformShader::resetForTesting({});
}

}  // namespace
}  // namespace board
