// Filled, boundary and contour paths of the set pixels, and the label anchor. Paths are built
// from per-row set intervals, taken from the run list when the mask is still compact so that
// drawing a mask never expands it.
#include <QRectF>
#include <algorithm>
#include <cmath>
#include <vector>

#include "ostrel_common/models/mask/mask_tile_ops.h"
#include "ostrel_common/models/mask/segmentation_mask_2d.h"

namespace ostrel_common {

using namespace mask_detail;

namespace {

void addRowRect(QPainterPath& path, std::int64_t start, std::int64_t end, std::int64_t row) {
  path.addRect(QRectF(static_cast<double>(start), static_cast<double>(row),
                      static_cast<double>(end - start), 1.0));
}

void addSegment(QPainterPath& path, double x0, double y0, double x1, double y1) {
  path.moveTo(x0, y0);
  path.lineTo(x1, y1);
}

using IntRange = SegmentationMask2D::IntRange;

// Horizontal edges of `row`'s intervals at height y that `other`'s intervals do not cover.
void addUncoveredEdges(QPainterPath& path, const std::vector<IntRange>& row,
                       const std::vector<IntRange>& other, double y) {
  std::size_t j = 0;
  for (const IntRange& r : row) {
    while (j < other.size() && other[j].end <= r.start) ++j;
    std::int64_t b = r.start;
    for (std::size_t k = j; k < other.size() && other[k].start < r.end; ++k) {
      if (b < other[k].start) addSegment(path, static_cast<double>(b), y, static_cast<double>(other[k].start), y);
      if (other[k].end > b) b = other[k].end;
    }
    if (b < r.end) addSegment(path, static_cast<double>(b), y, static_cast<double>(r.end), y);
  }
}

const std::vector<IntRange> kNoRanges;

}  // namespace

std::vector<SegmentationMask2D::IntRange> SegmentationMask2D::subtractRanges(
    IntRange range, const std::vector<IntRange>& others) {
  if (others.empty()) return {range};
  std::vector<IntRange> out;
  std::int64_t a = range.start;
  for (const IntRange& o : others) {
    if (o.end <= a) continue;
    if (o.start >= range.end) break;
    if (a < o.start) out.push_back({a, std::min(o.start, range.end)});
    a = std::max(a, o.end);
    if (a >= range.end) break;
  }
  if (a < range.end) out.push_back({a, range.end});
  return out;
}

std::vector<SegmentationMask2D::IntRange> SegmentationMask2D::mergeRanges(std::vector<IntRange> ranges) {
  if (ranges.empty()) return ranges;
  std::stable_sort(ranges.begin(), ranges.end(),
                   [](const IntRange& l, const IntRange& r) { return l.start < r.start; });
  std::vector<IntRange> out;
  IntRange current = ranges[0];
  for (std::size_t i = 1; i < ranges.size(); ++i) {
    if (ranges[i].start > current.end) {
      out.push_back(current);
      current = ranges[i];
    } else {
      current.end = std::max(current.end, ranges[i].end);
    }
  }
  out.push_back(current);
  return out;
}

std::int64_t SegmentationMask2D::isqrtCeil(std::int64_t n) {
  if (n <= 0) return 0;
  auto r = static_cast<std::int64_t>(std::sqrt(static_cast<double>(n)));
  if (r < 1) r = 1;
  while (r > 1 && (r - 1) * (r - 1) >= n) --r;
  while (r * r < n) ++r;
  return r;
}

std::vector<SegmentationMask2D::RowIntervals> SegmentationMask2D::rowRangesFromRle_() const {
  std::vector<RowIntervals> rows;
  const RunList& runs = *rle_;
  const std::int64_t total = pixelCount(), w = width_;
  auto rowEntry = [&rows](std::int64_t y) -> std::vector<IntRange>& {
    if (rows.empty() || rows.back().row != y) rows.push_back({y, {}});
    return rows.back().ranges;
  };
  std::int64_t idx = 0;
  for (std::size_t i = 0; i < runs.size() && idx < total; ++i) {
    const std::int64_t run = runs[i] < 0 ? 0 : runs[i];
    const std::int64_t end = run > total - idx ? total : idx + run;
    if (i & 1) {
      std::int64_t pos = idx;
      while (pos < end) {
        const std::int64_t y = pos / w, x = pos % w;
        const std::int64_t n = std::min(end - pos, w - x);
        rowEntry(y).push_back({x, x + n});
        pos += n;
      }
    }
    idx = end;
  }
  return rows;
}

std::vector<SegmentationMask2D::RowIntervals> SegmentationMask2D::allRowIntervals_() const {
  if (rle_ && tiles_.empty()) return rowRangesFromRle_();
  std::vector<RowIntervals> rows;
  const auto box = boundingBoxI_();
  if (!box) return rows;
  ensureTiles_();
  const std::int64_t x0 = box->minX, w = box->maxX - box->minX + 1;
  std::vector<std::uint8_t> line(w);
  TileCursor cursor(tiles_);
  for (std::int64_t y = box->minY; y <= box->maxY; ++y) {
    readRow(cursor, tilesPerRow_, y, x0, w, line.data());
    std::vector<IntRange> ranges;
    const int n = static_cast<int>(w);
    int i = findFirstNot(line.data(), 0, n, 0);
    while (i < n) {
      const int e = findFirstNot(line.data(), i, n, 1);
      ranges.push_back({x0 + i, x0 + e});
      i = e < n ? findFirstNot(line.data(), e, n, 0) : n;
    }
    if (!ranges.empty()) rows.push_back({y, std::move(ranges)});
  }
  return rows;
}

QPainterPath SegmentationMask2D::toPath() const {
  if (cachedPath_) return *cachedPath_;
  QPainterPath path;
  for (const RowIntervals& row : allRowIntervals_())
    for (const IntRange& r : row.ranges) addRowRect(path, r.start, r.end, row.row);
  cachedPath_ = path;
  return path;
}

QPainterPath SegmentationMask2D::toBoundaryPath() const {
  if (cachedBoundaryPath_) return *cachedBoundaryPath_;
  // A set pixel is on the boundary when a neighbour is unset or outside the image: per row,
  // the parts of each interval not covered by the row above or below, plus its end pixels.
  const std::vector<RowIntervals> rows = allRowIntervals_();
  QPainterPath path;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const std::int64_t y = rows[k].row;
    const bool hasAbove = k > 0 && rows[k - 1].row == y - 1;
    const bool hasBelow = k + 1 < rows.size() && rows[k + 1].row == y + 1;
    const std::vector<IntRange>& above = hasAbove ? rows[k - 1].ranges : kNoRanges;
    const std::vector<IntRange>& below = hasBelow ? rows[k + 1].ranges : kNoRanges;
    // Rows past the image edge count as unset: the first and last image rows see no row there.
    std::vector<IntRange> collected;
    for (const IntRange& r : rows[k].ranges) {
      for (const IntRange& p : subtractRanges(r, above)) collected.push_back(p);
      for (const IntRange& p : subtractRanges(r, below)) collected.push_back(p);
      collected.push_back({r.start, r.start + 1});
      if (r.end - r.start >= 2) collected.push_back({r.end - 1, r.end});
    }
    for (const IntRange& r : mergeRanges(std::move(collected))) addRowRect(path, r.start, r.end, y);
  }
  cachedBoundaryPath_ = path;
  return path;
}

