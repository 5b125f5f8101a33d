// Ads through the real binary with scripted fills (--ads test) and the shipped configuration's
// full-screen test (drawn for every country: level numbers 5 to 2360, every third level, 120 s
// apart): no interstitial on levels 1 to 4; at level 5 one shows, "HaveShowInterstitial" is
// recorded, its close button comes after 3 s and, once closed, the level-complete panel is there;
// that panel's coin video counts down and pays its coins by itself at the end; the next level
// shows the banner strip, with the wheel above it; levels 6 and 7 get no interstitial (every
// third level) and neither does level 8 (within 120 s of the last); past the gap, levels 9 and 10
// have none and level 11 has one. The run's pictures of the
// three house-ad formats go to $LANTERN_SCREENSHOT_DIR when set (docs/screenshots is made so).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/e2e_support.h"

namespace lantern::testing {
namespace {

int printedInt(const std::string& out, const std::string& key, bool last) {
  const std::string needle = "\n" + key + "=";
  const std::size_t at = last ? out.rfind(needle) : out.find(needle);
  if (at == std::string::npos) return -1;
  return std::stoi(out.substr(at + needle.size()));
}

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The lines of `out` that start with `prefix`, in order.
std::vector<std::string> lines(const std::string& out, const std::string& prefix) {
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

TEST(AdsE2e, TheShippedPacingABannerAndACoinVideoWithScriptedFills) {
  namespace fs = std::filesystem;
  const fs::path work = fs::temp_directory_path() / ("e2e_ads_" + std::to_string(::getpid()));
  fs::remove_all(work);
  fs::create_directories(work);
  const fs::path ads = work / "fills.txt";
  std::ofstream(ads) << "mediation 0\nbanner fill 0.2\ninter fill 0.5\nreward fill 0.5\n";
  const std::string next = "tap MaskPanel/Theme_finishpanl/buttons/nextbtnAndRewardbtn/next\nwait 1\n";
  std::string script =
      "setpref KeyGuide1_0 int -1\nsetpref PlayGuide int 1\nsetpref HintGuide1_0 int 1\n"
      // The day's gift and sign-in are taken.
      "setpref GiftDay1_0 string 12/31/9999\nsetpref SignInDate string 12/31/9999\nlevel\n"
      "pref FullADLevelRange1_0\npref FullADLevelFrequency1_0\npref FullADLevelTime1_0\n";
  // Levels 1 to 4: no interstitial yet; the panel offers its video, so Next sits beside it.
  for (int i = 0; i < 4; ++i) script += "solve\nwait 13\nexpect pref HaveShowInterstitial absent\n" + next;
  script +=
      "solve\nwait 4\n"
      "expect pref HaveShowInterstitial == 1\n"
      "wait 2\n"
      "ad\n"
      "screenshot " + (work / "interstitial.png").string() + "\n"
      "ad close\n"
      "wait 13\n"
      "ad\n"
      "expect view MaskPanel/Theme_finishpanl active\n"
      "pref TotalCoin\n"
      "tap MaskPanel/Theme_finishpanl/buttons/nextbtnAndRewardbtn/video\n"
      "wait 4\n"
      "ad\n"
      "screenshot " + (work / "rewarded.png").string() + "\n"
      "wait 7\n"
      "ad\n"
      "wait 2\n"
      "pref TotalCoin\n"
      "strategy\n"
      // The double-coin reward closes the panel itself and the next level starts.
      "wait 2\n"
      "level\n"
      "ad\n"
      "screenshot " + (work / "banner.png").string() + "\n";
  // Levels 6, 7 and 8: the level end goes straight to the panel; then, past the 120 s, levels 9
  // and 10 still have none, and level 11 has one.
  for (int i = 0; i < 3; ++i) script += "solve\nwait 4\nad\nwait 9\n" + next;
  script += "wait 80\n";
  for (int i = 0; i < 2; ++i) script += "solve\nwait 4\nad\nwait 9\n" + next;
  script += "solve\nwait 6\nad\n";
  GameRunResult r = runGameScript(work, "ads", script,
                                  {"--ads", "test", "--ads-script", ads.string(), "--country", "us"});
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  const std::string out = "\n" + r.out;
  EXPECT_NE(out.find("\nFullADLevelRange1_0=5-2360"), std::string::npos) << r.out;
  EXPECT_NE(out.find("\nFullADLevelFrequency1_0=3"), std::string::npos) << r.out;

  const std::vector<std::string> states = lines(r.out, "ad showing=");
  ASSERT_EQ(states.size(), 11u) << r.out;
  EXPECT_NE(states[0].find("showing=interstitial close=shown"), std::string::npos) << states[0];
  EXPECT_NE(states[1].find("showing=none"), std::string::npos) << states[1];
  // Four seconds into the video the ring has shrunk to about six tenths; at the end it pays.
  EXPECT_NE(states[2].find("showing=rewarded"), std::string::npos) << states[2];
  EXPECT_NE(states[2].find("ring=0.6"), std::string::npos) << states[2];
  EXPECT_NE(states[3].find("showing=none"), std::string::npos) << states[3];
  EXPECT_NE(states[4].find("banner=shown"), std::string::npos) << states[4];
  for (int i = 5; i < 10; ++i) EXPECT_NE(states[i].find("showing=none"), std::string::npos) << i << states[i];
  EXPECT_NE(states[10].find("showing=interstitial"), std::string::npos) << states[10];
  EXPECT_EQ(count(r.out, "ad showing=interstitial"), 2) << r.out;
  // The cards quote the shipped text: the verses of the pages read so far, with their reference.
  // (Five levels finished: the first five verses are read.)
  const std::vector<std::string> texts = lines(r.out, "ad text=");
  ASSERT_EQ(texts.size(), 3u) << r.out;
  for (const std::string& t : texts) EXPECT_NE(t.find("|Genesis 1:"), std::string::npos) << t;
  EXPECT_NE(r.out.find("ad banner text="), std::string::npos) << r.out;

  const int before = printedInt(out, "TotalCoin", false);
  const int after = printedInt(out, "TotalCoin", true);
  ASSERT_GT(before, 0) << r.out;
  const int freecoin = printedInt(out, "chelue.freecoin", false);
  ASSERT_GT(freecoin, 0) << r.out;
  EXPECT_EQ(after - before, freecoin + 5) << "the double-coin video pays the free coins and five";
  EXPECT_NE(out.find("\nlevel 5\n"), std::string::npos) << r.out;

  for (const char* shot : {"interstitial.png", "rewarded.png", "banner.png"}) {
    ASSERT_TRUE(fs::exists(work / shot)) << shot;
    if (const char* dir = std::getenv("LANTERN_SCREENSHOT_DIR")) {
      fs::copy_file(work / shot, fs::path(dir) / (std::string("house_ad_") + fs::path(shot).stem().string() + "_540x960.png"),
                    fs::copy_options::overwrite_existing);
    }
  }
  fs::remove_all(work);
}

// The app-open ad: a player who has been shown a level-end interstitial before gets one at
// start-up, when the home screen takes over; closing it ends the full-screen ad.
TEST(AdsE2e, TheAppOpenAdAtStartUpAfterAnEarlierInterstitial) {
  namespace fs = std::filesystem;
  const fs::path work = fs::temp_directory_path() / ("e2e_open_ad_" + std::to_string(::getpid()));
  fs::remove_all(work);
  const fs::path ads = work / "fills.txt";
  fs::create_directories(work);
  std::ofstream(ads) << "mediation 0\nbanner fill 0.2\ninter fill 0.5\nreward fill 0.5\n";
  const std::vector<std::string> args = {"--ads", "test", "--ads-script", ads.string(), "--start", "Splash"};
  GameRunResult first = runGameScript(work, "first", "wait 3\nad\n", args);
  ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
  EXPECT_NE(first.out.find("ad showing=none"), std::string::npos) << "no interstitial yet: no app-open ad";
  GameRunResult again = runGameScript(work, "again", "setpref HaveShowInterstitial int 1\n", args);
  ASSERT_EQ(again.exitCode, 0) << again.out << again.err;
  GameRunResult r = runGameScript(work, "open", "wait 3\nad\nwait 3\nad close\nwait 1\nad\n", args);
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  const std::vector<std::string> states = lines(r.out, "ad showing=");
  ASSERT_EQ(states.size(), 2u) << r.out;
  EXPECT_NE(states[0].find("showing=interstitial"), std::string::npos) << states[0];
  EXPECT_NE(states[0].find("pauseType=1"), std::string::npos) << states[0];
  EXPECT_NE(states[1].find("showing=none"), std::string::npos) << states[1];
  EXPECT_NE(states[1].find("pauseType=0"), std::string::npos) << states[1];
  EXPECT_NE(r.err.find("Displayed app open ad"), std::string::npos) << r.err;
  fs::remove_all(work);
}

}  // namespace
}  // namespace lantern::testing
