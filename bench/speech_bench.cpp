// Reading aloud: espeak-ng making a verse and its reference (on the speech worker, off the main
// thread), and the main thread's share of it, the speech service's poll in every frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "budget.h"
#include "platform/audio/audio.h"
#include "platform/audio/speech.h"

namespace lantern {
namespace {

const char* const kVerse =
    "In the beginning God created the heaven and the earth. And the earth was without form, and "
    "void; and darkness was upon the face of the deep. Genesis Chapter 1 Verse 1 to 2.";

// About ten seconds of speech. Made on a worker, so it only has to be well ahead of the moment a
// player presses the button: a fifth of a second.
void BM_EspeakVerse(benchmark::State& state) {
  std::unique_ptr<SpeechSynth> synth = createEspeakSynth();
  std::string why;
  if (!synth->open(&why)) {
    state.SkipWithError(("espeak-ng: " + why).c_str());
    return;
  }
  std::vector<std::int16_t> samples;
  for (auto _ : state) {
    samples.clear();
    synth->synthesize(kVerse, &samples, &why);
    benchmark::DoNotOptimize(samples.data());
  }
  state.counters["speech_seconds"] =
      static_cast<double>(samples.size()) / std::max(1, synth->sampleRate());
}
BENCHMARK(BM_EspeakVerse)->Unit(benchmark::kMillisecond);
LANTERN_BUDGET(BM_EspeakVerse, 200e6);

// What every frame pays on the main thread while nothing is being said.
void BM_SpeechPollAtRest(benchmark::State& state) {
  NullAudio audio;
  SpeechService speech(std::make_unique<NullSynth>(), &audio, nullptr);
  speech.waitIdle();
  for (auto _ : state) benchmark::DoNotOptimize(speech.poll());
}
BENCHMARK(BM_SpeechPollAtRest);
LANTERN_BUDGET(BM_SpeechPollAtRest, 1000);

}  // namespace
}  // namespace lantern
