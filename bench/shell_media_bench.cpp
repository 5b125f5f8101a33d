// Start-up pieces of texts, pictures and sound: reading every English text file, reading the
// level screen's picture collection (99 letter pictures and the screen's art), loading the sound
// table, and the per-frame lookups screens make (a text by key, a letter's picture).
#include <benchmark/benchmark.h>

#include "budget.h"
#include "platform/audio/audio.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/gfx/graphics_assets.h"
#include "platform/gfx/sprite.h"
#include "platform/platform.h"
#include "platform/res/resources.h"
#include "platform/store/preferences.h"
#include "shell/language_service.h"
#include "shell/my_sprite.h"
#include "shell/sound_players.h"

namespace lantern {
namespace {

struct ShippedAssets {
  ShippedAssets() : resources(defaultResourceRoot()) {
    platform() = Platform{};
    platform().resources = &resources;
    platform().audio = &audio;
    platform().prefs = prefs.get();
  }
  ~ShippedAssets() {
    Engine::resetStatics();
    resetGraphicsAssets();
    platform() = Platform{};
  }
  Resources resources;
  NullAudio audio;
  std::unique_ptr<Preferences> prefs = Preferences::inMemory();
};

void BM_TextsReadAtStartup(benchmark::State& state) {
  ShippedAssets assets;
  for (auto _ : state) {
    LanguageService::reset();
    benchmark::DoNotOptimize(LanguageService::Instance().Strings.size());
  }
}
BENCHMARK(BM_TextsReadAtStartup)->Unit(benchmark::kMicrosecond);
// A small slice of the 100 ms start-up budget for all content.
LANTERN_BUDGET(BM_TextsReadAtStartup, 5e6);

void BM_LevelPicturesFirstLoad(benchmark::State& state) {
  ShippedAssets assets;
  for (auto _ : state) {
    state.PauseTiming();
    resetGraphicsAssets(&assets.resources);
    MySprite::reset();
    state.ResumeTiming();
    MySprite::initScenSprite("key");
    benchmark::DoNotOptimize(MySprite::ScenSpritedir.size());
  }
}
BENCHMARK(BM_LevelPicturesFirstLoad)->Unit(benchmark::kMillisecond)->Iterations(5);
// Sizes come from the files' headers: loading decodes nothing, drawing decodes what it shows.
LANTERN_BUDGET(BM_LevelPicturesFirstLoad, 20e6);

// The same load, then every PNG's pixels decoded, as if every picture were drawn once: where
// the decoding went. Reported only.
void BM_LevelPicturesLoadAndDecodeAll(benchmark::State& state) {
  ShippedAssets assets;
  int decoded = 0;
  for (auto _ : state) {
    state.PauseTiming();
    resetGraphicsAssets(&assets.resources);
    MySprite::reset();
    state.ResumeTiming();
    MySprite::initScenSprite("key");
    decoded = 0;
    for (const auto& [name, sprite] : MySprite::ScenSpritedir) {
      if (sprite && sprite->source().kind == SpriteSource::Kind::Png) {
        decoded += sprite->source().pixels() != nullptr;
      }
    }
  }
  state.counters["pngPictures"] = decoded;
}
BENCHMARK(BM_LevelPicturesLoadAndDecodeAll)->Unit(benchmark::kMillisecond)->Iterations(5);
LANTERN_BUDGET(BM_LevelPicturesLoadAndDecodeAll, 0);

void BM_SoundPlayersInstalled(benchmark::State& state) {
  ShippedAssets assets;
  FakeClock clock;
  for (auto _ : state) {
    state.PauseTiming();
    Engine::resetStatics();
    Engine engine(clock);
    state.ResumeTiming();
    installSoundPlayers(engine);
  }
}
BENCHMARK(BM_SoundPlayersInstalled)->Unit(benchmark::kMicrosecond);

void BM_TextAndLetterLookups(benchmark::State& state) {
  ShippedAssets assets;
  LanguageService& texts = LanguageService::Instance();
  MySprite::initScenSprite("key");
  for (auto _ : state) {
    benchmark::DoNotOptimize(texts.GetStringByKey("Wrong Word Length!", ""));
    benchmark::DoNotOptimize(MySprite::GetScenSprite("q"));
  }
}
BENCHMARK(BM_TextAndLetterLookups);
LANTERN_BUDGET(BM_TextAndLetterLookups, 2000);

}  // namespace
}  // namespace lantern
