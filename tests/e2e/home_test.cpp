// The real way into the game on a fresh data folder: the splash, the home screen, Play, the first
// level solved through its panel, Next, the pause panel's Home, and Play again resuming level 2;
// the starting gift opens on the first arrival home, and only then. The analytics file of the run
// holds the start-up's network reports, the first level's completion and its Next, in order.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace lantern::testing {
namespace {

namespace fs = std::filesystem;

// Each line of analytics.jsonl as "kind event {parameters}", without its time.
std::vector<std::string> analyticsEvents(const fs::path& file) {
  std::vector<std::string> events;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    const auto field = [&](const std::string& name) {
      const std::string key = "\"" + name + "\":";
      const std::size_t at = line.find(key);
      return at == std::string::npos ? std::string() : line.substr(at + key.size());
    };
    const std::string kind = field("kind"), event = field("event"), params = field("parameters");
    events.push_back(kind.substr(1, kind.find('"', 1) - 1) + " " + event.substr(0, event.find(",\"parameters\"")) +
                     " " + params.substr(0, params.size() - 1));
  }
  return events;
}

class HomeE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    work_ = fs::temp_directory_path() /
            ("home_e2e_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(work_);
  }
  void TearDown() override { fs::remove_all(work_); }
  fs::path work_;
};

TEST_F(HomeE2e, FreshFolderSplashHomePlayLevelOneNextHomeAndPlayResumesLevelTwo) {
  const std::string script =
      "expect screen Splash\n"
      "wait screen Start_0 2\n"
      // The logo and the play button grow in; the settings button has its panel.
      "wait 1.2\n"
      "expect view main/playbtn active\n"
      "expect view main/settings active\n"
      "expect view main/newLevels inactive\n"
      // The first day panel of a first launch: the starting gift, taken with its button.
      "expect view MaskPanel/Theme_GiftPanl active\n"
      "tap MaskPanel/Theme_GiftPanl/get\n"
      "wait 3\n"
      "expect view MaskPanel inactive\n"
      "expect pref TotalCoin == 200\n"
      "tap main/playbtn\n"
      "wait screen Game_0 2\n"
      "level\n"
      "solve\n"
      "wait 13\n"
      "tap MaskPanel/Theme_finishpanl/buttons/nextbtn/next\n"
      "wait 1\n"
      "level\n"
      "tap buttons/pause\n"
      "wait 0.5\n"
      "tap MaskPanel/Theme_Pause/Home\n"
      "wait screen Start_0 1\n"
      // Back home the same day: the gift waits for its date.
      "expect view MaskPanel inactive\n"
      "wait 1.2\n"
      "tap main/playbtn\n"
      "wait screen Game_0 2\n"
      "level\n"
      "expect pref EnglishFinishLevel == 1\n";
  const GameRunResult r = runGameScript(work_, "home", script, {"--start", "Splash"});
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  // The first level, then the second straight after Next, and the second again after home.
  const std::size_t first = r.out.find("level 0\n");
  const std::size_t second = r.out.find("level 1\n");
  ASSERT_NE(first, std::string::npos) << r.out;
  ASSERT_NE(second, std::string::npos) << r.out;
  EXPECT_LT(first, second);
  EXPECT_NE(r.out.find("level 1\n", second + 1), std::string::npos) << r.out;

  // Written by the game's own thread and complete once it has ended: the network at start-up,
  // then level 1's first completion (analytics, then attribution with the first milestone), then
  // its Next; resuming level 2 reports nothing.
  EXPECT_EQ(analyticsEvents(work_ / "data" / "analytics.jsonl"),
            (std::vector<std::string>{
                R"(analytics "NetworkConnect" {"state":"on"})",
                R"(analytics "NetworkUseable" {"state":"off"})",
                R"(analytics "Achievement" {"id":"first_word"})",
                R"(analytics "Achievement" {"id":"no_hint"})",
                R"(analytics "Achievement" {"id":"first_page"})",
                R"(analytics "English" {"1_500":"1"})",
                R"(analytics "zTest_V1.2_Video_Levels:Test" {"1_500":"1"})",
                R"(attribution "wincnt" {})",
                R"(attribution "win001" {})",
                R"(analytics "zTest_V1.2_TestVideo" {"LevelPass":"LP_NEXT"})",
            }));
}

// The starting gift closes by itself 2 s after its box opens and shrinks away for 0.3 s: from the
// moment it starts to go, a tap on Play (uncovered by then) opens the level, as it does once the
// panel is gone. The mask around a leaving panel used to swallow taps until its very end.
TEST_F(HomeE2e, PlayTappedWhileTheStartingGiftShrinksAwayOpensTheLevel) {
  for (const char* after : {"2.12", "2.2", "2.28", "2.4"}) {
    const std::string script = std::string(
                                   "wait screen Start_0 2\n"
                                   "wait 1.2\n"
                                   "tap MaskPanel/Theme_GiftPanl/get\n"
                                   "wait ") +
                               after +
                               "\n"
                               "tap main/playbtn\n"
                               "wait screen Game_0 1\n"
                               "expect pref TotalCoin == 200\n";
    const GameRunResult r = runGameScript(work_ / after, "gift_then_play", script, {"--start", "Splash"});
    EXPECT_EQ(r.exitCode, 0) << "Play " << after << " s after the gift's Open\n" << r.out << r.err;
  }
}

}  // namespace
}  // namespace lantern::testing
