#include <gtest/gtest.h>

#include <map>
#include <random>

#include "ostrel_common/models/mask/segmentation_mask_2d.h"
#include "ostrel_common/models/mask/testing/naive_mask.h"

namespace ostrel_common {
namespace {

using testing::NaiveMask;
using testing::pathRects;
using testing::runRects;
using Rects = std::vector<std::tuple<double, double, double, double>>;
using IntRange = SegmentationMask2D::IntRange;

// Unit edges of a contour path, counted (each segment cut into unit steps).
std::map<std::tuple<double, double, double, double>, int> unitEdges(const QPainterPath& path) {
  std::map<std::tuple<double, double, double, double>, int> out;
  for (int i = 0; i + 1 < path.elementCount(); i += 2) {
    const auto a = path.elementAt(i), b = path.elementAt(i + 1);
    EXPECT_TRUE(a.isMoveTo());
    EXPECT_TRUE(b.isLineTo());
    if (a.y == b.y)
      for (double x = std::min(a.x, b.x); x < std::max(a.x, b.x); ++x) ++out[{x, a.y, x + 1, a.y}];
    else
      for (double y = std::min(a.y, b.y); y < std::max(a.y, b.y); ++y) ++out[{a.x, y, a.x, y + 1}];
  }
  return out;
}

std::map<std::tuple<double, double, double, double>, int> referenceEdges(const NaiveMask& m) {
  std::map<std::tuple<double, double, double, double>, int> out;
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < m.w; ++x) {
      if (!m.get(x, y)) continue;
      if (!m.get(x - 1, y)) ++out[{x, y, x, y + 1}];
      if (!m.get(x + 1, y)) ++out[{x + 1, y, x + 1, y + 1}];
      if (!m.get(x, y - 1)) ++out[{x, y, x + 1, y}];
      if (!m.get(x, y + 1)) ++out[{x, y + 1, x + 1, y + 1}];
    }
  return out;
}

TEST(SegmentationMaskOutlineTest, SinglePixel) {
  auto m = SegmentationMask2D::empty(10, 10);
  m.setPixel(3, 4, true);
  EXPECT_EQ(pathRects(m.toPath()), (Rects{{3, 4, 4, 5}}));
  EXPECT_EQ(pathRects(m.toBoundaryPath()), (Rects{{3, 4, 4, 5}}));
  EXPECT_EQ(unitEdges(m.toContourPath()).size(), 4u);
  EXPECT_EQ(m.labelAnchor(), (Offset{3.5, 4.5}));
  EXPECT_EQ(SegmentationMask2D::empty(10, 10).labelAnchor(), std::nullopt);
}

TEST(SegmentationMaskOutlineTest, BoundaryOfASquareFromBothForms) {
  const Rects expect = {{0, 0, 3, 1}, {0, 1, 1, 2}, {2, 1, 3, 2}, {0, 2, 3, 3}};
  auto tiled = SegmentationMask2D::empty(10, 10);
  tiled.fillCircle(1, 1, 1);
  tiled.fillPolygon({{0, 0}, {2, 0}, {2, 3}, {0, 3}});
  EXPECT_EQ(pathRects(tiled.toBoundaryPath()), expect);
  auto compact = SegmentationMask2D::fromRle(10, 10, {0, 3, 7, 3, 7, 3, 77});
  EXPECT_EQ(pathRects(compact.toBoundaryPath()), expect);
  EXPECT_TRUE(compact.tiles().empty());  // drawn without expanding
  EXPECT_EQ(pathRects(compact.toPath()), (Rects{{0, 0, 3, 1}, {0, 1, 3, 2}, {0, 2, 3, 3}}));
}

TEST(SegmentationMaskOutlineTest, LabelAnchor) {
  auto rect = SegmentationMask2D::fromRle(10, 10, {0, 4, 6, 4, 86});
  EXPECT_EQ(rect.labelAnchor(), (Offset{3.5, 1.5}));

  auto square = SegmentationMask2D::empty(400, 400);
  square.fillPolygon({{50, 50}, {349, 50}, {349, 350}, {50, 350}});
  ASSERT_EQ(square.boundingBox(), Rect::fromLTRB(50, 50, 350, 350));
  const auto anchor = square.labelAnchor();
  ASSERT_TRUE(anchor);
  // step 2: cell centres sit at odd offsets + 1 from the box's corner
  EXPECT_EQ(std::fmod(anchor->x - 50, 2.0), 1.0);
  EXPECT_NEAR(anchor->x, 200, 3);
  EXPECT_NEAR(anchor->y, 200, 3);
  EXPECT_TRUE(square.isSet(int(anchor->x), int(anchor->y)));
  EXPECT_EQ(SegmentationMask2D::isqrtCeil(3), 2);
  EXPECT_EQ(SegmentationMask2D::isqrtCeil(4), 2);
  EXPECT_EQ(SegmentationMask2D::isqrtCeil(1), 1);
  EXPECT_EQ(SegmentationMask2D::isqrtCeil(0), 0);
  EXPECT_EQ(SegmentationMask2D::isqrtCeil(1000001), 1001);

  // a ring: the anchor lies on the ring, not in the hole
  auto ring = SegmentationMask2D::empty(100, 100);
  ring.fillCircle(50, 50, 40);
  ring.clearCircle(50, 50, 25);
  const auto ra = ring.labelAnchor();
  ASSERT_TRUE(ra);
  EXPECT_TRUE(ring.isSet(int(ra->x), int(ra->y)));
}

TEST(SegmentationMaskOutlineTest, FrozenPathCacheKeepsTheOldPath) {
  auto m = SegmentationMask2D::empty(10, 10);
  m.setPixel(1, 1, true);
  const auto before = pathRects(m.toPath());
  m.freezePathCache();
  m.setPixel(5, 5, true);
  EXPECT_EQ(m.version(), 2);
  EXPECT_EQ(pathRects(m.toPath()), before);
  EXPECT_EQ(m.setPixelCount(), 2);  // other caches still follow
  m.unfreezePathCache();
  EXPECT_EQ(pathRects(m.toPath()), (Rects{{1, 1, 2, 2}, {5, 5, 6, 6}}));
  EXPECT_FALSE(m.copy().isPathCacheFrozen());
}

TEST(SegmentationMaskOutlineTest, RangeHelpers) {
  EXPECT_EQ(SegmentationMask2D::subtractRanges({2, 10}, {}), (std::vector<IntRange>{{2, 10}}));
  EXPECT_EQ(SegmentationMask2D::subtractRanges({2, 10}, {{0, 3}, {5, 6}, {9, 20}}),
            (std::vector<IntRange>{{3, 5}, {6, 9}}));
  EXPECT_EQ(SegmentationMask2D::subtractRanges({2, 10}, {{0, 12}}), std::vector<IntRange>{});
  EXPECT_EQ(SegmentationMask2D::subtractRanges({2, 10}, {{10, 12}}), (std::vector<IntRange>{{2, 10}}));
  EXPECT_EQ(SegmentationMask2D::mergeRanges({{5, 7}, {0, 2}, {2, 3}, {6, 9}}),
            (std::vector<IntRange>{{0, 3}, {5, 9}}));
  EXPECT_EQ(SegmentationMask2D::mergeRanges({}), std::vector<IntRange>{});
}

TEST(SegmentationMaskOutlineTest, RandomMasksMatchThePerPixelReference) {
  std::mt19937 rng(5);
  for (auto [w, h] : {std::pair{1, 1}, {65, 66}, {100, 40}, {7, 130}}) {
    for (int round = 0; round < 6; ++round) {
      SCOPED_TRACE(::testing::Message() << w << "x" << h << " round " << round);
      const NaiveMask ref = NaiveMask::random(w, h, rng, round + 1);
      const Rects filled = runRects(w, h, [&](int x, int y) { return ref.get(x, y); });
      const Rects boundary = runRects(w, h, [&](int x, int y) {
        return ref.get(x, y) && !(ref.get(x - 1, y) && ref.get(x + 1, y) && ref.get(x, y - 1) && ref.get(x, y + 1));
      });
      const auto edges = referenceEdges(ref);
      auto compact = SegmentationMask2D::fromRle(w, h, ref.rle());
      auto tiled = ref.toMask();
      for (SegmentationMask2D* m : {&compact, &tiled}) {
        EXPECT_EQ(pathRects(m->toPath()), filled);
        EXPECT_EQ(pathRects(m->toBoundaryPath()), boundary);
        EXPECT_EQ(unitEdges(m->toContourPath()), edges);
      }
      EXPECT_TRUE(compact.tiles().empty() || ref.count() == 0);
      const auto anchor = tiled.labelAnchor();
      EXPECT_EQ(anchor.has_value(), ref.count() > 0);
      if (anchor && tiled.boundingBox()->width() * tiled.boundingBox()->height() <= 40000) {
        EXPECT_TRUE(ref.get(int(anchor->x), int(anchor->y)));
      }
    }
  }
}

}  // namespace
}  // namespace ostrel_common
