#include "ostrel_common/image/image_color_transformation_cubit.h"

#include <gtest/gtest.h>

namespace ostrel_common {
namespace {

using Matrix = std::array<double, 20>;
constexpr Matrix kIdentity{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};

void expectMatrix(const Matrix& actual, const Matrix& expected) {
  for (int i = 0; i < 20; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-12) << "entry " << i;
}

TEST(ImageColorTransformation, SingleAdjustmentsGiveTheirMatrices) {
  using S = ImageColorTransformationCubitState;
  struct Case {
    S::CopyArgs args;
    Matrix expected;
  };
  const std::vector<Case> cases{
      {{}, kIdentity},
      {{.brightness = 0.1}, {1, 0, 0, 0, 25.5, 0, 1, 0, 0, 25.5, 0, 0, 1, 0, 25.5, 0, 0, 0, 1, 0}},
      {{.contrast = 1}, {2, 0, 0, 0, -127.5, 0, 2, 0, 0, -127.5, 0, 0, 2, 0, -127.5, 0, 0, 0, 1, 0}},
      {{.exposure = 0.5}, {2, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 1, 0}},
      {{.saturation = -1},
       {0.2126, 0.7152, 0.0722, 0, 0, 0.2126, 0.7152, 0.0722, 0, 0, 0.2126, 0.7152, 0.0722, 0, 0, 0, 0, 0, 1, 0}},
      {{.gamma = 0.5, .shadows = 0.3, .highlights = -0.2}, kIdentity},
      // Exposure acts first: 2·R, then + 25.5.
      {{.brightness = 0.1, .exposure = 0.5}, {2, 0, 0, 0, 25.5, 0, 2, 0, 0, 25.5, 0, 0, 2, 0, 25.5, 0, 0, 0, 1, 0}},
      // Brightness before contrast: 2·(R + 25.5) − 127.5.
      {{.brightness = 0.1, .contrast = 1}, {2, 0, 0, 0, -76.5, 0, 2, 0, 0, -76.5, 0, 0, 2, 0, -76.5, 0, 0, 0, 1, 0}},
  };
  for (const auto& c : cases) expectMatrix(S{}.copyWith(c.args).rowMajorMatrix(), c.expected);
}

TEST(ImageColorTransformation, PresetsAndCachedMatrices) {
  ImageColorTransformationCubit cubit;
  cubit.setContrast(0.3);
  const auto& first = cubit.state().rowMajorMatrix();
  EXPECT_EQ(&first, &cubit.state().rowMajorMatrix());  // computed once per state
  ImageColorTransformationCubitState copy = cubit.state().copyWith({});
  EXPECT_EQ(copy, cubit.state());
  cubit.applyPreset(ImageColorPreset::nightScene);
  EXPECT_EQ(cubit.state().gamma, 0.7);
  EXPECT_EQ(cubit.state().shadows, 0.5);
  cubit.applyPreset(ImageColorPreset::none);
  EXPECT_EQ(cubit.state(), ImageColorTransformationCubitState{});
  EXPECT_EQ(presetState(ImageColorPreset::highContrast).highlights, 0.2);
  EXPECT_EQ(presetState(ImageColorPreset::lowLight).saturation, -0.1);
}

TEST(ImageColorTransformation, MatrixAppliedToPixelsClampsChannels) {
  QImage image(2, 1, QImage::Format_ARGB32);
  image.setPixel(0, 0, qRgba(100, 200, 10, 128));
  image.setPixel(1, 0, qRgba(250, 0, 0, 255));
  const auto m = ImageColorTransformationCubitState{}.copyWith({.brightness = 0.1}).rowMajorMatrix();
  const QImage out = applyColorMatrix(image, m);
  EXPECT_EQ(out.pixel(0, 0), qRgba(126, 226, 36, 128));  // 25.5 rounds up
  EXPECT_EQ(out.pixel(1, 0), qRgba(255, 26, 26, 255));
}

}  // namespace
}  // namespace ostrel_common
