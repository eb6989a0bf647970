#pragma once
// Per-pixel luminance and normalised Sobel gradient of one image, computed once per image for
// magnetic drawing.
#include <QImage>
#include <cstdint>
#include <memory>
#include <span>

namespace annotation_editor {

class EdgeField {
 public:
  // Four bytes per pixel (R, G, B, A), row-major; alpha is ignored. Throws
  // ostrel_common::ArgumentError when there are fewer than width * height * 4 bytes.
  static EdgeField fromRgba(std::span<const std::uint8_t> bytes, int width, int height);
  // The decoded image's pixels; throws ostrel_common::StateError for an image without pixels.
  static EdgeField fromImage(const QImage& image);

  int width() const { return width_; }
  int height() const { return height_; }
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }

  std::span<const float> luminance() const { return {plane(0), count()}; }
  std::span<const float> magnitude() const { return {plane(1), count()}; }
  std::span<const float> directionX() const { return {plane(2), count()}; }
  std::span<const float> directionY() const { return {plane(3), count()}; }

 private:
  struct FreeDeleter {
    void operator()(float* p) const;
  };
  std::size_t count() const { return static_cast<std::size_t>(width_) * height_; }
  float* plane(int i) const { return values_.get() + static_cast<std::size_t>(i) * count(); }

  int width_ = 0;
  int height_ = 0;
  // The four planes (luminance, magnitude, direction x and y) in one block. Written once by the
  // construction and left uninitialised until then, as every value is set.
  std::unique_ptr<float[], FreeDeleter> values_;
};

}  // namespace annotation_editor
