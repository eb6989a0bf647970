#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "annotation_editor/src/editor_3d/navigation/point_cloud_approximation_octree.h"
#include "platform/scene3d/raycaster.h"

namespace annotation_editor {
namespace {

using platform::scene3d::Raycaster;
using platform::scene3d::vec3;
using V = Eigen::Vector3d;

std::unique_ptr<PointCloudApproximationOctreeNode> build(const std::vector<V>& points, int maxDepth = 8,
                                                         V translation = V::Zero()) {
  return PointCloudToOctreeConverter::approximatePointsWithOctree(maxDepth, VectorPointsRange(points), translation);
}

Raycaster rayFrom(V origin, V direction) {
  Raycaster r;
  r.ray.origin = origin.cast<float>();
  r.ray.direction = direction.normalized().cast<float>();
  return r;
}

int countNodes(const PointCloudApproximationOctreeNode& n) {
  int total = 1;
  for (int s = 0; s < 8; ++s) {
    if (n.child(s)) total += countNodes(*n.child(s));
  }
  return total;
}

TEST(NavigationOctree, EmptyOrNonFiniteInputGivesAnEmptyRootThatNothingHits) {
  // Half-float codes: one point with an infinite x (0x7C00), one with NaN y (0x7E00).
  const std::vector<std::uint16_t> codes{0x7C00, 0, 0, 0, 0x7E00, 0};
  for (int variant = 0; variant < 2; ++variant) {
    auto root = variant == 0 ? build({}) : PointCloudToOctreeConverter::approximatePointCloudWithOctree(8, codes, V(1, 2, 3));
    EXPECT_TRUE(std::isnan(root->minVertexX));
    EXPECT_FALSE(root->hasContentBox());
    EXPECT_EQ(countNodes(*root), 1);
    PointCloudApproximationOctree tree(std::move(root));
    const auto raycaster = rayFrom({0, 0, 10}, {0, 0, -1});
    EXPECT_FALSE(tree.intersectPrimaryContent(raycaster));
    EXPECT_FALSE(tree.intersectFallbackInteractionBoxes(raycaster));
    EXPECT_TRUE(tree.getFallbackInteractionBoxes().empty());
  }
}

TEST(NavigationOctree, OneRepeatedPointMakesATinyCubeAndOneFullPath) {
  const auto root = build({V(5, 5, 5), V(5, 5, 5)});
  EXPECT_NEAR(root->maxVertexX - root->minVertexX, 0.001, 1e-12);
  EXPECT_DOUBLE_EQ((root->maxVertexX + root->minVertexX) / 2, 5);
  EXPECT_EQ(countNodes(*root), 8);  // depths 1 to 8
}

TEST(NavigationOctree, CoordinateOnTheMiddleGoesToTheLowSlot) {
  PointCloudApproximationOctreeNode node(0, 0, 0, 2, 2, 2, 1, 3);
  const auto* low = &node.getOrCreateChildNodeForPoint(V(1, 1, 1));
  EXPECT_EQ(low, node.child(0));
  const auto* mixed = &node.getOrCreateChildNodeForPoint(V(1.5, 1, 1.5));
  EXPECT_EQ(mixed, node.child(5));
  EXPECT_DOUBLE_EQ(node.child(5)->minVertexX, 1);
  EXPECT_DOUBLE_EQ(node.child(5)->maxVertexY, 1);
  PointCloudApproximationOctreeNode leaf(0, 0, 0, 2, 2, 2, 3, 3);
  EXPECT_THROW(
      {
        try {
          leaf.getOrCreateChildNodeForPoint(V(1, 1, 1));
        } catch (const std::logic_error& e) {
          EXPECT_STREQ(e.what(), "Node cannot have children, Depth: 3. Max depth: 3");
          throw;
        }
      },
      std::logic_error);
  EXPECT_THROW(node.getOrCreateChildNodeForPoint(V(std::nan(""), 1, 1)), std::logic_error);
}

TEST(NavigationOctree, DepthOneRootKeepsTheRunningHeightItself) {
  const auto root = build({V(0, 0, 1), V(1, 1, 2), V(2, 0, 3)}, 1);
  EXPECT_EQ(countNodes(*root), 1);
  EXPECT_DOUBLE_EQ(root->contentAverageZ(), 2.25);  // ((1 + 2) / 2 + 3) / 2, not the mean
  EXPECT_EQ(root->contentBox()->min(), V(0, 0, 1));
  EXPECT_EQ(root->contentBox()->max(), V(2, 1, 3));
}

TEST(NavigationOctree, TranslationMovesCubesContentAndHeights) {
  const auto root = build({V(0, 0, 0), V(4, 4, 4)}, 2, V(10, 0, -1));
  EXPECT_DOUBLE_EQ(root->contentBox()->min().x(), 10);
  EXPECT_DOUBLE_EQ(root->contentBox()->max().z(), 3);
  EXPECT_DOUBLE_EQ(root->child(7)->contentAverageZ(), 3);
  EXPECT_DOUBLE_EQ(root->contentAverageZ(), 1);  // mean of the two leaves, -1 and 3
}

TEST(NavigationOctree, PrimaryQueryReturnsTheNearestLeafAndExitPointFromInside) {
  // Two clusters along x; a ray along +x from the left hits the near one's box first.
  PointCloudApproximationOctree tree(build({V(0, 0, 0), V(0.2, 0, 0), V(10, 0, 0), V(10.2, 0, 0)}, 3));
  const auto hit = tree.intersectPrimaryContent(rayFrom({-5, 0, 0}, {1, 0, 0}));
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->x(), -0.1, 1e-5);
  // From inside the far cluster's intersection box the exit point is returned.
  const auto inside = tree.intersectPrimaryContent(rayFrom({10.1, 0, 0}, {0, 0, 1}));
  ASSERT_TRUE(inside);
  EXPECT_NEAR(inside->z(), 0.1, 1e-5);
  EXPECT_FALSE(tree.intersectPrimaryContent(rayFrom({-5, 0, 0}, {-1, 0, 0})));
  EXPECT_EQ(tree.getPrimaryContentBoxesForDebugging().size(), 2u);
}

TEST(NavigationOctree, FallbackBoxesAreFlatColumnsAtDepthFive) {
  // A ground patch at z = 0 and a raised one at z = 2 over a 64 m square.
  std::vector<V> points;
  for (int i = 0; i <= 64; i += 4) {
    for (int j = 0; j <= 64; j += 4) points.emplace_back(i, j, (i < 32) ? 0.0 : 2.0);
  }
  PointCloudApproximationOctree shallow(build(points, 4));
  EXPECT_TRUE(shallow.getFallbackInteractionBoxes().empty());
  PointCloudApproximationOctree tree(build(points, 8));
  const auto& boxes = tree.getFallbackInteractionBoxes();
  ASSERT_FALSE(boxes.empty());
  for (const auto& box : boxes) EXPECT_EQ(box.sizeZ(), 0);
  EXPECT_EQ(&boxes, &tree.getFallbackInteractionBoxes());  // computed once
  // Straight down between the points of the raised half: the primary boxes miss, a flat box at 2 catches it.
  const auto raycaster = rayFrom({50, 50, 20}, {0, 0, -1});
  EXPECT_FALSE(tree.intersectPrimaryContent(raycaster));
  const auto fallback = tree.intersectFallbackInteractionBoxes(raycaster);
  ASSERT_TRUE(fallback);
  EXPECT_NEAR(fallback->z(), 2, 1e-5);
}

void expectSameTree(const PointCloudApproximationOctreeNode& a, const PointCloudApproximationOctreeNode& b) {
  ASSERT_EQ(a.depth, b.depth);
  EXPECT_EQ(a.minVertexX, b.minVertexX);
  EXPECT_EQ(a.maxVertexZ, b.maxVertexZ);
  ASSERT_EQ(a.hasContentBox(), b.hasContentBox());
  if (a.hasContentBox()) {
    EXPECT_EQ(a.contentMin(), b.contentMin());
    EXPECT_EQ(a.contentMax(), b.contentMax());
  }
  ASSERT_EQ(a.hasContentAverageZ(), b.hasContentAverageZ());
  if (a.hasContentAverageZ()) {
    EXPECT_EQ(a.contentAverageZ(), b.contentAverageZ());
  }
  for (int s = 0; s < 8; ++s) {
    ASSERT_EQ(a.child(s) == nullptr, b.child(s) == nullptr) << "slot " << s << " at depth " << a.depth;
    if (a.child(s)) expectSameTree(*a.child(s), *b.child(s));
  }
}

TEST(NavigationOctree, HalfFloatBuildMatchesPointByPointInsertion) {
  // Clustered points in a scrambled order, with repeats (the leaves' running heights depend on
  // the order within a leaf) and a few non-finite ones.
  std::vector<float> xyz;
  for (int i = 0; i < 3000; ++i) {
    const int k = (i * 7919) % 3000;
    xyz.insert(xyz.end(), {static_cast<float>((k % 37) * 0.7 - 10), static_cast<float>((k % 23) * 1.1),
                           static_cast<float>((k % 5) * 0.25 + (i % 3) * 0.01)});
  }
  std::vector<std::uint16_t> codes(xyz.size());
  ostrel_binary::HalfFloatUtils::toHalfFloats(xyz, codes);
  codes[30] = 0x7C00;
  codes[91] = 0x7E00;
  for (const int depth : {1, 3, 8}) {
    const auto fast = PointCloudToOctreeConverter::approximatePointCloudWithOctree(depth, codes, V(5, 6, 7));
    const auto oneByOne = PointCloudToOctreeConverter::approximatePointsWithOctree(
        depth, LidarPointsIterator::iterateRelativeToSensorYieldMutable(codes), V(5, 6, 7));
    expectSameTree(*fast, *oneByOne);
  }
}

}  // namespace
}  // namespace annotation_editor
