// A screen left alone runs only the frames its slow ambient movements ask for: frames are run on
// the fake clock the way the window loop runs them (FrameLoop: at the engine's next due time,
// never sooner than one refresh, a look again after a new picture), and every frame whose
// picture differs from the last counts as presented.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>

#include <sstream>

#include "app/options.h"
#include "app/play_commands.h"
#include "app/run_game.h"
#include "app/scenario.h"
#include "app/scenario_engine.h"
#include "platform/core/engine.h"
#include "platform/core/frame_pacer.h"
#include "platform/gfx/draw_list.h"
#include "platform/gfx/scene_renderer.h"
#include "platform/ui/screens.h"
#include "platform/platform.h"

namespace lantern {
namespace {

namespace fs = std::filesystem;

// What a frame itself takes in the window.
constexpr double kFrameSeconds = 0.0005;

struct FrameCounts {
  int run = 0;
  int presented = 0;
};

class RestFramesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("rest_frames_" + std::to_string(::getpid()) + "_" + info->name());
    fs::remove_all(dir_);
    options_.dataDir = dir_ / "data";
    options_.headless = true;
    options_.seed = 7;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A returning player's data folder: every guide seen, today's gift taken.
  void makeReturningPlayer() {
    fs::create_directories(dir_);
    const fs::path script = dir_ / "returning.txt";
    std::ofstream(script) << "setpref KeyGuide1_0 int -1\n"
                             "setpref PlayGuide int 1\n"
                             "setpref HintGuide1_0 int 1\n"
                             "setpref MulHintLevel1_0 int -1\n"
                             "wait screen Start_0\n"
                             "wait 1.5\n"
                             "tap MaskPanel/Theme_GiftPanl/get\n"
                             "wait 3\n";
    Options o = options_;
    o.script = script.string();
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int code = runGame(o);
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(code, 0) << out << err;
  }

  // The window loop's frames for `seconds` of game time (FrameLoop decides when each runs).
  static FrameCounts runOnDemand(GameRun& run, double seconds) {
    Engine& engine = run.engine();
    FrameLoop loop;
    FrameCounts counts;
    DrawList last, now;
    recordScene(engine.root(), last);
    double elapsed = 0;
    while (elapsed < seconds) {
      const double due = engine.nextFrameDue();
      double wait = loop.waitBefore(engine.now(), due);
      if (wait == FramePacer::kNever) break;  // at rest for good
      wait = std::max(wait, kFrameSeconds);
      if (elapsed + wait > seconds) break;
      elapsed += wait;
      loop.frameStarting(engine.now() + wait, due);
      run.frame(wait);
      ++counts.run;
      now.clear();
      recordScene(engine.root(), now);
      const bool changed = !samePicture(now, last);
      if (changed) ++counts.presented;
      loop.frameEnded(changed, engine.ambientFrame());
      std::swap(now, last);
    }
    return counts;
  }

  fs::path dir_;
  Options options_;
};

TEST_F(RestFramesTest, TheHomeScreenLeftAloneRunsNoFrameBeyondItsAmbientRate) {
  ASSERT_NO_FATAL_FAILURE(makeReturningPlayer());
  options_.start = "Start_0";
  std::string error;
  auto run = GameRun::open(options_, &error);
  ASSERT_TRUE(run) << error;
  ASSERT_TRUE(run->startGame());
  // The home screen comes up, its buttons grow in and the level screen is parsed behind it.
  runOnDemand(*run, 5);
  ASSERT_EQ(platform().screens->currentScreen(), "Start_0");
  ASSERT_TRUE(platform().screens->isLoading()) << "the level screen waits behind the home screen";
  ASSERT_GT(platform().screens->progress(), 0.8f) << "parsed, activation held";

  const FrameCounts rest = runOnDemand(*run, 10);
  // The slow movements ask for 15 frames a second at most; a loop that kept asking would run 600.
  EXPECT_LE(rest.run, 15 * 10 + 2);
  EXPECT_LE(rest.presented, rest.run);
}

// The level-complete panel, its opening over, waits for Next: its embers drift at the ambient
// rate, and the video buttons' pulse in their hidden rows (no video to offer) asks for nothing.
TEST_F(RestFramesTest, TheLevelCompletePanelLeftAloneRunsNoFrameBeyondItsAmbientRate) {
  ASSERT_NO_FATAL_FAILURE(makeReturningPlayer());
  options_.start = "Game_0";
  options_.ads = "off";
  std::string error;
  auto run = GameRun::open(options_, &error);
  ASSERT_TRUE(run) << error;
  ASSERT_TRUE(run->startGame());
  EngineScenarioHost host(*run);
  std::ostringstream out, err;
  ScenarioRunner runner(host, run->prefs(), out, err);
  addPlayScenarioCommands(runner.commands());
  ASSERT_EQ(runner.run("wait 2\nsolve\nwait 20\nexpect view MaskPanel/Theme_finishpanl active\n"
                       "expect view MaskPanel/Theme_finishpanl/buttons/nextbtnAndRewardbtn "
                       "inactive\n"),
            0)
      << out.str() << err.str();

  const FrameCounts rest = runOnDemand(*run, 10);
  // 15 a second, and the hint's idle count once a second (the level under the panel).
  EXPECT_LE(rest.run, 15 * 10 + 10 + 2) << "a pulse or a shower at the full rate would run 600";
  EXPECT_GT(rest.presented, 10 * 10) << "the embers still drift";
}


// A returning player's level with house ads, left alone: the video button shines and swells
// while a video is ready, slowly, at the ambient rate like the other shimmers.
TEST_F(RestFramesTest, ALevelWithAVideoReadyLeftAloneRunsNoFrameBeyondItsAmbientRate) {
  ASSERT_NO_FATAL_FAILURE(makeReturningPlayer());
  options_.start = "Game_0";
  options_.ads = "house";
  std::string error;
  auto run = GameRun::open(options_, &error);
  ASSERT_TRUE(run) << error;
  ASSERT_TRUE(run->startGame());
  runOnDemand(*run, 8);  // the level comes in and the house video loads
  ASSERT_EQ(platform().screens->currentScreen(), "Game_0");

  const FrameCounts rest = runOnDemand(*run, 10);
  // 15 a second, the hint lamp's shake (0.6 s at the full rate every 13 s) and its idle count
  // once a second; the button's shine at the full rate would run 600.
  EXPECT_LE(rest.run, 15 * 10 + 36 + 10 + 2);
}

}  // namespace
}  // namespace lantern
