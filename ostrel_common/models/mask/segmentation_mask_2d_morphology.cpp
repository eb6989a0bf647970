// Grow, shrink, square dilation and hole filling. Each works only on the bounding box (plus
// its margin), row by row through small line buffers, so its cost follows the object's size.
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "ostrel_common/models/mask/mask_tile_ops.h"
#include "ostrel_common/models/mask/segmentation_mask_2d.h"

namespace ostrel_common {

using namespace mask_detail;

void SegmentationMask2D::dilate() {
  ensureTiles_();
  dilateOnce_();
}

void SegmentationMask2D::erode() {
  ensureTiles_();
  erodeOnce_();
}

bool SegmentationMask2D::dilateOnce_() {
  const auto box = boundingBoxI_();
  if (!box) return false;
  ensureTiles_();
  const std::int64_t x0 = std::max<std::int64_t>(box->minX - 1, 0);
  const std::int64_t x1 = std::min<std::int64_t>(box->maxX + 1, width_ - 1);
  const std::int64_t y0 = std::max<std::int64_t>(box->minY - 1, 0);
  const std::int64_t y1 = std::min<std::int64_t>(box->maxY + 1, height_ - 1);
  const std::int64_t w = x1 - x0 + 1;
  // Line buffers with one zero cell each side: columns x0 - 1 and x1 + 1 lie outside the box.
  std::vector<std::uint8_t> bufA(w + 2, 0), bufB(w + 2, 0), bufC(w + 2, 0), out(w);
  std::uint8_t *prev = bufA.data(), *cur = bufB.data(), *next = bufC.data();
  TileCursor cursor(tiles_);
  readRow(cursor, tilesPerRow_, y0, x0, w, cur + 1);
  if (y0 + 1 <= y1) readRow(cursor, tilesPerRow_, y0 + 1, x0, w, next + 1);
  for (std::int64_t y = y0; y <= y1; ++y) {
    std::uint8_t* o = out.data();
    for (std::int64_t i = 0; i < w; ++i) o[i] = cur[i] | cur[i + 1] | cur[i + 2] | prev[i + 1] | next[i + 1];
    writeRow(cursor, tilesPerRow_, y, x0, w, o);
    std::swap(prev, cur);
    std::swap(cur, next);
    if (y + 2 <= y1) readRow(cursor, tilesPerRow_, y + 2, x0, w, next + 1);
    else std::memset(next, 0, w + 2);
  }
  invalidateCaches_();
  return true;
}

bool SegmentationMask2D::erodeOnce_() {
  const auto box = boundingBoxI_();
  if (!box) return false;
  ensureTiles_();
  const std::int64_t x0 = box->minX, x1 = box->maxX, y0 = box->minY, y1 = box->maxY;
  const std::int64_t w = x1 - x0 + 1;
  // Neighbours outside the image count as set, those outside the box but inside the image are
  // unset.
  const std::uint8_t leftPad = x0 == 0 ? 1 : 0;
  const std::uint8_t rightPad = x1 == width_ - 1 ? 1 : 0;
  std::vector<std::uint8_t> bufA(w + 2), bufB(w + 2), bufC(w + 2), out(w);
  std::uint8_t *prev = bufA.data(), *cur = bufB.data(), *next = bufC.data();
  TileCursor cursor(tiles_);
  auto load = [&](std::uint8_t* buf, std::int64_t y) {
    if (y < 0 || y >= height_) std::memset(buf, 1, w + 2);
    else if (y < y0 || y > y1) std::memset(buf, 0, w + 2);
    else {
      readRow(cursor, tilesPerRow_, y, x0, w, buf + 1);
      buf[0] = leftPad;
      buf[w + 1] = rightPad;
    }
  };
  load(prev, y0 - 1);
  load(cur, y0);
  load(next, y0 + 1);
  bool changed = false;
  for (std::int64_t y = y0; y <= y1; ++y) {
    std::uint8_t* o = out.data();
    for (std::int64_t i = 0; i < w; ++i) o[i] = cur[i] & cur[i + 1] & cur[i + 2] & prev[i + 1] & next[i + 1];
    if (std::memcmp(o, cur + 1, w) != 0) {
      changed = true;
      writeRow(cursor, tilesPerRow_, y, x0, w, o);
    }
    std::swap(prev, cur);
    std::swap(cur, next);
    load(next, y + 2);
  }
  if (!changed) return false;
  invalidateCaches_();
  return true;
}

SegmentationMask2D SegmentationMask2D::dilated(int radius) const {
  if (radius < 1) return copy();
  const auto box = boundingBoxI_();
  if (!box) return empty(width_, height_);
  const std::int64_t r = radius;
  const std::int64_t x0 = std::max<std::int64_t>(box->minX - r, 0);
  const std::int64_t x1 = std::min<std::int64_t>(box->maxX + r, width_ - 1);
  const std::int64_t y0 = std::max<std::int64_t>(box->minY - r, 0);
  const std::int64_t y1 = std::min<std::int64_t>(box->maxY + r, height_ - 1);
  const std::int64_t w = x1 - x0 + 1, h = y1 - y0 + 1;
  ensureTiles_();

  // A pixel is marked when a set pixel lies within r columns (horizontal pass) of a row within
  // r rows (vertical pass). The horizontal pass widens each run of set pixels by r on both
  // sides; the vertical pass keeps, per column, how many rows of the sliding window
  // [y - r, y + r] have the column marked. Both are linear in the window, whatever the radius.
  TileCursor cursor(tiles_);
  std::vector<std::uint8_t> widened(static_cast<std::size_t>(w * h), 0);
  std::vector<std::uint8_t> line(w);
  const int n = static_cast<int>(w);
  for (std::int64_t y = 0; y < h; ++y) {
    readRow(cursor, tilesPerRow_, y0 + y, x0, w, line.data());
    std::uint8_t* out = widened.data() + y * w;
    int i = findFirstNot(line.data(), 0, n, 0);
    while (i < n) {
      const int e = findFirstNot(line.data(), i, n, 1);
      const std::int64_t from = std::max<std::int64_t>(i - r, 0);
      const std::int64_t to = std::min<std::int64_t>(e + r, w);
      std::memset(out + from, 1, to - from);
      i = e < n ? findFirstNot(line.data(), e, n, 0) : n;
    }
  }

  SegmentationMask2D result = empty(width_, height_);
  result.ensureTiles_();
  TileCursor out(result.tiles_);
  std::vector<std::uint8_t> zeros(w, 0), marked(w);
  bool any = false;
  // Counts never exceed the rows of the window, so 16 bits suffice for most windows and let the
  // compiler process twice as many columns per instruction.
  auto verticalPass = [&](auto counterType) {
    using Count = decltype(counterType);
    std::vector<Count> counts(w, 0);
    auto rowAt = [&](std::int64_t row) { return row >= 0 && row < h ? widened.data() + row * w : zeros.data(); };
    for (std::int64_t row = 0; row < std::min<std::int64_t>(r, h); ++row) {
      const std::uint8_t* b = rowAt(row);
      for (std::int64_t x = 0; x < w; ++x) counts[x] = static_cast<Count>(counts[x] + b[x]);
    }
    for (std::int64_t y = 0; y < h; ++y) {
      const std::uint8_t* in = rowAt(y + r);
      const std::uint8_t* gone = rowAt(y - r - 1);
      Count* c = counts.data();
      std::uint8_t* m = marked.data();
      for (std::int64_t x = 0; x < w; ++x) {
        c[x] = static_cast<Count>(c[x] + in[x] - gone[x]);
        m[x] = c[x] != 0;
      }
      if (!anyNonZero(m, static_cast<std::size_t>(w))) continue;
      any = true;
      writeRow(out, result.tilesPerRow_, y0 + y, x0, w, m);
    }
  };
  if (h <= 65535) verticalPass(std::uint16_t{});
  else verticalPass(std::uint32_t{});
  if (any) result.invalidateCaches_();
  return result;
}

std::int64_t SegmentationMask2D::fillHoles() {
  const auto box = boundingBoxI_();
  if (!box) return 0;
  ensureTiles_();
  const std::int64_t left = box->minX, top = box->minY;
  const std::int64_t w = box->maxX - left + 1, h = box->maxY - top + 1;

  // The background is worked on as runs of unset pixels per row of the box: runs in adjacent
  // rows that share a column are connected (the four axis neighbours), and every run touching
  // the box's border is outside the object. The remaining runs are the holes. Work and memory
  // follow the number of runs, not of pixels.
  struct Run {
    std::int64_t start, end;  // columns relative to the box, end exclusive
  };
  std::vector<Run> runs;
  std::vector<std::size_t> rowStart(static_cast<std::size_t>(h) + 1, 0);
  std::vector<std::uint8_t> line(w);
  TileCursor cursor(tiles_);
  const int n = static_cast<int>(w);
  for (std::int64_t y = 0; y < h; ++y) {
    rowStart[y] = runs.size();
    readRow(cursor, tilesPerRow_, top + y, left, w, line.data());
    int i = findFirstNot(line.data(), 0, n, 1);
    while (i < n) {
      const int e = findFirstNot(line.data(), i, n, 0);
      runs.push_back({i, e});
      i = e < n ? findFirstNot(line.data(), e, n, 1) : n;
    }
  }
  rowStart[h] = runs.size();

  std::vector<std::size_t> parent(runs.size());
  for (std::size_t k = 0; k < parent.size(); ++k) parent[k] = k;
  auto find = [&parent](std::size_t k) {
    while (parent[k] != k) k = parent[k] = parent[parent[k]];
    return k;
  };
  for (std::int64_t y = 1; y < h; ++y) {
    std::size_t a = rowStart[y - 1], b = rowStart[y];
    const std::size_t aEnd = rowStart[y], bEnd = rowStart[y + 1];
    while (a < aEnd && b < bEnd) {
      if (runs[a].start < runs[b].end && runs[b].start < runs[a].end) {
        const std::size_t ra = find(a), rb = find(b);
        if (ra != rb) parent[std::max(ra, rb)] = std::min(ra, rb);
      }
      if (runs[a].end < runs[b].end) ++a;
      else ++b;
    }
  }
  std::vector<std::uint8_t> outside(runs.size(), 0);
  for (std::int64_t y = 0; y < h; ++y)
    for (std::size_t k = rowStart[y]; k < rowStart[y + 1]; ++k)
      if (y == 0 || y == h - 1 || runs[k].start == 0 || runs[k].end == w) outside[find(k)] = 1;

  std::int64_t count = 0;
  for (std::int64_t y = 0; y < h; ++y)
    for (std::size_t k = rowStart[y]; k < rowStart[y + 1]; ++k) {
      if (outside[find(k)]) continue;
      setRowRun(cursor, tilesPerRow_, top + y, left + runs[k].start, left + runs[k].end - 1, true);
      count += runs[k].end - runs[k].start;
    }
  if (count > 0) invalidateCaches_();
  return count;
}

}  // namespace ostrel_common
