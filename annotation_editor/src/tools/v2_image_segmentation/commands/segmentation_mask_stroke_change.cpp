#include "annotation_editor/src/tools/v2_image_segmentation/commands/segmentation_mask_stroke_change.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace annotation_editor {

namespace {

// Truncated toward zero and clamped; NaN reads as the lower bound.
int truncClamp(double value, int lo, int hi) {
  if (!(value == value)) return lo;
  const double t = std::trunc(value);
  if (t <= lo) return lo;
  if (t >= hi) return hi;
  return static_cast<int>(t);
}

}  // namespace

std::vector<std::int64_t> extractRegionRle(const ostrel_common::SegmentationMask2D& mask, const QRect& region) {
  std::vector<std::int64_t> runs;
  const int w = region.width();
  const int h = region.height();
  if (w <= 0 || h <= 0) return runs;
  (void)mask.isSet(0, 0);  // expands a run-length mask into tiles
  const auto& tiles = mask.tiles();
  const std::int64_t perRow = mask.tilesPerRow();
  std::vector<std::uint8_t> row(static_cast<std::size_t>(w));
  std::uint8_t current = 0;
  std::int64_t length = 0;
  const ostrel_common::MaskTile* cachedTile = nullptr;
  std::int64_t cachedKey = -1;
  for (int i = 0; i < h; ++i) {
    const int y = region.top() + i;
    std::fill(row.begin(), row.end(), 0);
    if (y >= 0 && y < mask.imageHeight()) {
      const int x0 = std::max(region.left(), 0);
      const int x1 = std::min(region.left() + w, mask.imageWidth());
      for (int x = x0; x < x1;) {
        const std::int64_t key = (static_cast<std::int64_t>(y) >> 6) * perRow + (x >> 6);
        const int tileEnd = std::min(((x >> 6) + 1) << 6, x1);
        if (key != cachedKey) {
          const auto it = tiles.find(key);
          cachedTile = it == tiles.end() ? nullptr : it->second.get();
          cachedKey = key;
        }
        if (cachedTile) {
          std::memcpy(row.data() + (x - region.left()), cachedTile->bytes + ((y & 63) << 6) + (x & 63),
                      static_cast<std::size_t>(tileEnd - x));
        }
        x = tileEnd;
      }
    }
    for (int j = 0; j < w; ++j) {
      if (row[j] == current) {
        ++length;
      } else {
        runs.push_back(length);
        current = row[j];
        length = 1;
      }
    }
  }
  runs.push_back(length);
  return runs;
}

void writeRegionRle(ostrel_common::SegmentationMask2D& mask, const QRect& region, const std::vector<std::int64_t>& runs) {
  const std::int64_t w = region.width();
  const std::int64_t total = w * region.height();
  if (w <= 0 || region.height() <= 0) return;
  std::int64_t index = 0;
  bool value = false;
  for (const auto run : runs) {
    const std::int64_t end = std::min(total, index + std::max<std::int64_t>(run, 0));
    for (; index < end; ++index) {
      mask.setPixel(static_cast<int>(region.left() + index % w), static_cast<int>(region.top() + index / w), value);
    }
    value = !value;
    if (index >= total) break;
  }
  // Runs that end early leave the rest of the rectangle clear.
  for (; index < total; ++index) {
    mask.setPixel(static_cast<int>(region.left() + index % w), static_cast<int>(region.top() + index / w), false);
  }
}

SegmentationMaskStrokeChange SegmentationMaskStrokeChange::fromCompletedStroke(
    const QRectF& dirtyRect, const ostrel_common::SegmentationMask2D& after,
    const ostrel_common::SegmentationMask2D& before) {
  const int w = before.imageWidth();
  const int h = before.imageHeight();
  SegmentationMaskStrokeChange change;
  if (w <= 0 || h <= 0) return change;
  // Left and top may reach the image's far edge, so a rectangle wholly right of or below the
  // image gives the empty change instead of a patch of the last column or row.
  const int left = truncClamp(dirtyRect.left(), 0, w);
  const int top = truncClamp(dirtyRect.top(), 0, h);
  const int right = truncClamp(dirtyRect.right(), 0, w);
  const int bottom = truncClamp(dirtyRect.bottom(), 0, h);
  if (right - left <= 0 || bottom - top <= 0) return change;
  change.region_ = QRect(left, top, right - left, bottom - top);
  change.beforeRle_ = extractRegionRle(before, change.region_);
  change.afterRle_ = extractRegionRle(after, change.region_);
  return change;
}

ostrel_common::SegmentationMask2D& SegmentationMaskStrokeChange::undo(ostrel_common::SegmentationMask2D& mask) const {
  if (isNotEmpty()) writeRegionRle(mask, region_, beforeRle_);
  return mask;
}

ostrel_common::SegmentationMask2D& SegmentationMaskStrokeChange::redo(ostrel_common::SegmentationMask2D& mask) const {
  if (isNotEmpty()) writeRegionRle(mask, region_, afterRle_);
  return mask;
}

}  // namespace annotation_editor
