#include "annotation_editor/src/tools/v2_image_segmentation/utils/polyline_contour_mask_clipper.h"

#include <gtest/gtest.h>

namespace annotation_editor {
namespace {

using Mask = ostrel_common::SegmentationMask2D;
using ostrel_common::Offset;
using ostrel_common::Polyline2d;

Mask withRects(int w, int h, std::vector<QRect> rects) {
  Mask mask = Mask::empty(w, h);
  for (const auto& r : rects) {
    for (int y = r.top(); y <= r.bottom(); ++y) {
      for (int x = r.left(); x <= r.right(); ++x) mask.setPixel(x, y, true);
    }
  }
  return mask;
}

Polyline2d::Ptr line(std::vector<Offset> points) { return Polyline2d::fromVerticesPositionsList(false, points); }

std::int64_t total(const std::vector<Mask>& masks) {
  std::int64_t n = 0;
  for (const auto& m : masks) n += m.setPixelCount();
  return n;
}

TEST(PolylineContourMaskClipper, EmptyMaskGivesNothing) {
  const Mask empty = Mask::empty(20, 20);
  EXPECT_FALSE(PolylineContourMaskClipper::splitIntoComponents(empty, *line({{0, 10}, {20, 10}})));
  EXPECT_FALSE(PolylineContourMaskClipper::clipKeepingLargestComponent(empty, *line({{0, 10}, {20, 10}})));
  EXPECT_FALSE(PolylineContourMaskClipper::separateIslands(empty));
}

TEST(PolylineContourMaskClipper, ScissorsCutThroughAndKeepEveryPixel) {
  // A 20 x 10 block; the stroke stops in its middle and is prolonged until it leaves the mask.
  const Mask block = withRects(40, 30, {QRect(10, 10, 20, 10)});
  const auto pieces = PolylineContourMaskClipper::splitIntoComponents(block, *line({{0, 15}, {18, 15}}));
  ASSERT_TRUE(pieces);
  ASSERT_EQ(pieces->size(), 2u);
  EXPECT_EQ(total(*pieces), block.setPixelCount());  // the cut pixels join their nearest piece
  EXPECT_GE((*pieces)[0].setPixelCount(), (*pieces)[1].setPixelCount());
  EXPECT_TRUE((*pieces)[0].isSet(29, 10) != (*pieces)[0].isSet(29, 19));

  // A stroke outside the mask pointing away from it cuts nothing.
  EXPECT_FALSE(PolylineContourMaskClipper::splitIntoComponents(block, *line({{5, 5}, {0, 0}})));
  // One vertex, or every vertex on one pixel: no cut.
  EXPECT_FALSE(PolylineContourMaskClipper::splitIntoComponents(block, *line({{15.2, 15.1}, {14.8, 14.9}})));
}

TEST(PolylineContourMaskClipper, GapLinesAndExistingIslands) {
  // Two islands 6 pixels apart; a straight line through the empty gap separates them.
  const Mask islands = withRects(30, 20, {QRect(2, 2, 5, 5), QRect(13, 2, 5, 5)});
  const auto gap = PolylineContourMaskClipper::splitIntoComponents(islands, *line({{10, 0}, {10, 19}}));
  ASSERT_TRUE(gap);
  EXPECT_EQ(gap->size(), 2u);
  EXPECT_EQ(total(*gap), 50);

  // A line that only nicks one island: the first try adds no piece, the second (with
  // prolongation) returns the pieces, the two islands at least.
  const auto nick = PolylineContourMaskClipper::splitIntoComponents(islands, *line({{0, 4}, {3, 4}}));
  ASSERT_TRUE(nick);
  EXPECT_GE(nick->size(), 2u);
  EXPECT_EQ(total(*nick), 50);

  // A 2-pixel fragment is no mask of its own: it joins the nearest piece within 3 pixels.
  const Mask withCrumb = withRects(30, 20, {QRect(2, 2, 10, 10), QRect(2, 13, 2, 1)});
  const auto crumb = PolylineContourMaskClipper::splitIntoComponents(withCrumb, *line({{6, 0}, {6, 19}}));
  ASSERT_TRUE(crumb);
  ASSERT_EQ(crumb->size(), 2u);
  EXPECT_EQ(total(*crumb), withCrumb.setPixelCount());
  const Mask& left = (*crumb)[0].isSet(2, 2) ? (*crumb)[0] : (*crumb)[1];
  EXPECT_TRUE(left.isSet(2, 13));
  EXPECT_TRUE(left.isSet(3, 13));
}

TEST(PolylineContourMaskClipper, ClipKeepsTheLargestPieceWithItsCutPixels) {
  const Mask block = withRects(40, 30, {QRect(10, 10, 20, 10)});
  const auto kept = PolylineContourMaskClipper::clipKeepingLargestComponent(block, *line({{14, 0}, {14, 29}}));
  ASSERT_TRUE(kept);
  EXPECT_FALSE(kept->isSet(10, 12));  // the small left piece is dropped
  EXPECT_TRUE(kept->isSet(29, 12));
  EXPECT_TRUE(kept->isSet(15, 12));  // a cut pixel next to the kept piece comes back
  EXPECT_LT(kept->setPixelCount(), block.setPixelCount());
  // A line that does not separate the mask.
  EXPECT_FALSE(PolylineContourMaskClipper::clipKeepingLargestComponent(block, *line({{0, 0}, {5, 2}})));
}

TEST(PolylineContourMaskClipper, IslandsUpToTheSplitLimit) {
  const auto grid = [](int count) {
    Mask mask = Mask::empty(64, 64);
    for (int i = 0; i < count; ++i) mask.setPixel((i % 32) * 2, (i / 32) * 2, true);
    return mask;
  };
  const auto many = PolylineContourMaskClipper::separateIslands(grid(256));
  ASSERT_TRUE(many);
  EXPECT_EQ(many->size(), 256u);
  try {
    PolylineContourMaskClipper::separateIslands(grid(257));
    FAIL();
  } catch (const MaskSplitLimitExceeded& e) {
    EXPECT_EQ(e.count(), 257);
    EXPECT_STREQ(e.what(), "MaskSplitLimitExceeded: 257 components");
  }
  EXPECT_FALSE(PolylineContourMaskClipper::separateIslands(grid(1)));
}

}  // namespace
}  // namespace annotation_editor
