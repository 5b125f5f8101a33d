// The definitions on the shipped asset: reading and indexing them at start-up, and one lookup.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "budget.h"
#include "dictionary/dictionary_value.h"
#include "platform/platform.h"
#include "platform/res/resources.h"
#include "state/generalfunction.h"

namespace lantern {
namespace {

class ShippedDefinitions {
 public:
  ShippedDefinitions() : resources_(std::make_unique<Resources>(defaultResourceRoot())) {
    saved_ = platform();
    platform().resources = resources_.get();
  }
  ~ShippedDefinitions() {
    DictionaryValue::reset();
    platform() = saved_;
  }
  bool present() const { return resources_->resolve(DictionaryValue::kAsset).has_value(); }

 private:
  Platform saved_;
  std::unique_ptr<Resources> resources_;
};

void BM_DictionaryInit(benchmark::State& state) {
  ShippedDefinitions shipped;
  if (!shipped.present()) {
    state.SkipWithError("the definitions asset is not there");
    return;
  }
  for (auto _ : state) {
    DictionaryValue::init();
    benchmark::DoNotOptimize(DictionaryValue::value.size());
  }
  state.counters["words"] = static_cast<double>(DictionaryValue::value.size());
}
BENCHMARK(BM_DictionaryInit)->Unit(benchmark::kMillisecond);
LANTERN_BUDGET(BM_DictionaryInit, 20e6);

// The unzipping alone: the asset's bytes read, decrypted, inflated and checked.
void BM_DictionaryUnzip(benchmark::State& state) {
  ShippedDefinitions shipped;
  if (!shipped.present()) {
    state.SkipWithError("the definitions asset is not there");
    return;
  }
  for (auto _ : state) {
    bool readable = false;
    benchmark::DoNotOptimize(Generalfunction::readZipTxt(DictionaryValue::kAsset, &readable));
  }
}
BENCHMARK(BM_DictionaryUnzip)->Unit(benchmark::kMillisecond);

// The indexing alone, on the text already out of its archive.
void BM_DictionaryParse(benchmark::State& state) {
  ShippedDefinitions shipped;
  bool readable = false;
  const std::string text = Generalfunction::readZipTxt(DictionaryValue::kAsset, &readable);
  if (!readable) {
    state.SkipWithError("the definitions asset is not there");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    std::string copy = text;  // the load keeps its text; the copy is not what is measured
    state.ResumeTiming();
    DictionaryValue::load(std::move(copy));
    benchmark::DoNotOptimize(DictionaryValue::value.size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DictionaryParse)->Unit(benchmark::kMillisecond);

void BM_DictionaryLookup(benchmark::State& state) {
  ShippedDefinitions shipped;
  if (!shipped.present()) {
    state.SkipWithError("the definitions asset is not there");
    return;
  }
  DictionaryValue::init();
  std::vector<std::string> words;
  for (const auto& [w, _] : DictionaryValue::value) {
    words.push_back(w);
    if (words.size() == 1000) break;
  }
  words.push_back("NOTAWORD");
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(DictionaryValue::getV(words[i]));
    i = (i + 1) % words.size();
  }
}
BENCHMARK(BM_DictionaryLookup)->Unit(benchmark::kNanosecond);
LANTERN_BUDGET(BM_DictionaryLookup, 2000);

// The first lookup of a word, which reads its entry into records: every word of the asset once,
// then the table is loaded again (untimed) for the next round.
void BM_DictionaryFirstLookup(benchmark::State& state) {
  ShippedDefinitions shipped;
  bool readable = false;
  const std::string text = Generalfunction::readZipTxt(DictionaryValue::kAsset, &readable);
  if (!readable) {
    state.SkipWithError("the definitions asset is not there");
    return;
  }
  std::vector<std::string> words;
  std::size_t i = 0;
  for (auto _ : state) {
    if (i == words.size()) {
      state.PauseTiming();
      DictionaryValue::load(text);
      words.clear();
      for (const auto& [w, _] : DictionaryValue::value) words.push_back(w);
      i = 0;
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(DictionaryValue::getV(words[i++]));
  }
}
BENCHMARK(BM_DictionaryFirstLookup)->Unit(benchmark::kNanosecond);
LANTERN_BUDGET(BM_DictionaryFirstLookup, 2000);

}  // namespace
}  // namespace lantern
