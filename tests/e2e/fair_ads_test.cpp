// Full-screen ads that a player would call fair, through the real level screen with scripted
// fills (--ads test) and no country (no full-screen test drawn, so no gap rule holds back a resume
// ad): coming back from the privacy page, the mail program or the game's page shows no ad, though
// an ordinary return does; and a level end shows at most one full-screen ad.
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

std::vector<std::string> linesStartingWith(const std::string& out, const std::string& prefix) {
  std::vector<std::string> found;
  std::size_t start = 0;
  while (start < out.size()) {
    std::size_t end = out.find('\n', start);
    if (end == std::string::npos) end = out.size();
    const std::string line = out.substr(start, end - start);
    if (line.rfind(prefix, 0) == 0) found.push_back(line);
    start = end + 1;
  }
  return found;
}

class FairAdsE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    work_ = fs::temp_directory_path() /
            ("e2e_fair_ads_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(work_);
    fs::create_directories(work_);
    std::ofstream(work_ / "fills.txt")
        << "mediation 0\nbanner fill 0.2\ninter fill 0.5\nreward fill 0.5\n";
  }
  void TearDown() override { fs::remove_all(work_); }

  // Each run plays on a data folder of its own, named after it (or the folder `in`).
  GameRunResult run(const std::string& name, const std::string& script, const std::string& in = "") {
    return runGameScript(work_ / (in.empty() ? name : in), name, kSetUp + script,
                         {"--ads", "test", "--ads-script", (work_ / "fills.txt").string(),
                          "--country", ""});
  }

  // No guides, the day's gift and sign-in taken.
  static inline const std::string kSetUp =
      "setpref KeyGuide1_0 int -1\nsetpref PlayGuide int 1\nsetpref HintGuide1_0 int 1\n"
      "setpref GiftDay1_0 string 12/31/9999\nsetpref SignInDate string 12/31/9999\n";
  fs::path work_;
};

// Each of the buttons that send the player out of the game, then the way back into the window;
// last an ordinary return, which does get the resume ad (so the quiet returns are not for want
// of an ad to show).
TEST_F(FairAdsE2e, ComingBackFromAPageOrTheMailProgramShowsNoAd) {
  const std::string back = "pause\nresume\nwait 3\nad\n";
  std::string script =
      "wait 2\n"
      // The first return after the start never shows an ad: out of the way first.
      "pause\nresume\nwait 1\n"
      "tap buttons/pause\nframes 30\n"
      "tap MaskPanel/Theme_Pause/Policy\n" + back +
      "tap MaskPanel/Theme_Pause/rate\n" + back +
      "pref rted\n"
      "tap MaskPanel/Theme_Pause/Connect\n" + back +
      "wait 1\n" + back;
  GameRunResult r = run("leave", script);
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  const std::vector<std::string> states = linesStartingWith(r.out, "ad showing=");
  ASSERT_EQ(states.size(), 4u) << r.out;
  const char* kinds[] = {"privacy", "rate", "contact"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NE(states[i].find("showing=none"), std::string::npos) << kinds[i] << ": " << states[i];
    EXPECT_NE(states[i].find("covering=no"), std::string::npos) << kinds[i] << ": " << states[i];
    EXPECT_NE(states[i].find("pauseType=0"), std::string::npos) << kinds[i] << ": " << states[i];
  }
  EXPECT_NE(states[3].find("showing=interstitial"), std::string::npos) << states[3];
  // Headless runs open nothing: the page is only logged, the mail program never started.
  EXPECT_NE(r.err.find("headless, not opening mailto:"), std::string::npos) << r.err;
}

// The rating request's Suggestion button writes the support mail: coming back from it shows no ad
// either, and the game is not counted as rated.
TEST_F(FairAdsE2e, ComingBackFromTheRatingRequestsSuggestionShowsNoAd) {
  // The request opens as the level shown as 25 starts (the review list's second level).
  GameRunResult saved = run("save", "setpref EnglishFinishLevel int 24\nsetpref EnglishNowLevel int 24\n"
                                    "setpref MulHintLevel1_0 int -1\n", "rating");
  ASSERT_EQ(saved.exitCode, 0) << saved.out << saved.err;
  const std::string back = "pause\nresume\nwait 3\nad\n";
  GameRunResult r = run("suggest",
                        "wait 2\npause\nresume\n"
                        "expect view MaskPanel/Theme_Rate active\n"
                        "tap MaskPanel/Theme_Rate/suggestion\n" + back +
                        "pref rted\nwait 1\n" + back,
                        "rating");
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  const std::vector<std::string> states = linesStartingWith(r.out, "ad showing=");
  ASSERT_EQ(states.size(), 2u) << r.out;
  EXPECT_NE(states[0].find("showing=none"), std::string::npos) << states[0];
  EXPECT_NE(states[1].find("showing=interstitial"), std::string::npos) << "an ordinary return: " << states[1];
  EXPECT_NE(r.out.find("rted=<absent>"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("headless, not opening mailto:"), std::string::npos) << r.err;
}

// The level-complete panel opens under the level-end interstitial; closing that ad must not count
// as a return to the game that earns a second one behind the 2 s cover.
TEST_F(FairAdsE2e, ALevelEndShowsAtMostOneFullScreenAd) {
  const std::string next = "tap MaskPanel/Theme_finishpanl/buttons/nextbtnAndRewardbtn/next\nwait 1\n";
  std::string script = "wait 2\npause\nresume\n";
  for (int i = 0; i < 4; ++i) script += "solve\nwait 13\n" + next;
  script +=
      "level\n"
      "solve\nwait 6\n"
      "ad\n"
      "ad close\n"
      "wait 1\nad\nwait 3\nad\nwait 10\nad\n"
      "expect view MaskPanel/Theme_finishpanl active\n";
  GameRunResult r = run("level_end", script);
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("level 4"), std::string::npos) << r.out;
  const std::vector<std::string> states = linesStartingWith(r.out, "ad showing=");
  ASSERT_EQ(states.size(), 4u) << r.out;
  EXPECT_NE(states[0].find("showing=interstitial"), std::string::npos) << states[0];
  EXPECT_NE(states[0].find("pauseType=2"), std::string::npos) << states[0];
  for (int i = 1; i < 4; ++i) {
    EXPECT_NE(states[i].find("showing=none"), std::string::npos) << i << ": " << states[i];
    EXPECT_NE(states[i].find("covering=no"), std::string::npos) << i << ": " << states[i];
  }
}

