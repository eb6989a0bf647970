// Staging one frame of cuboids for drawing: the manager's refresh of a frame of 500 cuboids
// (visibility rules, colours by object class, the frame batch's vertex arrays and pick
// instances) and its showing in the scene; and the frame batch fill alone.
#include <benchmark/benchmark.h>

#include <cmath>

#include "annotation_editor/src/lidar/utils/cuboid_annotations_mesh_manager.h"

namespace {

using namespace annotation_editor;
namespace s3d = platform::scene3d;

const ostrel_common::LidarFrameKey kFrame{"frame-0", 0};

// A car park: cuboids on a grid, each turned a little, labels from a few classes.
std::vector<ostrel_common::PointCloudCuboidRenderInfo> frameCuboids(int n, double shift) {
  static const char* labels[] = {"car", "truck", "pedestrian", "bicycle", "bus"};
  std::vector<ostrel_common::PointCloudCuboidRenderInfo> infos;
  infos.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    ostrel_common::PointCloudCuboid::Fields f;
    f.label = labels[i % 5];
    f.objectId = QUuid::createUuid();
    f.frameBasedPx = (i % 25) * 6.0 + shift;
    f.frameBasedPy = (i / 25) * 4.0;
    f.dx = 4.5;
    f.dy = 1.9;
    f.dz = 1.6;
    f.frameBasedQz = std::sin(0.05 * i);
    f.frameBasedQw = std::cos(0.05 * i);
    f.sensorPosition = s3d::vec3(100, 200, 1.8);
    f.sensorQuaternion = ostrel_common::three::quat(0, 0, std::sin(0.3), std::cos(0.3));
    infos.push_back({ostrel_common::PointCloudCuboid(f), std::nullopt});
  }
  return infos;
}

VisualizationSettings settings() {
  auto mode = std::make_shared<RecordedRgbVisualizationMode>();
  return VisualizationSettings({mode}, std::nullopt, mode);
}

void BM_StageFrameOfCuboids(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  CuboidAnnotationsMeshManagerV2 manager({kFrame}, true, false, std::nullopt, {}, {},
                                         CuboidAnnotationsMeshManagerOptions{.framesToStage = {kFrame}});
  auto scene = std::make_shared<s3d::Scene>();
  for (const auto& o : manager.bindToScene(SceneInteractionsProvider::forScene(scene), settings())) scene->add(o);
  double shift = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Fresh cuboids, as a frame load delivers them: no cached world poses.
    const CuboidRenderInfosPerFrame content{{kFrame, frameCuboids(n, shift += 0.01)}};
    state.ResumeTiming();
    manager.replaceAllCuboids(content);
    benchmark::DoNotOptimize(scene->children().size());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_StageFrameOfCuboids)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_FillFrameBatch(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  CuboidFrameBatch batch(s3d::BufferGeometry::box(1, 1, 1), std::make_shared<s3d::BasicMaterial>(), true);
  CuboidGeometryScratch scratch;
  const CuboidColorFunction color = [](const ostrel_common::PointCloudCuboid&) { return RendererColor{1, 0.5, 0, 1}; };
  auto infos = frameCuboids(n, 0);
  for (auto& info : infos) info.raycastInfo = ostrel_common::CuboidRaycastInfo{kFrame, info.cuboid.objectId()};
  for (auto _ : state) {
    batch.setCuboids(scratch, color, infos, true);
    benchmark::DoNotOptimize(batch.pickMesh()->count());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FillFrameBatch)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace
