#pragma once
// The real level screen "Game_0" in a test: the shipped templates, pictures and texts, but level
// content written by the test (so each case has the words it needs), an engine on a fake clock
// stepped 10 ms per frame, tweens, input, panels and an in-memory store. Every static starts clean.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/game_components.h"
#include "shell/home/theme_start.h"
#include "ads/new_celue.h"
#include "bible/read_bible.h"
#include "platform/anim/tween_runner.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/gfx/graphics_assets.h"
#include "platform/platform.h"
#include "platform/res/resources.h"
#include "platform/res/zip_archive.h"
#include "platform/store/preferences.h"
#include "platform/ui/component_registry.h"
#include "platform/ui/input.h"
#include "platform/ui/screens.h"
#include "platform/ui/templates.h"
#include "play/board_components.h"
#include "play/game2_control.h"
#include "play/key_parent.h"
#include "play/word_parent.h"
#include "play/xs_text_p.h"
#include "shell/sound_players.h"
#include "state/read_puzzle.h"
#include "state/share_class.h"
#include "state/zip_compress.h"

namespace lantern::testing {

inline constexpr double kStep = 0.01;

class ControllerTest : public ::testing::Test {
 public:
  void SetUp() override {
    namespace fs = std::filesystem;
    // A folder no one else has: process ids come round again, and one left behind by a process
    // that was killed or crashed would already hold the links made below.
    std::string folder = (fs::temp_directory_path() / "controller_test_XXXXXX").string();
    ASSERT_NE(::mkdtemp(folder.data()), nullptr) << folder << ": " << std::strerror(errno);
    root_ = folder;
    fs::create_directories(root_ / "English");
    // Everything but the level content is the game's own.
    const fs::path shipped = fs::absolute(defaultResourceRoot());
    for (const char* item : {"Prefabs", "Screens", "Sprite", "Fonts", "Localization", "Config",
                             "Sounds", "LocalizationConfig.json"}) {
      if (fs::exists(shipped / item)) fs::create_symlink(shipped / item, root_ / item);
    }
    resources_ = std::make_unique<Resources>(root_);
    Engine::resetStatics();
    resetGraphicsAssets(resources_.get());
    registerGameComponents(registry_);
    templates_ = std::make_unique<TemplateLibrary>(*resources_, registry_, nullptr);
    screens_ = std::make_unique<ScreenManager>(engine_, *templates_);
    screens_->attachInput(input_);
    platform() = Platform{};
    platform().engine = &engine_;
    platform().prefs = prefs_.get();
    platform().resources = resources_.get();
    platform().templates = templates_.get();
    platform().screens = screens_.get();
    platform().input = &input_;
    // The first launch's gift is taken (it would open after the first completed level); tests of
    // the offers delete this.
    prefs_->setString("GiftDay1_0", "12/31/9999");
  }

  void TearDown() override {
    screens_.reset();
    engine_.clearScreen();
    frame();
    Engine::resetStatics();
    templates_.reset();
    resetGraphicsAssets();
    platform() = Platform{};
    std::filesystem::remove_all(root_);
  }

  // The level file (one line per level) and the special-word file, then the shipped strategies,
  // the content and the released level count, as start-up reads them.
  // The bonus-word file's lines ("LETTERS-WORD;WORD") come last.
  void content(const std::vector<std::string>& levels, const std::string& special = "",
               const std::string& bonus = "") {
    std::string text;
    for (const std::string& l : levels) text += l + "\n";
    write("English/en_level.zip", text);
    write("English/en_bonus.zip", bonus);
    write("English/en_special.zip", special);
    // Accepting the strategies reads the content; the playable count is what the file holds.
    ASSERT_TRUE(NewCelue::single.readShipped());
    ShareClass::MaxEnglishLevel = static_cast<int>(levels.size());
  }

  // The shipped level content and Bible text instead of the test's own.
  void shippedContent() {
    namespace fs = std::filesystem;
    fs::remove_all(root_ / "English");
    fs::create_symlink(fs::absolute(defaultResourceRoot()) / "English", root_ / "English");
    fs::create_symlink(fs::absolute(defaultResourceRoot()) / "bible.zip", root_ / "bible.zip");
    ASSERT_TRUE(NewCelue::single.readShipped());
    ShareClass::MaxEnglishLevel = static_cast<int>(ReadPuzzle::levelword.size());
    ReadBible::init();
  }

  // The Bible pages (one line each), read as start-up reads them.
  void bible(const std::string& pages) {
    write("bible.zip", pages);
    ReadBible::init();
  }

  // Loads the level screen and runs its first frame (the controller sets the level up before it).
  Game2Control& open() {
    EXPECT_TRUE(screens_->load("Game_0"));
    frame();
    auto* c = dynamic_cast<Game2Control*>(GameScene::single.get());
    EXPECT_NE(c, nullptr);
    return *c;
  }

  void frame() {
    clock_.step(kStep);
    engine_.frame();
  }
  void run(double seconds) {
    for (int i = 0, n = static_cast<int>(seconds / kStep + 0.5); i < n; ++i) frame();
  }

  // A released swipe of `word` as the wheel leaves it for the judge.
  void release(const std::string& word) {
    Game2Control& c = controller();
    c.xText->str = word;
    input_.pointerDown({0, -900});
    frame();
    input_.pointerUp({0, -900});
    frame();
  }

  Game2Control& controller() { return *dynamic_cast<Game2Control*>(GameScene::single.get()); }
  Preferences& prefs() { return *prefs_; }
  View* screenView(const std::string& path) {
    View* r = screens_->currentRoot();
    return r ? r->find(path) : nullptr;
  }

 protected:
  void write(const std::string& relative, const std::string& text) {
    std::string error;
    ASSERT_TRUE(
        writeZipArchive(root_ / relative, {{"content.txt", text}}, ZipCompress::password(), &error))
        << error;
  }

 protected:
  std::filesystem::path root_;
  FakeClock clock_;
  Engine engine_{clock_};
  TweenRunner tweens_{engine_};
  InputSystem input_{engine_};
  std::unique_ptr<Preferences> prefs_ = Preferences::inMemory();
  std::unique_ptr<Resources> resources_;
  ComponentRegistry registry_;
  std::unique_ptr<TemplateLibrary> templates_;
  std::unique_ptr<ScreenManager> screens_;
};

}  // namespace lantern::testing