// The sign-in's doubling: looking at another day keeps it on offer; a video closed before its end
// says why the coins were not doubled and offers the video again; watched to its end, it pays.
TEST_F(FairAdsE2e, TheSignInsDoublingSurvivesADayTapAndAnEarlyClose) {
  std::string script = "delpref SignInDate\nwait 2\n";
  // The sign-in comes as the fourth level's panel closes on the install day.
  for (int i = 0; i < 4; ++i) script += "solve\nwait 13\nback\nwait 1.5\n";
  script +=
      "expect view MaskPanel/Theme_box7 active\n"
      "tap MaskPanel/Theme_box7/sign\nwait 3\n"
      "expect view MaskPanel/Theme_box7/video active\n"
      "tap MaskPanel/Theme_box7/day panl/day3\nwait 0.5\n"
      "expect view MaskPanel/Theme_box7/video active\n"
      "pref TotalCoin\n"
      "tap MaskPanel/Theme_box7/video\nwait 1\nad\nad close\nwait 1\n"
      "expect view ShortNotice/card/message active\n"
      "expect view MaskPanel/Theme_box7/video active\n"
      "pref TotalCoin\n"
      "tap MaskPanel/Theme_box7/video\nwait 1\nad\nad finish\nwait 2.5\n"
      "pref TotalCoin\n";
  GameRunResult r = run("sign_in", script);
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  const std::vector<std::string> states = linesStartingWith(r.out, "ad showing=");
  ASSERT_EQ(states.size(), 2u) << r.out;
  EXPECT_NE(states[0].find("showing=rewarded"), std::string::npos) << states[0];
  EXPECT_NE(states[1].find("showing=rewarded"), std::string::npos) << "offered again: " << states[1];
  const std::vector<std::string> coins = linesStartingWith(r.out, "TotalCoin=");
  ASSERT_EQ(coins.size(), 3u) << r.out;
  EXPECT_EQ(coins[0], coins[1]) << "closed early: nothing paid";
  EXPECT_EQ(std::stoi(coins[2].substr(10)) - std::stoi(coins[1].substr(10)), 30) << "the doubling";
  EXPECT_NE(r.err.find("your coins were not doubled"), std::string::npos) << r.err;
}

// The coin bar's "+" with nothing to offer says why: every free-coin video of the offer watched
// (the count is never reset), or the ads switched off.
TEST_F(FairAdsE2e, TheCoinBarsPlusSaysWhyNoVideoIsOffered) {
  const std::string tapPlus =
      "wait 2\ntap coins/plus\nwait 0.5\n"
      "expect view MaskPanel inactive\nexpect view ShortNotice/card/message active\n";
  GameRunResult usedUp = run("used_up", "setpref IncentiveNum1_0 int 12\n" + tapPlus);
  ASSERT_EQ(usedUp.exitCode, 0) << usedUp.out << usedUp.err;
  EXPECT_NE(usedUp.err.find("telling the player: You have watched all 12 free-coin videos"), std::string::npos)
      << usedUp.err;
  GameRunResult off = runGameScript(work_ / "off", "off", kSetUp + tapPlus, {"--ads", "off"});
  ASSERT_EQ(off.exitCode, 0) << off.out << off.err;
  EXPECT_NE(off.err.find("telling the player: Free-coin videos are switched off"), std::string::npos) << off.err;
  // With a video to watch, the "+" opens the offer instead.
  GameRunResult offered = run("offered", "wait 2\ntap coins/plus\nwait 0.5\nexpect view MaskPanel/Theme_VideoWatch active\n");
  EXPECT_EQ(offered.exitCode, 0) << offered.out << offered.err;
}

}  // namespace
}  // namespace lantern::testing
