// A 4K camera image drawn through the colour matrix of the display adjustments, against a plain
// per-pixel copy of the same image.
#include <benchmark/benchmark.h>

#include <QImage>
#include <cstring>

#include "ostrel_common/image/image_color_transformation_cubit.h"

namespace {

QImage frame() {
  QImage image(3840, 2160, QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) line[x] = qRgba(x & 0xff, y & 0xff, (x ^ y) & 0xff, 255);
  }
  return image;
}

void BM_PerPixelCopy(benchmark::State& state) {
  const QImage image = frame();
  QImage out(image.size(), image.format());
  for (auto _ : state) {
    for (int y = 0; y < image.height(); ++y) {
      const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      auto* to = reinterpret_cast<QRgb*>(out.scanLine(y));
      for (int x = 0; x < image.width(); ++x) to[x] = in[x];
    }
    benchmark::DoNotOptimize(out.constBits());
  }
}

void BM_ColorMatrix(benchmark::State& state) {
  const QImage image = frame();
  const auto matrix = ostrel_common::presetState(ostrel_common::ImageColorPreset::lowLight).rowMajorMatrix();
  for (auto _ : state) {
    QImage out = ostrel_common::applyColorMatrix(image, matrix);
    benchmark::DoNotOptimize(out.constBits());
  }
}

BENCHMARK(BM_PerPixelCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColorMatrix)->Unit(benchmark::kMillisecond);

}  // namespace
