// Cost of a message lookup as views pay it on every rebuild, against the bare costs it is built
// from: a hash lookup by key and handing out a static text.
#include <benchmark/benchmark.h>

#include <QString>

#include <string>
#include <unordered_map>

#include "varnook/i18n/generated/l10n.h"
#include "varnook/i18n/message_catalogue.h"
#include "varnook/i18n/message_lookup.h"

namespace {

using varnook::i18n::Locale;
using varnook::i18n::S;

void BM_Baseline_StaticText(benchmark::State& state) {
  for (auto _ : state) {
    QString text = QStringLiteral("Remove one to add another.");
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_Baseline_StaticText);

void BM_Baseline_HashLookup(benchmark::State& state) {
  std::unordered_map<std::string, QString> table;
  for (int i = 0; i < 3600; ++i) table.emplace("key_number_" + std::to_string(i), QString::number(i));
  const std::string key = "key_number_1234";
  for (auto _ : state) {
    auto it = table.find(key);
    QString text = it->second;
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_Baseline_HashLookup);

void BM_PlainMember_EnglishCatalogue(benchmark::State& state) {
  const S s = S::load(Locale("en"));
  for (auto _ : state) {
    QString text = s.datasetTags_errorDuplicate();
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_PlainMember_EnglishCatalogue);

void BM_PlainMember_EnglishDefault(benchmark::State& state) {
  const S s = S::load(Locale("pt"));  // no catalogue: the member's own text
  for (auto _ : state) {
    QString text = s.datasetTags_errorDuplicate();
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_PlainMember_EnglishDefault);

void BM_ArgsMember_EnglishCatalogue(benchmark::State& state) {
  const S s = S::load(Locale("en"));
  for (auto _ : state) {
    QString text = s.datasetTags_count(3, 20);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_ArgsMember_EnglishCatalogue);

void BM_PluralMember_EnglishCatalogue(benchmark::State& state) {
  const S s = S::load(Locale("en"));
  qint64 count = 0;
  for (auto _ : state) {
    QString text = s.convertPolyline_mergeSummaryFrames(count++ % 7, 120);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_PluralMember_EnglishCatalogue);

void BM_ParseEnglishCatalogue(benchmark::State& state) {
  const auto data = varnook::i18n::builtInCatalogue("en");
  for (auto _ : state) {
    auto catalogue = varnook::i18n::MessageCatalogue::parse(*data);
    benchmark::DoNotOptimize(catalogue);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data->size()));
}
BENCHMARK(BM_ParseEnglishCatalogue)->Unit(benchmark::kMillisecond);

}  // namespace
