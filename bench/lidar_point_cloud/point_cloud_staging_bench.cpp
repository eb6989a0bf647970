// Staging one lidar frame for drawing: building its point object (buffers, flags, uniforms,
// material), refilling a streamed layer in place, and showing a labelled frame through the
// manager, where every point goes through the visibility rules.
#include <benchmark/benchmark.h>

#include <random>

#include "annotation_editor/src/lidar/utils/lidar_data_mesh_manager.h"
#include "annotation_editor/src/lidar/utils/testing/point_layers.h"

namespace {

using namespace annotation_editor;
using namespace annotation_editor::testing;

std::vector<float> randomPoints(std::size_t points, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> spread(-80, 80);
  std::vector<float> xyz(points * 3);
  for (auto& v : xyz) v = spread(rng);
  return xyz;
}

VisualizationSettings neutral() {
  return VisualizationSettings({}, std::nullopt, std::make_shared<NeutralVisualizationMode>(VisualizationMode::fallbackColor()));
}

void BM_CreateObjectForFrame(benchmark::State& state) {
  const auto layer = frameLayer({"frame", 0}, randomPoints(static_cast<std::size_t>(state.range(0)), 1));
  PointsBasedPointCloudVisualizer visualizer;
  PointsBasedPointCloudVisualizer::CreateArgs args{.settings = neutral()};
  args.layer = layer;
  args.uniformVisibility = true;
  for (auto _ : state) benchmark::DoNotOptimize(visualizer.createObject3dForLayer(args));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CreateObjectForFrame)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_RefillStreamedLayerInPlace(benchmark::State& state) {
  const auto points = static_cast<std::size_t>(state.range(0));
  const auto layer = std::make_shared<StreamedPointsLayer>("stream", randomPoints(points, 2));
  PointsBasedPointCloudVisualizer visualizer;
  PointsBasedPointCloudVisualizer::CreateArgs args{.settings = neutral()};
  args.layer = layer;
  args.capacity = static_cast<int>(points * 5 / 4);
  args.uniformVisibility = true;
  const auto object = visualizer.createObject3dForLayer(args);
  layer->refill(randomPoints(points, 3));
  for (auto _ : state) {
    const bool refilled = visualizer.updateObject3dPointsInPlace(std::nullopt, {}, *layer, *object, true);
    if (!refilled) state.SkipWithError("refill failed");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RefillStreamedLayerInPlace)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_ShowLabelledFrameThroughManager(benchmark::State& state) {
  const auto points = static_cast<std::size_t>(state.range(0));
  const ostrel_common::LidarFrameKey frame{"frame", 0};
  const auto xyz = randomPoints(points, 4);
  auto labels = std::make_shared<ostrel_common::ListBasedSegmentationData>();
  labels->categories.assign(points, 3);
  labels->instanceIds.assign(points, 7);
  for (auto _ : state) {
    state.PauseTiming();
    TestPointsController controller;
    LidarDataMeshManager manager({}, ostrel_common::IndicesInclusiveRange(0, 0), controller, std::nullopt);
    manager.createInitialScene(neutral());
    manager.onLabelsChanged({{frame, labels}});
    manager.onHiddenInstancesChanged({9});
    const auto layer = frameLayer(frame, xyz);
    state.ResumeTiming();
    controller.showLayerAndNotify(layer);
    benchmark::DoNotOptimize(manager.objectForLayer(*layer));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ShowLabelledFrameThroughManager)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace

