// Cost of reading a large item's export snippet (10,000 annotations: boxes with classifications,
// polygons, object masks, cuboids) into the annotation model, against parsing its JSON text alone.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "varnook/common/serializers/annotation_serializer.h"

namespace {

using json = nlohmann::ordered_json;
using varnook::common::AnnotationSerializer;

std::string largeSnippetText(int count) {
  json items = json::array();
  for (int i = 0; i < count; ++i) {
    const double x = i % 997;
    json entry = {{"uid", "u-" + std::to_string(i)},
                  {"status", "accepted"},
                  {"project_index", 0},
                  {"_annotator", {{"name", "Ann"}, {"user_uid", "a1"}, {"user_name", "ann"}, {"picture", nullptr}}},
                  {"metadata", {{"provenance", {{"origin", "manual_draw"}}}}}};
    switch (i % 4) {
      case 0:
        entry["type"] = "box";
        entry["object"] = "car";
        entry["data"] = {{"left", x}, {"top", x / 2}, {"width", 40}, {"height", 30}};
        entry["items"] = json::array({{{"type", "classification"}, {"object", "color"}, {"data", "red"}, {"status", "accepted"}}});
        break;
      case 1:
        entry["type"] = "polygon";
        entry["object"] = "lane";
        entry["data"] = {{"vertices", json::array({{{"x", x}, {"y", 1}}, {{"x", x + 10}, {"y", 1}}, {{"x", x + 10}, {"y", 12}}})},
                         {"closed", true}};
        break;
      case 2:
        entry["type"] = "object mask";
        entry["object"] = "road";
        entry["data"] = {{"rle", {100, 20, 300, 20, 560}}, {"image_width", 100}, {"image_height", 10}};
        break;
      default:
        entry["type"] = "cuboid";
        entry["object"] = "truck";
        entry["data"] = {{"near", {{"x", x}, {"yy", {1, 9}}}}, {"end", {{"x", x + 5}, {"yy", {1, 9}}}},
                         {"side", {{"x", x + 9}, {"yy", {2, 8}}}}, {"far", {{"x", x + 12}, {"yy", {2, 8}}}}};
        break;
    }
    items.push_back(std::move(entry));
  }
  json snippet = {{"projects", json::array({{{"uid", "p1"}, {"name", "Cars"}}})},
                  {"results", json::array({{{"items", std::move(items)}}})}};
  return snippet.dump();
}

const std::string& snippetText() {
  static const std::string text = largeSnippetText(10000);
  return text;
}

void BM_ParseJsonOnly(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(json::parse(snippetText()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * snippetText().size()));
}
BENCHMARK(BM_ParseJsonOnly)->Unit(benchmark::kMillisecond);

void BM_ParseAndDecodeAnnotations(benchmark::State& state) {
  std::size_t count = 0;
  for (auto _ : state) {
    const auto parsed = json::parse(snippetText());
    count = AnnotationSerializer::fromExportSnippet(parsed, std::nullopt).size();
    benchmark::DoNotOptimize(count);
  }
  state.counters["annotations"] = static_cast<double>(count);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * snippetText().size()));
}
BENCHMARK(BM_ParseAndDecodeAnnotations)->Unit(benchmark::kMillisecond);

}  // namespace
