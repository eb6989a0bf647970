#include "annotation_editor/src/lidar/point_cloud_polyline_similarity_check.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "annotation_editor/src/lidar/testing/lidar_fixtures.h"

namespace annotation_editor {
namespace {

using ostrel_common::PointCloudPolyline;

// A polyline through the given points, each connected to the next (or without edges).
PointCloudPolyline::Ptr line(std::vector<std::array<double, 3>> xyz, bool withEdges = true) {
  auto points = std::make_shared<PointCloudPolyline::Points>();
  auto connections = std::make_shared<PointCloudPolyline::Connections>();
  for (std::size_t i = 0; i < xyz.size(); ++i) {
    points->emplace_back(static_cast<std::int64_t>(i), xyz[i][0], xyz[i][1], xyz[i][2]);
    if (i > 0 && withEdges) {
      connections->push_back(static_cast<std::int64_t>(i - 1));
      connections->push_back(static_cast<std::int64_t>(i));
    }
  }
  return PointCloudPolyline::create(connections, 1, testing::lane(), points, testing::kSequence, QUuid::createUuid());
}

TEST(PointCloudPolylineSimilarityCheckTest, EmptyAndSinglePointCases) {
  const struct {
    const char* name;
    PointCloudPolyline::Ptr a, b;
    bool similar;
    double score;
  } cases[] = {
      {"both empty", line({}), line({}), true, 1},
      {"one empty", line({}), line({{0, 0, 0}}), false, 0},
      {"two points 3 apart", line({{0, 0, 0}}), line({{3, 0, 0}}), true, 1 - 9.0 / 25},
      {"within 25, far from 5", line({{0, 0, 0}}), line({{24, 0, 0}, {0, 5, 0}}), true, 0},
      {"single point against a line, one point 25 away", line({{0, 0, 0}, {25, 0, 0}}), line({{0, 0, 0}}), false, 0.5},
  };
  for (const auto& c : cases) {
    const auto result = PointCloudPolylineSimilarityCheck::isSimilar(*c.a, *c.b, 0.1);
    EXPECT_EQ(result.isSimilar, c.similar) << c.name;
    EXPECT_DOUBLE_EQ(result.similarityScore, c.score) << c.name;
  }
}

TEST(PointCloudPolylineSimilarityCheckTest, ToleranceIsRelativeToTheLongestSide) {
  const auto reference = line({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
  const auto same = PointCloudPolylineSimilarityCheck::isSimilar(*reference, *reference, 0.1);
  EXPECT_TRUE(same.isSimilar);
  EXPECT_DOUBLE_EQ(same.similarityScore, 1);

  // Longest sides are 20, so with t = 0.1 every vertex must lie closer than 2 to the other line.
  const auto near = line({{0, 1.9, 0}, {10, 1.9, 0}, {20, 1.9, 0}});
  const auto far = line({{0, 0, 0}, {10, 2, 0}, {20, 0, 0}});
  EXPECT_TRUE(PointCloudPolylineSimilarityCheck::isSimilar(*reference, *near, 0.1).isSimilar);
  const auto farResult = PointCloudPolylineSimilarityCheck::isSimilar(*reference, *far, 0.1);
  EXPECT_FALSE(farResult.isSimilar);
  // Measured against the reference, far's middle vertex adds 4 / 2²; measured against far, the
  // reference's middle vertex lies 400 / 104 (squared) from far's first edge.
  EXPECT_DOUBLE_EQ(farResult.similarityScore, ((1 - 1.0 / 3) + (1 - (400.0 / 104 / 4) / 3)) / 2);
}

TEST(PointCloudPolylineSimilarityCheckTest, DegenerateAndEdgelessPolylines) {
  // All points of `dot` coincide: its longest side is 0 and any point away from it scores 0.
  const auto dot = line({{1, 1, 1}, {1, 1, 1}});
  const auto away = line({{0, 0, 0}, {4, 0, 0}});
  EXPECT_DOUBLE_EQ(PointCloudPolylineSimilarityCheck::similarityScore(*dot, *away, 0.1), 0.5 * (0 + 0));
  const auto same = PointCloudPolylineSimilarityCheck::isSimilar(*dot, *line({{1, 1, 1}, {1, 1, 1}}), 0.1);
  EXPECT_DOUBLE_EQ(same.similarityScore, 1);

  try {
    PointCloudPolylineSimilarityCheck::isSimilar(*line({{0, 0, 0}, {1, 0, 0}}, false), *away, 0.1);
    FAIL() << "no edges to measure against";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Distance was not computed correctly");
  }
}

}  // namespace
}  // namespace annotation_editor
