// Walking the visible lidar points of a few loaded frames on the CPU, as lasso selection and
// nearest-point picking do: conversion, translation and the chunk and distance filters.
#include <benchmark/benchmark.h>

#include <numeric>
#include <random>

#include "annotation_editor/src/editor_3d/point_cloud/visible_point_cloud_points_iterator.h"
#include "ostrel_binary/half_float.h"

namespace {

using namespace annotation_editor;

LidarFrame lidarFrame(int index, std::size_t points) {
  std::mt19937 rng(index);
  std::uniform_real_distribution<float> spread(-80, 80);
  auto codes = std::make_shared<ostrel_binary::Float16LikeArray>(points * 3);
  for (std::size_t i = 0; i < points * 3; ++i) (*codes)[i] = ostrel_binary::HalfFloatUtils::toHalfFloat(spread(rng));
  const Eigen::Vector3d position(index * 2.0, 0, 0);
  const Eigen::Quaterniond identity = Eigen::Quaterniond::Identity();
  ostrel_common::LidarSensor sensor(position, identity, position, identity);
  auto data = std::make_shared<ostrel_common::LidarData>(codes, nullptr, nullptr, sensor,
                                                         std::vector<ostrel_common::LidarCameraImage>{}, QDateTime());
  return {{"frame" + std::to_string(index), index}, data, std::nullopt};
}

struct AllVisible : VisiblePointsFilter {
  DistanceFromEgoRulerCubitState ruler{true, false, {{"r", 60, true, 0xFF00FF00}}};
  std::vector<int> removeHiddenIndicesOrLockedCategories(const ostrel_common::LidarFrameKey&,
                                                         const std::vector<int>& indices) const override {
    return indices;
  }
  DistanceFromEgoRulerCubitState distanceFilterState() const override { return ruler; }
};

void BM_ForEachVisiblePoint(benchmark::State& state) {
  const auto pointsPerFrame = static_cast<std::size_t>(state.range(0));
  std::vector<LidarFrame> frames;
  for (int i = 0; i < 4; ++i) frames.push_back(lidarFrame(i, pointsPerFrame));
  AllVisible filter;
  VisiblePointCloudPointsIterator iterator(filter, frames,
                                           ostrel_common::Box3(Eigen::Vector3d(-50, -50, -50), Eigen::Vector3d(50, 50, 50)));
  for (auto _ : state) {
    double sum = 0;
    iterator.forEachPoint(false, [&sum](const LidarPointIterationInfo& p) {
      sum += p.x;
      return true;
    });
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 4 * static_cast<std::int64_t>(pointsPerFrame));
}
BENCHMARK(BM_ForEachVisiblePoint)->Arg(10'000)->Arg(120'000)->Unit(benchmark::kMillisecond);

}  // namespace