QPainterPath SegmentationMask2D::toContourPath() const {
  if (cachedContourPath_) return *cachedContourPath_;
  const std::vector<RowIntervals> rows = allRowIntervals_();
  QPainterPath path;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const std::int64_t y = rows[k].row;
    const double top = static_cast<double>(y), bottom = static_cast<double>(y + 1);
    for (const IntRange& r : rows[k].ranges) {
      addSegment(path, static_cast<double>(r.start), top, static_cast<double>(r.start), bottom);
      addSegment(path, static_cast<double>(r.end), top, static_cast<double>(r.end), bottom);
    }
    const bool hasAbove = k > 0 && rows[k - 1].row == y - 1;
    const bool hasBelow = k + 1 < rows.size() && rows[k + 1].row == y + 1;
    addUncoveredEdges(path, rows[k].ranges, hasAbove ? rows[k - 1].ranges : kNoRanges, top);
    addUncoveredEdges(path, rows[k].ranges, hasBelow ? rows[k + 1].ranges : kNoRanges, bottom);
  }
  cachedContourPath_ = path;
  return path;
}

void SegmentationMask2D::unfreezePathCache() {
  pathCacheFrozen_ = false;
  cachedPath_.reset();
  cachedBoundaryPath_.reset();
  cachedContourPath_.reset();
}

