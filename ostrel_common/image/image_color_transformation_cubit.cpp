#include "ostrel_common/image/image_color_transformation_cubit.h"

#include <algorithm>
#include <cmath>

namespace ostrel_common {

namespace {

using Matrix = std::array<double, 20>;

Matrix identity() { return {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0}; }

// a after b: the step b acts first. Both are 4 × 5 with an implicit fifth row (0 0 0 0 1).
Matrix compose(const Matrix& a, const Matrix& b) {
  Matrix out{};
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 5; ++c) {
      double v = c == 4 ? a[r * 5 + 4] : 0;
      for (int k = 0; k < 4; ++k) v += a[r * 5 + k] * b[k * 5 + c];
      out[r * 5 + c] = v;
    }
  }
  return out;
}

Matrix rgbScaleOffset(double scale, double offset) {
  return {scale, 0, 0, 0, offset, 0, scale, 0, 0, offset, 0, 0, scale, 0, offset, 0, 0, 0, 1, 0};
}

Matrix saturationMatrix(double s) {
  const double lr = 0.2126, lg = 0.7152, lb = 0.0722;
  const double t = 1 - s;
  return {lr * t + s, lg * t,     lb * t,     0, 0,  //
          lr * t,     lg * t + s, lb * t,     0, 0,  //
          lr * t,     lg * t,     lb * t + s, 0, 0,  //
          0,          0,          0,          1, 0};
}

}  // namespace

ImageColorTransformationCubitState ImageColorTransformationCubitState::copyWith(const CopyArgs& a) const {
  ImageColorTransformationCubitState s;
  s.brightness = a.brightness.value_or(brightness);
  s.contrast = a.contrast.value_or(contrast);
  s.gamma = a.gamma.value_or(gamma);
  s.saturation = a.saturation.value_or(saturation);
  s.exposure = a.exposure.value_or(exposure);
  s.shadows = a.shadows.value_or(shadows);
  s.highlights = a.highlights.value_or(highlights);
  return s;
}

const std::array<double, 20>& ImageColorTransformationCubitState::rowMajorMatrix() const {
  if (!matrix_) {
    Matrix m = identity();
    if (exposure != 0) m = compose(rgbScaleOffset(std::pow(2.0, 2 * exposure), 0), m);
    if (brightness != 0) m = compose(rgbScaleOffset(1, 255 * brightness), m);
    if (contrast != 0) {
      const double k = 1 + contrast;
      m = compose(rgbScaleOffset(k, 255 * (0.5 - 0.5 * k)), m);
    }
    if (saturation != 0) m = compose(saturationMatrix(1 + saturation), m);
    matrix_ = std::make_shared<const Matrix>(m);
  }
  return *matrix_;
}

ImageColorTransformationCubitState presetState(ImageColorPreset preset) {
  ImageColorTransformationCubitState s;
  switch (preset) {
    case ImageColorPreset::none: break;
    case ImageColorPreset::dayScene: s = s.copyWith({.contrast = 0.15, .saturation = 0.1}); break;
    case ImageColorPreset::nightScene:
      s = s.copyWith({.contrast = -0.1, .gamma = 0.7, .exposure = 0.2, .shadows = 0.5});
      break;
    case ImageColorPreset::lowLight:
      s = s.copyWith({.brightness = 0.1, .contrast = 0.1, .gamma = 0.5, .saturation = -0.1, .exposure = 0.4, .shadows = 0.7});
      break;
    case ImageColorPreset::highContrast:
      s = s.copyWith({.contrast = 0.4, .gamma = 0.9, .saturation = 0.15, .shadows = -0.2, .highlights = 0.2});
      break;
  }
  return s;
}

QImage applyColorMatrix(const QImage& source, const std::array<double, 20>& m) {
  QImage image = source.convertToFormat(QImage::Format_ARGB32);
  // Coefficients in 1/1024 steps keep the inner loop in integers. Every adjustment leaves alpha
  // as it is and never reads it into a colour, so only the colour rows are applied.
  std::array<std::int32_t, 15> k{};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) k[r * 5 + c] = std::int32_t(std::lround(m[r * 5 + c] * 1024));
    k[r * 5 + 4] = std::int32_t(std::lround(m[r * 5 + 4] * 1024)) + 512;  // + half a step: rounding
  }
  const auto channel = [](std::int32_t v) { return std::uint32_t(std::min(std::max(v >> 10, 0), 255)); };
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
    const int width = image.width();
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = line[x];
      const std::int32_t r = std::int32_t((p >> 16) & 0xff), g = std::int32_t((p >> 8) & 0xff), b = std::int32_t(p & 0xff);
      const std::uint32_t nr = channel(k[0] * r + k[1] * g + k[2] * b + k[4]);
      const std::uint32_t ng = channel(k[5] * r + k[6] * g + k[7] * b + k[9]);
      const std::uint32_t nb = channel(k[10] * r + k[11] * g + k[12] * b + k[14]);
      line[x] = (p & 0xff000000u) | (nr << 16) | (ng << 8) | nb;
    }
  }
  return image;
}

}  // namespace ostrel_common
