// Navigation picking data: building a frame's octree, picking with a ray against it, and staging
// half-float points into the buffers the GPU upload reads.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <random>

#include "annotation_editor/src/editor_3d/navigation/point_cloud_approximation_octree.h"
#include "ostrel_binary/half_float.h"
#include "platform/scene3d/geometry.h"
#include "platform/scene3d/raycaster.h"

namespace {

using annotation_editor::PointCloudApproximationOctree;
using annotation_editor::PointCloudToOctreeConverter;

// A lidar-like frame: rings on the ground around the sensor plus walls and poles, as half-float
// offsets from the sensor.
const std::vector<std::uint16_t>& frameCodes(std::size_t points) {
  static std::map<std::size_t, std::vector<std::uint16_t>> cache;
  auto& codes = cache[points];
  if (!codes.empty()) return codes;
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> unit(0, 1);
  std::vector<float> xyz(points * 3);
  for (std::size_t i = 0; i < points; ++i) {
    const float angle = unit(rng) * 6.2831853f;
    float x, y, z;
    if (i % 5 != 0) {
      const float r = 3 + (i % 64) * 1.2f + unit(rng) * 0.05f;
      x = r * std::cos(angle);
      y = r * std::sin(angle);
      z = -1.7f + unit(rng) * 0.05f;
    } else {
      x = (unit(rng) - 0.5f) * 120;
      y = (i % 2 ? 1 : -1) * (12 + unit(rng) * 0.3f);
      z = -1.7f + unit(rng) * 6;
    }
    xyz[3 * i] = x;
    xyz[3 * i + 1] = y;
    xyz[3 * i + 2] = z;
  }
  codes.resize(xyz.size());
  ostrel_binary::HalfFloatUtils::toHalfFloats(xyz, codes);
  return codes;
}

void BM_OctreeBuild(benchmark::State& state) {
  const auto& codes = frameCodes(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    auto root = PointCloudToOctreeConverter::approximatePointCloudWithOctree(8, codes, Eigen::Vector3d(100, 200, 3));
    benchmark::DoNotOptimize(root);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
#ifdef NDEBUG
BENCHMARK(BM_OctreeBuild)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);
#else
// Checked builds (the test run's smoke pass under sanitizers) stop at a million points.
BENCHMARK(BM_OctreeBuild)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
#endif

// One navigation pick: the nearest primary hit, else the fallback boxes, for rays from a camera
// above and behind the sensor through random screen points.
void BM_NavigationPick(benchmark::State& state) {
  const auto& codes = frameCodes(1'000'000);
  PointCloudApproximationOctree tree(
      PointCloudToOctreeConverter::approximatePointCloudWithOctree(8, codes, Eigen::Vector3d::Zero()));
  tree.getFallbackInteractionBoxes();
  platform::scene3d::PerspectiveCamera camera(50, 16.0 / 9.0, 0.1, 6000);
  camera.up = platform::scene3d::vec3(0, 0, 1);
  camera.position = platform::scene3d::vec3(-30, 0, 15);
  camera.lookAt(platform::scene3d::vec3(20, 0, 0));
  camera.updateMatrixWorld();
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> ndc(-1, 1);
  std::vector<platform::scene3d::Vec2> screen(1024);
  for (auto& p : screen) p = {ndc(rng), ndc(rng)};
  platform::scene3d::Raycaster raycaster;
  std::size_t i = 0, hits = 0;
  for (auto _ : state) {
    raycaster.setFromCamera(screen[i++ % screen.size()], camera);
    auto hit = tree.intersectPrimaryContent(raycaster);
    if (!hit) hit = tree.intersectFallbackInteractionBoxes(raycaster);
    hits += hit.has_value();
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hitRate"] = static_cast<double>(hits) / static_cast<double>(std::max<std::size_t>(i, 1));
}
BENCHMARK(BM_NavigationPick)->Unit(benchmark::kMicrosecond);

// Staging 1M half-float points (6 MB) into a buffer attribute, against a plain copy of the bytes.
void BM_StageHalfFloatPoints(benchmark::State& state) {
  const auto& codes = frameCodes(1'000'000);
  for (auto _ : state) {
    auto attribute = platform::scene3d::BufferAttribute::fromHalfFloats(codes, 3);
    benchmark::DoNotOptimize(attribute->data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(codes.size() * 2));
}
BENCHMARK(BM_StageHalfFloatPoints)->Unit(benchmark::kMicrosecond);

void BM_MemcpyHalfFloatPoints(benchmark::State& state) {
  const auto& codes = frameCodes(1'000'000);
  for (auto _ : state) {
    std::vector<std::uint16_t> copy(codes.size());
    std::memcpy(copy.data(), codes.data(), codes.size() * 2);
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(codes.size() * 2));
}
BENCHMARK(BM_MemcpyHalfFloatPoints)->Unit(benchmark::kMicrosecond);

}  // namespace
