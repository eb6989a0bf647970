#include <gtest/gtest.h>

#include <deque>
#include <random>

#include "ostrel_common/models/mask/segmentation_mask_2d.h"
#include "ostrel_common/models/mask/testing/naive_mask.h"

namespace ostrel_common {
namespace {

using testing::NaiveMask;

NaiveMask referenceDilate(const NaiveMask& a) {
  NaiveMask out = a;
  for (int y = 0; y < a.h; ++y)
    for (int x = 0; x < a.w; ++x)
      if (a.get(x - 1, y) || a.get(x + 1, y) || a.get(x, y - 1) || a.get(x, y + 1)) out.set(x, y, true);
  return out;
}

NaiveMask referenceErode(const NaiveMask& a) {
  auto setOrOutside = [&](int x, int y) { return x < 0 || y < 0 || x >= a.w || y >= a.h || a.get(x, y); };
  NaiveMask out = a;
  for (int y = 0; y < a.h; ++y)
    for (int x = 0; x < a.w; ++x)
      if (a.get(x, y) && !(setOrOutside(x - 1, y) && setOrOutside(x + 1, y) && setOrOutside(x, y - 1) && setOrOutside(x, y + 1)))
        out.set(x, y, false);
  return out;
}

NaiveMask referenceSquareDilate(const NaiveMask& a, int r) {
  NaiveMask out(a.w, a.h);
  for (int y = 0; y < a.h; ++y)
    for (int x = 0; x < a.w; ++x)
      for (int dy = -r; dy <= r && !out.get(x, y); ++dy)
        for (int dx = -r; dx <= r; ++dx)
          if (a.get(x + dx, y + dy)) {
            out.set(x, y, true);
            break;
          }
  return out;
}

// Holes: unset pixels that the unset ring around the image cannot reach through the four axis
// neighbours.
NaiveMask referenceFillHoles(const NaiveMask& a, std::int64_t& filled) {
  const int W = a.w + 2, H = a.h + 2;
  std::vector<std::uint8_t> seen(std::size_t(W) * H, 0);
  auto unset = [&](int x, int y) { return !a.get(x - 1, y - 1); };
  std::deque<std::pair<int, int>> queue{{0, 0}};
  seen[0] = 1;
  while (!queue.empty()) {
    auto [x, y] = queue.front();
    queue.pop_front();
    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
      const int nx = x + dx, ny = y + dy;
      if (nx < 0 || ny < 0 || nx >= W || ny >= H || seen[ny * W + nx] || !unset(nx, ny)) continue;
      seen[ny * W + nx] = 1;
      queue.emplace_back(nx, ny);
    }
  }
  NaiveMask out = a;
  filled = 0;
  for (int y = 0; y < a.h; ++y)
    for (int x = 0; x < a.w; ++x)
      if (!a.get(x, y) && !seen[(y + 1) * W + x + 1]) out.set(x, y, true), ++filled;
  return out;
}

TEST(SegmentationMaskMorphologyTest, DilateAndErodeSmallShapes) {
  auto dot = SegmentationMask2D::empty(9, 9);
  dot.setPixel(4, 4, true);
  dot.dilate();
  EXPECT_EQ(dot.setPixelCount(), 5);
  EXPECT_EQ(dot.version(), 2);
  auto corner = SegmentationMask2D::empty(9, 9);
  corner.setPixel(0, 0, true);
  corner.dilate();
  EXPECT_EQ(corner.setPixelCount(), 3);

  auto square = SegmentationMask2D::empty(9, 9);
  square.fillPolygon({{2, 2}, {4, 2}, {4, 5}, {2, 5}});
  ASSERT_EQ(square.setPixelCount(), 9);
  square.erode();
  EXPECT_EQ(square.setPixelCount(), 1);
  EXPECT_TRUE(square.isSet(3, 3));
  square.erode();
  EXPECT_FALSE(square.isNotEmpty());
  const auto v = square.version();
  square.erode();
  square.dilate();
  EXPECT_EQ(square.version(), v);  // nothing to process: no edit

  auto full = SegmentationMask2D::full(9, 9);
  full.erode();
  EXPECT_EQ(full.version(), 0);
  EXPECT_EQ(full.setPixelCount(), 81);
}

TEST(SegmentationMaskMorphologyTest, SquareDilation) {
  auto dot = SegmentationMask2D::empty(9, 9);
  dot.setPixel(4, 4, true);
  auto grown = dot.dilated(1);
  EXPECT_EQ(grown.setPixelCount(), 9);
  EXPECT_EQ(grown.boundingBox(), Rect::fromLTRB(3, 3, 6, 6));
  EXPECT_EQ(grown.version(), 1);
  EXPECT_EQ(dot.setPixelCount(), 1);

  auto corner = SegmentationMask2D::fromRle(9, 9, {0, 1, 80});
  auto c2 = corner.dilated(2);
  EXPECT_EQ(c2.setPixelCount(), 9);
  EXPECT_EQ(c2.boundingBox(), Rect::fromLTRB(0, 0, 3, 3));
  EXPECT_EQ(corner.version(), 0);

  dot.setPixel(0, 0, true);
  auto same = dot.dilated(0);
  EXPECT_EQ(same.version(), dot.version());
  EXPECT_TRUE(same.contentEquals(dot));
  // windows taller than 16-bit counts can hold
  auto tall = SegmentationMask2D::empty(2, 70000);
  tall.setPixel(0, 0, true);
  tall.setPixel(1, 69999, true);
  auto tallGrown = tall.dilated(40000);
  EXPECT_EQ(tallGrown.setPixelCount(), 140000);
  auto tallOne = tall.dilated(1);
  EXPECT_EQ(tallOne.setPixelCount(), 8);
  EXPECT_TRUE(tallOne.isSet(1, 1));
  EXPECT_FALSE(tallOne.isSet(0, 2));

  auto none = SegmentationMask2D::empty(9, 9).dilated(3);
  EXPECT_FALSE(none.isNotEmpty());
  EXPECT_EQ(none.version(), 0);
}

TEST(SegmentationMaskMorphologyTest, HoleFilling) {
  auto outline = SegmentationMask2D::empty(12, 12);
  for (int i = 0; i < 5; ++i) {
    outline.setPixel(3 + i, 3, true);
    outline.setPixel(3 + i, 7, true);
    outline.setPixel(3, 3 + i, true);
    outline.setPixel(7, 3 + i, true);
  }
  ASSERT_EQ(outline.setPixelCount(), 16);
  const auto v = outline.version();
  EXPECT_EQ(outline.fillHoles(), 9);
  EXPECT_EQ(outline.setPixelCount(), 25);
  EXPECT_EQ(outline.version(), v + 1);

  // a diamond whose pixels touch only at corners still encloses its centre
  auto diamond = SegmentationMask2D::empty(9, 9);
  for (auto [x, y] : {std::pair{4, 2}, {5, 3}, {6, 4}, {5, 5}, {4, 6}, {3, 5}, {2, 4}, {3, 3}}) diamond.setPixel(x, y, true);
  EXPECT_EQ(diamond.fillHoles(), 5);

  auto open = SegmentationMask2D::empty(12, 12);
  for (int i = 0; i < 5; ++i) {
    open.setPixel(3 + i, 7, true);
    open.setPixel(3, 3 + i, true);
    open.setPixel(7, 3 + i, true);
  }
  const auto ov = open.version();
  EXPECT_EQ(open.fillHoles(), 0);
  EXPECT_EQ(open.version(), ov);
  EXPECT_EQ(SegmentationMask2D::empty(5, 5).fillHoles(), 0);
}

TEST(SegmentationMaskMorphologyTest, RandomMasksMatchThePerPixelReference) {
  std::mt19937 rng(42);
  for (auto [w, h] : {std::pair{1, 1}, {2, 70}, {64, 64}, {100, 67}, {140, 30}}) {
    for (int round = 0; round < 6; ++round) {
      SCOPED_TRACE(::testing::Message() << w << "x" << h << " round " << round);
      NaiveMask ref = NaiveMask::random(w, h, rng, round + 2);
      // speckle and rings so that erosion, dilation and holes all have work
      std::uniform_int_distribution<int> px(0, w - 1), py(0, h - 1);
      for (int k = 0; k < w * h / 20; ++k) ref.set(px(rng), py(rng), k % 2);

      auto d = SegmentationMask2D::fromRle(w, h, ref.rle());
      d.dilate();
      EXPECT_EQ(d.toBitmap(), referenceDilate(ref).px);

      auto e = ref.toMask();
      const auto ev = e.version();
      e.erode();
      const NaiveMask eroded = referenceErode(ref);
      EXPECT_EQ(e.toBitmap(), eroded.px);
      EXPECT_EQ(e.version(), eroded.px == ref.px ? ev : ev + 1);

      for (int r : {1, 2, 5}) {
        auto source = SegmentationMask2D::fromRle(w, h, ref.rle());
        EXPECT_EQ(source.dilated(r).toBitmap(), referenceSquareDilate(ref, r).px) << "radius " << r;
      }

      auto f = ref.toMask();
      std::int64_t expectedFilled = 0;
      const NaiveMask filled = referenceFillHoles(ref, expectedFilled);
      EXPECT_EQ(f.fillHoles(), expectedFilled);
      EXPECT_EQ(f.toBitmap(), filled.px);
    }
  }
}

}  // namespace
}  // namespace ostrel_common
