// View templates: any text as a panel template ("Prefabs/fuzz/Theme_Fuzz"), parsed with every
// component the game registers (nested templates and pictures are the shipped ones), then built
// into views and given a frame, as a panel is when it opens.
#include "app/game_components.h"
#include "fuzz_support.h"
#include "platform/anim/tween_runner.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/gfx/graphics_assets.h"
#include "platform/platform.h"
#include "platform/store/preferences.h"
#include "platform/ui/component_registry.h"
#include "platform/ui/input.h"
#include "platform/ui/templates.h"
#include "play/board_components.h"
#include "shell/sound_players.h"

using namespace lantern;

namespace {
fuzz::ScratchRoot* scratch = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietLog();
  scratch = new fuzz::ScratchRoot();
  // Only subfolders of Prefabs are linked, never Prefabs itself. It stays a real folder of the
  // scratch root, so Prefabs/fuzz is written there and not through a link into the shipped assets.
  for (const char* item : {"Prefabs/theme", "Prefabs/play", "Sprite", "Fonts", "Localization",
                           "LocalizationConfig.json"}) {
    scratch->linkShipped(item);
  }
  resetGraphicsAssets(&scratch->resources());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  scratch->write("Prefabs/fuzz/Theme_Fuzz.json", fuzz::asText(data, size));
  std::unique_ptr<Preferences> prefs = Preferences::inMemory();
  Engine::resetStatics();
  FakeClock clock;
  Engine engine{clock};
  TweenRunner tweens{engine};
  InputSystem input{engine};
  ComponentRegistry registry;
  registerGameComponents(registry);
  TemplateLibrary templates(scratch->resources(), registry, nullptr);
  platform() = Platform{};
  platform().engine = &engine;
  platform().prefs = prefs.get();
  platform().resources = &scratch->resources();
  platform().templates = &templates;
  platform().input = &input;
  TemplateParseResult parsed = templates.load("Prefabs/fuzz/Theme_Fuzz");
  if (parsed.tmpl && templates.instantiate(*parsed.tmpl, engine.root())) {
    for (int i = 0; i < 3; ++i) {
      clock.step(0.02);
      engine.frame();
    }
  }
  engine.clearScreen();
  clock.step(0.02);
  engine.frame();
  Engine::resetStatics();
  platform() = Platform{};
  return 0;
}
