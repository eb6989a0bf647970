// Hot paths of the mask editors on 4K and 8K images, each beside memcpy / memset of the same
// number of pixels (one byte per pixel) so the figures read as a fraction of memory bandwidth.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "ostrel_common/models/mask/segmentation_mask_2d.h"

namespace {

using ostrel_common::Offset;
using ostrel_common::SegmentationMask2D;

void sizes(benchmark::internal::Benchmark* b) {
  b->Args({3840, 2160})->Args({7680, 4320})->Unit(benchmark::kMillisecond);
}

int W(const benchmark::State& s) { return static_cast<int>(s.range(0)); }
int H(const benchmark::State& s) { return static_cast<int>(s.range(1)); }

void pixels(benchmark::State& s) {
  s.SetBytesProcessed(static_cast<std::int64_t>(s.iterations()) * W(s) * H(s));
}

// A large blob with a textured edge: every tile of the image exists, most are full.
SegmentationMask2D bigBlob(int w, int h, int seed) {
  auto m = SegmentationMask2D::empty(w, h);
  std::vector<Offset> pts;
  for (int k = 0; k < 64; ++k) {
    const double a = 2 * M_PI * k / 64;
    const double r = 0.45 + 0.05 * std::sin(7 * a + seed);
    pts.push_back({w / 2.0 + r * w * 1.2 * std::cos(a), h / 2.0 + r * h * 1.2 * std::sin(a)});
  }
  m.fillPolygon(pts);
  return m;
}

// Irregular content: many small discs, so run lists are long.
SegmentationMask2D speckled(int w, int h) {
  auto m = SegmentationMask2D::empty(w, h);
  unsigned state = 12345;
  for (int k = 0; k < w * h / 2000; ++k) {
    state = state * 1103515245u + 12345u;
    const int x = static_cast<int>(state % static_cast<unsigned>(w));
    state = state * 1103515245u + 12345u;
    const int y = static_cast<int>(state % static_cast<unsigned>(h));
    m.fillCircle(x, y, 6 + static_cast<int>(state % 9));
  }
  return m;
}

void invalidate(SegmentationMask2D& m) {
  const bool v = m.isSet(0, 0);
  m.setPixel(0, 0, !v);
  m.setPixel(0, 0, v);
}

void BM_Memcpy(benchmark::State& s) {
  std::vector<std::uint8_t> a(static_cast<std::size_t>(W(s)) * H(s), 1), b(a.size());
  for (auto _ : s) {
    std::memcpy(b.data(), a.data(), a.size());
    benchmark::ClobberMemory();
  }
  pixels(s);
}
BENCHMARK(BM_Memcpy)->Apply(sizes);

void BM_Memset(benchmark::State& s) {
  std::vector<std::uint8_t> a(static_cast<std::size_t>(W(s)) * H(s));
  int v = 0;
  for (auto _ : s) {
    std::memset(a.data(), ++v & 1, a.size());
    benchmark::ClobberMemory();
  }
  pixels(s);
}
BENCHMARK(BM_Memset)->Apply(sizes);

void BM_Union(benchmark::State& s) {
  auto a = bigBlob(W(s), H(s), 0);
  auto b = bigBlob(W(s), H(s), 3);
  for (auto _ : s) a.unionWith(b);
  pixels(s);
}
BENCHMARK(BM_Union)->Apply(sizes);

void BM_Intersect(benchmark::State& s) {
  auto a = bigBlob(W(s), H(s), 0);
  auto b = bigBlob(W(s), H(s), 3);
  for (auto _ : s) a.intersect(b);
  pixels(s);
}
BENCHMARK(BM_Intersect)->Apply(sizes);

void BM_Subtract(benchmark::State& s) {
  auto a = bigBlob(W(s), H(s), 0);
  auto b = speckled(W(s), H(s));
  for (auto _ : s) a.subtract(b);
  pixels(s);
}
BENCHMARK(BM_Subtract)->Apply(sizes);

void BM_ContentEquals(benchmark::State& s) {
  auto a = bigBlob(W(s), H(s), 0);
  auto b = a.copy();
  for (auto _ : s) benchmark::DoNotOptimize(a.contentEquals(b));
  pixels(s);
}
BENCHMARK(BM_ContentEquals)->Apply(sizes);

void BM_ToRleBlob(benchmark::State& s) {
  auto m = bigBlob(W(s), H(s), 0);
  for (auto _ : s) benchmark::DoNotOptimize(m.toRle());
  pixels(s);
}
BENCHMARK(BM_ToRleBlob)->Apply(sizes);

void BM_ToRleSpeckled(benchmark::State& s) {
  auto m = speckled(W(s), H(s));
  for (auto _ : s) benchmark::DoNotOptimize(m.toRle());
  pixels(s);
  s.counters["runs"] = static_cast<double>(m.toRle().size());
}
BENCHMARK(BM_ToRleSpeckled)->Apply(sizes);

void BM_FromRleBlob(benchmark::State& s) {
  const auto runs = bigBlob(W(s), H(s), 0).toRle();
  for (auto _ : s) {
    auto m = SegmentationMask2D::fromRle(W(s), H(s), runs);
    benchmark::DoNotOptimize(m.isSet(1, 1));  // expands into tiles
  }
  pixels(s);
}
BENCHMARK(BM_FromRleBlob)->Apply(sizes);

void BM_FromRleSpeckled(benchmark::State& s) {
  const auto runs = speckled(W(s), H(s)).toRle();
  for (auto _ : s) {
    auto m = SegmentationMask2D::fromRle(W(s), H(s), runs);
    benchmark::DoNotOptimize(m.isSet(1, 1));
  }
  pixels(s);
}
BENCHMARK(BM_FromRleSpeckled)->Apply(sizes);

void BM_FillPolygon(benchmark::State& s) {
  auto m = SegmentationMask2D::empty(W(s), H(s));
  std::vector<Offset> pts;
  for (int k = 0; k < 1000; ++k) {  // a lasso-sized outline around most of the image
    const double a = 2 * M_PI * k / 1000;
    const double r = 0.48 + 0.02 * std::sin(13 * a);
    pts.push_back({W(s) / 2.0 + r * W(s) * 1.4 * std::cos(a), H(s) / 2.0 + r * H(s) * 1.4 * std::sin(a)});
  }
  for (auto _ : s) benchmark::DoNotOptimize(m.fillPolygon(pts));
  pixels(s);
}
BENCHMARK(BM_FillPolygon)->Apply(sizes);

void BM_FillCircle(benchmark::State& s) {
  auto m = SegmentationMask2D::empty(W(s), H(s));
  for (auto _ : s) m.fillCircle(W(s) / 2, H(s) / 2, W(s) / 2);
  pixels(s);
}
BENCHMARK(BM_FillCircle)->Apply(sizes);

void BM_BrushStroke(benchmark::State& s) {
  // 1000 dabs of a 41-pixel brush: the per-call overhead of the painting tool's hot path
  auto m = SegmentationMask2D::empty(W(s), H(s));
  for (auto _ : s)
    for (int k = 0; k < 1000; ++k) m.fillCircle(100 + k * (W(s) - 200) / 1000, H(s) / 2 + (k % 50), 20);
  s.SetItemsProcessed(static_cast<std::int64_t>(s.iterations()) * 1000);
}
BENCHMARK(BM_BrushStroke)->Apply(sizes);

void BM_Dilate(benchmark::State& s) {
  auto base = bigBlob(W(s), H(s), 0);
  auto m = base.copy();
  for (auto _ : s) {
    s.PauseTiming();
    m = base.copy();  // the old copy is freed outside the timed part
    s.ResumeTiming();
    m.dilate();
  }
  pixels(s);
}
BENCHMARK(BM_Dilate)->Apply(sizes);

void BM_Erode(benchmark::State& s) {
  auto base = bigBlob(W(s), H(s), 0);
  auto m = base.copy();
  for (auto _ : s) {
    s.PauseTiming();
    m = base.copy();  // the old copy is freed outside the timed part
    s.ResumeTiming();
    m.erode();
  }
  pixels(s);
}
BENCHMARK(BM_Erode)->Apply(sizes);

void BM_Dilated5(benchmark::State& s) {
  auto m = speckled(W(s), H(s));
  for (auto _ : s) benchmark::DoNotOptimize(m.dilated(5));
  pixels(s);
}
BENCHMARK(BM_Dilated5)->Apply(sizes);

void BM_FillHoles(benchmark::State& s) {
  // a ring of speckle-holed blob: one big hole plus many small ones
  auto base = bigBlob(W(s), H(s), 0);
  base.subtract(speckled(W(s), H(s)));
  base.fillCircle(W(s) / 2, H(s) / 2, H(s) / 2 - 10);
  base.clearCircle(W(s) / 2, H(s) / 2, H(s) / 4);
  base.subtract(speckled(W(s), H(s)));
  auto m = base.copy();
  for (auto _ : s) {
    s.PauseTiming();
    m = base.copy();  // the old copy is freed outside the timed part
    s.ResumeTiming();
    benchmark::DoNotOptimize(m.fillHoles());
  }
  pixels(s);
}
BENCHMARK(BM_FillHoles)->Apply(sizes);

void BM_SetPixelCount(benchmark::State& s) {
  auto m = bigBlob(W(s), H(s), 0);
  for (auto _ : s) {
    invalidate(m);
    benchmark::DoNotOptimize(m.setPixelCount());
  }
  pixels(s);
}
BENCHMARK(BM_SetPixelCount)->Apply(sizes);

void BM_BoundingBox(benchmark::State& s) {
  auto m = bigBlob(W(s), H(s), 0);
  for (auto _ : s) {
    invalidate(m);
    benchmark::DoNotOptimize(m.boundingBox());
  }
  pixels(s);
}
BENCHMARK(BM_BoundingBox)->Apply(sizes);

void BM_BoundingBoxFromRle(benchmark::State& s) {
  const auto runs = speckled(W(s), H(s)).toRle();
  for (auto _ : s) {
    auto m = SegmentationMask2D::fromRle(W(s), H(s), runs);
    benchmark::DoNotOptimize(m.boundingBox());
  }
  pixels(s);
}
BENCHMARK(BM_BoundingBoxFromRle)->Apply(sizes);

}  // namespace
