#include "annotation_editor/src/lidar/surface_resolver.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/testing/qt_test_env.h"
#include "platform/testing/task_runner.h"

namespace annotation_editor {
namespace {

using Eigen::Vector3d;
using platform::testing::run;

// 10 × 10 cells of 1 m from (0, 0), height given per cell.
GroundSurface grid(const std::function<float(int column, int row)>& height) {
  GroundSurface s;
  s.columns = 10;
  s.rows = 10;
  for (int r = 0; r < 10; ++r) {
    for (int c = 0; c < 10; ++c) s.heights.push_back(height(c, r));
  }
  return s;
}

GroundSurface flat(float z) {
  return grid([z](int, int) { return z; });
}

// Cells from column 5 on rise to 2 m.
GroundSurface step() {
  return grid([](int c, int) { return c >= 5 ? 2.0f : 0.0f; });
}

TEST(GroundSurfaceTest, HeightsAreInterpolatedBetweenObservedCellCentres) {
  auto s = grid([](int c, int) { return static_cast<float>(c); });
  EXPECT_DOUBLE_EQ(*s.groundHeightAt(1.5, 1.5), 1.0);
  EXPECT_DOUBLE_EQ(*s.groundHeightAt(2.0, 1.5), 1.5);
  s.heights[2] = NAN;  // column 2 of row 0
  EXPECT_DOUBLE_EQ(*s.groundHeightAt(2.0, 0.5), 1.0) << "an unobserved cell is left out";
  EXPECT_FALSE(s.groundHeightAt(-1.0, 5));
  EXPECT_FALSE(s.groundHeightAt(11.0, 5));
  EXPECT_FALSE(GroundSurface{}.groundHeightAt(0, 0));
}

TEST(GroundRaycastTest, RaysMeetTheGroundWhereTheyCrossIt) {
  const struct {
    const char* name;
    GroundSurface surface;
    GroundRay ray;
    std::optional<Vector3d> expected;
  } cases[] = {
      {"horizontal ray above flat ground", flat(0), {{-5, 5, 1}, {1, 0, 0}}, std::nullopt},
      {"horizontal ray into a rise", step(), {{0.2, 5.5, 1}, {1, 0, 0}}, Vector3d(5.0, 5.5, 1.0)},
      {"vertical ray from above", flat(0.5f), {{3, 3, 10}, {0, 0, -1}}, Vector3d(3, 3, 0.5)},
      {"vertical ray pointing up", flat(0.5f), {{3, 3, 10}, {0, 0, 1}}, std::nullopt},
      {"vertical ray from below", flat(0.5f), {{3, 3, -1}, {0, 0, -1}}, std::nullopt},
      {"no x motion outside the grid", flat(0), {{-3, 3, 10}, {1e-13, 1, -1}}, std::nullopt},
      {"sloping down onto flat ground", flat(0), {{1, 5, 4}, {1, 0, -1}}, Vector3d(5, 5, 0)},
      {"from under the ground, up and down again", step(), {{5.5, 5, 1}, {-1, 0, 0.5}}, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto hit = raycastGroundHeightfield(c.ray, c.surface);
    ASSERT_EQ(hit.has_value(), c.expected.has_value()) << c.name;
    if (hit) EXPECT_LT((*hit - *c.expected).norm(), 0.05) << c.name << ": " << hit->transpose();
  }
  // A ray that starts under a bank is found only where it runs into the next one.
  const auto back = raycastGroundHeightfield({{0.5, 5.5, 1}, {1, 0, 0}}, grid([](int c, int) {
                                               return c <= 2 || c >= 7 ? 2.0f : 0.0f;
                                             }));
  ASSERT_TRUE(back);
  EXPECT_NEAR(back->x(), 7.0, 0.01);
  EXPECT_NEAR(back->z(), 1.0, 0.01);
}

TEST(SurfaceResolverTest, FootprintPlanesFromTheGrid) {
  GroundSurface surface = flat(1.5f);
  SurfaceResolver resolver(nullptr, [&surface](const std::optional<LidarFrameKey>&) { return surface; });
  const auto plane = resolver.reconstructedGroundPlaneForFootprint({5, 5, 3}, std::nullopt, Eigen::Quaterniond::Identity(), 4, 2);
  ASSERT_TRUE(plane);
  EXPECT_LT((plane->normal - Vector3d::UnitZ()).norm(), 1e-12);
  EXPECT_DOUBLE_EQ(plane->constant, -1.5);

  // Only two footprint samples observed: finite differences at the centre (a slope along x).
  surface = grid([](int c, int r) { return r >= 5 ? NAN : static_cast<float>(c) * 0.5f; });
  const auto sloped = resolver.reconstructedGroundPlaneForFootprint({5, 4.9, 0}, std::nullopt, Eigen::Quaterniond::Identity(), 4, 2);
  ASSERT_TRUE(sloped);
  EXPECT_LT((sloped->normal - Vector3d(-0.5, 0, 1).normalized()).norm(), 1e-9);
  EXPECT_FALSE(resolver.reconstructedGroundPlaneForFootprint({5, 8, 0}, std::nullopt, Eigen::Quaterniond::Identity(), 4, 2))
      << "no height at the centre";
  EXPECT_FALSE(SurfaceResolver(nullptr).reconstructedGroundHeightAt(1, 1));
}

TEST(SurfaceResolverTest, SeatingKeepsTheHeadingAndRestsTheBottomOnThePlane) {
  const Eigen::Quaterniond heading(Eigen::AngleAxisd(0.7, Vector3d::UnitZ()));
  const auto [position, orientation] = SurfaceResolver::seatBoxOnPlane(heading, {Vector3d(0, 0, -1), 2}, 3, 4, 1.6);
  EXPECT_LT((position - Vector3d(3, 4, 2.8)).norm(), 1e-12) << "a downward normal is turned up";
  EXPECT_LT(orientation.angularDistance(heading), 1e-9);

  const Vector3d tilted = Vector3d(0.1, 0, 1).normalized();
  const auto aligned = SurfaceResolver::orientationAlignedToNormalPreservingYaw(tilted, heading);
  EXPECT_LT((aligned * Vector3d::UnitZ() - tilted).norm(), 1e-9);
}

class FixedPoints : public GroundPointFinder {
 public:
  std::vector<Vector3d> answers;
  mutable std::vector<double> radii;
  QCoro::Task<std::optional<Eigen::Vector3d>> lowestPointNearRay(std::optional<LidarFrameKey>, GroundRay ray,
                                                                 double radius) const override {
    radii.push_back(radius);
    std::optional<Vector3d> out;
    if (radii.size() <= answers.size()) out = answers[radii.size() - 1];
    EXPECT_EQ(ray.direction, Vector3d(0, 0, -1));
    co_return out;
  }
};

TEST(SurfaceResolverTest, WithoutGridTheLowestCloudPointsAreUsed) {
  auto finder = std::make_shared<FixedPoints>();
  finder->answers = {Vector3d(1, 1, 0.3), Vector3d(1, -1, 0.1), Vector3d(-1, -1, 0.2)};
  SurfaceResolver resolver(finder);
  ostrel_common::PointCloudCuboid::Fields fields;
  fields.dx = 4;
  fields.dy = 2;
  fields.dz = 1.5;
  const auto plane = run(resolver.getPlaneUnderCuboid(ostrel_common::PointCloudCuboid(fields), {"f", 1}));
  ASSERT_TRUE(plane);
  EXPECT_GT(plane->normal.z(), 0);
  EXPECT_EQ(finder->radii, (std::vector<double>{0.5, 0.5, 0.5, 0.5}));
  for (const auto& p : finder->answers) EXPECT_NEAR(plane->normal.dot(p) + plane->constant, 0, 1e-9);

  finder->radii.clear();
  finder->answers = {Vector3d(9, 9, -2)};
  const auto projected = run(resolver.projectToGroundSurface(std::nullopt, Vector3d(3, 4, 10)));
  ASSERT_TRUE(projected);
  EXPECT_EQ(*projected, Vector3d(3, 4, -2));
  EXPECT_EQ(finder->radii, std::vector<double>{1});
  finder->answers.clear();
  finder->radii.clear();
  EXPECT_FALSE(run(resolver.projectToGroundSurface(std::nullopt, Vector3d(3, 4, 10))));
}

}  // namespace
}  // namespace annotation_editor
