// Geometry models: triangulation, polyline JSON forms, ring search and cuboid world space.
// Each group has its baseline (a plain copy of the same input) in this executable.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "ostrel_common/models/point_cloud_cuboid/point_cloud_cuboid.h"
#include "ostrel_common/models/point_cloud_polyline/point_cloud_polyline.h"
#include "ostrel_common/models/polygon/polyline2d.h"
#include "ostrel_common/models/support/uuid_util.h"
#include "platform/earcut/earcut.h"

namespace {

using namespace ostrel_common;

std::vector<double> starPolygon(int n) {
  std::mt19937 rng(1);
  std::uniform_real_distribution<double> radius(50, 100);
  std::vector<double> c;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * M_PI * i / n, r = radius(rng);
    c.push_back(r * std::cos(a));
    c.push_back(r * std::sin(a));
  }
  return c;
}

void BM_CopyCoordinates(benchmark::State& state) {
  const auto c = starPolygon(static_cast<int>(state.range(0)));
  std::vector<double> out(c.size());
  for (auto _ : state) {
    std::memcpy(out.data(), c.data(), c.size() * sizeof(double));
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CopyCoordinates)->Arg(64)->Arg(1024);

void BM_Earcut(benchmark::State& state) {
  const auto c = starPolygon(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(platform::earcut(c));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Earcut)->Arg(64)->Arg(1024);

Polyline2d::Ptr graph(int n) {
  std::vector<Offset> points;
  for (int i = 0; i < n; ++i) points.push_back({i * 1.25, std::sin(i) * 10});
  return Polyline2d::fromVerticesPositionsList(true, points);
}

void BM_Polyline2dCopyVertices(benchmark::State& state) {
  const auto p = graph(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto copy = p->vertices();
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Polyline2dCopyVertices)->Arg(256);

void BM_Polyline2dGraphJson(benchmark::State& state) {
  const auto ring = graph(static_cast<int>(state.range(0)));
  const auto p = Polyline2d::withAdjacencyList(ring->adjacencyList(), Polyline2dType::complex, ring->vertices());
  for (auto _ : state) benchmark::DoNotOptimize(p->toJson());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Polyline2dGraphJson)->Arg(256);

void BM_Polyline2dRingsFreshInstance(benchmark::State& state) {
  const auto ring = graph(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto p = ring->copyWith({});  // empty caches
    benchmark::DoNotOptimize(p->polygons().size());
    benchmark::DoNotOptimize(p->singleLineVertices().has_value());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Polyline2dRingsFreshInstance)->Arg(64)->Arg(256);

PointCloudPolyline::Ptr lidarRing(int n) {
  auto points = std::make_shared<PointCloudPolyline::Points>();
  auto connections = std::make_shared<PointCloudPolyline::Connections>();
  for (int i = 0; i < n; ++i) {
    const double a = 2 * M_PI * i / n;
    points->emplace_back(i, 30 * std::cos(a), 30 * std::sin(a), 0.1 * std::sin(3 * a));
    connections->push_back(i);
    connections->push_back((i + 1) % n);
  }
  return PointCloudPolyline::create(connections, 0, AnnotationObject::fromNames("area", "areas"), points,
                                    newRandomUuid(), newRandomUuid());
}

void BM_PointCloudPolylineFill(benchmark::State& state) {
  const auto ring = lidarRing(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto p = ring->withFrameIndex(std::nullopt);  // a fresh object computes again
    benchmark::DoNotOptimize(p->getClosedAreaFillTriangleIndices());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PointCloudPolylineFill)->Arg(64)->Arg(1024);

void BM_PointCloudPolylineJsonRoundTrip(benchmark::State& state) {
  const auto ring = lidarRing(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const auto j = PointCloudPolylineSerializer::toDataJson(*ring);
    benchmark::DoNotOptimize(PointCloudPolylineSerializer::fromJson(j));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PointCloudPolylineJsonRoundTrip)->Arg(1024);

void BM_CuboidCopyFields(benchmark::State& state) {
  PointCloudCuboid::Fields f;
  f.dx = 4;
  f.sensorQuaternion = three::quat(0, 0, 0.1, 0.995).normalized();
  f.sensorPosition = three::vec3(100, 200, 3);
  for (auto _ : state) {
    PointCloudCuboid::Fields copy = f;
    benchmark::DoNotOptimize(&copy);
  }
}
BENCHMARK(BM_CuboidCopyFields);

void BM_CuboidCorners(benchmark::State& state) {
  PointCloudCuboid::Fields f;
  f.objectId = newRandomUuid();
  f.dx = 4;
  f.dy = 2;
  f.dz = 1.5;
  f.frameBasedQz = std::sin(0.3);
  f.frameBasedQw = std::cos(0.3);
  f.sensorQuaternion = three::quat(0, 0, 0.1, 0.995).normalized();
  f.sensorPosition = three::vec3(100, 200, 3);
  for (auto _ : state) {
    PointCloudCuboid c(f);  // fresh caches: world pose, directions, eight corners
    float sum = 0;
    c.forEachPoint([&](const three::Vec3& v) { sum += v.x(); });
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_CuboidCorners);

void BM_CuboidJsonRoundTrip(benchmark::State& state) {
  PointCloudCuboid::Fields f;
  f.objectId = newRandomUuid();
  f.label = "car";
  f.dx = 4;
  f.sensorQuaternion = three::quat(0, 0, 0.1, 0.995).normalized();
  f.sensorPosition = three::vec3(100, 200, 3);
  const PointCloudCuboid c(f);
  for (auto _ : state) {
    const auto j = c.toJson();
    benchmark::DoNotOptimize(PointCloudCuboid::fromJson(j, *f.sensorQuaternion, *f.sensorPosition));
  }
}
BENCHMARK(BM_CuboidJsonRoundTrip);

}  // namespace
