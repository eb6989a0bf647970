#include "ostrel_common/models/mask/segmentation_mask_2d.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <stdexcept>

#include "ostrel_common/models/mask/mask_tile_ops.h"
#include "ostrel_common/models/support/model_errors.h"

namespace ostrel_common {

using namespace mask_detail;

namespace {

constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();

// Run lengths from outside input may be negative or huge: a negative run reads as 0 and sums
// saturate instead of overflowing.
inline std::int64_t runLength(std::int64_t run) { return run < 0 ? 0 : run; }

inline std::int64_t addSat(std::int64_t a, std::int64_t b) {
  return a > kInt64Max - b ? kInt64Max : a + b;
}

}  // namespace

SegmentationMask2D::SegmentationMask2D(int imageWidth, int imageHeight,
                                       std::optional<RunList> rleData, TileMap tiles,
                                       std::int64_t version)
    : width_(std::max(imageWidth, 0)),
      height_(std::max(imageHeight, 0)),
      tilesPerRow_((static_cast<std::int64_t>(width_) + 63) / 64),
      tileRows_((static_cast<std::int64_t>(height_) + 63) / 64),
      version_(version),
      tiles_(std::move(tiles)),
      rle_(std::move(rleData)) {
  if (!tiles_.empty()) normaliseTiles_();
}

void SegmentationMask2D::normaliseTiles_() {
  for (auto it = tiles_.begin(); it != tiles_.end();) {
    const std::int64_t key = it->first;
    if (!it->second || key < 0 || tilesPerRow_ == 0 || key / tilesPerRow_ >= tileRows_) {
      it = tiles_.erase(it);
      continue;
    }
    std::uint8_t* b = it->second->bytes;
    const std::int64_t tx = key % tilesPerRow_, ty = key / tilesPerRow_;
    const std::int64_t cols = std::min<std::int64_t>(64, width_ - tx * 64);
    const std::int64_t rows = std::min<std::int64_t>(64, height_ - ty * 64);
    for (std::int64_t r = 0; r < 64; ++r)
      for (std::int64_t c = 0; c < 64; ++c) {
        std::uint8_t& v = b[r * 64 + c];
        v = (r < rows && c < cols && v != 0) ? 1 : 0;
      }
    ++it;
  }
}

SegmentationMask2D SegmentationMask2D::empty(int imageWidth, int imageHeight) {
  SegmentationMask2D m(imageWidth, imageHeight);
  m.rle_ = RunList{m.pixelCount()};
  return m;
}

SegmentationMask2D SegmentationMask2D::full(int imageWidth, int imageHeight) {
  SegmentationMask2D m(imageWidth, imageHeight);
  m.rle_ = RunList{0, m.pixelCount()};
  return m;
}

SegmentationMask2D SegmentationMask2D::fromRle(int imageWidth, int imageHeight, RunList runs) {
  return SegmentationMask2D(imageWidth, imageHeight, std::move(runs));
}

SegmentationMask2D SegmentationMask2D::fromBitmap(int imageWidth, int imageHeight,
                                                  std::span<const std::uint8_t> bitmap) {
  SegmentationMask2D m = empty(imageWidth, imageHeight);
  const std::int64_t w = m.width_, h = m.height_;
  if (static_cast<std::uint64_t>(bitmap.size()) < static_cast<std::uint64_t>(w * h))
    throw std::out_of_range("bitmap holds fewer bytes than the mask has pixels");
  TileCursor cursor(m.tiles_);
  std::uint8_t row[64];
  for (std::int64_t y = 0; y < h; ++y) {
    const std::uint8_t* src = bitmap.data() + y * w;
    const std::int64_t rowKey = (y >> 6) * m.tilesPerRow_;
    const std::int64_t rowOff = (y & 63) * 64;
    for (std::int64_t x0 = 0; x0 < w; x0 += 64) {
      const std::int64_t n = std::min<std::int64_t>(64, w - x0);
      if (!anyNonZero(src + x0, static_cast<std::size_t>(n))) continue;
      for (std::int64_t i = 0; i < n; ++i) row[i] = src[x0 + i] != 0;
      std::memcpy(cursor.findOrCreate(rowKey + (x0 >> 6))->bytes + rowOff, row, n);
    }
  }
  m.dropRunList_();
  return m;
}

SegmentationMask2D SegmentationMask2D::copy() const {
  if (rle_ && tiles_.empty()) return SegmentationMask2D(width_, height_, *rle_, {}, version_);
  if (tiles_.empty()) return empty(width_, height_);
  TileMap copied;
  copied.reserve(tiles_.size());
  for (const auto& [key, tile] : tiles_) {
    auto t = std::make_unique_for_overwrite<MaskTile>();
    std::memcpy(t->bytes, tile->bytes, MaskTile::kBytes);
    copied.emplace(key, std::move(t));
  }
  SegmentationMask2D m(width_, height_);
  m.tiles_ = std::move(copied);  // already normal: skip the constructor's pass
  m.version_ = version_;
  return m;
}

// --- state changes ------------------------------------------------------------------------------

void SegmentationMask2D::dropRunList_() const {
  rle_.reset();
  rlePrefixSums_.clear();
  rlePrefixSums_.shrink_to_fit();
  rlePrefixSumsValid_ = false;
}

void SegmentationMask2D::ensureTiles_() const {
  if (!tiles_.empty() || !rle_) return;
  const RunList& runs = *rle_;
  const std::int64_t total = pixelCount();
  if (runs.size() == 1 && runs[0] == total) return;  // untouched empty mask stays compact
  TileCursor cursor(tiles_);
  const std::int64_t w = width_;
  std::int64_t idx = 0;
  for (std::size_t i = 0; i < runs.size() && idx < total; ++i) {
    const std::int64_t run = runLength(runs[i]);
    if (i & 1) {
      std::int64_t pos = idx;
      const std::int64_t end = std::min(addSat(idx, run), total);
      while (pos < end) {
        const std::int64_t y = pos / w, x = pos % w;
        const std::int64_t n = std::min(end - pos, w - x);
        setRowRun(cursor, tilesPerRow_, y, x, x + n - 1, true);
        pos += n;
      }
    }
    idx = addSat(idx, run);
  }
  dropRunList_();
}

void SegmentationMask2D::invalidateCaches_() {
  cachedBoundingBox_.reset();
  invalidateCachesKeepBoundingBox_();
}

void SegmentationMask2D::invalidateCachesKeepBoundingBox_() {
  if (!pathCacheFrozen_) {
    cachedPath_.reset();
    cachedBoundaryPath_.reset();
    cachedContourPath_.reset();
  }
  cachedSetPixelCount_.reset();
  cachedLabelAnchor_.reset();
  dropRunList_();
  ++version_;
}

void SegmentationMask2D::expandBoundingBox_(std::int64_t minX, std::int64_t minY,
                                            std::int64_t maxX, std::int64_t maxY) {
  if (!cachedBoundingBox_) return;
  BoxI& b = *cachedBoundingBox_;
  b.minX = std::min(b.minX, minX);
  b.minY = std::min(b.minY, minY);
  b.maxX = std::max(b.maxX, maxX);
  b.maxY = std::max(b.maxY, maxY);
}

void SegmentationMask2D::requireSameSize_(const SegmentationMask2D& other) const {
  // Tile keys only line up between masks of one size; combining others would scramble pixels.
  if (other.width_ != width_ || other.height_ != height_)
    throw ArgumentError("masks of different sizes cannot be combined");
}

// --- pixels -------------------------------------------------------------------------------------

bool SegmentationMask2D::getPixel_(std::int64_t x, std::int64_t y) const {
  auto it = tiles_.find(tileKey(x, y));
  return it != tiles_.end() && it->second->bytes[((y & 63) << 6) | (x & 63)] != 0;
}

void SegmentationMask2D::setPixelInternal_(std::int64_t x, std::int64_t y, bool value) {
  const std::int64_t key = tileKey(x, y);
  auto it = tiles_.find(key);
  if (it == tiles_.end()) {
    if (!value) return;
    it = tiles_.emplace(key, std::make_unique<MaskTile>()).first;
  }
  it->second->bytes[((y & 63) << 6) | (x & 63)] = value ? 1 : 0;
}

bool SegmentationMask2D::isSet(int x, int y) const {
  if (!inImage(x, y)) return false;
  ensureTiles_();
  return getPixel_(x, y);
}

bool SegmentationMask2D::containsPixel(int x, int y) const {
  if (!inImage(x, y)) return false;
  if (!rle_ || !tiles_.empty()) return getPixel_(x, y);
  const RunList& runs = *rle_;
  if (!rlePrefixSumsValid_) {
    rlePrefixSums_.resize(runs.size());
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) rlePrefixSums_[i] = sum = addSat(sum, runLength(runs[i]));
    rlePrefixSumsValid_ = true;
  }
  const std::int64_t idx = static_cast<std::int64_t>(x) + static_cast<std::int64_t>(y) * width_;
  const auto i = static_cast<std::size_t>(
      std::upper_bound(rlePrefixSums_.begin(), rlePrefixSums_.end(), idx) - rlePrefixSums_.begin());
  return i < runs.size() && (i & 1);
}

