// Decoding a 10,000-dataset list answer into records, against parsing the same bytes with
// nlohmann alone.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "ostrel_api/generated/models.h"

namespace {

using ostrel_api::Json;

std::string datasetPageBytes(int count) {
  Json results = Json::array();
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    results.push_back(Json{
        {"storage_provider", "aws_s3"},
        {"uid", "8f0e1c2a-" + n},
        {"name", "Driving set " + n},
        {"data_type", "lidar"},
        {"is_sequence", i % 2 == 0},
        {"slug", "driving-set-" + n},
        {"featured_items_url", Json::array({"https://cdn.example.com/" + n + "/a.jpg"})},
        {"item_count", 1200 + i},
        {"status", "created"},
        {"owner_name", "acme"},
        {"owner_summary",
         {{"uid", "o-1"}, {"entity_type", "organization"}, {"route_name", "acme"}, {"display_name", "Acme"}}},
        {"organization", {{"uid", "o-1"}, {"name", "Acme"}, {"slug", "acme"}}},
        {"created_at", "2024-05-01T08:30:00.123Z"},
        {"updated_at", "2024-06-01T10:00:00+02:00"},
        {"visibility", "public"},
        {"projects", Json::array({{{"uid", "p-" + n}, {"name", "Project " + n}, {"task_type", "image-annotation"}}})},
        {"tags", Json::array({"cars", "night", "urban"})},
        {"size_bytes", std::int64_t{9007199254740993} + i},
        {"predefined_labels", Json::array({{{"label_code", 1}, {"name", "car"}, {"color", "#ff0000"}}})},
        {"metadata", {{"sensor", "lidar-64"}, {"fps", 10}}},
        {"popularity_score", 0.5 + i},
        {"num_hours", 12.5},
        {"create_metadata", false},
    });
  }
  return Json{{"next", "https://api.example.com/datasets/?cursor=abc"}, {"previous", nullptr}, {"results", results}}
      .dump();
}

const std::string& page() {
  static const std::string bytes = datasetPageBytes(10'000);
  return bytes;
}

void BM_NlohmannOrderedParseOnly(benchmark::State& state) {
  const std::string& bytes = page();
  for (auto _ : state) {
    Json json = Json::parse(bytes);
    benchmark::DoNotOptimize(json);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_NlohmannOrderedParseOnly)->Unit(benchmark::kMillisecond);

void BM_NlohmannPlainParseOnly(benchmark::State& state) {
  const std::string& bytes = page();
  for (auto _ : state) {
    nlohmann::json json = nlohmann::json::parse(bytes);
    benchmark::DoNotOptimize(json);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_NlohmannPlainParseOnly)->Unit(benchmark::kMillisecond);

void BM_DecodeDatasetPage(benchmark::State& state) {
  const std::string& bytes = page();
  for (auto _ : state) {
    const auto decoded = ostrel_api::DatasetsGet_Response::fromJson(Json::parse(bytes));
    benchmark::DoNotOptimize(decoded.results.data());
    if (decoded.results.size() != 10'000) state.SkipWithError("wrong count");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeDatasetPage)->Unit(benchmark::kMillisecond);

void BM_EncodeDatasetPage(benchmark::State& state) {
  const auto decoded = ostrel_api::DatasetsGet_Response::fromJson(Json::parse(page()));
  for (auto _ : state) {
    std::string text = decoded.toJson().dump();
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_EncodeDatasetPage)->Unit(benchmark::kMillisecond);

}  // namespace
