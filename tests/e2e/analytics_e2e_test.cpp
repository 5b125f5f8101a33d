// Analytics through the real binary: each action of a player (a level finished, Next, a
// level-end interstitial, the double-coin video pressed and watched) adds exactly its events, in
// order; analytics.jsonl holds the same events the game sent; --analytics off writes no file;
// a data folder whose analytics file cannot be written still plays.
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
using Lines = std::vector<std::string>;

// The blocks the scenario command `events` printed, each the whole list at that moment.
std::vector<Lines> eventBlocks(const std::string& out) {
  std::vector<Lines> blocks(1);
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("event ", 0) == 0) blocks.back().push_back(line.substr(6));
    if (line.rfind("events: ", 0) == 0) blocks.emplace_back();
  }
  blocks.pop_back();
  return blocks;
}

// analytics.jsonl's lines in the form `events` prints them: kind "event" "key"="value".
Lines fileEvents(const fs::path& file) {
  Lines events;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    auto after = [&](const std::string& key) {
      const std::size_t at = line.find("\"" + key + "\":");
      return at == std::string::npos ? std::string() : line.substr(at + key.size() + 3);
    };
    const std::string kind = after("kind");
    const std::string event = after("event");
    std::string params = after("parameters");
    std::string text = kind.substr(1, kind.find('"', 1) - 1) + " " + event.substr(0, event.find(",\"parameters\""));
    params = params.substr(1, params.size() - 3);  // between { and }}
    if (!params.empty()) {
      const std::size_t colon = params.find("\":\"");
      // Appended piece by piece: GCC 12's -O3 restrict warning misreads "literal" + string.
      text += ' ';
      text += params.substr(0, colon + 1);
      text += '=';
      text += params.substr(colon + 2);
    }
    events.push_back(text);
  }
  return events;
}

class AnalyticsE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    work_ = fs::temp_directory_path() /
            ("analytics_e2e_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(work_);
    fs::create_directories(work_);
  }
  void TearDown() override { fs::remove_all(work_); }
  fs::path work_;
};

const std::string kSetUp =
    "setpref KeyGuide1_0 int -1\nsetpref PlayGuide int 1\nsetpref HintGuide1_0 int 1\n"
    "setpref GiftDay1_0 string 12/31/9999\nsetpref SignInDate string 12/31/9999\n";
const std::string kNext = "tap MaskPanel/Theme_finishpanl/buttons/nextbtnAndRewardbtn/next\nwait 1\n";

