// Scene objects that must keep up with editing: the ground mesh built from a height grid against
// the brush-stroke path that rewrites only the touched cells, and a tool republishing unchanged
// handles on every state.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "annotation_editor/src/common/models/lidar_handles_3d.h"
#include "annotation_editor/src/lidar/utils/editor_handles_mesh_manager.h"
#include "annotation_editor/src/lidar/utils/ground_surface_mesh.h"

namespace {

using namespace annotation_editor;

// A rolling ground of side x side cells with a few holes.
GroundSurfacePtr groundGrid(std::int64_t side, float lift = 0) {
  auto s = std::make_shared<GroundSurface>();
  s->columns = side;
  s->rows = side;
  s->cellSize = 0.5;
  s->heights.resize(static_cast<std::size_t>(side * side));
  for (std::int64_t r = 0; r < side; ++r) {
    for (std::int64_t c = 0; c < side; ++c) {
      const bool hole = (r * 7 + c * 13) % 97 == 0;
      s->heights[static_cast<std::size_t>(c + r * side)] =
          hole ? std::nanf("") : static_cast<float>(std::sin(r * 0.05) + std::cos(c * 0.07)) + lift;
    }
  }
  return s;
}

void BM_GroundMeshBuild(benchmark::State& state) {
  const auto surface = groundGrid(state.range(0));
  for (auto _ : state) {
    auto mesh = GroundSurfaceMesh::build(surface, GroundVisualizationMode::solid);
    benchmark::DoNotOptimize(mesh);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}
BENCHMARK(BM_GroundMeshBuild)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);

// One brush dab: the cells within a radius of 8 cells, rewritten in place.
void BM_GroundBrushCellUpdate(benchmark::State& state) {
  const std::int64_t side = state.range(0);
  auto mesh = GroundSurfaceMesh::build(groundGrid(side), GroundVisualizationMode::solid);
  const auto edited = groundGrid(side, 0.1f);
  std::vector<std::int64_t> cells;
  for (std::int64_t r = side / 2 - 8; r <= side / 2 + 8; ++r) {
    for (std::int64_t c = side / 2 - 8; c <= side / 2 + 8; ++c) cells.push_back(c + r * side);
  }
  for (auto _ : state) benchmark::DoNotOptimize(mesh->updateHeightsForCells(edited, cells));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(cells.size()));
}
BENCHMARK(BM_GroundBrushCellUpdate)->Arg(1024)->Unit(benchmark::kMicrosecond);

// The cuboid tool republishes its six move handles with every state; nothing is rebuilt.
void BM_RepublishUnchangedHandles(benchmark::State& state) {
  const ostrel_common::LidarFrameKey frame{"f", 0};
  Editor3dContentInteractionsCubit interactions;
  EditorHandlesMeshManager manager({frame}, interactions, {frame});
  ostrel_common::PointCloudCuboid::WorldPose pose;
  pose.dx = 4, pose.dy = 2, pose.dz = 1.5;
  const auto cuboid = ostrel_common::PointCloudCuboid::fromWorldSpacePositionAndRotation(pose);
  const CuboidHandleFields fields{cuboid, HandleStatusInSimilarHandlesGroup::noneActive, frame};
  const std::vector<Value<Handle3d>> handles = {
      makeValue<MoveCuboidForward3dHandle>(fields, "MoveForward3dHandle"),
      makeValue<MoveCuboidLeft3dHandle>(fields, "MoveLeft3dHandle"),
      makeValue<MoveCuboidUp3dHandle>(fields, "MoveUp3dHandle"),
      makeValue<MoveOnXYPlane3dHandle>(fields, "MoveOnXY3dHandle"),
      makeValue<MoveOnXZPlane3dHandle>(fields, "MoveOnXZPlane3dHandle"),
      makeValue<MoveOnYZPlane3dHandle>(fields, "MoveOnYZPlane3dHandle"),
  };
  manager.replaceAllHandles(handles);
  for (auto _ : state) manager.replaceAllHandles(handles);
}
BENCHMARK(BM_RepublishUnchangedHandles)->Unit(benchmark::kMicrosecond);

}  // namespace
