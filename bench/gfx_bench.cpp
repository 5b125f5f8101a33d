// Cost of drawing a busy screen: 200 images and 50 texts, as the scene pass records them and as
// the software renderer draws them at 540 x 960 (the headless screenshot path; a window's GPU
// renderer is cheaper per quad).
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "budget.h"
#include "platform/core/engine.h"
#include "platform/gfx/graphics_assets.h"
#include "platform/gfx/scene_renderer.h"
#include "platform/gfx/sdl_renderer.h"
#include "platform/gfx/text.h"

namespace {

using namespace lantern;

// A 64 x 64 picture made here so the benchmark needs no fixture files.
std::vector<std::uint8_t> makePicture() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 240, 200, 80, 255));
  SDL_Rect inner{8, 8, 48, 48};
  SDL_FillRect(s, &inner, SDL_MapRGBA(s->format, 90, 60, 20, 255));
  const auto file = std::filesystem::temp_directory_path() / "lantern_gfx_bench_tile.png";
  IMG_SavePNG(s, file.string().c_str());
  SDL_FreeSurface(s);
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  std::filesystem::remove(file);
  return bytes;
}

struct BusyScreen {
  FakeClock clock;
  Engine engine{clock};

  explicit BusyScreen(const Sprite* tile) {
    const char* words[] = {"LIGHT", "WATER", "GENESIS", "EARTH", "HEAVEN"};
    for (int i = 0; i < 200; ++i) {
      View& v = engine.root().createChild("tile" + std::to_string(i));
      v.rect().setSize({80, 80});
      v.rect().setLocalPosition({-480.0f + (i % 12) * 88.0f, 900.0f - (i / 12) * 100.0f, 0});
      if (i % 7 == 0) v.rect().setLocalRotationZ(15.0f * (i % 5));
      Image& img = v.addComponent<Image>();
      img.setSprite(tile);
      if (i % 5 == 0) {
        img.setType(ImageType::Filled);
        img.setFillMethod(FillMethod::Radial360);
        img.setFillAmount(0.6f);
      }
    }
    for (int i = 0; i < 50; ++i) {
      View& v = engine.root().createChild("text" + std::to_string(i));
      v.rect().setSize({300, 60});
      v.rect().setLocalPosition({-360.0f + (i % 3) * 360.0f, 880.0f - (i / 3) * 110.0f, 0});
      Text& t = v.addComponent<Text>();
      t.setText(words[i % 5]);
      t.setFontSize(44);
      t.setAlignment(TextAnchor::MiddleCenter);
      t.setColor(Color::black());
    }
  }
};

const Sprite* benchTile() {
  static const Sprite* tile =
      graphicsAssets().sprites().addPicture("bench/tile", makePicture(), false);
  return tile;
}

void BM_GfxDrawListBuild200Images50Texts(benchmark::State& state) {
  BusyScreen screen(benchTile());
  DrawList list;
  list.reserve(512);
  for (auto _ : state) {
    list.clear();
    recordScene(screen.engine.root(), list);
    benchmark::DoNotOptimize(list.commands().data());
  }
  state.counters["commands"] = static_cast<double>(list.size());
}
BENCHMARK(BM_GfxDrawListBuild200Images50Texts)->Unit(benchmark::kMicrosecond);
LANTERN_BUDGET(BM_GfxDrawListBuild200Images50Texts, 0);

void BM_GfxOffscreenFrame540x960(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  BusyScreen screen(benchTile());
  OffscreenRenderer renderer(540, 960);
  SceneRenderer scene(screen.engine, renderer);
  scene.setClearColor(Color::white());
  scene.renderNow();  // first frame fills the texture caches
  for (auto _ : state) {
    scene.renderNow();
  }
  state.counters["textures"] = static_cast<double>(renderer.cachedTextures());
}
BENCHMARK(BM_GfxOffscreenFrame540x960)->Unit(benchmark::kMillisecond);
// A frame of a busy screen under the software renderer, with room for slower machines.
LANTERN_BUDGET(BM_GfxOffscreenFrame540x960, 3e6);

}  // namespace
