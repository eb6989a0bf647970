// Polygon and disc rasterisation into the tiles.
#include <algorithm>
#include <cmath>
#include <vector>

#include "ostrel_common/models/mask/mask_tile_ops.h"
#include "ostrel_common/models/mask/segmentation_mask_2d.h"

namespace ostrel_common {

using namespace mask_detail;

namespace {

struct Edge {
  double x0, y0, x1, y1;  // as given: from vertex i to vertex i + 1
  double yLow, yHigh;
};

// Extent of a touched area, inclusive.
struct Touched {
  std::int64_t minX = 0, minY = 0, maxX = -1, maxY = -1;
  bool any = false;
  void add(std::int64_t x0, std::int64_t x1, std::int64_t y) {
    if (!any) {
      minX = x0, maxX = x1, minY = maxY = y;
      any = true;
      return;
    }
    minX = std::min(minX, x0);
    maxX = std::max(maxX, x1);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
  Rect rect() const {
    return Rect::fromLTRB(static_cast<double>(minX), static_cast<double>(minY),
                          static_cast<double>(maxX + 1), static_cast<double>(maxY + 1));
  }
};

inline double clampTo(double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

std::optional<Rect> SegmentationMask2D::fillPolygon(const std::vector<Offset>& points) {
  return rasterPolygon_(points, PolygonMode::fill);
}

std::optional<Rect> SegmentationMask2D::clearPolygon(const std::vector<Offset>& points) {
  return rasterPolygon_(points, PolygonMode::clear);
}

std::optional<Rect> SegmentationMask2D::rasterPolygon_(const std::vector<Offset>& points,
                                                       PolygonMode mode) {
  const std::size_t n = points.size();
  if (n < 3) return std::nullopt;
  if (mode == PolygonMode::clear && setPixelCount() == 0) return std::nullopt;
  // An image without pixels has no row or column to clamp to.
  if (width_ == 0 || height_ == 0) return std::nullopt;

  double minY = INFINITY, maxY = -INFINITY;
  for (const Offset& p : points) {
    if (std::isnan(p.y)) continue;
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  if (minY > maxY) return std::nullopt;  // every y was NaN
  const double lastRowD = static_cast<double>(height_ - 1);
  const auto firstRow = static_cast<std::int64_t>(clampTo(std::floor(minY), 0, lastRowD));
  const auto lastRow = static_cast<std::int64_t>(clampTo(std::ceil(maxY), 0, lastRowD));
  if (lastRow < firstRow) return std::nullopt;

  ensureTiles_();

  std::vector<Edge> edges;
  edges.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Offset& a = points[i];
    const Offset& b = points[(i + 1) % n];
    // A horizontal edge or one with a NaN end never crosses a sample line.
    if (!(a.y < b.y) && !(b.y < a.y)) continue;
    edges.push_back({a.x, a.y, b.x, b.y, std::min(a.y, b.y), std::max(a.y, b.y)});
  }
  std::sort(edges.begin(), edges.end(), [](const Edge& l, const Edge& r) { return l.yLow < r.yLow; });

  TileCursor cursor(tiles_);
  Touched touched;
  std::vector<const Edge*> active;
  std::vector<double> crossings;
  std::size_t nextEdge = 0;
  const double lastCol = static_cast<double>(width_ - 1);
  for (std::int64_t y = firstRow; y <= lastRow; ++y) {
    const double yc = static_cast<double>(y) + 0.5;
    while (nextEdge < edges.size() && edges[nextEdge].yLow <= yc) active.push_back(&edges[nextEdge++]);
    std::erase_if(active, [yc](const Edge* e) { return e->yHigh <= yc; });
    crossings.clear();
    for (const Edge* e : active) {
      if ((e->y0 <= yc && yc < e->y1) || (e->y1 <= yc && yc < e->y0)) {
        const double x = e->x0 + (yc - e->y0) / (e->y1 - e->y0) * (e->x1 - e->x0);
        if (!std::isnan(x)) crossings.push_back(x);
      }
    }
    if (crossings.size() < 2) continue;
    std::sort(crossings.begin(), crossings.end());
    for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
      const double left = crossings[k], right = crossings[k + 1];
      if (right < 0 || left > lastCol) continue;
      const auto start = static_cast<std::int64_t>(clampTo(std::ceil(left), 0, lastCol));
      const auto end = static_cast<std::int64_t>(clampTo(std::floor(right), 0, lastCol));
      if (end < start) continue;
      if (mode == PolygonMode::fill) {
        setRowRun(cursor, tilesPerRow_, y, start, end, true);
        touched.add(start, end, y);
        continue;
      }
      const std::int64_t rowKey = (y >> 6) * tilesPerRow_;
      const std::int64_t rowOff = (y & 63) * 64;
      for (std::int64_t x = start; x <= end;) {
        const std::int64_t pieceEnd = std::min(end, (x >> 6) * 64 + 63);
        if (MaskTile* tile = cursor.find(rowKey + (x >> 6))) {
          std::uint8_t* p = tile->bytes + rowOff + (x & 63);
          const int len = static_cast<int>(pieceEnd - x + 1);
          int first = 0, last = 0;
          if (byteExtent(p, len, first, last)) {
            std::memset(p, 0, len);
            touched.add(x + first, x + last, y);
          }
        }
        x = pieceEnd + 1;
      }
    }
  }
  if (!touched.any) return std::nullopt;
  if (mode == PolygonMode::fill) {
    expandBoundingBox_(touched.minX, touched.minY, touched.maxX, touched.maxY);
    invalidateCachesKeepBoundingBox_();
  } else {
    invalidateCaches_();
  }
  return touched.rect();
}

void SegmentationMask2D::fillCircle(int cx, int cy, int radius) { rasterCircle_(cx, cy, radius, true); }

void SegmentationMask2D::clearCircle(int cx, int cy, int radius) { rasterCircle_(cx, cy, radius, false); }

void SegmentationMask2D::rasterCircle_(int cx, int cy, int radius, bool value) {
  if (radius < 0) return;
  ensureTiles_();
  Touched touched;
  if (radius == 0) {
    if (!inImage(cx, cy)) return;
    setPixelInternal_(cx, cy, value);
    touched.add(cx, cx, cy);
  } else {
    const std::int64_t r = radius, x = cx, c = cy;
    const std::int64_t yStart = std::max<std::int64_t>(c - r, 0);
    const std::int64_t yEnd = std::min<std::int64_t>(c + r + 1, height_);
    TileCursor cursor(tiles_);
    for (std::int64_t y = yStart; y < yEnd; ++y) {
      const std::int64_t d = r * r - (y - c) * (y - c);
      auto h = static_cast<std::int64_t>(std::floor(std::sqrt(static_cast<double>(d))));
      while (h * h > d) --h;
      while ((h + 1) * (h + 1) <= d) ++h;
      const std::int64_t s = std::max<std::int64_t>(x - h, 0);
      const std::int64_t e = std::min<std::int64_t>(x + h, static_cast<std::int64_t>(width_) - 1);
      if (e < s) continue;
      setRowRun(cursor, tilesPerRow_, y, s, e, value);
      touched.add(s, e, y);
    }
    }
  if (value) {
    if (touched.any) expandBoundingBox_(touched.minX, touched.minY, touched.maxX, touched.maxY);
    invalidateCachesKeepBoundingBox_();
  } else {
    invalidateCaches_();
  }
}

}  // namespace ostrel_common
