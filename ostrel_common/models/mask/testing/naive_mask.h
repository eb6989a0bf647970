#pragma once
// A dense one-byte-per-pixel mask with the plainest possible operations: the oracle the tiled
// mask is checked against on random masks.
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <ostream>
#include <random>
#include <tuple>
#include <vector>

#include "ostrel_common/models/mask/segmentation_mask_2d.h"

namespace ostrel_common {

inline void PrintTo(const Rect& r, std::ostream* os) {
  *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

inline void PrintTo(const Offset& o, std::ostream* os) { *os << "(" << o.x << ", " << o.y << ")"; }

}  // namespace ostrel_common

namespace ostrel_common::testing {

struct NaiveMask {
  int w = 0;
  int h = 0;
  std::vector<std::uint8_t> px;

  NaiveMask(int width, int height) : w(width), h(height), px(static_cast<std::size_t>(width) * height, 0) {}

  bool get(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && px[std::size_t(y) * w + x]; }
  void set(int x, int y, bool v) {
    if (x >= 0 && y >= 0 && x < w && y < h) px[std::size_t(y) * w + x] = v;
  }
  std::int64_t count() const { return std::count(px.begin(), px.end(), 1); }

  std::vector<std::int64_t> rle() const {
    std::vector<std::int64_t> out;
    if (w == 0 || h == 0) return out;
    std::uint8_t cur = 0;
    std::int64_t len = 0;
    for (std::uint8_t v : px) {
      if (v == cur) {
        ++len;
      } else {
        out.push_back(len);
        cur = v;
        len = 1;
      }
    }
    if (len > 0) out.push_back(len);
    return out;
  }

  // left, top, right, bottom (exclusive); all -1 when empty
  std::tuple<int, int, int, int> box() const {
    int l = w, t = h, r = -1, b = -1;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (get(x, y)) l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), b = std::max(b, y);
    if (r < 0) return {-1, -1, -1, -1};
    return {l, t, r + 1, b + 1};
  }

  SegmentationMask2D toMask() const { return SegmentationMask2D::fromBitmap(w, h, px); }

  static NaiveMask of(const SegmentationMask2D& m) {
    NaiveMask n(m.imageWidth(), m.imageHeight());
    n.px = m.toBitmap();
    return n;
  }

  // Random blobs: rectangles and discs of random size, some reaching past the edges.
  static NaiveMask random(int width, int height, std::mt19937& rng, int blobs = 6) {
    NaiveMask n(width, height);
    if (width == 0 || height == 0) return n;
    std::uniform_int_distribution<int> xs(-8, width + 8), ys(-8, height + 8);
    std::uniform_int_distribution<int> size(0, std::max(width, height) / 3 + 2);
    std::uniform_int_distribution<int> kind(0, 2);
    for (int i = 0; i < blobs; ++i) {
      const int cx = xs(rng), cy = ys(rng), s = size(rng), k = kind(rng);
      for (int y = cy - s; y <= cy + s; ++y)
        for (int x = cx - s; x <= cx + s; ++x) {
          const bool in = k == 0 ? true : k == 1 ? (x - cx) * (x - cx) + (y - cy) * (y - cy) <= s * s
                                                 : ((x + y) & 3) != 0;  // a patterned square
          if (in) n.set(x, y, true);
        }
    }
    return n;
  }
};

// The rectangles of a path built from addRect calls, as (left, top, right, bottom).
inline std::vector<std::tuple<double, double, double, double>> pathRects(const QPainterPath& path) {
  std::vector<std::tuple<double, double, double, double>> out;
  for (int i = 0; i < path.elementCount();) {
    double l = path.elementAt(i).x, r = l, t = path.elementAt(i).y, b = t;
    int j = i + 1;
    for (; j < path.elementCount() && !path.elementAt(j).isMoveTo(); ++j) {
      l = std::min(l, path.elementAt(j).x), r = std::max(r, path.elementAt(j).x);
      t = std::min(t, path.elementAt(j).y), b = std::max(b, path.elementAt(j).y);
    }
    out.emplace_back(l, t, r, b);
    i = j;
  }
  return out;
}

// Row-major runs of pixels for which `in` holds, as rectangles.
template <typename Pred>
std::vector<std::tuple<double, double, double, double>> runRects(int w, int h, Pred in) {
  std::vector<std::tuple<double, double, double, double>> out;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w;) {
      if (!in(x, y)) {
        ++x;
        continue;
      }
      int e = x;
      while (e < w && in(e, y)) ++e;
      out.emplace_back(x, y, e, y + 1);
      x = e;
    }
  return out;
}

}  // namespace ostrel_common::testing
