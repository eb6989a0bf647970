#include <gtest/gtest.h>

#include <random>

#include "ostrel_common/models/mask/segmentation_mask_2d.h"
#include "ostrel_common/models/mask/testing/naive_mask.h"
#include "ostrel_common/models/support/model_errors.h"

namespace ostrel_common {
namespace {

using testing::NaiveMask;

enum class Op { unite, intersect, subtract };

// Each operand is built in one of the storage forms a mask can be in.
SegmentationMask2D build(const NaiveMask& n, int form) {
  switch (form) {
    case 0: return n.toMask();
    case 1: return SegmentationMask2D::fromRle(n.w, n.h, n.rle());
    default: {
      auto m = SegmentationMask2D::fromRle(n.w, n.h, n.rle());
      m.fillCircle(0, 0, 0);  // expand, write, then undo the pixel: tiles that may hold zeros
      m.clearCircle(0, 0, 0);
      if (n.get(0, 0)) m.setPixel(0, 0, true);
      return m;
    }
  }
}

TEST(SegmentationMaskSetOpsTest, RandomOperationsMatchThePerPixelReference) {
  std::mt19937 rng(99);
  for (auto [w, h] : {std::pair{1, 1}, {64, 64}, {65, 129}, {130, 70}, {300, 5}}) {
    for (int round = 0; round < 8; ++round) {
      const NaiveMask a = NaiveMask::random(w, h, rng, round);
      const NaiveMask b = NaiveMask::random(w, h, rng, 7 - round);
      for (Op op : {Op::unite, Op::intersect, Op::subtract}) {
        SCOPED_TRACE(::testing::Message() << w << "x" << h << " round " << round << " op " << int(op));
        NaiveMask expect(w, h);
        for (std::size_t i = 0; i < a.px.size(); ++i)
          expect.px[i] = op == Op::unite ? (a.px[i] | b.px[i]) : op == Op::intersect ? (a.px[i] & b.px[i]) : (a.px[i] & !b.px[i]);
        auto receiver = build(a, round % 3);
        auto other = build(b, (round + 1) % 3);
        const auto before = receiver.version();
        const auto otherVersion = other.version();
        if (op == Op::unite) receiver.unionWith(other);
        else if (op == Op::intersect) receiver.intersect(other);
        else receiver.subtract(other);
        EXPECT_EQ(receiver.version(), before + 1);
        EXPECT_EQ(other.version(), otherVersion);
        EXPECT_FALSE(receiver.rleData().has_value());
        EXPECT_EQ(receiver.toBitmap(), expect.px);
        EXPECT_EQ(receiver.setPixelCount(), expect.count());
        EXPECT_EQ(other.toBitmap(), b.px);  // never changed
        EXPECT_TRUE(receiver.contentEquals(SegmentationMask2D::fromRle(w, h, expect.rle())));
        EXPECT_EQ(receiver.contentEquals(build(a, 0)), expect.px == a.px);
      }
    }
  }
}

TEST(SegmentationMaskSetOpsTest, OperationsWithAnEmptyMaskOnlyRaiseTheVersion) {
  auto m = SegmentationMask2D::fromRle(10, 10, {3, 4, 93});
  const auto pixels = m.toRle();
  const std::int64_t other = 5;
  while (m.version() == other || m.version() < 6) {
    auto empty = SegmentationMask2D::empty(10, 10);
    if (m.version() % 2) m.unionWith(empty);
    else m.subtract(empty);
  }
  EXPECT_EQ(m.version(), 6);
  EXPECT_EQ(m.toRle(), pixels);
}

TEST(SegmentationMaskSetOpsTest, TileBookkeeping) {
  // intersect with a mask sharing no tile removes every tile
  auto a = SegmentationMask2D::empty(200, 200);
  a.fillCircle(10, 10, 3);
  auto b = SegmentationMask2D::empty(200, 200);
  b.fillCircle(150, 150, 3);
  a.intersect(b);
  EXPECT_TRUE(a.tiles().empty());
  EXPECT_FALSE(a.isNotEmpty());

  // subtracting a mask from itself keeps its tiles, all zero
  auto c = SegmentationMask2D::empty(200, 200);
  c.fillCircle(100, 100, 80);
  const auto tiles = c.tiles().size();
  c.subtract(c);
  EXPECT_EQ(c.tiles().size(), tiles);
  EXPECT_EQ(c.setPixelCount(), 0);
  EXPECT_EQ(c.boundingBox(), std::nullopt);

  // a tile of zeros in the other mask is not copied by union
  auto d = SegmentationMask2D::empty(200, 200);
  d.fillCircle(10, 10, 2);
  d.clearCircle(10, 10, 2);
  EXPECT_EQ(d.tiles().size(), 1u);
  auto e = SegmentationMask2D::empty(200, 200);
  e.unionWith(d);
  EXPECT_TRUE(e.tiles().empty());
  EXPECT_TRUE(e.contentEquals(d));
  EXPECT_TRUE(d.contentEquals(e));
}

TEST(SegmentationMaskSetOpsTest, ContentComparison) {
  auto compact = SegmentationMask2D::fromRle(70, 3, {5, 80, 125});
  auto expanded = SegmentationMask2D::fromRle(70, 3, {5, 80, 125});
  expanded.isSet(0, 0);
  EXPECT_TRUE(compact.contentEquals(expanded));
  auto bumped = expanded.copy();
  bumped.subtract(SegmentationMask2D::empty(70, 3));
  EXPECT_FALSE(bumped == expanded);
  EXPECT_TRUE(bumped.contentEquals(expanded));
  EXPECT_FALSE(compact.contentEquals(SegmentationMask2D::fromRle(70, 4, {5, 80, 195})));
  EXPECT_FALSE(compact.contentEquals(SegmentationMask2D::fromRle(3, 70, {5, 80, 125})));
  auto off = expanded.copy();
  off.setPixel(69, 2, true);
  EXPECT_FALSE(off.contentEquals(expanded));
  EXPECT_FALSE(expanded.contentEquals(off));
}

TEST(SegmentationMaskSetOpsTest, MasksOfAnotherSizeAreRefused) {
  auto a = SegmentationMask2D::full(64, 64);
  auto b = SegmentationMask2D::full(65, 64);
  EXPECT_THROW(a.unionWith(b), ArgumentError);
  EXPECT_THROW(a.intersect(b), ArgumentError);
  EXPECT_THROW(a.subtract(b), ArgumentError);
  EXPECT_EQ(a.version(), 0);
}

}  // namespace
}  // namespace ostrel_common
