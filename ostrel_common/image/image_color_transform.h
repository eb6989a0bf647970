#pragma once
// Drawing a camera image with the user's display adjustments: through the 4 × 5 colour matrix
// while gamma, shadows and highlights are neutral, otherwise through the colour-transform
// program (nine float uniforms and the image), loaded once per process.
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class QPainter;

namespace ostrel_common {

// The colour-transform program: per pixel of the image (its colour and the texture coordinate
// in 0…1) with uniforms 0 width, 1 height, 2 brightness, 3 contrast, 4 gamma, 5 saturation,
// 6 exposure, 7 shadows, 8 highlights.
using ColorTransformUniforms = std::array<float, 9>;
using ColorTransformProgram = std::function<QRgb(QRgb pixel, const ColorTransformUniforms& u)>;

// The program the image views ship with; neutral uniforms (gamma 1, all others 0) keep every
// pixel unchanged.
QRgb builtInColorTransform(QRgb pixel, const ColorTransformUniforms& u);

// One instance of the program with its uniforms set and the image bound to sampler 0.
struct ImageColorTransformShaderInstance {
  ColorTransformProgram program;
  ColorTransformUniforms uniforms{};
  QImage image;
  // The image run through the program.
  QImage render() const;
};

class ImageColorTransformShader {
 public:
  using Loader = std::function<QCoro::Task<ColorTransformProgram>()>;
  explicit ImageColorTransformShader(ColorTransformProgram program) : program_(std::move(program)) {}

  // The first call starts loading the program; every later call waits for that same load. A
  // failed load yields null and is not retried.
  static QCoro::Task<std::shared_ptr<const ImageColorTransformShader>> load();
  // The loaded program, or null while loading, after a failure or before any load.
  static std::shared_ptr<const ImageColorTransformShader> loaded();
  // Tests replace the program loader and forget the process-wide result.
  static void resetForTesting(Loader loader);

  ImageColorTransformShaderInstance create(const QImage& image, QSizeF size, double brightness, double contrast,
                                           double exposure, double gamma, double highlights, double saturation,
                                           double shadows) const;

 private:
  ColorTransformProgram program_;
};

// The painter of an adjusted image, drawn at the origin in its own pixel size. Owners build it
// with the matrix alone while gamma, shadows and highlights are neutral, otherwise with all
// values and the loaded program (null falls back to the matrix).
struct ImageWithColorTransformationPainter {
  std::shared_ptr<const QImage> image;
  std::shared_ptr<const std::array<double, 20>> colorMatrix;
  double brightness = 0;
  double contrast = 0;
  double exposure = 0;
  double gamma = 1;
  double highlights = 0;
  double saturation = 0;
  double shadows = 0;
  std::shared_ptr<const ImageColorTransformShader> shader;

  // Whether this painter draws through the program.
  bool usesShader() const;
  void paint(QPainter& painter) const;
  bool shouldRepaint(const ImageWithColorTransformationPainter& old) const;
};

}  // namespace ostrel_common
