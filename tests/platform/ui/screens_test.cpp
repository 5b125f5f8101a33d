/*
 * Checks how whole screens replace one another, using JSON templates that the fixture writes into
 * a temporary folder. load() swaps the screen directly, while loadAsync() parses on a worker and
 * leaves the building to a later frame, once activation is allowed. Waiting with waitUntilParsed()
 * before frame() keeps the results independent of the worker's speed. In both ways of loading, a
 * template that fails leaves the current screen in place.
 */
#include "platform/ui/screens.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/gfx/text.h"
#include "platform/res/resources.h"
#include "platform/ui/component_registry.h"
#include "platform/ui/input.h"
#include "platform/ui/templates.h"

namespace lantern {
namespace {

namespace fs = std::filesystem;

// The registry creates this component from JSON, so the tests hold no instance to ask; a static
// count stands in. It outlives a single test, which is why the fixture sets it back to zero.
struct Waker : Component {
  static inline int awakened = 0;
  void awake() override { ++awakened; }
};

class ScreensTest : public ::testing::Test {
 protected:
  ScreensTest() : root_(fs::temp_directory_path() / ("ui_screens_" + std::to_string(::getpid()))) {
    // The members are already built when this body runs, so resources_ was given a folder that may
    // not exist yet; the files only have to be there before the first load.
    fs::create_directories(root_ / "Screens");
    // The tests find this root as "Splash", not "s": a screen's root view goes by the template's
    // name, not the name inside the JSON.
    write("Screens/Splash", R"({"name": "s", "children": [{"name": "bar"}]})");
    write("Screens/Start_0",
          R"({"name": "x", "components": [{"type": "Waker"}], "children": [{"name": "play"}]})");
    // No component is registered as "Nope", so this template exists but cannot be loaded.
    write("Screens/Broken", R"({"name": "b", "components": [{"type": "Nope"}]})");
    registerBuiltinComponents(registry_);
    registry_.add<Waker>("Waker");
    Waker::awakened = 0;
  }
  ~ScreensTest() override { fs::remove_all(root_); }
  void write(const std::string& name, const std::string& json) {
    // The unnamed stream closes at the end of the statement, so the file is complete before a load
    // reads it.
    std::ofstream(root_ / (name + ".json")) << json;
  }
  void frame() {
    clock_.step(1.0 / 60);
    engine_.frame();
  }

  fs::path root_;
  FakeClock clock_;
  Engine engine_{clock_};
  Resources resources_{root_};
  ComponentRegistry registry_;
  TemplateLibrary templates_{resources_, registry_, nullptr};
  ScreenManager screens_{engine_, templates_};
};

TEST_F(ScreensTest, LoadReplacesTheScreenAndKeepsPersistentViews) {
  View& keeper = engine_.root().createChild("PreLoadobj");
  keeper.setPersistent(true);
  ASSERT_TRUE(screens_.load("Splash"));
  EXPECT_EQ(screens_.currentScreen(), "Splash");
  EXPECT_NE(engine_.find("Splash/bar"), nullptr);
  ASSERT_TRUE(screens_.load("Start_0"));
  frame();
  EXPECT_EQ(engine_.find("Splash"), nullptr);
  EXPECT_NE(engine_.find("Start_0/play"), nullptr);
  EXPECT_EQ(screens_.currentRoot(), engine_.find("Start_0"));
  EXPECT_EQ(engine_.find("PreLoadobj"), &keeper);

  // A broken screen leaves the current one up.
  EXPECT_FALSE(screens_.load("Broken"));
  EXPECT_FALSE(screens_.load("Missing"));
  EXPECT_EQ(screens_.currentScreen(), "Start_0");
  EXPECT_NE(engine_.find("Start_0/play"), nullptr);
}

TEST_F(ScreensTest, BackgroundLoadWaitsForActivation) {
  ASSERT_TRUE(screens_.load("Splash"));
  screens_.loadAsync("Start_0");
  EXPECT_TRUE(screens_.isLoading());
  // Parsing happens on the worker; nothing changes on screen while activation is held.
  screens_.waitUntilParsed();
  // Parsing alone takes progress to 0.9; it reaches 1 when the screen has been built.
  EXPECT_FLOAT_EQ(screens_.progress(), 0.9f);
  frame();
  frame();
  EXPECT_EQ(screens_.currentScreen(), "Splash");
  EXPECT_NE(engine_.find("Splash"), nullptr);
  // No component has woken, so parsing did not build the views.
  EXPECT_EQ(Waker::awakened, 0);
  // Parsed and held, the screen waits without asking for frames: the game behind it rests.
  EXPECT_EQ(engine_.nextFrameDue(), std::numeric_limits<double>::infinity());

  screens_.allowActivation();
  EXPECT_LE(engine_.nextFrameDue(), engine_.now()) << "allowing asks for the frame that builds it";
  frame();
  EXPECT_EQ(screens_.currentScreen(), "Start_0");
  EXPECT_FLOAT_EQ(screens_.progress(), 1.0f);
  EXPECT_FALSE(screens_.isLoading());
  EXPECT_EQ(Waker::awakened, 1);
  frame();
  EXPECT_EQ(engine_.find("Splash"), nullptr);

  // Each background load starts held again; allowing before the parse ends is enough.
  screens_.loadAsync("Splash");
  // The permission given to the previous load does not carry over.
  EXPECT_FALSE(screens_.activationAllowed());
  screens_.allowActivation();
  screens_.waitUntilParsed();
  frame();
  EXPECT_EQ(screens_.currentScreen(), "Splash");
}

TEST_F(ScreensTest, BackgroundLoadOfABrokenScreenKeepsTheCurrentOne) {
  ASSERT_TRUE(screens_.load("Splash"));
  // Activation is not held here, so the failure itself is what keeps the screen from changing.
  screens_.loadAsync("Broken", /*holdActivation=*/false);
  screens_.waitUntilParsed();
  frame();
  EXPECT_FALSE(screens_.isLoading());
  EXPECT_TRUE(screens_.asyncFailed());
  EXPECT_EQ(screens_.currentScreen(), "Splash");
}

TEST_F(ScreensTest, DebugReloadReadsTheTemplatesAgain) {
  InputSystem input(engine_);
  screens_.attachInput(input);
  screens_.setDebugReload(true);
  ASSERT_TRUE(screens_.load("Start_0"));
  // The file changes after it was loaded, so the new child can appear only if the reload reads the
  // file again.
  write("Screens/Start_0", R"({"name": "x", "children": [{"name": "play"}, {"name": "shop"}]})");
  input.reloadPressed();
  frame();
  frame();
  EXPECT_NE(engine_.find("Start_0/shop"), nullptr);

  screens_.setDebugReload(false);
  write("Screens/Start_0", R"({"name": "x", "children": [{"name": "gone"}]})");
  input.reloadPressed();
  frame();
  // With debug reload off the key does nothing: the earlier child is still there although the file
  // no longer has it.
  EXPECT_NE(engine_.find("Start_0/shop"), nullptr);
}

}  // namespace
}  // namespace lantern
