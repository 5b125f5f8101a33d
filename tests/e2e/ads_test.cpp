// Ads through the real binary with scripted fills (--ads test): the level-end interstitial comes
// at the first level the ad service allows, records "HaveShowInterstitial", offers its close button
// after 3 s and, once closed, the level-complete panel is there; that panel's coin video then pays
// its coins when it runs to its end.
#include <gtest/gtest.h>
#include <unistd.h>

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

TEST(AdsE2e, LevelEndInterstitialAndACoinVideoWithScriptedFills) {
  namespace fs = std::filesystem;
  const fs::path work = fs::temp_directory_path() / ("e2e_ads_" + std::to_string(::getpid()));
  fs::remove_all(work);
  fs::create_directories(work);
  const fs::path ads = work / "fills.txt";
  std::ofstream(ads) << "mediation 0\nbanner fill 0.2\ninter fill 0.5\nreward fill 0.5\n";
  std::string script =
      "setpref KeyGuide1_0 int -1\nsetpref PlayGuide int 1\nsetpref HintGuide1_0 int 1\n"
      // The day's gift and sign-in are taken.
      "setpref GiftDay1_0 string 12/31/9999\nsetpref SignInDate string 12/31/9999\nlevel\n";
  // Levels 1 to 4: no interstitial yet; the panel offers its video, so Next sits beside it.
  for (int i = 0; i < 4; ++i) {
    script +=
        "solve\nwait 13\nexpect pref HaveShowInterstitial absent\n"
        "tap MaskPanel/Theme_finishpanl/buttons/nextbtnAndRewardbtn/next\nwait 1\n";
  }
  script +=
      "solve\nwait 4\n"
      "expect pref HaveShowInterstitial == 1\n"
      "ad\n"
      "wait 4\n"
      "ad close\n"
      "wait 13\n"
      "ad\n"
      "expect view MaskPanel/Theme_finishpanl active\n"
      "pref TotalCoin\n"
      "tap MaskPanel/Theme_finishpanl/buttons/nextbtnAndRewardbtn/video\n"
      "wait 2\n"
      "ad\n"
      "ad finish\n"
      "wait 3\n"
      "pref TotalCoin\n";
  GameRunResult r = runGameScript(work, "ads", script, {"--ads", "test", "--ads-script", ads.string()});
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("ad showing=interstitial"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("ad showing=rewarded"), std::string::npos) << r.out;
  const int before = printedInt("\n" + r.out, "TotalCoin", false);
  const int after = printedInt("\n" + r.out, "TotalCoin", true);
  ASSERT_GT(before, 0) << r.out;
  EXPECT_EQ(after - before, 25) << "the double-coin video pays the free coins and five";
  fs::remove_all(work);
}

}  // namespace
}  // namespace lantern::testing
