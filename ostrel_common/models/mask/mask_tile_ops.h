#pragma once
// Word-wide helpers over tile bytes and a small lookup cache for row-ordered tile work. Tile
// bytes are always 0 or 1 (the mask normalises anything it is given), so bytes can be combined
// eight at a time with plain integer operations that the compiler vectorises.
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "ostrel_common/models/mask/segmentation_mask_2d.h"

namespace ostrel_common::mask_detail {

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;

inline std::uint64_t load64(const std::uint8_t* p) {
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}

inline void store64(std::uint8_t* p, std::uint64_t w) { std::memcpy(p, &w, 8); }

// Index (0..7) of the lowest-addressed non-zero byte of a non-zero word.
inline int firstByte(std::uint64_t w) {
  if constexpr (std::endian::native == std::endian::little) return std::countr_zero(w) >> 3;
  else return std::countl_zero(w) >> 3;
}

// Index (0..7) of the highest-addressed non-zero byte of a non-zero word.
inline int lastByte(std::uint64_t w) {
  if constexpr (std::endian::native == std::endian::little) return 7 - (std::countl_zero(w) >> 3);
  else return 7 - (std::countr_zero(w) >> 3);
}

inline bool anyNonZero(const std::uint8_t* p, std::size_t n) {
  std::uint64_t acc = 0;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) acc |= load64(p + i);
  for (; i < n; ++i) acc |= p[i];
  return acc != 0;
}

// Number of set bytes among n bytes that each hold 0 or 1.
inline std::int64_t countOnes(const std::uint8_t* p, std::size_t n) {
  std::int64_t total = 0;
  std::size_t i = 0;
  // Each byte lane of `acc` grows by at most 1 per word, so 248 words never overflow a lane;
  // the lanes are then summed as 16-bit pairs.
  while (i + 8 <= n) {
    std::uint64_t acc = 0;
    const std::size_t words = std::min<std::size_t>(248, (n - i) / 8);
    for (std::size_t k = 0; k < words; ++k, i += 8) acc += load64(p + i);
    const std::uint64_t pairs = (acc & 0x00FF00FF00FF00FFULL) + ((acc >> 8) & 0x00FF00FF00FF00FFULL);
    total += static_cast<std::int64_t>((pairs * 0x0001000100010001ULL) >> 48);
  }
  for (; i < n; ++i) total += p[i];
  return total;
}

// The 64 bytes of one tile row as 64 bits, bit k for byte k. Each 8-byte word is folded by one
// multiplication: the low bit of byte i lands on bit 56 + i without carries.
inline std::uint64_t tileRowBits(const std::uint8_t* row) {
  std::uint64_t bits = 0;
  for (int k = 0; k < 8; ++k) {
    std::uint64_t w = load64(row + k * 8);
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
    bits |= ((w * 0x0102040810204080ULL) >> 56) << (k * 8);
  }
  return bits;
}

// First index in [from, n) whose byte differs from `value` (0 or 1), or n.
inline int findFirstNot(const std::uint8_t* p, int from, int n, std::uint8_t value) {
  const std::uint64_t pattern = value ? kOnes : 0;
  int i = from;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t diff = load64(p + i) ^ pattern;
    if (diff) return i + firstByte(diff);
  }
  for (; i < n; ++i)
    if (p[i] != value) return i;
  return n;
}

// First and last non-zero byte in [0, n); false when all are zero.
inline bool byteExtent(const std::uint8_t* p, int n, int& first, int& last) {
  int i = 0;
  first = -1;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t w = load64(p + i);
    if (w) {
      first = i + firstByte(w);
      break;
    }
  }
  if (first < 0) {
    for (; i < n; ++i)
      if (p[i]) {
        first = i;
        break;
      }
    if (first < 0) return false;
  }
  int j = n;
  while (j & 7) {
    --j;
    if (p[j]) {
      last = j;
      return true;
    }
  }
  for (; j >= 8; j -= 8) {
    std::uint64_t w = load64(p + j - 8);
    if (w) {
      last = j - 8 + lastByte(w);
      return true;
    }
  }
  last = first;
  return true;
}

// A direct-mapped cache in front of the tile map for work that visits tiles in row order:
// neighbouring tile columns fall into different slots, so a 64-row band of a row needs one
// map lookup per tile and not one per row piece. Valid only while no tile is removed.
class TileCursor {
 public:
  explicit TileCursor(SegmentationMask2D::TileMap& tiles) : tiles_(tiles) { keys_.fill(-1); }

  MaskTile* find(std::int64_t key) {
    std::size_t slot = static_cast<std::size_t>(key) & (kSlots - 1);
    if (keys_[slot] == key) return ptrs_[slot];
    auto it = tiles_.find(key);
    MaskTile* tile = it == tiles_.end() ? nullptr : it->second.get();
    keys_[slot] = key;
    ptrs_[slot] = tile;
    return tile;
  }

