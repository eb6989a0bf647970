#include "annotation_editor/src/editor/utils/pixel_path_builder.h"

#include <gtest/gtest.h>

namespace annotation_editor {
namespace {

using Row = std::pair<int, std::vector<PixelRun>>;

TEST(PixelPathBuilder, TouchingDiscsMergeIntoOneRun) {
  EXPECT_EQ(PixelPathBuilder::strokeRuns({{0, 0}, {3, 0}}, 1),
            (PixelRowRuns{Row{-1, {{0, 0}, {3, 3}}}, Row{0, {{-1, 4}}}, Row{1, {{0, 0}, {3, 3}}}}));
}

TEST(PixelPathBuilder, PointsRoundHalfAwayFromZero) {
  EXPECT_EQ(PixelPathBuilder::strokeRuns({{2.5, 2.5}}, 0), (PixelRowRuns{Row{3, {{3, 3}}}}));
  EXPECT_EQ(PixelPathBuilder::strokeRuns({{-2.5, 0}}, 0), (PixelRowRuns{Row{0, {{-3, -3}}}}));
}

TEST(PixelPathBuilder, SinglePixelsMergeAndRepeatsChangeNothing) {
  EXPECT_EQ(PixelPathBuilder::strokeRuns({{5, 1}, {7, 1}, {6, 1}}, 0), (PixelRowRuns{Row{1, {{5, 7}}}}));
  EXPECT_EQ(PixelPathBuilder::strokeRuns({{9, 1}, {5, 1}, {7, 1}}, 0), (PixelRowRuns{Row{1, {{5, 5}, {7, 7}, {9, 9}}}}));
  EXPECT_EQ(PixelPathBuilder::strokeRuns({{4, 4}, {4, 4}, {4, 4}}, 3), PixelPathBuilder::strokeRuns({{4, 4}}, 3));
}

TEST(PixelPathBuilder, RunsBridgingSeveralRunsMergeThemAll) {
  // Radius 0 pixels at 0, 2, 4, then a radius-1 disc centred on 2 covers 1..3 in its middle row.
  const auto rows = PixelPathBuilder::strokeRuns({{0, 0}, {2, 0}, {4, 0}, {2, 0}}, 0);
  EXPECT_EQ(rows, (PixelRowRuns{Row{0, {{0, 0}, {2, 2}, {4, 4}}}}));
  const auto merged = PixelPathBuilder::strokeRuns({{0, 1}, {4, 1}, {2, 0}}, 1);
  EXPECT_EQ(merged[1], (Row{1, {{-1, 5}}}));
}

TEST(PixelPathBuilder, DiscRowsAndPaths) {
  EXPECT_FALSE(PixelPathBuilder::buildStrokePath({}, 3));
  EXPECT_EQ(PixelPathBuilder::buildCirclePath(5, 6, 0).boundingRect(), QRectF(5, 6, 1, 1));
  // Radius 4: rows 1, 5, 7, 7, 9, 7, 7, 5, 1 pixels wide.
  const auto rows = PixelPathBuilder::strokeRuns({{0, 0}}, 4);
  std::vector<int> widths;
  for (const auto& [y, runs] : rows) widths.push_back(runs.front().end - runs.front().start + 1);
  EXPECT_EQ(widths, (std::vector<int>{1, 5, 7, 7, 9, 7, 7, 5, 1}));
  EXPECT_EQ(PixelPathBuilder::buildCirclePath(0, 0, 4).boundingRect(), QRectF(-4, -4, 9, 9));
}

}  // namespace
}  // namespace annotation_editor