void SegmentationMask2D::setPixel(int x, int y, bool value) {
  if (!inImage(x, y)) return;
  ensureTiles_();
  if (getPixel_(x, y) == value) return;
  setPixelInternal_(x, y, value);
  invalidateCaches_();
}

void SegmentationMask2D::clear() {
  tiles_.clear();
  invalidateCaches_();
}

// --- measures -----------------------------------------------------------------------------------

std::int64_t SegmentationMask2D::setPixelCount() const {
  if (cachedSetPixelCount_) return *cachedSetPixelCount_;
  std::int64_t count = 0;
  if (rle_ && tiles_.empty()) {
    const RunList& runs = *rle_;
    for (std::size_t i = 1; i < runs.size(); i += 2) count = addSat(count, runLength(runs[i]));
  } else {
    // Bytes outside the image are always 0, so whole tiles can be counted.
    for (const auto& [key, tile] : tiles_) count += countOnes(tile->bytes, MaskTile::kBytes);
  }
  cachedSetPixelCount_ = count;
  return count;
}

std::optional<SegmentationMask2D::BoxI> SegmentationMask2D::boundingBoxI_() const {
  if (cachedBoundingBox_) return cachedBoundingBox_;
  // No set pixel leaves the box empty below, which answers absent just as a zero count would.
  if (cachedSetPixelCount_ == 0) return std::nullopt;
  BoxI box{kInt64Max, kInt64Max, -1, -1};
  if (rle_ && tiles_.empty()) {
    const RunList& runs = *rle_;
    const std::int64_t total = pixelCount(), w = width_;
    std::int64_t idx = 0;
    for (std::size_t i = 0; i < runs.size() && idx < total; ++i) {
      const std::int64_t run = runLength(runs[i]);
      const std::int64_t end = std::min(addSat(idx, run), total);
      if ((i & 1) && end > idx) {
        const std::int64_t y0 = idx / w, x0 = idx % w;
        const std::int64_t y1 = (end - 1) / w, x1 = (end - 1) % w;
        box.minY = std::min(box.minY, y0);
        box.maxY = std::max(box.maxY, y1);
        box.minX = std::min(box.minX, y1 > y0 ? 0 : x0);
        box.maxX = std::max(box.maxX, y1 > y0 ? w - 1 : x1);
      }
      idx = end;
    }
  } else {
    // A tile that lies wholly inside the box found so far cannot widen it and is not read, so
    // a large object costs little more than its outline.
    auto scanTile = [&](std::int64_t key, const MaskTile& tile) {
      const std::int64_t tx = key % tilesPerRow_, ty = key / tilesPerRow_;
      std::uint64_t colOr[8] = {0, 0, 0, 0, 0, 0, 0, 0};
      int firstRow = -1, lastRow = -1;
      const std::uint8_t* b = tile.bytes;
      for (int r = 0; r < 64; ++r) {
        std::uint64_t any = 0;
        for (int k = 0; k < 8; ++k) {
          std::uint64_t word = load64(b + r * 64 + k * 8);
          colOr[k] |= word;
          any |= word;
        }
        if (any) {
          if (firstRow < 0) firstRow = r;
          lastRow = r;
        }
      }
      if (firstRow < 0) return;
      std::uint8_t cols[64];
      std::memcpy(cols, colOr, 64);
      int first = 0, last = 0;
      byteExtent(cols, 64, first, last);
      box.minX = std::min(box.minX, tx * 64 + first);
      box.maxX = std::max(box.maxX, tx * 64 + last);
      box.minY = std::min(box.minY, ty * 64 + firstRow);
      box.maxY = std::max(box.maxY, ty * 64 + lastRow);
    };
    for (const auto& [key, tile] : tiles_) {
      const std::int64_t x0 = (key % tilesPerRow_) * 64, y0 = (key / tilesPerRow_) * 64;
      const bool inside = box.maxX >= 0 && x0 >= box.minX && x0 + 63 <= box.maxX && y0 >= box.minY && y0 + 63 <= box.maxY;
      if (!inside) scanTile(key, *tile);
    }
  }
  // A run list whose set runs all lie past the last pixel counts pixels but sets none.
  if (box.maxX < 0) return std::nullopt;
  cachedBoundingBox_ = box;
  return box;
}

