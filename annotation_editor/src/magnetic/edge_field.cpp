#include "annotation_editor/src/magnetic/edge_field.h"

#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>
#include <thread>

#include "ostrel_common/models/support/model_errors.h"

namespace annotation_editor {

namespace {

// The weighted channel terms of the luminance, one table per channel.
struct LuminanceTables {
  double r[256];
  double g[256];
  double b[256];
  LuminanceTables() {
    for (int v = 0; v < 256; ++v) {
      r[v] = 0.299 * v;
      g[v] = 0.587 * v;
      b[v] = 0.114 * v;
    }
  }
};

// Runs f(firstRow, endRow) over bands of rows on up to 8 threads; every row is computed the same
// way whichever band it falls in, so the result does not depend on the split.
template <typename F>
void forRowBands(int rows, F&& f) {
  const int threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
  if (threads == 1 || rows < 256) {
    f(0, rows);
    return;
  }
  std::vector<std::thread> workers;
  const int band = (rows + threads - 1) / threads;
  for (int first = band; first < rows; first += band) {
    workers.emplace_back([&f, first, rows, band] { f(first, std::min(first + band, rows)); });
  }
  f(0, std::min(band, rows));
  for (auto& worker : workers) worker.join();
}

// Uninitialised room for the four planes; the passes write every value, on the threads that
// will read them first. Large blocks are aligned for huge pages, which a 4K image's 130 MB
// would otherwise fault in 4 KB at a time.
float* allocatePlanes(std::size_t count) {
  constexpr std::size_t kHugePage = 2 << 20;
  const std::size_t bytes = 4 * count * sizeof(float);
  const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  void* block = std::aligned_alloc(kHugePage, rounded);
  if (!block) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
  madvise(block, rounded, MADV_HUGEPAGE);
#endif
  return static_cast<float*>(block);
}

}  // namespace

void EdgeField::FreeDeleter::operator()(float* p) const { std::free(p); }

EdgeField EdgeField::fromRgba(std::span<const std::uint8_t> bytes, int width, int height) {
  EdgeField field;
  field.width_ = std::max(width, 0);
  field.height_ = std::max(height, 0);
  const std::size_t count = static_cast<std::size_t>(field.width_) * field.height_;
  if (bytes.size() < count * 4) {
    throw ostrel_common::ArgumentError("EdgeField needs " + std::to_string(count * 4) + " RGBA bytes, got " +
                                       std::to_string(bytes.size()));
  }
  if (count == 0) return field;
  field.values_.reset(allocatePlanes(count));
  const int w = field.width_;
  const int h = field.height_;
  static const LuminanceTables tables;
  float* lum = field.plane(0);
  forRowBands(h, [&](int firstRow, int endRow) {
    const std::uint8_t* p = bytes.data() + static_cast<std::size_t>(firstRow) * w * 4;
    for (std::size_t i = static_cast<std::size_t>(firstRow) * w; i < static_cast<std::size_t>(endRow) * w; ++i, p += 4) {
      lum[i] = static_cast<float>((tables.r[p[0]] + tables.g[p[1]] + tables.b[p[2]]) / 255.0);
    }
  });

  // The raw magnitude is kept at float precision, as it is stored, and normalised in place.
  float* magnitude = field.plane(1);
  float* dirX = field.plane(2);
  float* dirY = field.plane(3);
  std::vector<double> largestOfBand(static_cast<std::size_t>(std::max(h, 1)), 1e-6);
  forRowBands(h, [&](int firstRow, int endRow) {
    double largest = 1e-6;
    for (int y = firstRow; y < endRow; ++y) {
      const std::size_t row = static_cast<std::size_t>(y) * w;
      // The outermost rows and columns have no gradient.
      const auto clearPixel = [&](std::size_t i) { magnitude[i] = dirX[i] = dirY[i] = 0.0f; };
      if (y == 0 || y == h - 1) {
        for (int x = 0; x < w; ++x) clearPixel(row + x);
        continue;
      }
      clearPixel(row);
      if (w > 1) clearPixel(row + w - 1);
      const float* up = lum + row - w;
      const float* mid = lum + row;
      const float* down = mid + w;
      for (int x = 1; x <= w - 2; ++x) {
        const double gx = (2.0 * mid[x + 1] + up[x + 1] + down[x + 1]) - (2.0 * mid[x - 1] + up[x - 1] + down[x - 1]);
        const double gy = (static_cast<double>(down[x - 1]) + 2.0 * down[x] + down[x + 1]) -
                          (static_cast<double>(up[x - 1]) + 2.0 * up[x] + up[x + 1]);
        const double g = std::sqrt(gx * gx + gy * gy);
        const bool hasDirection = g > 1e-6;
        magnitude[row + x] = static_cast<float>(g);
        dirX[row + x] = hasDirection ? static_cast<float>(gx / g) : 0.0f;
        dirY[row + x] = hasDirection ? static_cast<float>(gy / g) : 0.0f;
        largest = g > largest ? g : largest;
      }
    }
    largestOfBand[static_cast<std::size_t>(firstRow)] = largest;
  });
  double largest = 1e-6;
  for (double band : largestOfBand) largest = std::max(largest, band);
  forRowBands(h, [&](int firstRow, int endRow) {
    for (std::size_t i = static_cast<std::size_t>(firstRow) * w; i < static_cast<std::size_t>(endRow) * w; ++i) {
      magnitude[i] = static_cast<float>(std::min(magnitude[i] / largest, 1.0));
    }
  });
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
