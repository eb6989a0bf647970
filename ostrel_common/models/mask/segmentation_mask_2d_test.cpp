#include "ostrel_common/models/mask/segmentation_mask_2d.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <unordered_set>

#include "ostrel_common/models/mask/testing/naive_mask.h"

namespace ostrel_common {
namespace {

using testing::NaiveMask;
using RunList = SegmentationMask2D::RunList;

TEST(SegmentationMask2DTest, EmptyAndFullEncodeAsTheirRunLists) {
  EXPECT_EQ(SegmentationMask2D::empty(7, 3).toRle(), (RunList{21}));
  EXPECT_EQ(SegmentationMask2D::full(7, 3).toRle(), (RunList{0, 21}));
  EXPECT_EQ(SegmentationMask2D::full(7, 3).setPixelCount(), 21);
  auto zero = SegmentationMask2D::empty(5, 0);
  zero.clear();
  EXPECT_EQ(zero.toRle(), RunList{});
  // an untouched empty mask stays compact through a pixel read
  auto e = SegmentationMask2D::empty(100, 100);
  EXPECT_FALSE(e.isSet(3, 3));
  EXPECT_TRUE(e.rleData().has_value());
  EXPECT_TRUE(e.tiles().empty());
}

TEST(SegmentationMask2DTest, RunListIsReadWithoutExpansionUntilAPixelIsNeeded) {
  auto m = SegmentationMask2D::fromRle(4, 2, {1, 2, 1, 1, 3});
  EXPECT_TRUE(m.containsPixel(1, 0));
  EXPECT_TRUE(m.containsPixel(2, 0));
  EXPECT_TRUE(m.containsPixel(0, 1));
  EXPECT_FALSE(m.containsPixel(3, 0));
  EXPECT_FALSE(m.containsPixel(0, 0));
  EXPECT_FALSE(m.containsPixel(-1, 0));
  EXPECT_FALSE(m.containsPixel(4, 0));
  EXPECT_EQ(m.setPixelCount(), 3);
  EXPECT_EQ(m.boundingBox(), Rect::fromLTRB(0, 0, 3, 2));
  EXPECT_EQ(m.toRle(), (RunList{1, 2, 1, 1, 3}));
  EXPECT_TRUE(m.tiles().empty());
  EXPECT_TRUE(m.rleData().has_value());

  EXPECT_TRUE(m.isSet(1, 0));
  EXPECT_FALSE(m.rleData().has_value());
  EXPECT_FALSE(m.tiles().empty());
  EXPECT_EQ(m.version(), 0);
  EXPECT_TRUE(m.containsPixel(0, 1));
  EXPECT_EQ(m.toRle(), (RunList{1, 2, 1, 1, 3}));
}

TEST(SegmentationMask2DTest, RunListsThatDoNotAddUpAreCutOrPadded) {
  // longer than the image: cut at the last pixel
  auto longer = SegmentationMask2D::fromRle(3, 3, {2, 10});
  EXPECT_EQ(longer.boundingBox(), Rect::fromLTRB(0, 0, 3, 3));
  EXPECT_EQ(longer.setPixelCount(), 10);  // counted from the list as given
  EXPECT_FALSE(longer.isSet(1, 0));
  EXPECT_TRUE(longer.isSet(2, 0));
  EXPECT_EQ(longer.toRle(), (RunList{2, 7}));
  // shorter: the rest stays unset
  auto shorter = SegmentationMask2D::fromRle(3, 3, {1, 2});
  EXPECT_EQ(shorter.toRle(), (RunList{1, 2}));  // the compact form is returned as it came
  EXPECT_FALSE(shorter.isSet(0, 2));
  EXPECT_EQ(shorter.toRle(), (RunList{1, 2, 6}));
  // set runs entirely past the end: counted, but no pixel and no box
  auto past = SegmentationMask2D::fromRle(3, 3, {9, 4});
  EXPECT_EQ(past.boundingBox(), std::nullopt);
  EXPECT_FALSE(past.containsPixel(2, 2));
}

TEST(SegmentationMask2DTest, MalformedRunListsNeverCrash) {
  const std::vector<RunList> lists = {
      {}, {-5, 3}, {0, -2, 4}, {1, std::numeric_limits<std::int64_t>::max(), 3},
      {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max()},
      {0, 0, 0, 0}, {-1}};
  for (const RunList& runs : lists) {
    auto m = SegmentationMask2D::fromRle(5, 4, runs);
    (void)m.containsPixel(2, 2);
    (void)m.setPixelCount();
    (void)m.boundingBox();
    (void)m.toPath();
    (void)m.toBoundaryPath();
    (void)m.toContourPath();
    auto bitmap = m.toBitmap();
    EXPECT_EQ(bitmap.size(), 20u);
    // what the tiles hold is what the compact form answered
    auto again = SegmentationMask2D::fromRle(5, 4, runs);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 5; ++x) EXPECT_EQ(again.containsPixel(x, y), bitmap[y * 5 + x] != 0);
  }
  // a negative run reads as 0
  EXPECT_EQ(SegmentationMask2D::fromRle(5, 4, {2, -3, 1, 2}).toBitmap()[3], 1);
}

TEST(SegmentationMask2DTest, ZeroAndNegativeSizesAreEmptyMasks) {
  for (auto [w, h] : {std::pair{0, 0}, {0, 5}, {5, 0}, {-3, 4}}) {
    auto m = SegmentationMask2D::fromRle(w, h, {0, 7});
    EXPECT_GE(m.imageWidth(), 0);
    m.setPixel(0, 0, true);
    EXPECT_FALSE(m.isSet(0, 0));
    EXPECT_EQ(m.boundingBox(), std::nullopt);
    EXPECT_TRUE(m.toBitmap().empty());
    EXPECT_EQ(m.fillPolygon({{0, 0}, {5, 0}, {5, 5}}), std::nullopt);
    m.fillCircle(0, 0, 3);
    EXPECT_FALSE(m.fillHoles() > 0);
    EXPECT_FALSE(m.dilated(2).isNotEmpty());
  }
}

TEST(SegmentationMask2DTest, SetPixelChangesVersionOnlyOnChange) {
  auto m = SegmentationMask2D::empty(100, 70);
  m.setPixel(5, 5, false);
  EXPECT_EQ(m.version(), 0);
  m.setPixel(5, 5, true);
  EXPECT_EQ(m.version(), 1);
  m.setPixel(5, 5, true);
  EXPECT_EQ(m.version(), 1);
  m.setPixel(99, 69, true);
  EXPECT_EQ(m.version(), 2);
  m.setPixel(100, 5, true);
  m.setPixel(-1, 5, true);
  EXPECT_EQ(m.version(), 2);
  EXPECT_FALSE(m.rleData().has_value());
  EXPECT_EQ(m.setPixelCount(), 2);
  EXPECT_EQ(m.boundingBox(), Rect::fromLTRB(5, 5, 100, 70));
  m.setPixel(5, 5, false);
  EXPECT_EQ(m.boundingBox(), Rect::fromLTRB(99, 69, 100, 70));
  // clearing never creates a tile, and an emptied tile stays
  m.setPixel(99, 69, false);
  m.setPixel(10, 10, false);
  EXPECT_EQ(m.tiles().size(), 2u);
  EXPECT_EQ(m.boundingBox(), std::nullopt);
}

TEST(SegmentationMask2DTest, EqualityIsByVersionAndContentEqualsByPixels) {
  auto a = SegmentationMask2D::fromRle(4, 2, {1, 2, 5});
  auto b = SegmentationMask2D::fromRle(4, 2, {0, 8});
  EXPECT_TRUE(a == b);
  EXPECT_EQ(a.hashCode(), b.hashCode());
  EXPECT_FALSE(a.contentEquals(b));
  EXPECT_FALSE(a == SegmentationMask2D::fromRle(4, 3, {1, 2, 5}));

  auto c = a.copy();
  EXPECT_TRUE(c == a);
  c.setPixel(0, 0, true);
  EXPECT_FALSE(c == a);
  EXPECT_FALSE(a.isSet(0, 0));  // independent
  auto d = c.copy();
  EXPECT_EQ(d.version(), c.version());
  EXPECT_TRUE(d.contentEquals(c));
  d.setPixel(3, 1, true);
  EXPECT_FALSE(c.isSet(3, 1));

  c.clear();
  EXPECT_EQ(c.version(), 2);
  EXPECT_EQ(c.copy().version(), 0);
  EXPECT_TRUE(std::unordered_set<std::size_t>{std::hash<SegmentationMask2D>()(a)}.count(b.hashCode()));
}

TEST(SegmentationMask2DTest, FromBitmapNeedsEveryPixel) {
  std::vector<std::uint8_t> bytes(11, 7);
  EXPECT_THROW(SegmentationMask2D::fromBitmap(4, 3, bytes), std::out_of_range);
  bytes.push_back(0);
  auto m = SegmentationMask2D::fromBitmap(4, 3, bytes);
  EXPECT_EQ(m.version(), 0);
  EXPECT_FALSE(m.rleData().has_value());
  EXPECT_EQ(m.toRle(), (RunList{0, 11, 1}));
  const auto back = m.toBitmap();
  EXPECT_EQ(back.back(), 0);
  EXPECT_EQ(back.front(), 1);  // non-zero bytes read back as 1
}

TEST(SegmentationMask2DTest, GivenTilesAreNormalised) {
  SegmentationMask2D::TileMap tiles;
  auto t = std::make_unique<MaskTile>();
  std::fill(std::begin(t->bytes), std::end(t->bytes), 9);
  tiles.emplace(0, std::move(t));
  tiles.emplace(5, std::make_unique<MaskTile>());  // outside a 10 x 10 image
  SegmentationMask2D m(10, 10, std::nullopt, std::move(tiles), 4);
  EXPECT_EQ(m.version(), 4);
  EXPECT_EQ(m.tiles().size(), 1u);
  EXPECT_EQ(m.setPixelCount(), 100);
  EXPECT_EQ(m.boundingBox(), Rect::fromLTRB(0, 0, 10, 10));
  EXPECT_EQ(m.toRle(), (RunList{0, 100}));
}

// Every storage form answers like the plain per-pixel mask, on sizes around the tile edge.
TEST(SegmentationMask2DTest, RandomMasksMatchThePerPixelReference) {
  std::mt19937 rng(1234);
  const std::vector<std::pair<int, int>> sizes = {{1, 1}, {63, 2}, {64, 64}, {65, 129}, {130, 70}, {200, 3}, {3, 200}};
  for (auto [w, h] : sizes) {
    for (int round = 0; round < 6; ++round) {
      SCOPED_TRACE(::testing::Message() << w << "x" << h << " round " << round);
      const NaiveMask ref = NaiveMask::random(w, h, rng, round);
      const RunList rle = ref.rle();
      auto [l, t, r, b] = ref.box();

      auto fromBits = ref.toMask();
      EXPECT_EQ(fromBits.toRle(), rle);
      EXPECT_EQ(fromBits.setPixelCount(), ref.count());
      EXPECT_EQ(fromBits.toBitmap(), ref.px);

      auto compact = SegmentationMask2D::fromRle(w, h, rle);
      EXPECT_EQ(compact.setPixelCount(), ref.count());
      EXPECT_EQ(compact.boundingBox(), fromBits.boundingBox());
      if (l >= 0) EXPECT_EQ(compact.boundingBox(), Rect::fromLTRB(l, t, r, b));
      else EXPECT_EQ(compact.boundingBox(), std::nullopt);
      std::uniform_int_distribution<int> px(-1, w), py(-1, h);
      for (int k = 0; k < 200; ++k) {
        const int x = px(rng), y = py(rng);
        ASSERT_EQ(compact.containsPixel(x, y), ref.get(x, y)) << x << "," << y;
      }
      EXPECT_TRUE(compact.tiles().empty() || rle.size() == 1);
      EXPECT_EQ(compact.toBitmap(), ref.px);  // expands
      EXPECT_EQ(compact.toRle(), rle);
      EXPECT_EQ(compact.boundingBox(), fromBits.boundingBox());

      // pixel by pixel through setPixel
      auto byPixel = SegmentationMask2D::empty(w, h);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          if (ref.get(x, y)) byPixel.setPixel(x, y, true);
      EXPECT_EQ(byPixel.version(), ref.count());
      EXPECT_TRUE(byPixel.contentEquals(compact));
      EXPECT_EQ(byPixel.toRle(), rle);
    }
  }
}

}  // namespace
}  // namespace ostrel_common