std::optional<Rect> SegmentationMask2D::boundingBox() const {
  auto b = boundingBoxI_();
  if (!b) return std::nullopt;
  return Rect::fromLTRB(static_cast<double>(b->minX), static_cast<double>(b->minY),
                        static_cast<double>(b->maxX + 1), static_cast<double>(b->maxY + 1));
}

// --- run-length form and bitmap -----------------------------------------------------------------

SegmentationMask2D::RunList SegmentationMask2D::toRle() const {
  if (rle_ && tiles_.empty()) return *rle_;
  RunList out;
  const std::int64_t w = width_, h = height_;
  if (w == 0 || h == 0) return out;
  if (tiles_.empty()) return RunList{w * h};
  TileCursor cursor(tiles_);
  std::uint8_t current = 0;
  std::int64_t length = 0;
  for (std::int64_t y = 0; y < h; ++y) {
    const std::int64_t rowKey = (y >> 6) * tilesPerRow_;
    const std::int64_t rowOff = (y & 63) * 64;
    for (std::int64_t tx = 0; tx < tilesPerRow_; ++tx) {
      const int n = static_cast<int>(std::min<std::int64_t>(64, w - tx * 64));
      const MaskTile* tile = cursor.find(rowKey + tx);
      if (!tile) {
        if (current == 0) {
          length += n;
        } else {
          out.push_back(length);
          current = 0;
          length = n;
        }
        continue;
      }
      const std::uint8_t* p = tile->bytes + rowOff;
      if (rowOff + 4 * 64 < MaskTile::kBytes) __builtin_prefetch(p + 4 * 64);
      // Bits past the image are 0 in the tile; only the first n count.
      const std::uint64_t valid = n == 64 ? ~0ULL : (1ULL << n) - 1;
      const std::uint64_t bits = tileRowBits(p) & valid;
      int i = 0;
      while (i < n) {
        // Pixels from i on that differ from the current run's value.
        const std::uint64_t differ = ((current ? ~bits : bits) & valid) >> i;
        if (!differ) {
          length += n - i;
          break;
        }
        const int k = std::countr_zero(differ);
        out.push_back(length + k);
        current ^= 1;
        length = 0;
        i += k;
      }
    }
  }
  if (length > 0) out.push_back(length);
  return out;
}

