// Projecting a lidar frame into a camera image through the pinhole camera's matrices (clip
// coordinates, perspective division, pixels and the in-image test), against the bare matrix
// product over the same points.
#include <benchmark/benchmark.h>

#include <Eigen/Core>
#include <cmath>
#include <random>
#include <vector>

#include "ostrel_common/projection/camera_projection.h"
#include "ostrel_common/projection/pinhole_camera.h"

namespace {

constexpr int kPoints = 1'000'000;

Eigen::Matrix4Xf randomPoints() {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> across(-40, 40), depth(-5, 80);
  Eigen::Matrix4Xf points(4, kPoints);
  for (int i = 0; i < kPoints; ++i) points.col(i) << across(random), across(random), depth(random), 1.f;
  return points;
}

ostrel_common::PinholeCamera camera() {
  ostrel_common::PinholeCamera c(1920, 1080, 960, 540, 1000, 1000);
  c.setExtrinsicParameters(ostrel_common::three::vec3(1, 2, 0.5),
                           Eigen::Quaterniond(Eigen::AngleAxisd(0.2, Eigen::Vector3d::UnitY())));
  c.updateMatrixWorld();
  c.setIntrinsicParameters();
  return c;
}

void BM_PlainMatrixProduct(benchmark::State& state) {
  const Eigen::Matrix4Xf points = randomPoints();
  const auto c = camera();
  const Eigen::Matrix4f pv = c.getEntireViewportProjectionMatrix() * c.matrixWorldInverse;
  Eigen::Matrix4Xf out(4, kPoints);
  for (auto _ : state) {
    out.noalias() = pv * points;
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}

// Coordinates in rows (x, y, z, 1 each contiguous); one pass per point computes its clip
// coordinates, the clip-volume test and its pixel, so the loop vectorises and reads each point
// once.
using Rows = Eigen::Matrix<float, 4, Eigen::Dynamic, Eigen::RowMajor>;

void projectRows(const Eigen::Matrix4f& m, const float* __restrict xs, const float* __restrict ys,
                 const float* __restrict zs, int n, float w, float h, float* __restrict us, float* __restrict vs,
                 std::uint8_t* __restrict visible) {
  const float m00 = m(0, 0), m01 = m(0, 1), m02 = m(0, 2), m03 = m(0, 3);
  const float m10 = m(1, 0), m11 = m(1, 1), m12 = m(1, 2), m13 = m(1, 3);
  const float m20 = m(2, 0), m21 = m(2, 1), m22 = m(2, 2), m23 = m(2, 3);
  const float m30 = m(3, 0), m31 = m(3, 1), m32 = m(3, 2), m33 = m(3, 3);
  for (int i = 0; i < n; ++i) {
    const float x = xs[i], y = ys[i], z = zs[i];
    const float cx = m00 * x + m01 * y + m02 * z + m03;
    const float cy = m10 * x + m11 * y + m12 * z + m13;
    const float cz = m20 * x + m21 * y + m22 * z + m23;
    const float cw = m30 * x + m31 * y + m32 * z + m33;
    visible[i] = (std::abs(cx) <= cw) & (std::abs(cy) <= cw) & (std::abs(cz) <= cw);
    const float half = 0.5f / cw;
    us[i] = (cx * half + 0.5f) * w;
    vs[i] = (0.5f - cy * half) * h;
  }
}

void BM_ProjectIntoImage(benchmark::State& state) {
  const Rows points = randomPoints();
  const auto c = camera();
  const Eigen::Matrix4f pv = c.getEntireViewportProjectionMatrix() * c.matrixWorldInverse;
  std::vector<float> u(kPoints), v(kPoints);
  std::vector<std::uint8_t> visible(kPoints);
  for (auto _ : state) {
    projectRows(pv, points.row(0).data(), points.row(1).data(), points.row(2).data(), kPoints, float(c.imageWidth()),
                float(c.imageHeight()), u.data(), v.data(), visible.data());
    benchmark::DoNotOptimize(u.data());
    benchmark::DoNotOptimize(v.data());
    benchmark::DoNotOptimize(visible.data());
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}

BENCHMARK(BM_PlainMatrixProduct)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectIntoImage)->Unit(benchmark::kMillisecond);

}  // namespace
