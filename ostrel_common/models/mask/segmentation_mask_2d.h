#pragma once
// Binary pixel mask of one image. Two storage forms: sparse 64 x 64 one-byte tiles (created only
// when a pixel in them is set) and the compact run-length form masks arrive in from the server.
// Reads that can be answered from the run list (containsPixel, counting, bounding box, toRle,
// outline paths) keep the compact form; pixel reads through isSet and every write expand it.
//
// A mask is mutated in place by its owner on the UI thread. Reads are logically const but fill
// caches and may expand the storage, so a mask must not be shared across threads.
#include <QPainterPath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "ostrel_common/models/support/geometry_2d.h"

namespace ostrel_common {

// One 64 x 64 tile, row-major; a byte is 1 for a set pixel and 0 for an unset one.
struct MaskTile {
  static constexpr int kSize = 64;
  static constexpr int kBytes = kSize * kSize;
  alignas(64) std::uint8_t bytes[kBytes];
};

class SegmentationMask2D {
 public:
  // Run lengths in row-major pixel order, alternating unset and set, the first run unset.
  using RunList = std::vector<std::int64_t>;
  using TileMap = std::unordered_map<std::int64_t, std::unique_ptr<MaskTile>>;

  // A negative size is taken as 0. Given tiles are normalised (any non-zero byte becomes 1,
  // bytes outside the image become 0) and tiles whose key lies outside the image are dropped.
  SegmentationMask2D(int imageWidth, int imageHeight, std::optional<RunList> rleData = std::nullopt,
                     TileMap tiles = {}, std::int64_t version = 0);
  SegmentationMask2D(SegmentationMask2D&&) noexcept = default;
  SegmentationMask2D& operator=(SegmentationMask2D&&) noexcept = default;
  // Copies are explicit (`copy`): two owners of one mask must be a deliberate choice.
  SegmentationMask2D(const SegmentationMask2D&) = delete;
  SegmentationMask2D& operator=(const SegmentationMask2D&) = delete;

  static SegmentationMask2D empty(int imageWidth, int imageHeight);
  static SegmentationMask2D full(int imageWidth, int imageHeight);
  // Nothing is validated or expanded here; negative runs later read as 0.
  static SegmentationMask2D fromRle(int imageWidth, int imageHeight, RunList runs);
  // Every pixel whose byte at y * width + x is non-zero is set. Throws std::out_of_range when
  // the bitmap is shorter than width * height bytes.
  static SegmentationMask2D fromBitmap(int imageWidth, int imageHeight,
                                       std::span<const std::uint8_t> bitmap);
  SegmentationMask2D copy() const;

  int imageWidth() const { return width_; }
  int imageHeight() const { return height_; }
  std::int64_t tilesPerRow() const { return tilesPerRow_; }
  std::int64_t version() const { return version_; }
  const TileMap& tiles() const { return tiles_; }
  const std::optional<RunList>& rleData() const { return rle_; }

  // --- reading -------------------------------------------------------------------------------
  bool isSet(int x, int y) const;
  bool containsPixel(int x, int y) const;
  std::int64_t setPixelCount() const;
  bool isNotEmpty() const { return setPixelCount() != 0; }
  // Exclusive right and bottom; absent when no pixel is set.
  std::optional<Rect> boundingBox() const;
  RunList toRle() const;
  std::vector<std::uint8_t> toBitmap() const;

  // Equality is by size and edit counter, not by pixels (see contentEquals).
  bool operator==(const SegmentationMask2D& other) const;
  std::size_t hashCode() const;

  // --- writing -------------------------------------------------------------------------------
  void setPixel(int x, int y, bool value);
  void clear();

  // --- set operations (masks of the receiver's size; another size throws ArgumentError) -------
  void unionWith(const SegmentationMask2D& other);
  void intersect(const SegmentationMask2D& other);
  void subtract(const SegmentationMask2D& other);
  bool contentEquals(const SegmentationMask2D& other) const;

  // --- raster drawing ------------------------------------------------------------------------
  // Even-odd scanline fill; rows sampled at y + 0.5, columns at integer x. Returns the rectangle
  // of all spans written, or absent when nothing was written.
  std::optional<Rect> fillPolygon(const std::vector<Offset>& points);
  // Returns the rectangle of the pixels actually unset, or absent when none was.
  std::optional<Rect> clearPolygon(const std::vector<Offset>& points);
  void fillCircle(int cx, int cy, int radius);
  void clearCircle(int cx, int cy, int radius);

