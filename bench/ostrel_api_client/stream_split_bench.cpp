// The streamed-list splitter on a large answer delivered in small chunks, against parsing the
// whole answer at once (the baseline a non-streaming client would pay).
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "ostrel_api/client/json_object_splitter.h"
#include "ostrel_api/json_value.h"

namespace {

using ostrel_api::Json;

// A JSON array of dataset-like objects with nested values and strings holding braces.
std::string makeBody(int objects) {
  std::string body = "[";
  for (int i = 0; i < objects; ++i) {
    if (i > 0) body += ",";
    body += R"({"uid":"ds-)" + std::to_string(i) +
            R"(","name":"Dataset {)" + std::to_string(i) +
            R"(}","slug":"s","item_count":)" + std::to_string(i * 7) +
            R"(,"tags":["a","b\"}"],"owner_summary":{"name":"o","stats":{"x":1,"y":[1,2,3]}},)"
            R"("description":"Lorem ipsum dolor sit amet, consectetur adipiscing elit."})";
  }
  return body + "]";
}

const std::string& body() {
  static const std::string text = makeBody(20000);
  return text;
}

void BM_SplitAndParseInChunks(benchmark::State& state) {
  const std::string& text = body();
  const std::size_t chunk = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    ostrel_api::JsonObjectSplitter splitter;
    ostrel_api::Utf8Validator utf8;
    std::size_t objects = 0;
    for (std::size_t at = 0; at < text.size(); at += chunk) {
      const std::string_view piece = std::string_view(text).substr(at, chunk);
      utf8.feed(piece);
      splitter.feed(piece, [&](std::string_view object) {
        const Json value = Json::parse(object);
        objects += value.is_object() ? 1 : 0;
      });
    }
    benchmark::DoNotOptimize(objects);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SplitAndParseInChunks)->Arg(256)->Arg(4096)->Arg(65536);

void BM_SplitOnlyInChunks(benchmark::State& state) {
  const std::string& text = body();
  const std::size_t chunk = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    ostrel_api::JsonObjectSplitter splitter;
    std::size_t objects = 0;
    for (std::size_t at = 0; at < text.size(); at += chunk) {
      splitter.feed(std::string_view(text).substr(at, chunk), [&](std::string_view) { ++objects; });
    }
    benchmark::DoNotOptimize(objects);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SplitOnlyInChunks)->Arg(256);

// Baseline: the whole answer buffered, then parsed as one array.
void BM_ParseWholeBody(benchmark::State& state) {
  const std::string& text = body();
  for (auto _ : state) {
    const Json value = Json::parse(text);
    benchmark::DoNotOptimize(value.size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseWholeBody);

}  // namespace