std::optional<Offset> SegmentationMask2D::labelAnchor() const {
  if (cachedLabelAnchor_) return cachedLabelAnchor_;
  const auto box = boundingBoxI_();
  if (!box) return std::nullopt;
  const std::int64_t left = box->minX, top = box->minY;
  const std::int64_t w = box->maxX - left + 1, h = box->maxY - top + 1;
  if (w <= 0 || h <= 0) return std::nullopt;
  // At most about 40,000 samples, whatever the box's size.
  std::int64_t s = 1;
  const double area = static_cast<double>(w) * static_cast<double>(h);
  if (area > 40000.0) s = std::max<std::int64_t>(1, isqrtCeil(static_cast<std::int64_t>(std::ceil(area / 40000.0))));
  const std::int64_t cols = (w + s - 1) / s, rowsN = (h + s - 1) / s;
  ensureTiles_();
  std::vector<std::int64_t> grid(static_cast<std::size_t>(cols * rowsN), 0);
  auto at = [&](std::int64_t i, std::int64_t j) -> std::int64_t& { return grid[i * cols + j]; };
  TileCursor cursor(tiles_);
  for (std::int64_t i = 0; i < rowsN; ++i) {
    const std::int64_t y = top + s * i;
    const std::int64_t rowKey = (y >> 6) * tilesPerRow_, rowOff = (y & 63) * 64;
    for (std::int64_t j = 0; j < cols; ++j) {
      const std::int64_t x = left + s * j;
      const MaskTile* tile = cursor.find(rowKey + (x >> 6));
      if (!tile || !tile->bytes[rowOff + (x & 63)]) continue;
      std::int64_t v = cols + rowsN + 1;
      if (i > 0) v = std::min(v, at(i - 1, j) + 1);
      if (j > 0) v = std::min(v, at(i, j - 1) + 1);
      if (i == 0 || j == 0) v = std::min<std::int64_t>(v, 1);
      at(i, j) = v;
    }
  }
  std::int64_t best = 0, bestRow = 0, bestCol = 0;
  for (std::int64_t i = rowsN - 1; i >= 0; --i) {
    for (std::int64_t j = cols - 1; j >= 0; --j) {
      std::int64_t v = at(i, j);
      if (v == 0) continue;
      if (i < rowsN - 1) v = std::min(v, at(i + 1, j) + 1);
      if (j < cols - 1) v = std::min(v, at(i, j + 1) + 1);
      if (i == rowsN - 1 || j == cols - 1) v = std::min<std::int64_t>(v, 1);
      at(i, j) = v;
      if (v > best) {
        best = v;
        bestRow = i;
        bestCol = j;
      }
    }
  }
  Offset anchor{static_cast<double>(left), static_cast<double>(top)};
  if (best > 0) {
    const double half = static_cast<double>(s) / 2.0;
    anchor = Offset{static_cast<double>(left + s * bestCol) + half, static_cast<double>(top + s * bestRow) + half};
  }
  cachedLabelAnchor_ = anchor;
  return anchor;
}

}  // namespace ostrel_common
