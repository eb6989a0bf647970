#include "ostrel_common/image/image_color_transform.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ostrel_common/image/image_color_transformation_cubit.h"
#include "ostrel_telemetry/telemetry.h"
#include "platform/async/shared_future.h"

namespace ostrel_common {

namespace {

float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

float smoothstep(float e0, float e1, float x) {
  const float t = clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

using ShaderPtr = std::shared_ptr<const ImageColorTransformShader>;

QCoro::Task<ColorTransformProgram> builtInLoader() {
  ColorTransformProgram program = builtInColorTransform;
  co_return program;
}

struct ShaderSlot {
  ImageColorTransformShader::Loader loader = builtInLoader;
  std::optional<platform::SharedFuture<ShaderPtr>> pending;
  ShaderPtr loaded;
};

ShaderSlot& slot() {
  static ShaderSlot s;
  return s;
}

QCoro::Task<ShaderPtr> loadInternal() {
  try {
    auto loading = slot().loader();
    ColorTransformProgram program = co_await std::move(loading);
    if (!program) throw std::runtime_error("the program is empty");
    auto shader = std::make_shared<const ImageColorTransformShader>(std::move(program));
    slot().loaded = shader;
    co_return shader;
  } catch (const std::exception& e) {
    ostrel_telemetry::debugPrint(std::string("ImageColorTransformShader failed to load: ") + e.what());
    ostrel_telemetry::debugPrint(ostrel_telemetry::currentStackTrace());
  }
  co_return ShaderPtr{};
}

bool differs(double a, double b) { return !(a == b); }  // NaN differs from everything

}  // namespace

QRgb builtInColorTransform(QRgb pixel, const ColorTransformUniforms& u) {
  const float brightness = u[2], contrast = u[3], gamma = u[4], saturation = u[5], exposure = u[6], shadows = u[7],
              highlights = u[8];
  float c[3] = {qRed(pixel) / 255.0f, qGreen(pixel) / 255.0f, qBlue(pixel) / 255.0f};
  const float gain = std::exp2(2 * exposure);
  for (float& v : c) v = ((v * gain + brightness) - 0.5f) * (1 + contrast) + 0.5f;
  const float luma = 0.2126f * c[0] + 0.7152f * c[1] + 0.0722f * c[2];
  // Shadows lift (or sink) the dark half, highlights the bright half, both by luminance.
  const float toneShift = shadows * 0.5f * (1 - smoothstep(0.0f, 0.5f, luma)) +
                          highlights * 0.5f * smoothstep(0.5f, 1.0f, luma);
  for (float& v : c) {
    v = luma + (v - luma) * (1 + saturation) + toneShift;
    v = clamp01(v);
    if (gamma > 0 && gamma != 1 && std::isfinite(gamma)) v = std::pow(v, 1 / gamma);
  }
  return qRgba(int(std::lround(c[0] * 255)), int(std::lround(c[1] * 255)), int(std::lround(c[2] * 255)), qAlpha(pixel));
}

QImage ImageColorTransformShaderInstance::render() const {
  QImage out = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) line[x] = program(line[x], uniforms);
  }
  return out;
}

QCoro::Task<ShaderPtr> ImageColorTransformShader::load() {
  auto& s = slot();
  if (!s.pending) s.pending = platform::SharedFuture<ShaderPtr>::start(loadInternal());
  auto pending = *s.pending;
  auto waiting = pending.get();
  ShaderPtr shader = co_await std::move(waiting);
  co_return shader;
}

std::shared_ptr<const ImageColorTransformShader> ImageColorTransformShader::loaded() { return slot().loaded; }

void ImageColorTransformShader::resetForTesting(Loader loader) {
  slot() = ShaderSlot{};
  if (loader) slot().loader = std::move(loader);
}

ImageColorTransformShaderInstance ImageColorTransformShader::create(const QImage& image, QSizeF size, double brightness,
                                                                    double contrast, double exposure, double gamma,
                                                                    double highlights, double saturation,
                                                                    double shadows) const {
  ImageColorTransformShaderInstance instance;
  instance.program = program_;
  instance.image = image;
  instance.uniforms = {float(size.width()),  float(size.height()), float(brightness),
                       float(contrast),      float(gamma),         float(saturation),
                       float(exposure),      float(shadows),       float(highlights)};
  return instance;
}

bool ImageWithColorTransformationPainter::usesShader() const {
  return shader && (differs(gamma, 1) || differs(shadows, 0) || differs(highlights, 0));
}

void ImageWithColorTransformationPainter::paint(QPainter& painter) const {
  if (!image || image->isNull()) return;
  const QRectF bounds(0, 0, image->width(), image->height());
  if (usesShader()) {
    auto instance = shader->create(*image, bounds.size(), brightness, contrast, exposure, gamma, highlights, saturation,
                                   shadows);
    painter.drawImage(bounds, instance.render());
    return;
  }
  if (colorMatrix) {
    painter.drawImage(QPointF(0, 0), applyColorMatrix(*image, *colorMatrix));
  } else {
    painter.drawImage(QPointF(0, 0), *image);
  }
}

bool ImageWithColorTransformationPainter::shouldRepaint(const ImageWithColorTransformationPainter& old) const {
  return image != old.image || colorMatrix != old.colorMatrix || differs(brightness, old.brightness) ||
         differs(contrast, old.contrast) || differs(exposure, old.exposure) || differs(gamma, old.gamma) ||
         differs(highlights, old.highlights) || differs(saturation, old.saturation) || differs(shadows, old.shadows) ||
         shader != old.shader;
}

}  // namespace ostrel_common