TEST_F(AnalyticsE2e, EachActionAddsItsEventsAndTheFileHoldsThemInOrder) {
  struct Step {
    const char* action;
    std::string script;
    Lines added;  // the events the action adds, in order
  };
  auto levelDone = [](int n, const char* milestone) {
    Lines l = {R"(analytics "English" "1_500"=")" + std::to_string(n) + "\"",
               R"(analytics "zTest_V1.2_Video_Levels:Test" "1_500"=")" + std::to_string(n) + "\"",
               R"(attribution "wincnt")"};
    if (milestone) l.push_back(std::string(R"(attribution ")") + milestone + "\"");
    return l;
  };
  const Lines next = {R"(analytics "zTest_V1.2_TestVideo" "LevelPass"="LP_NEXT")"};
  // The first level earns the achievements of a first word, a level without hints and a first
  // page (its page is one level long): the word's as it is found, the other two with the level.
  Lines first = {R"(analytics "Achievement" "id"="first_word")", R"(analytics "Achievement" "id"="no_hint")",
                 R"(analytics "Achievement" "id"="first_page")"};
  for (const std::string& e : levelDone(1, "win001")) first.push_back(e);
  std::vector<Step> steps = {
      {"the level screen opens", "", {}},
      {"level 1 finished", "solve\nwait 13\n", first},
      {"Next", kNext, next},
      {"level 2 finished", "solve\nwait 13\n", levelDone(2, "win002")},
      {"Next", kNext, next},
      {"level 3 finished: no milestone", "solve\nwait 13\n", levelDone(3, nullptr)},
      {"Next", kNext, next},
      {"level 4 finished", "solve\nwait 13\n", levelDone(4, "win004")},
      {"Next", kNext, next},
  };
  Lines fifth = levelDone(5, nullptr);
  for (const char* e : {R"(analytics "FullAdsIsReady" "state"="yes")", R"(analytics "FullAdsShow")",
                        R"(analytics "FullAdsByLevel" "group0"="4")",
                        R"(analytics "FullScreen" "FullScreenType"="Click")",
                        R"(analytics "zTest_V1.2_Video_FullADs" "Test"="Click")"}) {
    fifth.push_back(e);
  }
  steps.push_back({"level 5 finished: the level-end interstitial shows", "solve\nwait 6\n", fifth});
  // Its close is the app's resume after a full-screen ad, reported as one (as a video's end is).
  steps.push_back({"the interstitial closed", "ad close\nwait 13\n",
                   {R"(analytics "FullScreen" "FullScreenType"="Click")",
                    R"(analytics "zTest_V1.2_Video_FullADs" "Test"="Click")"}});
  steps.push_back({"the double-coin video pressed and shown",
                   "tap MaskPanel/Theme_finishpanl/buttons/nextbtnAndRewardbtn/video\nwait 4\n",
                   {R"(analytics "Video" "VideoType"="Click")", R"(analytics "zTest_V1.2_Video_VideoWatch" "Test"="Click")",
                    R"(analytics "zTest_V1.2_TestVideo" "LevelPass"="LP_VideoClick")", R"(analytics "VideoAdsShow")",
                    R"(analytics "VideoAdsByLevel" "group0"="4")"}});
  // The card's end is the app's resume after a full-screen ad, reported as one; then the reward.
  steps.push_back({"the video watched to its end", "wait 9\n",
                   {R"(analytics "FullScreen" "FullScreenType"="Click")",
                    R"(analytics "zTest_V1.2_Video_FullADs" "Test"="Click")", R"(analytics "Video" "VideoType"="Watch")",
                    R"(analytics "zTest_V1.2_Video_VideoWatch" "Test"="Watch")",
                    R"(analytics "zTest_V1.2_TestVideo" "LevelPass"="LP_VideoWatch")"}});

  std::string script = kSetUp;
  for (const Step& s : steps) script += s.script + "events\n";
  const fs::path fills = work_ / "fills.txt";
  std::ofstream(fills) << "mediation 0\nbanner fill 0.2\ninter fill 0.5\nreward fill 0.5\n";
  const GameRunResult r =
      runGameScript(work_, "analytics", script, {"--ads", "test", "--ads-script", fills.string(), "--country", "us"});
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  const std::vector<Lines> blocks = eventBlocks(r.out);
  ASSERT_EQ(blocks.size(), steps.size()) << r.out;
  Lines all;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    all.insert(all.end(), steps[i].added.begin(), steps[i].added.end());
    EXPECT_EQ(blocks[i], all) << "after: " << steps[i].action;
  }
  // What the game sent is what the file holds, in the same order; beside it, the ad SDK's own
  // report of each ad it showed.
  Lines game, sdk;
  for (const std::string& e : fileEvents(work_ / "data" / "analytics.jsonl")) (e.rfind("sdk ", 0) == 0 ? sdk : game).push_back(e);
  EXPECT_EQ(game, all);
  EXPECT_EQ(sdk, (Lines{R"(sdk "ad_impression" "format"="interstitial")", R"(sdk "ad_impression" "format"="rewarded")"}));
}

TEST_F(AnalyticsE2e, OffWritesNoFileAndAFileThatCannotBeWrittenStillPlays) {
  // No ads here: the panel's Next is on its own.
  const std::string script =
      kSetUp + "solve\nwait 13\ntap MaskPanel/Theme_finishpanl/buttons/nextbtn/next\nwait 1\nevents English\nlevel\n";
  const GameRunResult off = runGameScript(work_ / "off", "off", script, {"--analytics", "off"});
  ASSERT_EQ(off.exitCode, 0) << off.out << off.err;
  EXPECT_NE(off.out.find(R"(event analytics "English" "1_500"="1")"), std::string::npos) << off.out;
  EXPECT_FALSE(fs::exists(work_ / "off" / "data" / "analytics.jsonl"));
  EXPECT_NE(off.out.find("level 1"), std::string::npos) << off.out;

  // analytics.jsonl taken by a folder: the events are dropped with one warning, the game plays on.
  fs::create_directories(work_ / "taken" / "data" / "analytics.jsonl");
  const GameRunResult taken = runGameScript(work_ / "taken", "taken", script);
  ASSERT_EQ(taken.exitCode, 0) << taken.out << taken.err;
  EXPECT_NE(taken.out.find("level 1"), std::string::npos) << taken.out;
  EXPECT_NE(taken.err.find("events are dropped until it can be written"), std::string::npos) << taken.err;
}

}  // namespace
}  // namespace lantern::testing
