// The level screen set up from outside input: the parts of the input (split at form feeds) are
// the level file, the special-word file and the saved in-level record ("FinishWord"). The real
// screen "Game_0" with the shipped templates sets up the first level, restores the record, runs
// a few frames and writes the record back, as a player resuming a level sees it.
#include <memory>
#include <string>

#include "app/game_components.h"
#include "ads/new_celue.h"
#include "fuzz_support.h"
#include "platform/anim/tween_runner.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/gfx/graphics_assets.h"
#include "platform/platform.h"
#include "platform/res/zip_archive.h"
#include "platform/store/preferences.h"
#include "platform/ui/component_registry.h"
#include "platform/ui/input.h"
#include "platform/ui/screens.h"
#include "platform/ui/templates.h"
#include "play/board_components.h"
#include "play/game_scene.h"
#include "shell/sound_players.h"
#include "state/read_puzzle.h"
#include "state/share_class.h"
#include "state/zip_compress.h"

using namespace lantern;

namespace {

fuzz::ScratchRoot* scratch = nullptr;

void writeAsset(const std::string& name, const std::string& text) {
  ZipEntryToWrite entry{"content.txt", text, /*encrypt=*/false, /*deflate=*/false};
  writeZipArchive(scratch->root() / "English" / (name + ".zip"), {entry}, ZipCompress::password());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietLog();
  scratch = new fuzz::ScratchRoot();
  for (const char* item : {"Prefabs", "Screens", "Sprite", "Fonts", "Localization", "Config",
                           "Sounds", "LocalizationConfig.json"}) {
    scratch->linkShipped(item);
  }
  std::filesystem::create_directories(scratch->root() / "English");
  writeAsset("en_bonus", "");
  resetGraphicsAssets(&scratch->resources());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> parts = fuzz::parts(fuzz::asText(data, size), 3);
  parts.resize(3);
  writeAsset("en_level", parts[0]);
  writeAsset("en_special", parts[1]);

  std::unique_ptr<Preferences> prefs = Preferences::inMemory();
  Engine::resetStatics();
  FakeClock clock;
  Engine engine{clock};
  TweenRunner tweens{engine};
  InputSystem input{engine};
  ComponentRegistry registry;
  registerGameComponents(registry);
  TemplateLibrary templates(scratch->resources(), registry, nullptr);
  ScreenManager screens(engine, templates);
  screens.attachInput(input);
  platform() = Platform{};
  platform().engine = &engine;
  platform().prefs = prefs.get();
  platform().resources = &scratch->resources();
  platform().templates = &templates;
  platform().screens = &screens;
  platform().input = &input;

  NewCelue::single.readShipped();
  ReadPuzzle::initLanguage(0);
  NewCelue::initEnableEnglishLevels(static_cast<int>(ReadPuzzle::levelword.size()));
  prefs->setInt(ShareClass::NOWL(), 0);
  prefs->setString(ShareClass::FINISHWORD(), parts[2]);
  if (screens.load("Game_0")) {
    for (int i = 0; i < 30; ++i) {
      clock.step(0.05);
      engine.frame();
    }
    if (GameScene* scene = GameScene::single.get()) scene->progressRecord();
  }
  engine.clearScreen();
  clock.step(0.05);
  engine.frame();
  Engine::resetStatics();
  platform() = Platform{};
  return 0;
}
