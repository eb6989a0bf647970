// Union, intersection, difference and content comparison, tile by tile. Tiles hold 0 or 1 per
// byte, so each operation is one word-wide bitwise pass over 4 KiB.
#include <cstring>
#include <vector>

#include "ostrel_common/models/mask/mask_tile_ops.h"
#include "ostrel_common/models/mask/segmentation_mask_2d.h"

namespace ostrel_common {

using namespace mask_detail;

namespace {

constexpr int kWords = MaskTile::kBytes / 8;

inline bool tileIsZero(const MaskTile& t) { return !anyNonZero(t.bytes, MaskTile::kBytes); }

inline void orInto(MaskTile& dst, const MaskTile& src) {
  for (int i = 0; i < kWords; ++i) store64(dst.bytes + i * 8, load64(dst.bytes + i * 8) | load64(src.bytes + i * 8));
}

inline void andInto(MaskTile& dst, const MaskTile& src) {
  for (int i = 0; i < kWords; ++i) store64(dst.bytes + i * 8, load64(dst.bytes + i * 8) & load64(src.bytes + i * 8));
}

inline void andNotInto(MaskTile& dst, const MaskTile& src) {
  for (int i = 0; i < kWords; ++i) store64(dst.bytes + i * 8, load64(dst.bytes + i * 8) & ~load64(src.bytes + i * 8));
}

}  // namespace

void SegmentationMask2D::unionWith(const SegmentationMask2D& other) {
  requireSameSize_(other);
  ensureTiles_();
  other.ensureTiles_();
  if (&other != this) {
    for (const auto& [key, src] : other.tiles_) {
      auto it = tiles_.find(key);
      if (it != tiles_.end()) {
        orInto(*it->second, *src);  // a tile of zeros changes nothing here
      } else if (!tileIsZero(*src)) {  // and is not copied
        auto t = std::make_unique_for_overwrite<MaskTile>();
        std::memcpy(t->bytes, src->bytes, MaskTile::kBytes);
        tiles_.emplace(key, std::move(t));
      }
    }
  }
  invalidateCaches_();
}

void SegmentationMask2D::intersect(const SegmentationMask2D& other) {
  requireSameSize_(other);
  ensureTiles_();
  other.ensureTiles_();
  if (&other != this) {
    for (auto it = tiles_.begin(); it != tiles_.end();) {
      auto src = other.tiles_.find(it->first);
      if (src == other.tiles_.end()) {
        it = tiles_.erase(it);
      } else {
        andInto(*it->second, *src->second);
        ++it;
      }
    }
  }
  invalidateCaches_();
}

void SegmentationMask2D::subtract(const SegmentationMask2D& other) {
  requireSameSize_(other);
  ensureTiles_();
  other.ensureTiles_();
  if (&other == this) {
    for (auto& [key, tile] : tiles_) std::memset(tile->bytes, 0, MaskTile::kBytes);
  } else if (other.tiles_.size() < tiles_.size()) {
    for (const auto& [key, src] : other.tiles_) {
      auto it = tiles_.find(key);
      if (it != tiles_.end()) andNotInto(*it->second, *src);
    }
  } else {
    for (auto& [key, tile] : tiles_) {
      auto src = other.tiles_.find(key);
      if (src != other.tiles_.end()) andNotInto(*tile, *src->second);
    }
  }
  invalidateCaches_();
}

bool SegmentationMask2D::contentEquals(const SegmentationMask2D& other) const {
  if (width_ != other.width_ || height_ != other.height_) return false;
  if (&other == this) return true;
  ensureTiles_();
  other.ensureTiles_();
  // Bytes outside the image are 0 in both, so whole tiles compare.
  for (const auto& [key, tile] : tiles_) {
    auto it = other.tiles_.find(key);
    if (it == other.tiles_.end()) {
      if (!tileIsZero(*tile)) return false;
    } else if (std::memcmp(tile->bytes, it->second->bytes, MaskTile::kBytes) != 0) {
      return false;
    }
  }
  for (const auto& [key, tile] : other.tiles_)
    if (!tiles_.count(key) && !tileIsZero(*tile)) return false;
  return true;
}

}  // namespace ostrel_common
