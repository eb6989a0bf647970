#include "annotation_editor/src/tools/polygon/utils/polygon_overlap_processor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "ostrel_telemetry/telemetry.h"

namespace annotation_editor {
namespace {

using ostrel_common::Offset;
using ostrel_common::Polyline2d;

Polyline2d::Ptr ring(std::vector<Offset> points) { return Polyline2d::fromVerticesPositionsList(true, points); }
Polyline2d::Ptr square(double x, double y, double size) {
  return ring({{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}});
}

double area(const Polyline2d& p) {
  const auto points = *p.getVerticesIfSingleLineWithNoBranches();
  double twice = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const auto& a = points[i];
    const auto& b = points[(i + 1) % points.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return std::abs(twice) / 2;
}

TEST(PolygonOverlapProcessor, ThePolygonItselfWhenNothingIsCut) {
  const auto polygon = square(0, 0, 10);
  const auto open = Polyline2d::fromVerticesPositionsList(false, {{0, 0}, {20, 20}});
  const auto besides = square(10, 0, 5);  // touches along a side only
  const std::vector<std::vector<Polyline2d::Ptr>> cases{{}, {besides}, {square(5, 5, 10), open}};
  for (const auto& others : cases) {
    const auto result = PolygonOverlapProcessor::resolveOverlaps(others, polygon);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0], polygon);
  }
  // An open line is never clipped.
  const auto result = PolygonOverlapProcessor::resolveOverlaps({square(0, 0, 10)}, open);
  ASSERT_EQ(result.size(), 1u);
  EXPECT_EQ(result[0], open);
}

TEST(PolygonOverlapProcessor, CutsTheOthersOut) {
  const auto polygon = square(0, 0, 10);
  const auto halfCovered = PolygonOverlapProcessor::resolveOverlaps({square(5, -5, 20)}, polygon);
  ASSERT_EQ(halfCovered.size(), 1u);
  EXPECT_DOUBLE_EQ(area(*halfCovered[0]), 50);
  EXPECT_EQ(halfCovered[0]->type(), ostrel_common::Polyline2dType::singleLineClosed);
  for (const auto& v : halfCovered[0]->vertices()) {
    EXPECT_TRUE(std::none_of(polygon->vertices().begin(), polygon->vertices().end(),
                             [&v](const auto& old) { return old.uid == v.uid; }));
    EXPECT_LE(v.position.x, 5);
  }

  EXPECT_TRUE(PolygonOverlapProcessor::resolveOverlaps({square(-1, -1, 12)}, polygon).empty());

  const auto band = ring({{4, -5}, {6, -5}, {6, 15}, {4, 15}});
  const auto split = PolygonOverlapProcessor::resolveOverlaps({band}, polygon);
  ASSERT_EQ(split.size(), 2u);
  EXPECT_DOUBLE_EQ(area(*split[0]) + area(*split[1]), 80);

  // Fractional positions survive the clipping.
  const auto fine = PolygonOverlapProcessor::resolveOverlaps({square(0.25, -1, 20)}, square(0, 0, 10));
  ASSERT_EQ(fine.size(), 1u);
  EXPECT_DOUBLE_EQ(area(*fine[0]), 2.5);
}

TEST(PolygonOverlapProcessor, ClassifiedEdgesAreNotClipped) {
  const ostrel_common::Polyline2dEdgeClassificationBy occlusion{"occlusion", {"visible", "occluded"}};
  const auto plain = square(0, 0, 10);
  const auto classified = plain->applyClassification(occlusion, {plain->sidesList().front()}, "visible");
  std::vector<std::string> lines;
  const auto previous = ostrel_telemetry::setDebugPrintSink([&lines](std::string_view line) { lines.emplace_back(line); });
  const auto result = PolygonOverlapProcessor::resolveOverlaps({square(5, 5, 10)}, classified);
  ostrel_telemetry::setDebugPrintSink(previous);
  ASSERT_EQ(result.size(), 1u);
  EXPECT_EQ(result[0], classified);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.front().find("Classifications will be lost when processing overlaps"), std::string::npos);
}

}  // namespace
}  // namespace annotation_editor
