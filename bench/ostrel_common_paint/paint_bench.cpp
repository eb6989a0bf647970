// Cropping polyline edges against polygon masks (the box fast path and a concave ring) and
// inflating the sides of a large curved polygon into hit bands.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "ostrel_common/models/polygon/polyline2d.h"
#include "ostrel_common/paint/polygon_mask_clipping.h"

namespace {

using ostrel_common::P;
using ostrel_common::PSegment;

std::vector<PSegment> segments(int count) {
  std::mt19937 random(3);
  std::uniform_real_distribution<double> at(-100, 1100);
  std::vector<PSegment> out;
  for (int i = 0; i < count; ++i) out.push_back({{at(random), at(random), 1.0}, {at(random), at(random), 2.0}});
  return out;
}

// A star-shaped ring with `points` corners: concave, so the general clip runs.
std::vector<P> star(int points) {
  std::vector<P> ring;
  for (int i = 0; i < points; ++i) {
    const double angle = 2 * M_PI * i / points;
    const double radius = i % 2 ? 250 : 500;
    ring.push_back({500 + radius * std::cos(angle), 500 + radius * std::sin(angle), std::nullopt});
  }
  return ring;
}

void BM_ClipAgainstBox(benchmark::State& state) {
  const auto input = segments(10'000);
  const std::vector<P> box{{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
  for (auto _ : state) {
    std::size_t pieces = 0;
    for (const auto& s : input) pieces += ostrel_common::clipSegmentWithPolygonMask(s, box).size();
    benchmark::DoNotOptimize(pieces);
  }
  state.SetItemsProcessed(state.iterations() * 10'000);
}

void BM_ClipAgainstConcaveRing(benchmark::State& state) {
  const auto input = segments(10'000);
  const auto ring = star(int(state.range(0)));
  for (auto _ : state) {
    std::size_t pieces = 0;
    for (const auto& s : input) pieces += ostrel_common::clipSegmentWithPolygonMask(s, ring).size();
    benchmark::DoNotOptimize(pieces);
  }
  state.SetItemsProcessed(state.iterations() * 10'000);
}

void BM_InflateCurvedPolygon(benchmark::State& state) {
  std::vector<ostrel_common::Polyline2dVertex> vertices;
  for (const auto& p : star(1000)) vertices.push_back(ostrel_common::Polyline2dVertex::create({p.x, p.y}));
  std::vector<ostrel_common::Polyline2dEdge> edges;
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const auto& from = vertices[i];
    const auto& to = vertices[(i + 1) % vertices.size()];
    ostrel_common::Polyline2dEdgeCurve curve{from.position + ostrel_common::Offset{3, 4}, to.position - ostrel_common::Offset{4, 3}};
    edges.push_back({from, to, {}, i % 2 ? std::optional(curve) : std::nullopt});
  }
  const auto polygon = ostrel_common::Polyline2d::create(edges, ostrel_common::Polyline2dType::complex, vertices);
  for (auto _ : state) {
    const auto bands = ostrel_common::inflatePolygonContour(*polygon, 8);
    benchmark::DoNotOptimize(bands.size());
  }
}

BENCHMARK(BM_ClipAgainstBox)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClipAgainstConcaveRing)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InflateCurvedPolygon)->Unit(benchmark::kMillisecond);

}  // namespace
