#include "annotation_editor/src/tools/v2_image_segmentation/utils/ground_consistency_checker.h"

#include <gtest/gtest.h>

namespace annotation_editor {
namespace {

using Mask = ostrel_common::SegmentationMask2D;
constexpr int W = 320, H = 360;  // bands of 40 pixels; the lower half starts at row 180

// Rows [from, to) of columns [left, right) set.
struct Area {
  int from, to, left = 0, right = W;
};

std::shared_ptr<const Mask> maskOf(std::vector<Area> areas, int w = W, int h = H) {
  auto mask = std::make_shared<Mask>(Mask::empty(w, h));
  for (const auto& a : areas) {
    for (int y = a.from; y < a.to; ++y) {
      for (int x = a.left; x < a.right; ++x) mask->setPixel(x, y, true);
    }
  }
  return mask;
}

// Road below row `roadFrom`, a non-traversable strip of `strip` rows right above it, sidewalk
// from row 180 down to the strip.
GroundMasks roadside(int roadFrom, int strip, bool stripIsSidewalk = false) {
  GroundMasks m;
  m.road = maskOf({{roadFrom, H}});
  std::vector<Area> sidewalk{{180, roadFrom - strip}};
  if (stripIsSidewalk) sidewalk.push_back({roadFrom - strip, roadFrom});
  m.drivableSidewalk = maskOf(sidewalk);
  m.nonTraversable = stripIsSidewalk ? maskOf({}) : maskOf({{roadFrom - strip, roadFrom}});
  return m;
}

TEST(GroundConsistencyChecker, RefusesUnsupportedSizesAndDistantFrames) {
  const auto a = roadside(212, 12), b = roadside(212, 12, true);
  EXPECT_FALSE(GroundConsistencyChecker::run(a, 8, b, QSize(W, H)).empty());
  EXPECT_TRUE(GroundConsistencyChecker::run(a, 11, b, QSize(W, H)).empty());
  EXPECT_TRUE(GroundConsistencyChecker::run(a, 1, b, QSize(W + 1, H)).empty());
  GroundMasks narrow{maskOf({}, 7, 10), maskOf({}, 7, 10), nullptr};
  EXPECT_TRUE(GroundConsistencyChecker::run(narrow, 1, narrow, QSize(7, 10)).empty());
  GroundMasks otherSize = b;
  otherSize.road = maskOf({}, W, H - 1);
  EXPECT_TRUE(GroundConsistencyChecker::run(a, 1, otherSize, QSize(W, H)).empty());
  EXPECT_FALSE(GroundConsistencyChecker::supportsDimensions(1281, 720, QSize(1281, 720)));
  EXPECT_TRUE(GroundConsistencyChecker::supportsDimensions(1280, 720, QSize(1280, 720)));
}

TEST(GroundConsistencyChecker, CurbStripInOneFrameOnlyIsOneMergedPresenceFinding) {
  const auto findings = GroundConsistencyChecker::run(roadside(212, 12), 8, roadside(212, 12, true), QSize(W, H));
  ASSERT_EQ(findings.size(), 1u);
  const auto& f = findings[0];
  EXPECT_EQ(f.kind, ConsistencyFindingKind::curbStripPresence);
  EXPECT_EQ(f.cellCount, 8);
  EXPECT_EQ(f.column, 0);
  EXPECT_EQ(f.valueHere, 1.0);
  EXPECT_EQ(f.valueThere, 0.0);
  EXPECT_EQ(f.rect, ostrel_common::Rect::fromLTRB(0, 211 - 60, W, 211 + 60));  // around the edge row
  EXPECT_EQ(f.verticalZone(H), ConsistencyZoneVertical::middle);
  EXPECT_EQ(f.horizontalZone(), ConsistencyZoneHorizontal::farLeft);
}

TEST(GroundConsistencyChecker, StripThicknessDiffersOnlyBeyondRatioAndEightPixels) {
  // 12 rows against 4: a finding in every band, merged; 10 against 4 (3 rows measure as 4): none.
  const auto thick = GroundConsistencyChecker::run(roadside(212, 12), 1, roadside(212, 4), QSize(W, H));
  ASSERT_EQ(thick.size(), 1u);
  EXPECT_EQ(thick[0].kind, ConsistencyFindingKind::curbStripThickness);
  EXPECT_EQ(thick[0].valueHere, 12.0);
  EXPECT_EQ(thick[0].valueThere, 4.0);
  EXPECT_EQ(thick[0].cellCount, 8);
  EXPECT_TRUE(GroundConsistencyChecker::run(roadside(212, 10), 1, roadside(212, 3), QSize(W, H)).empty());
  // A wide area (over 30 pixels thick) is no strip.
  EXPECT_TRUE(GroundConsistencyChecker::run(roadside(280, 80), 1, roadside(280, 4), QSize(W, H)).empty());
  // Six frames away only the presence check runs.
  EXPECT_TRUE(GroundConsistencyChecker::run(roadside(212, 12), 6, roadside(212, 4), QSize(W, H)).empty());
}

TEST(GroundConsistencyChecker, RoadAgainstSidewalkCellsMergeAcrossOneCellGap) {
  // Band 0, cells of rows 180-239 and 300-359: road here, sidewalk there; the cell between agrees.
  GroundMasks here, there;
  here.road = maskOf({{180, 240, 0, 40}, {300, 360, 0, 40}});
  here.drivableSidewalk = maskOf({{240, 300, 0, 40}});
  there.road = maskOf({});
  there.drivableSidewalk = maskOf({{180, 360, 0, 40}});
  const auto findings = GroundConsistencyChecker::run(here, 2, there, QSize(W, H));
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].kind, ConsistencyFindingKind::groundClassFlip);
  EXPECT_EQ(findings[0].cellCount, 2);
  EXPECT_EQ(findings[0].rect, ostrel_common::Rect::fromLTRB(0, 180, 40, 360));
  EXPECT_EQ(findings[0].valueHere, 1.0);
  EXPECT_EQ(findings[0].valueThere, 0.0);
  EXPECT_EQ(findings[0].verticalZone(H), ConsistencyZoneVertical::near);
  // The upper half never counts.
  here.road = maskOf({{0, 180}});
  here.drivableSidewalk = maskOf({});
  there.drivableSidewalk = maskOf({{0, 180}});
  EXPECT_TRUE(GroundConsistencyChecker::run(here, 2, there, QSize(W, H)).empty());
}

TEST(GroundConsistencyChecker, RunLengthsExpandFromAnUnsetRun) {
  EXPECT_EQ(expandRleToBitmap({2, 3, 1, 9}, 8), (std::vector<std::uint8_t>{0, 0, 1, 1, 1, 0, 1, 1}));
}

}  // namespace
}  // namespace annotation_editor
