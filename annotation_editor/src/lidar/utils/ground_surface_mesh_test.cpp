#include "annotation_editor/src/lidar/utils/ground_surface_mesh.h"

#include <gtest/gtest.h>

#include <cmath>

#include "annotation_editor/src/lidar/utils/scene_manager_test_support.h"

namespace annotation_editor {
namespace {

namespace s3 = platform::scene3d;
using ostrel_common::LidarFrameKey;
using Mode = GroundVisualizationMode;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

GroundSurfacePtr grid(std::int64_t cols, std::int64_t rows, std::vector<float> heights, double originX = 0,
                      double cellSize = 1) {
  auto s = std::make_shared<GroundSurface>();
  s->columns = cols;
  s->rows = rows;
  s->originX = originX;
  s->cellSize = cellSize;
  s->heights = std::move(heights);
  return s;
}

s3::Vec3 colourOf(const GroundSurfaceMesh& m, int vertex) {
  return m.mesh()->geometry->attribute("color")->getXYZ(vertex);
}
s3::Vec3 stop(double t) {
  const auto rgb = GroundSurfaceMesh::elevationRgb(t);
  return s3::vec3(rgb[0], rgb[1], rgb[2]);
}

TEST(GroundSurfaceMesh, BuildsOneVertexPerObservedCellAndTwoTrianglesPerObservedQuad) {
  // 3 x 2 grid, one unobserved cell: only the left quad is complete.
  const auto mesh = GroundSurfaceMesh::build(grid(3, 2, {0, 1, 2, 0, 1, kNaN}, 10, 2), Mode::wireframe);
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->vertexIndexByCell(), (std::vector<std::int32_t>{0, 1, 2, 3, 4, -1}));
  const auto& g = *mesh->mesh()->geometry;
  EXPECT_EQ(g.attribute("position")->getXYZ(4), s3::vec3(13, 3, 1)) << "cell centre and height";
  std::vector<std::uint32_t> indices;
  for (int i = 0; i < g.index()->count(); ++i) indices.push_back(static_cast<std::uint32_t>(g.index()->get(i, 0)));
  EXPECT_EQ(indices, (std::vector<std::uint32_t>{0, 3, 4, 0, 4, 1}));
  EXPECT_EQ(mesh->minHeight(), 0);
  EXPECT_EQ(mesh->maxHeight(), 2);
  EXPECT_EQ(colourOf(*mesh, 0), stop(0));
  EXPECT_EQ(colourOf(*mesh, 1), stop(0.5));
  EXPECT_EQ(colourOf(*mesh, 2), stop(1));
  EXPECT_EQ(stop(0.5), s3::vec3(0.34, 0.55, 0.28));
  EXPECT_EQ(stop(2), s3::vec3(0.86, 0.82, 0.48)) << "clamped";