  // --- morphology ----------------------------------------------------------------------------
  void dilate();
  void erode();
  SegmentationMask2D dilated(int radius) const;
  std::int64_t fillHoles();

  // --- outlines and label anchor -------------------------------------------------------------
  QPainterPath toPath() const;
  QPainterPath toBoundaryPath() const;
  QPainterPath toContourPath() const;
  void freezePathCache() { pathCacheFrozen_ = true; }
  void unfreezePathCache();
  bool isPathCacheFrozen() const { return pathCacheFrozen_; }
  std::optional<Offset> labelAnchor() const;

  // Half-open column range [start, end).
  struct IntRange {
    std::int64_t start = 0;
    std::int64_t end = 0;
    bool operator==(const IntRange&) const = default;
  };

 private:
  struct BoxI {  // inclusive pixel bounds
    std::int64_t minX, minY, maxX, maxY;
  };
  struct RowIntervals {
    std::int64_t row;
    std::vector<IntRange> ranges;
  };
  enum class PolygonMode { fill, clear };

  std::int64_t pixelCount() const { return static_cast<std::int64_t>(width_) * height_; }
  bool inImage(std::int64_t x, std::int64_t y) const {
    return x >= 0 && y >= 0 && x < width_ && y < height_;
  }
  std::int64_t tileKey(std::int64_t x, std::int64_t y) const {
    return (y >> 6) * tilesPerRow_ + (x >> 6);
  }

  void ensureTiles_() const;
  bool getPixel_(std::int64_t x, std::int64_t y) const;
  void setPixelInternal_(std::int64_t x, std::int64_t y, bool value);
  void invalidateCaches_();
  void invalidateCachesKeepBoundingBox_();
  void expandBoundingBox_(std::int64_t minX, std::int64_t minY, std::int64_t maxX,
                          std::int64_t maxY);
  void dropRunList_() const;
  std::optional<BoxI> boundingBoxI_() const;
  void normaliseTiles_();
  void requireSameSize_(const SegmentationMask2D& other) const;

  std::optional<Rect> rasterPolygon_(const std::vector<Offset>& points, PolygonMode mode);
  void rasterCircle_(int cx, int cy, int radius, bool value);
  bool dilateOnce_();
  bool erodeOnce_();

  // Set intervals of every row that has any, rows ascending; from the run list in the run-length
  // state, else from the tiles inside the bounding box.
  std::vector<RowIntervals> allRowIntervals_() const;
  std::vector<RowIntervals> rowRangesFromRle_() const;

 public:
  // Range helpers of the outline code, exposed for their own tests.
  static std::vector<IntRange> subtractRanges(IntRange range, const std::vector<IntRange>& others);
  static std::vector<IntRange> mergeRanges(std::vector<IntRange> ranges);
  static std::int64_t isqrtCeil(std::int64_t n);

 private:
  int width_ = 0;
  int height_ = 0;
  std::int64_t tilesPerRow_ = 0;
  std::int64_t tileRows_ = 0;
  std::int64_t version_ = 0;
  mutable TileMap tiles_;
  mutable std::optional<RunList> rle_;

  mutable std::optional<QPainterPath> cachedPath_;
  mutable std::optional<QPainterPath> cachedBoundaryPath_;
  mutable std::optional<QPainterPath> cachedContourPath_;
  // Cumulative run ends of the current run list; rebuilt whenever that list is replaced.
  mutable std::vector<std::int64_t> rlePrefixSums_;
  mutable bool rlePrefixSumsValid_ = false;
  mutable std::optional<BoxI> cachedBoundingBox_;
  mutable std::optional<std::int64_t> cachedSetPixelCount_;
  mutable std::optional<Offset> cachedLabelAnchor_;
  bool pathCacheFrozen_ = false;

};

}  // namespace ostrel_common

template <>
struct std::hash<ostrel_common::SegmentationMask2D> {
  std::size_t operator()(const ostrel_common::SegmentationMask2D& m) const noexcept {
    return m.hashCode();
  }
};
