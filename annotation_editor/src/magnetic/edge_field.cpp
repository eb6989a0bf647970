#include "annotation_editor/src/magnetic/edge_field.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ostrel_common/models/support/model_errors.h"

namespace annotation_editor {

EdgeField EdgeField::fromRgba(std::span<const std::uint8_t> bytes, int width, int height) {
  EdgeField field;
  field.width_ = std::max(width, 0);
  field.height_ = std::max(height, 0);
  const std::size_t count = static_cast<std::size_t>(field.width_) * field.height_;
  if (bytes.size() < count * 4) {
    throw ostrel_common::ArgumentError("EdgeField needs " + std::to_string(count * 4) + " RGBA bytes, got " +
                                       std::to_string(bytes.size()));
  }
  field.luminance_.resize(count);
  field.magnitude_.assign(count, 0.0f);
  field.directionX_.assign(count, 0.0f);
  field.directionY_.assign(count, 0.0f);
  for (std::size_t i = 0; i < count; ++i) {
    const auto* p = bytes.data() + i * 4;
    field.luminance_[i] = static_cast<float>((0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]) / 255.0);
  }
  const int w = field.width_;
  const int h = field.height_;
  const float* lum = field.luminance_.data();
  double largest = 1e-6;
  // The raw magnitude is kept at float precision, as it is stored, and normalised in place.
  float* magnitude = field.magnitude_.data();
  for (int y = 1; y <= h - 2; ++y) {
    const float* up = lum + static_cast<std::size_t>(y - 1) * w;
    const float* mid = up + w;
    const float* down = mid + w;
    for (int x = 1; x <= w - 2; ++x) {
      const double gx = (2.0 * mid[x + 1] + up[x + 1] + down[x + 1]) - (2.0 * mid[x - 1] + up[x - 1] + down[x - 1]);
      const double gy = (static_cast<double>(down[x - 1]) + 2.0 * down[x] + down[x + 1]) -
                        (static_cast<double>(up[x - 1]) + 2.0 * up[x] + up[x + 1]);
      const double g = std::sqrt(gx * gx + gy * gy);
      const std::size_t i = field.index(x, y);
      magnitude[i] = static_cast<float>(g);
      if (g > 1e-6) {
        field.directionX_[i] = static_cast<float>(gx / g);
        field.directionY_[i] = static_cast<float>(gy / g);
      }
      largest = std::max(largest, g);
    }
  }
  for (std::size_t i = 0; i < count; ++i) magnitude[i] = static_cast<float>(std::min(magnitude[i] / largest, 1.0));
  return field;
}

EdgeField EdgeField::fromImage(const QImage& image) {
  if (image.isNull()) throw ostrel_common::StateError("EdgeField: the image has no pixel bytes");
  const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(rgba.width()) * rgba.height() * 4);
  for (int y = 0; y < rgba.height(); ++y) {
    std::copy_n(rgba.constScanLine(y), static_cast<std::size_t>(rgba.width()) * 4,
                bytes.data() + static_cast<std::size_t>(y) * rgba.width() * 4);
  }
  return fromRgba(bytes, rgba.width(), rgba.height());
}

}  // namespace annotation_editor
