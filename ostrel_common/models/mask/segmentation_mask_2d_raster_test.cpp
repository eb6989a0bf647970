#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "ostrel_common/models/mask/segmentation_mask_2d.h"
#include "ostrel_common/models/mask/testing/naive_mask.h"

namespace ostrel_common {
namespace {

using testing::NaiveMask;

// Per pixel: rows are sampled at y + 0.5, and a column x is inside when an odd number of the
// row's crossings lie at or left of it, or it sits exactly on a closing crossing.
NaiveMask referencePolygon(int w, int h, const std::vector<Offset>& pts) {
  NaiveMask out(w, h);
  const std::size_t n = pts.size();
  for (int y = 0; y < h; ++y) {
    const double yc = y + 0.5;
    std::vector<double> xs;
    for (std::size_t i = 0; i < n; ++i) {
      const Offset a = pts[i], b = pts[(i + 1) % n];
      if ((a.y <= yc && yc < b.y) || (b.y <= yc && yc < a.y)) xs.push_back(a.x + (yc - a.y) / (b.y - a.y) * (b.x - a.x));
    }
    std::sort(xs.begin(), xs.end());
    if (xs.size() % 2) xs.pop_back();
    for (int x = 0; x < w; ++x) {
      int atOrLeft = 0;
      for (double c : xs) atOrLeft += c <= x;
      bool inside = atOrLeft % 2 == 1;
      for (std::size_t k = 1; k < xs.size(); k += 2) inside = inside || xs[k] == x;
      out.set(x, y, inside);
    }
  }
  return out;
}

TEST(SegmentationMaskRasterTest, SquareFillsRowsSampledAtPixelCentres) {
  auto m = SegmentationMask2D::empty(10, 10);
  const auto r = m.fillPolygon({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
  EXPECT_EQ(r, Rect::fromLTRB(0, 0, 5, 4));
  EXPECT_EQ(m.setPixelCount(), 20);
  EXPECT_EQ(m.version(), 1);
  EXPECT_TRUE(m.isSet(4, 3));
  EXPECT_FALSE(m.isSet(0, 4));
  // filling again writes the same spans: same rectangle, one more version
  EXPECT_EQ(m.fillPolygon({{0, 0}, {4, 0}, {4, 4}, {0, 4}}), Rect::fromLTRB(0, 0, 5, 4));
  EXPECT_EQ(m.version(), 2);
  const auto cleared = m.clearPolygon({{2, 2}, {20, 2}, {20, 20}, {2, 20}});
  EXPECT_EQ(cleared, Rect::fromLTRB(2, 2, 5, 4));
  EXPECT_EQ(m.setPixelCount(), 14);
  EXPECT_EQ(m.version(), 3);
  EXPECT_EQ(m.clearPolygon({{2, 2}, {20, 2}, {20, 20}, {2, 20}}), std::nullopt);
  EXPECT_EQ(m.version(), 3);
}

TEST(SegmentationMaskRasterTest, PolygonsThatWriteNothing) {
  const std::vector<std::vector<Offset>> polygons = {
      {},
      {{1, 1}, {5, 5}},
      {{1, -9}, {5, -9}, {3, -2}},                    // above
      {{1, 19}, {5, 19}, {3, 30}},                    // below
      {{-9, 1}, {-5, 1}, {-7, 8}},                    // left of the image
      {{1, 1}, {5, 1}, {9, 1}},                       // flat
      {{NAN, NAN}, {NAN, 1}, {3, NAN}},               // not numbers
  };
  for (const auto& p : polygons) {
    auto m = SegmentationMask2D::empty(10, 10);
    EXPECT_EQ(m.fillPolygon(p), std::nullopt);
    EXPECT_EQ(m.version(), 0);
    EXPECT_FALSE(m.isNotEmpty());
  }
  auto m = SegmentationMask2D::empty(10, 10);
  EXPECT_EQ(m.clearPolygon({{0, 0}, {9, 0}, {9, 9}}), std::nullopt);
}

TEST(SegmentationMaskRasterTest, PentagramLeavesItsCentreOpen) {
  std::vector<Offset> star;
  for (int k = 0; k < 5; ++k) {
    const double a = -M_PI / 2 + k * 4 * M_PI / 5;
    star.push_back({50 + 40 * std::cos(a), 50 + 40 * std::sin(a)});
  }
  auto m = SegmentationMask2D::empty(100, 100);
  m.fillPolygon(star);
  EXPECT_FALSE(m.isSet(50, 50));
  EXPECT_TRUE(m.isSet(50, 15));  // a point of the star
  EXPECT_EQ(m.toBitmap(), referencePolygon(100, 100, star).px);
}

TEST(SegmentationMaskRasterTest, RandomPolygonsMatchThePerPixelReference) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> coord(-30, 230);
  std::uniform_int_distribution<int> count(3, 12);
  for (int round = 0; round < 60; ++round) {
    std::vector<Offset> pts(count(rng));
    for (auto& p : pts) p = {coord(rng), coord(rng) * 0.6};
    SCOPED_TRACE(round);
    const NaiveMask expect = referencePolygon(200, 130, pts);
    auto m = SegmentationMask2D::empty(200, 130);
    const auto rect = m.fillPolygon(pts);
    EXPECT_EQ(m.toBitmap(), expect.px);
    auto [l, t, r, b] = expect.box();
    if (l < 0) EXPECT_EQ(rect, std::nullopt);
    else EXPECT_EQ(rect, Rect::fromLTRB(l, t, r, b));
    EXPECT_EQ(m.boundingBox(), l < 0 ? std::nullopt : std::optional(Rect::fromLTRB(l, t, r, b)));

    // clearing the same polygon from a random mask clears exactly its pixels
    NaiveMask base = NaiveMask::random(200, 130, rng);
    auto c = SegmentationMask2D::fromRle(200, 130, base.rle());
    const auto v = c.version();
    const auto cleared = c.clearPolygon(pts);
    NaiveMask after = base;
    int cl = 1 << 30, ct = 1 << 30, cr = -1, cb = -1;
    for (int y = 0; y < 130; ++y)
      for (int x = 0; x < 200; ++x)
        if (expect.get(x, y) && base.get(x, y)) {
          after.set(x, y, false);
          cl = std::min(cl, x), ct = std::min(ct, y), cr = std::max(cr, x + 1), cb = std::max(cb, y + 1);
        }
    EXPECT_EQ(c.toBitmap(), after.px);
    if (cr < 0) {
      EXPECT_EQ(cleared, std::nullopt);
      EXPECT_EQ(c.version(), v);
    } else {
      EXPECT_EQ(cleared, Rect::fromLTRB(cl, ct, cr, cb));
      EXPECT_EQ(c.version(), v + 1);
    }
  }
}

TEST(SegmentationMaskRasterTest, FillKeepsAWidenedBoundingBox) {
  auto m = SegmentationMask2D::empty(300, 300);
  m.fillCircle(100, 100, 3);
  EXPECT_EQ(m.boundingBox(), Rect::fromLTRB(97, 97, 104, 104));
  m.fillPolygon({{200.5, 200}, {250, 210}, {210, 260}});
  NaiveMask n = NaiveMask::of(m);
  auto [l, t, r, b] = n.box();
  EXPECT_EQ(m.boundingBox(), Rect::fromLTRB(l, t, r, b));
}

TEST(SegmentationMaskRasterTest, Discs) {
  auto m = SegmentationMask2D::empty(11, 11);
  m.fillCircle(5, 5, 2);
  EXPECT_EQ(m.setPixelCount(), 13);
  EXPECT_EQ(m.toRle(), (SegmentationMask2D::RunList{38, 1, 9, 3, 7, 5, 7, 3, 9, 1, 38}));

  auto dot = SegmentationMask2D::empty(11, 11);
  dot.fillCircle(3, 4, 0);
  EXPECT_EQ(dot.setPixelCount(), 1);
  EXPECT_TRUE(dot.isSet(3, 4));
  EXPECT_EQ(dot.version(), 1);
  dot.fillCircle(11, 4, 0);
  dot.fillCircle(3, -1, 0);
  dot.fillCircle(3, 4, -1);
  dot.clearCircle(20, 20, 0);
  EXPECT_EQ(dot.version(), 1);
  dot.fillCircle(-50, -50, 3);  // past step 3: counts as an edit though nothing changed
  EXPECT_EQ(dot.version(), 2);

  auto none = SegmentationMask2D::empty(300, 300);
  none.fillCircle(10, 10, 5);
  none.clearCircle(200, 200, 50);
  EXPECT_EQ(none.tiles().size(), 1u);
  EXPECT_EQ(none.version(), 2);

  // random discs against (x - cx)^2 + (y - cy)^2 <= r^2
  std::mt19937 rng(3);
  std::uniform_int_distribution<int> c(-20, 150), rad(0, 60);
  NaiveMask expect(130, 90);
  auto disc = SegmentationMask2D::empty(130, 90);
  for (int k = 0; k < 40; ++k) {
    const int cx = c(rng), cy = c(rng), r = rad(rng);
    const bool fill = k % 3 != 2;
    if (fill) disc.fillCircle(cx, cy, r);
    else disc.clearCircle(cx, cy, r);
    for (int y = 0; y < 90; ++y)
      for (int x = 0; x < 130; ++x)
        if (std::int64_t(x - cx) * (x - cx) + std::int64_t(y - cy) * (y - cy) <= std::int64_t(r) * r) expect.set(x, y, fill);
    ASSERT_EQ(disc.toBitmap(), expect.px) << k;
    auto [l, t, rr, b] = expect.box();
    ASSERT_EQ(disc.boundingBox(), l < 0 ? std::nullopt : std::optional(Rect::fromLTRB(l, t, rr, b)));
  }
  // huge radii stay in integer range
  auto big = SegmentationMask2D::empty(20, 20);
  big.fillCircle(0, 0, std::numeric_limits<int>::max());
  EXPECT_EQ(big.setPixelCount(), 400);
}

}  // namespace
}  // namespace ostrel_common
