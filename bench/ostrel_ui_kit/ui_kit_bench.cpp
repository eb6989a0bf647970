// Colour-for-class over many names: a mix of table names and names that go through the digest.
#include <benchmark/benchmark.h>

#include <QString>
#include <vector>

#include "ostrel_ui_kit/foundation/color/ui_kit_colors_for_objects.h"

using ostrel_ui_kit::UIKitColorsForObjects;

static std::vector<QString> makeNames(int n) {
  static const char* known[] = {"vehicle.car", "Human.Pedestrian", "road", "lane_left", "terrain"};
  std::vector<QString> names;
  names.reserve(n);
  for (int i = 0; i < n; ++i) {
    names.push_back(i % 4 == 0 ? QString(known[i % 5]) : QStringLiteral("object_class_%1").arg(i));
  }
  return names;
}

static void BM_FromName100k(benchmark::State& state) {
  const auto names = makeNames(100000);
  for (auto _ : state) {
    quint32 acc = 0;
    for (const QString& n : names) acc ^= UIKitColorsForObjects::fromName(n);
    benchmark::DoNotOptimize(acc);
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_FromName100k)->Unit(benchmark::kMillisecond);

static void BM_ClassificationValue100k(benchmark::State& state) {
  const auto names = makeNames(100000);
  for (auto _ : state) {
    quint32 acc = 0;
    for (const QString& n : names) acc ^= UIKitColorsForObjects::colorForClassificationValue("colour", n);
    benchmark::DoNotOptimize(acc);
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_ClassificationValue100k)->Unit(benchmark::kMillisecond);
