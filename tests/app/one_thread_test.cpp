// The browser has one thread: a game whose background work all runs in main-loop steps must get
// from the splash to a level and play a word without starting a single thread or waiting on one.
// On the desktop the same run, stepped by choice, shows any work that still starts a thread (the
// page would stop at start with "thread constructor failed") or blocks for another.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <filesystem>

#include "app/page_hooks.h"
#include "app/run_game.h"
#include "platform/core/background.h"
#include "platform/gfx/renderer.h"
#include "platform/ui/input.h"

namespace lantern {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

std::size_t threadCount() {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/task")) ++n;
  return n;
}

class OneThreadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setDefaultBackgroundMode(BackgroundMode::Stepped);
    dir_ = fs::temp_directory_path() / ("one_thread_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
  }
  void TearDown() override {
    run_.reset();
    setDefaultBackgroundMode(std::nullopt);
    fs::remove_all(dir_);
  }
  json ask(std::string_view what, std::string_view arg = "") {
    return json::parse(pageHook(*run_, what, arg));
  }
  // Frames until `done` holds, at most `seconds` of game time.
  template <class Done>
  bool framesUntil(Done done, double seconds) {
    for (int i = 0; i < seconds * 60; ++i) {
      if (done()) return true;
      run_->frame(1.0 / 60);
    }
    return done();
  }
  Vec2 at(const json& item) {
    return run_->renderer().mapping().pixelToCanvas(
        Vec2{item["x"].get<float>(), item["y"].get<float>()});
  }
  void tap(const json& item) {
    run_->input().pointerDown(at(item));
    run_->frame(1.0 / 60);
    run_->input().pointerUp(at(item));
    run_->frame(1.0 / 60);
  }
  // The first view shown under `path` named `name`, or null.
  json shownView(const std::string& name) {
    for (const json& line : ask("tree")) {
      if (line["shown"] == true && line["name"] == name) return line;
    }
    return nullptr;
  }

  fs::path dir_;
  std::unique_ptr<GameRun> run_;
};

TEST_F(OneThreadTest, TheWholeGameRunsInMainLoopStepsWithHouseAds) {
  const std::size_t before = threadCount();
  Options options;
  options.dataDir = dir_;
  options.headless = true;
  options.seed = 1;
  options.ads = "house";
  std::string error;
  run_ = GameRun::open(options, &error);
  ASSERT_TRUE(run_) << error;
  ASSERT_TRUE(run_->startGame());
  ASSERT_TRUE(framesUntil([&] { return ask("screen") == "Start_0"; }, 30)) << ask("screen");
  // The first visit's gift panel, then PLAY.
  framesUntil([] { return false; }, 3);
  for (const json& line : ask("tree")) {
    if (line["shown"] == true && line.value("text", "") == "Open") {
      tap(line);
      break;
    }
  }
  framesUntil([] { return false; }, 3);
  const json play = shownView("playbtn");
  ASSERT_FALSE(play.is_null());
  tap(play);
  ASSERT_TRUE(framesUntil([&] { return ask("screen") == "Game_0"; }, 10));
  ASSERT_TRUE(framesUntil(
      [&] {
        const json level = ask("level");
        return level.is_object() && level["resting"] == true;
      },
      30))
      << ask("screen") << " " << ask("level").dump() << " quit " << run_->quitRequested();
  const json level = ask("level");
  const std::string word = level["words"][0]["word"];
  std::vector<Vec2> path;
  std::vector<bool> used(level["keys"].size(), false);
  for (char letter : word) {
    for (std::size_t i = 0; i < used.size(); ++i) {
      if (!used[i] && level["keys"][i]["letter"] == std::string(1, letter)) {
        used[i] = true;
        path.push_back(at(level["keys"][i]));
        break;
      }
    }
  }
  ASSERT_EQ(path.size(), word.size());
  run_->input().pointerDown(path.front());
  run_->frame(1.0 / 60);
  for (std::size_t i = 1; i < path.size(); ++i) {
    run_->input().pointerMove(path[i]);
    run_->frame(1.0 / 60);
  }
  run_->input().pointerUp(path.back());
  EXPECT_TRUE(framesUntil([&] { return ask("level")["words"][0]["found"] == true; }, 3)) << word;
  EXPECT_EQ(threadCount(), before) << "a thread was started";
}

}  // namespace
}  // namespace lantern
