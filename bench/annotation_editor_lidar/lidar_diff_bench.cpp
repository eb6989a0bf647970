// Saving the 3D lidar editor's polylines: comparing a document of 10,000 figures with its last
// saved version, with nothing changed and with one figure in a hundred edited.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "annotation_editor/src/lidar/figure_modification_diff.h"
#include "annotation_editor/src/lidar/testing/lidar_fixtures.h"

namespace {

using namespace annotation_editor;
using namespace annotation_editor::testing;

constexpr int kFigures = 10'000;

std::vector<Value<Figure>> document() {
  std::vector<Value<Figure>> figures;
  figures.reserve(kFigures);
  const auto results = makeClassificationList();
  for (int i = 0; i < kFigures; ++i) {
    std::string uid = "p";
    uid += std::to_string(i);
    figures.push_back(pcPolylineFigure(uid, polyline({0.0, 1.0, 2.0}, QUuid::createUuid(), i % 50), results));
  }
  return figures;
}

void BM_DiffUnchanged(benchmark::State& state) {
  const auto baseline = document();
  const auto modified = baseline;
  for (auto _ : state) {
    auto editions = getFigureModifications(modified, baseline);
    benchmark::DoNotOptimize(editions);
  }
}
BENCHMARK(BM_DiffUnchanged)->Unit(benchmark::kMillisecond);

void BM_DiffOnePercentEdited(benchmark::State& state) {
  const auto baseline = document();
  auto modified = baseline;
  for (int i = 0; i < kFigures; i += 100) {
    const auto* figure = modified[i].as<PointCloudPolylineFigure>();
    modified[i] = pcPolylineFigure(figure->uid(), polyline({0.0, 1.5, 2.0}, figure->polyline().trackingUid(), 1),
                                   figure->classificationResults());
  }
  for (auto _ : state) {
    auto editions = getFigureModifications(modified, baseline);
    benchmark::DoNotOptimize(editions);
  }
}
BENCHMARK(BM_DiffOnePercentEdited)->Unit(benchmark::kMillisecond);

}  // namespace