  MaskTile* findOrCreate(std::int64_t key) {
    MaskTile* tile = find(key);
    if (tile) return tile;
    auto& owned = tiles_[key];
    owned = std::make_unique<MaskTile>();
    tile = owned.get();
    ptrs_[static_cast<std::size_t>(key) & (kSlots - 1)] = tile;
    return tile;
  }

 private:
  static constexpr std::size_t kSlots = 256;
  SegmentationMask2D::TileMap& tiles_;
  std::array<std::int64_t, kSlots> keys_;
  std::array<MaskTile*, kSlots> ptrs_{};
};

// Row access through a cursor. Columns are image columns; callers keep them inside the image.

// Copies row y, columns [x0, x0 + n), into dst; missing tiles read as zeros.
inline void readRow(TileCursor& cursor, std::int64_t tilesPerRow, std::int64_t y, std::int64_t x0,
                    std::int64_t n, std::uint8_t* dst) {
  const std::int64_t rowKey = (y >> 6) * tilesPerRow;
  const std::int64_t rowOff = (y & 63) * 64;
  std::int64_t x = x0;
  const std::int64_t end = x0 + n;
  while (x < end) {
    std::int64_t pieceEnd = std::min(end, ((x >> 6) + 1) * 64);
    std::int64_t len = pieceEnd - x;
    const MaskTile* tile = cursor.find(rowKey + (x >> 6));
    if (tile && rowOff + 4 * 64 < MaskTile::kBytes) __builtin_prefetch(tile->bytes + rowOff + 4 * 64);
    if (tile) std::memcpy(dst + (x - x0), tile->bytes + rowOff + (x & 63), len);
    else std::memset(dst + (x - x0), 0, len);
    x = pieceEnd;
  }
}

// Writes src (bytes 0 or 1) to row y, columns [x0, x0 + n); creates a tile only for a piece
// that holds a set byte.
inline void writeRow(TileCursor& cursor, std::int64_t tilesPerRow, std::int64_t y, std::int64_t x0,
                     std::int64_t n, const std::uint8_t* src) {
  const std::int64_t rowKey = (y >> 6) * tilesPerRow;
  const std::int64_t rowOff = (y & 63) * 64;
  std::int64_t x = x0;
  const std::int64_t end = x0 + n;
  while (x < end) {
    std::int64_t pieceEnd = std::min(end, ((x >> 6) + 1) * 64);
    std::int64_t len = pieceEnd - x;
    const std::uint8_t* piece = src + (x - x0);
    MaskTile* tile = cursor.find(rowKey + (x >> 6));
    if (!tile && anyNonZero(piece, static_cast<std::size_t>(len)))
      tile = cursor.findOrCreate(rowKey + (x >> 6));
    if (tile && rowOff + 4 * 64 < MaskTile::kBytes) __builtin_prefetch(tile->bytes + rowOff + 4 * 64, 1);
    if (tile) std::memcpy(tile->bytes + rowOff + (x & 63), piece, len);
    x = pieceEnd;
  }
}

// Fills row y, columns x0..x1 inclusive, with one value; clearing creates no tile.
inline void setRowRun(TileCursor& cursor, std::int64_t tilesPerRow, std::int64_t y,
                      std::int64_t x0, std::int64_t x1, bool value) {
  const std::int64_t rowKey = (y >> 6) * tilesPerRow;
  const std::int64_t rowOff = (y & 63) * 64;
  const int byte = value ? 1 : 0;
  std::int64_t x = x0;
  while (x <= x1) {
    const std::int64_t pieceEnd = std::min(x1, x | 63);
    MaskTile* tile = value ? cursor.findOrCreate(rowKey + (x >> 6)) : cursor.find(rowKey + (x >> 6));
    if (tile) {
      std::uint8_t* p = tile->bytes + rowOff + (x & 63);
      // Whole tile rows are the common case of large fills: a fixed size lets the compiler
      // inline the stores instead of calling memset once per 64 bytes.
      // Row-ordered writes step through a band's tiles 4 KiB apart, which defeats the hardware
      // prefetcher; fetch the same piece a few rows ahead by hand.
      if (rowOff + 4 * 64 < MaskTile::kBytes) __builtin_prefetch(p + 4 * 64, 1);
      if (pieceEnd - x == 63) std::memset(p, byte, 64);
      else std::memset(p, byte, static_cast<std::size_t>(pieceEnd - x + 1));
    }
    x = pieceEnd + 1;
  }
}

}  // namespace ostrel_common::mask_detail
