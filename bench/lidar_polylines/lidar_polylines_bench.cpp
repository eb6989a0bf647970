// Building polylines for the lidar scene: one closed polyline with walls, fill and vertex
// markers; a wall height change applied in place to many polylines; a new list of multi-frame
// tracks staged in a scene.
#include <benchmark/benchmark.h>

#include <cmath>

#include "annotation_editor/src/lidar/utils/polyline_3d_annotations_mesh_manager.h"
#include "annotation_editor/src/lidar/utils/scene_link_operations.h"

namespace {

using namespace annotation_editor;

const QUuid kSequence("aaaaaaaa-0000-4000-8000-000000000001");

// A closed ring of n points of radius 10 around (cx, 0).
ostrel_common::PointCloudPolyline::Ptr ring(int n, double cx = 0) {
  auto points = std::make_shared<ostrel_common::PointCloudPolyline::Points>();
  auto connections = std::make_shared<ostrel_common::PointCloudPolyline::Connections>();
  for (int i = 0; i < n; ++i) {
    const double a = 2 * M_PI * i / n;
    points->emplace_back(i, cx + 10 * std::cos(a), 10 * std::sin(a), 0.0);
    connections->insert(connections->end(), {i, (i + 1) % n});
  }
  return ostrel_common::PointCloudPolyline::create(connections, 1, AnnotationObject::fromNames("lane", "lanes"), points,
                                                   kSequence, QUuid::createUuid());
}

PointCloudPolylineRenderingSettingsCubitState settings(double height) {
  return {{true, height, 0.5, true, true}};
}

void BM_BuildClosedPolylineObject(benchmark::State& state) {
  const auto line = ring(static_cast<int>(state.range(0)));
  line->getClosedAreaFillTriangleIndices();  // cached on the polyline, as after its first drawing
  auto figure = std::make_shared<const PointCloudPolylineFigure>("f", PointCloudPolylineFigureData{line, std::nullopt});
  for (auto _ : state) {
    PolylineObject3d object(figure, settings(0.2), true, {});
    benchmark::DoNotOptimize(object.wallsObject3d());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildClosedPolylineObject)->Arg(100)->Arg(2000);

void BM_WallHeightChangeInPlace(benchmark::State& state) {
  std::vector<std::shared_ptr<PolylineObject3d>> objects;
  for (int i = 0; i < 200; ++i) {
    auto figure = std::make_shared<const PointCloudPolylineFigure>("f", PointCloudPolylineFigureData{ring(20, i), std::nullopt});
    objects.push_back(std::make_shared<PolylineObject3d>(figure, settings(0.2), false, PolylineObject3d::Options{}));
  }
  double height = 0.2;
  for (auto _ : state) {
    height = height == 0.2 ? 0.5 : 0.2;
    for (const auto& object : objects) object->applyNewRenderingSettings(settings(height));
  }
  state.SetItemsProcessed(state.iterations() * 200 * 20);
}
BENCHMARK(BM_WallHeightChangeInPlace);

void BM_ReplaceAllTracks(benchmark::State& state) {
  constexpr int kFrames = 20;
  std::vector<LidarFrameKey> frames;
  for (int f = 0; f < kFrames; ++f) frames.push_back({"frame-" + std::to_string(f), f});
  std::vector<std::shared_ptr<const Polyline3dInstanceFigure>> tracks;
  for (int t = 0; t < state.range(0); ++t) {
    FrameMap<FramePolylineData> entries;
    for (const auto& key : frames) entries.emplace_back(key, FramePolylineData{ring(12, t)});
    tracks.push_back(std::make_shared<const Polyline3dInstanceFigure>(
        std::nullopt, Polyline3dInstanceFigureData{std::move(entries), AnnotationObject::fromNames("lane", "lanes")}));
  }
  Editor3dContentInteractionsCubit interactions;
  Polyline3dAnnotationsMeshManager manager(std::nullopt, frames, interactions, {frames[0], frames[1]}, settings(0.2));
  auto scene = std::make_shared<platform::scene3d::Scene>();
  auto mode = std::make_shared<RecordedRgbVisualizationMode>();
  manager.bindToScene(SceneInteractionsProvider::forScene(scene), VisualizationSettings({mode}, std::nullopt, mode));
  for (auto _ : state) manager.replaceAllPolylines(tracks);
  state.SetItemsProcessed(state.iterations() * state.range(0) * kFrames);
  manager.dispose();
}
BENCHMARK(BM_ReplaceAllTracks)->Arg(50);

}  // namespace
