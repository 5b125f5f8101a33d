// The page's test hooks against a real headless run: what they read, and that the key positions
// they give, sent back as pointer positions, spell the word.
#include "app/page_hooks.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <filesystem>

#include "app/run_game.h"
#include "platform/gfx/renderer.h"
#include "platform/store/preferences.h"
#include "platform/ui/input.h"

namespace lantern {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Puts questions to a headless run opened at Game_0, checks the JSON replies, then plays a word
// from one of them. SetUp opens the run without starting it, so a test calls startGame before it
// expects a level. Replies pass through ask; restingLevel steps frames until the keys can be
// swiped, and canvasAt turns a reply's position into one the pointer calls take. Game time moves
// when a test runs a frame, so waits are counted in frames.
class PageHooksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tests use the same folder name within one process, so what an earlier one left is
    // removed before the run opens.
    dir_ = fs::temp_directory_path() / ("page_hooks_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    Options options;
    options.dataDir = dir_;
    options.headless = true;
    options.seed = 1;
    options.start = "Game_0";
    std::string error;
    run_ = GameRun::open(options, &error);
    ASSERT_TRUE(run_) << error;
  }
  void TearDown() override {
    // The run ends before its folder is removed, because its store lives in there.
    run_.reset();
    fs::remove_all(dir_);
  }
  json ask(std::string_view what, std::string_view arg = "") {
    // json::parse throws on malformed text, so a reply that is not JSON fails the test here.
    return json::parse(pageHook(*run_, what, arg));
  }
  // Frames until the level's keys rest in their slots.
  json restingLevel() {
    // 600 frames of 1/60 s allow 10 s of game time; the last pass adds the level and screen
    // replies to the failure.
    for (int i = 0; i < 600; ++i) {
      json level = ask("level");
      // The reply is null while no level is open, so its type is checked before its field is read.
      if (level.is_object() && level["resting"] == true) return level;
      if (i == 599) ADD_FAILURE() << level.dump() << " " << ask("screen").dump();
      run_->frame(1.0 / 60);
    }
    ADD_FAILURE() << "the keys never rested";
    return nullptr;
  }
  Vec2 canvasAt(const json& key) {
    // The hook gives pixels and the input takes canvas positions.
    return run_->renderer().mapping().pixelToCanvas(Vec2{key["x"].get<float>(), key["y"].get<float>()});
  }

  fs::path dir_;
  std::unique_ptr<GameRun> run_;
};

TEST_F(PageHooksTest, TheyReadTheSavesTheScreenAndItsViews) {
  EXPECT_EQ(ask("screen"), "");
  EXPECT_TRUE(ask("level").is_null()) << "no level before the screen opens";
  ASSERT_TRUE(run_->startGame());
  run_->frame(1.0 / 60);
  EXPECT_EQ(ask("screen"), "Game_0");

  run_->prefs().setString("HookProbe", "say \"hi\"\n");
  // 0.5 is exact in binary, so the stored float equals the double 0.5 expected below.
  run_->prefs().setFloat("HookFloat", 0.5f);
  struct Case {
    const char* key;
    json want;
  } cases[] = {{"HookProbe", "say \"hi\"\n"}, {"HookFloat", 0.5}, {"NoSuchKey", nullptr}};
  for (const Case& c : cases) EXPECT_EQ(ask("pref", c.key), c.want) << c.key;
  EXPECT_TRUE(ask("pref", "TotalCoin").is_number_integer());

  const json wheel = ask("tree", "wheel");
  ASSERT_TRUE(wheel.is_array());
  ASSERT_FALSE(wheel.empty());
  EXPECT_EQ(wheel[0]["name"], "wheel");
  // Depth counts from the view asked for, not from the root of the whole tree.
  EXPECT_EQ(wheel[0]["depth"], 0);
  EXPECT_EQ(wheel[0]["shown"], true);
  EXPECT_TRUE(wheel[0]["x"].is_number());
  EXPECT_TRUE(ask("tree", "no/such/view").is_null());
  const json whole = ask("tree");
  ASSERT_TRUE(whole.is_array());
  EXPECT_GT(whole.size(), wheel.size());
  const bool anyText = std::any_of(whole.begin(), whole.end(),
                                   [](const json& line) { return line.contains("text"); });
  EXPECT_TRUE(anyText);
  EXPECT_TRUE(ask("nonsense").is_null());
  const json frames = ask("frames");
  EXPECT_GE(frames["run"].get<int>(), 1);
  EXPECT_EQ(frames["presented"], 0) << "headless presents nothing";
  std::uint64_t caused = 0;
  for (const auto& [cause, count] : frames["causes"].items()) caused += count.get<std::uint64_t>();
  EXPECT_EQ(frames["causes"].size(), 7u);
  EXPECT_EQ(caused, frames["run"].get<std::uint64_t>()) << "every frame run has its cause";
}

// What a browser test does: wait for the keys to rest, then swipe from key to key of the first
// word at the positions the hook gave.
TEST_F(PageHooksTest, TheKeysPositionsSpellAWordWhenSwipedThrough) {
  ASSERT_TRUE(run_->startGame());
  json level = restingLevel();
  ASSERT_TRUE(level.is_object());
  ASSERT_FALSE(level["words"].empty());
  const std::string word = level["words"][0]["word"];
  EXPECT_EQ(level["words"][0]["found"], false);
  const int before = ask("pref", "TotalCoin").get<int>();
  // A key serves one letter of the word, so a repeated letter needs another key: on keys T, A, T
  // the word TAT takes 0, 1, 2.
  std::vector<bool> used(level["keys"].size(), false);
  std::vector<Vec2> path;
  for (char letter : word) {
    for (std::size_t i = 0; i < used.size(); ++i) {
      if (!used[i] && level["keys"][i]["letter"] == std::string(1, letter)) {
        used[i] = true;
        path.push_back(canvasAt(level["keys"][i]));
        break;
      }
    }
  }
  // A letter with no free key adds no point, so a shorter path means the wheel cannot spell the
  // word.
  ASSERT_EQ(path.size(), word.size()) << word;
  run_->input().pointerDown(path.front());
  run_->frame(1.0 / 60);
  for (std::size_t i = 1; i < path.size(); ++i) {
    run_->input().pointerMove(path[i]);
    run_->frame(1.0 / 60);
  }
  run_->input().pointerUp(path.back());
  // 120 frames give the game 2 s to take the word in.
  for (int i = 0; i < 120; ++i) run_->frame(1.0 / 60);
  level = ask("level");
  ASSERT_TRUE(level.is_object());
  EXPECT_EQ(level["words"][0]["found"], true) << word;
  EXPECT_EQ(ask("pref", "TotalCoin").get<int>(), before) << "reading changes nothing";
}

}  // namespace
}  // namespace lantern