  // Normals follow the slope: z = x / 2 per metre here, one-sided at the edges.
  const auto n = g.attribute("normal")->getXYZ(1);
  const float slope = 1.0f / 2.0f;
  EXPECT_NEAR(n.x(), -slope / std::sqrt(slope * slope + 1), 1e-6);
  EXPECT_NEAR(n.y(), 0, 1e-6);
}

TEST(GroundSurfaceMesh, GridsWithoutATriangleOrWithMissingHeightsGiveNoMesh) {
  EXPECT_FALSE(GroundSurfaceMesh::build(grid(2, 1, {1, 2}), Mode::solid)) << "fewer than 3 cells";
  EXPECT_FALSE(GroundSurfaceMesh::build(grid(3, 2, {1, kNaN, 1, kNaN, 1, kNaN}), Mode::solid)) << "no 2x2 block";
  EXPECT_FALSE(GroundSurfaceMesh::build(grid(3, 3, {1, 1, 1, 1}), Mode::solid)) << "heights do not fill the grid";
  EXPECT_FALSE(GroundSurfaceMesh::build(grid(0, 0, {}), Mode::solid));

  const auto flat = GroundSurfaceMesh::build(grid(2, 2, {3, 3, 3, 3}), Mode::solid);
  ASSERT_TRUE(flat);
  for (int v = 0; v < 4; ++v) EXPECT_EQ(colourOf(*flat, v), s3::vec3(0.34, 0.55, 0.28)) << "the middle stop";
}

TEST(GroundSurfaceMesh, CellUpdatesRewriteOnlyValidCellsWithinTheKeptColourRange) {
  auto mesh = GroundSurfaceMesh::build(grid(3, 2, {0, 1, 2, 0, 1, kNaN}), Mode::wireframe);
  ASSERT_TRUE(mesh);
  const auto normals = mesh->mesh()->geometry->attribute("normal");
  const auto version = mesh->mesh()->geometry->attribute("position")->version();
  // Cell 0 raised beyond the range, cell 5 has no vertex, 7 and -1 are outside, cell 1 becomes NaN.
  EXPECT_TRUE(mesh->updateHeightsForCells(grid(3, 2, {5, kNaN, 2, 0, 1, 4}), {0, 1, 5, 7, -1}));
  const auto position = mesh->mesh()->geometry->attribute("position");
  EXPECT_EQ(position->get(0, 2), 5);
  EXPECT_EQ(position->get(1, 2), 1) << "a NaN height is ignored";
  EXPECT_EQ(colourOf(*mesh, 0), stop(1)) << "above the kept maximum: the high stop";
  EXPECT_EQ(mesh->maxHeight(), 2) << "the range is kept";
  EXPECT_GT(position->version(), version);
  EXPECT_EQ(mesh->mesh()->geometry->attribute("normal"), normals) << "normals wait";

  EXPECT_FALSE(mesh->updateHeightsForCells(grid(4, 1, {0, 1, 2, 3}), {0})) << "another grid";
}

TEST(GroundSurfaceMesh, WholeSurfaceUpdatesNeedTheSameTopologyAndWireframeLeavesNormalsStale) {
  const auto base = grid(2, 2, {0, 1, 2, 3});
  EXPECT_TRUE(GroundSurfaceMesh::sameTopology(*base, *grid(2, 2, {9, 9, 9, 9})));
  EXPECT_FALSE(GroundSurfaceMesh::sameTopology(*base, *grid(2, 2, {9, 9, 9, kNaN})));
  EXPECT_FALSE(GroundSurfaceMesh::sameTopology(*base, *grid(2, 2, {9, 9, 9, 9}, 0.001)));
  EXPECT_FALSE(GroundSurfaceMesh::sameTopology(*base, *grid(2, 2, {9, 9, 9, 9}, 0, 1.5)));

  auto mesh = GroundSurfaceMesh::build(base, Mode::wireframe);
  const auto normals = mesh->mesh()->geometry->attribute("normal");
  ASSERT_TRUE(mesh->updateHeightsInPlace(grid(2, 2, {0, 0, 4, 4}), Mode::wireframe));
  EXPECT_EQ(mesh->maxHeight(), 4) << "re-ranged";
  EXPECT_EQ(colourOf(*mesh, 2), stop(1));
  EXPECT_EQ(mesh->mesh()->geometry->attribute("normal"), normals) << "stale in wireframe";

  const auto wireframe = mesh->mesh()->material;
  mesh->setMode(Mode::translucent, Mode::wireframe);
  EXPECT_NE(mesh->mesh()->material, wireframe);
  EXPECT_TRUE(mesh->mesh()->material->transparent);
  EXPECT_FLOAT_EQ(mesh->mesh()->material->opacity, 0.5f);
  const auto fresh = mesh->mesh()->geometry->attribute("normal");
  EXPECT_NE(fresh, normals);
  EXPECT_NEAR(fresh->get(0, 1), -4 / std::sqrt(17.0), 1e-6) << "slope 4 along y";
}

TEST(GroundMeshManager, UpdatesInPlaceWhenItCanAndRebuildsOtherwise) {
  GroundMeshManager manager;
  const auto scene = testing::bindToNewScene(manager);
  manager.setSurface(grid(2, 1, {1, 2}));
  EXPECT_EQ(manager.surfaceMesh(), nullptr);
  EXPECT_EQ(scene->children().size(), 0u);

  manager.setSurface(grid(2, 2, {0, 1, 2, 3}));
  ASSERT_TRUE(manager.surfaceMesh());
  const auto mesh = manager.surfaceMesh()->mesh();
  EXPECT_FALSE(mesh->visible) << "the ground starts hidden";
  EXPECT_TRUE(testing::isChildOf(mesh, scene));

  manager.setSurface(grid(2, 2, {1, 1, 1, 1}));
  EXPECT_EQ(manager.surfaceMesh()->mesh(), mesh) << "same topology: in place";
  manager.setSurface(grid(2, 2, {1, 1, 1, 1}, 5));
  EXPECT_NE(manager.surfaceMesh()->mesh(), mesh) << "moved origin: rebuilt";
  EXPECT_FALSE(testing::isChildOf(mesh, scene));
  EXPECT_EQ(scene->children().size(), 1u);

  // An edit of another grid falls back to a rebuild.
  manager.updateHeightsForCells(grid(3, 2, {0, 0, 0, 0, 0, 0}), {0});
  EXPECT_EQ(manager.surfaceMesh()->vertexIndexByCell().size(), 6u);

  const auto material = manager.surfaceMesh()->mesh()->material;
  manager.setMode(Mode::wireframe);
  manager.setVisible(false);
  EXPECT_EQ(manager.surfaceMesh()->mesh()->material, material) << "same mode: nothing";
  manager.setVisible(true);
  EXPECT_TRUE(manager.surfaceMesh()->mesh()->visible);

  // A rebind rebuilds from the kept surface with the current mode and visibility.
  manager.setMode(Mode::solid);
  const auto rebound = testing::bindToNewScene(manager);
  ASSERT_EQ(rebound->children().size(), 1u);
  EXPECT_TRUE(rebound->children()[0]->visible);
  EXPECT_FALSE(dynamic_cast<s3::Mesh&>(*rebound->children()[0]).material->transparent);

  manager.dispose();
  EXPECT_EQ(manager.surfaceMesh(), nullptr);
}

TEST(GroundMeshManager, TheBrushCursorIsAddedOnceThenMovedAndDroppedOnRebind) {
  GroundMeshManager manager;
  const auto scene = testing::bindToNewScene(manager);
  manager.setBrushCursor(2, 1, 1, 0.5);
  const auto ring = manager.brushCursor().ring();
  const auto disc = manager.brushCursor().disc();
  ASSERT_TRUE(ring && disc);
  EXPECT_EQ(scene->children().size(), 2u);
  EXPECT_EQ(ring->renderOrder, 999);
  EXPECT_EQ(disc->renderOrder, 998);
  EXPECT_FALSE(ring->material->depthTest);
  EXPECT_EQ(ring->geometry->attribute("position")->getXYZ(0), s3::vec3(3, 1, 0.5));

  manager.setBrushCursor(1, 5, 5, 1);
  EXPECT_EQ(manager.brushCursor().ring(), ring) << "moved, not re-added";
  EXPECT_EQ(scene->children().size(), 2u);
  EXPECT_EQ(disc->position, s3::vec3(5, 5, 1));
  EXPECT_EQ(ring->geometry->attribute("position")->getXYZ(0), s3::vec3(6, 5, 1));

  manager.clearBrushCursor();
  EXPECT_EQ(scene->children().size(), 0u);
  EXPECT_FALSE(manager.brushCursor().ring());

  manager.setBrushCursor(1, 0, 0, 0);
  const auto kept = testing::bindToNewScene(manager);
  EXPECT_FALSE(manager.brushCursor().ring()) << "a rebind forgets the cursor";
  EXPECT_EQ(scene->children().size(), 2u) << "without a remove call on the old scene";
}

TEST(FrameGroundMeshManager, FramesKeepUnchangedMeshesAndStartHiddenUnlessShown) {
  const std::vector<LidarFrameKey> frames = {{"a", 0}, {"b", 1}};
  FrameGroundMeshManager manager(frames, {frames[0]});
  const auto scene = testing::bindToNewScene(manager);
  const auto a = grid(2, 2, {0, 1, 2, 3});
  const auto b = grid(2, 2, {1, 1, 1, 1});
  manager.setSurfaces(GroundSurfaceSet({{GroundScopeKey::frame(frames[0]), a},
                                        {GroundScopeKey::frame(frames[1]), b},
                                        {GroundScopeKey::sequence(), grid(2, 2, {0, 0, 0, 0})}}));
  ASSERT_TRUE(manager.meshOf(frames[0]) && manager.meshOf(frames[1]));
  EXPECT_EQ(scene->children().size(), 2u) << "the sequence scope is not this manager's";
  EXPECT_FALSE(manager.meshOf(frames[0])->mesh()->visible) << "the ground is hidden";

  manager.setVisible(true);
  EXPECT_TRUE(manager.meshOf(frames[0])->mesh()->visible);
  EXPECT_FALSE(manager.meshOf(frames[1])->mesh()->visible) << "frame b is not staged";
  manager.stageFrame(frames[1]);
  EXPECT_TRUE(manager.meshOf(frames[1])->mesh()->visible);

  const auto meshA = manager.meshOf(frames[0])->mesh();
  manager.setSurfaces(GroundSurfaceSet({{GroundScopeKey::frame(frames[0]), a}}));
  EXPECT_EQ(manager.meshOf(frames[0])->mesh(), meshA) << "the very same surface keeps its mesh";
  EXPECT_EQ(manager.meshOf(frames[1]), nullptr) << "a frame gone from the set loses its mesh";
  EXPECT_EQ(scene->children().size(), 1u);

  manager.setVisible(false);
  manager.showStagedObjects();
  EXPECT_FALSE(manager.meshOf(frames[0])->mesh()->visible) << "staging does not show hidden ground";

  // A brush edit of frame a rewrites it in place; of a new frame builds a hidden mesh.
  manager.updateHeightsForCells(
      GroundSurfaceSet({{GroundScopeKey::frame(frames[0]), grid(2, 2, {7, 1, 2, 3})},
                        {GroundScopeKey::frame(frames[1]), b}}),
      {{GroundScopeKey::frame(frames[0]), {0}}, {GroundScopeKey::frame(frames[1]), {0}}});
  EXPECT_EQ(manager.meshOf(frames[0])->mesh(), meshA);
  EXPECT_EQ(meshA->geometry->attribute("position")->get(0, 2), 7);
  ASSERT_TRUE(manager.meshOf(frames[1]));
  EXPECT_FALSE(manager.meshOf(frames[1])->mesh()->visible);
  EXPECT_EQ(manager.surfaces().entries().size(), 2u);

  manager.dispose();
  EXPECT_EQ(manager.meshOf(frames[0]), nullptr);
}

}  // namespace
}  // namespace annotation_editor