std::vector<std::uint8_t> SegmentationMask2D::toBitmap() const {
  ensureTiles_();
  const std::int64_t w = width_, h = height_;
  std::vector<std::uint8_t> out(static_cast<std::size_t>(w * h), 0);
  if (tiles_.empty()) return out;
  // In the run-length state (untouched empty mask) there are no tiles and nothing to copy.
  for (const auto& [key, tile] : tiles_) {
    const std::int64_t tx = key % tilesPerRow_, ty = key / tilesPerRow_;
    const std::int64_t cols = std::min<std::int64_t>(64, w - tx * 64);
    const std::int64_t rows = std::min<std::int64_t>(64, h - ty * 64);
    for (std::int64_t r = 0; r < rows; ++r)
      std::memcpy(out.data() + (ty * 64 + r) * w + tx * 64, tile->bytes + r * 64, cols);
  }
  return out;
}

// --- equality -----------------------------------------------------------------------------------

bool SegmentationMask2D::operator==(const SegmentationMask2D& other) const {
  return this == &other || (width_ == other.width_ && height_ == other.height_ &&
                            version_ == other.version_);
}

std::size_t SegmentationMask2D::hashCode() const {
  std::size_t h = std::hash<int>()(width_);
  h = h * 1000003u ^ std::hash<int>()(height_);
  h = h * 1000003u ^ std::hash<std::int64_t>()(version_);
  return h;
}

}  // namespace ostrel_common
