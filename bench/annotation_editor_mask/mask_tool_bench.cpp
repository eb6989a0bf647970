// The mask tool on an 8K image: a brush stroke of 1,000 dabs of radius 20 painted and recorded
// for undo; the edge field of a 4K image and one livewire path query on it; the magnetic lasso's
// simplification of 10,000 points.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "annotation_editor/src/magnetic/edge_field.h"
#include "annotation_editor/src/magnetic/livewire_tracer.h"
#include "annotation_editor/src/magnetic/magnetic_lasso_session.h"
#include "annotation_editor/src/tools/v2_image_segmentation/testing/mask_tool_fixture.h"

namespace {

using namespace annotation_editor;
using namespace annotation_editor::testing;

void BM_BrushStroke1000DabsRadius20On8K(benchmark::State& state) {
  MaskToolFixture f({}, {}, {maskClass("Car")}, nullptr, QSize(7680, 4320));
  f.createMask();
  f.setBrushSize(41);
  for (auto _ : state) {
    f.editor->onPanStart(QPointF(1000, 2000), {});
    for (int i = 1; i < 1000; ++i) f.editor->onPanUpdate(QPointF(1000 + i, 2000), {});
    f.editor->onPanEnd();
    state.PauseTiming();
    state.counters["pixels"] = static_cast<double>(f.editedMask().setPixelCount());
    f.history->undo();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BrushStroke1000DabsRadius20On8K)->Unit(benchmark::kMillisecond);

// A street-like 4K picture: soft gradients with a few hard-edged shapes.
std::vector<std::uint8_t> sampleRgba(int w, int h) {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(w) * h * 4);
  std::mt19937 random(7);
  std::uniform_int_distribution<int> noise(0, 12);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const bool shape = std::hypot(x - w * 0.4, y - h * 0.5) < h * 0.2 || (x > w * 0.7 && y > h * 0.3);
      const int base = shape ? 200 : 40 + (x * 60) / w;
      auto* p = &bytes[(static_cast<std::size_t>(y) * w + x) * 4];
      p[0] = static_cast<std::uint8_t>(base + noise(random));
      p[1] = static_cast<std::uint8_t>(base);
      p[2] = static_cast<std::uint8_t>(base / 2);
      p[3] = 255;
    }
  }
  return bytes;
}

void BM_EdgeField4K(benchmark::State& state) {
  const auto bytes = sampleRgba(3840, 2160);
  for (auto _ : state) benchmark::DoNotOptimize(EdgeField::fromRgba(bytes, 3840, 2160));
}
BENCHMARK(BM_EdgeField4K)->Unit(benchmark::kMillisecond);

void BM_LivewirePathQuery4K(benchmark::State& state) {
  const auto field = EdgeField::fromRgba(sampleRgba(3840, 2160), 3840, 2160);
  const LivewireTracer tracer(field, LivewireConfig::forImage(3840, 2160, 1));
  // Along the round shape's rim, about 240 pixels apart.
  const QPointF start(3840 * 0.4 + 432, 1080);
  const QPointF end(3840 * 0.4 + 432 * std::cos(0.6), 1080 + 432 * std::sin(0.6));
  for (auto _ : state) benchmark::DoNotOptimize(tracer.trace(start, MagneticMode::edge, end));
}
BENCHMARK(BM_LivewirePathQuery4K)->Unit(benchmark::kMillisecond);

void BM_SimplifyPolyline10000Points(benchmark::State& state) {
  std::mt19937 random(3);
  std::normal_distribution<double> jitter(0, 0.7);
  std::vector<QPointF> points;
  for (int i = 0; i < 10'000; ++i) {
    const double a = i * 2 * M_PI / 10'000;
    points.emplace_back(1000 + 600 * std::cos(a) + jitter(random), 1000 + 400 * std::sin(3 * a) + jitter(random));
  }
  for (auto _ : state) benchmark::DoNotOptimize(simplifyPolyline(points, 1.0));
}
BENCHMARK(BM_SimplifyPolyline10000Points)->Unit(benchmark::kMillisecond);

}  // namespace
