// Twenty levels for a desktop player whose locale names no territory (LANG=C.UTF-8) and whose
// time zone lies in a pay country (Europe/Berlin): the country comes from the zone, the shipped
// full-screen test is drawn for it, and level-end interstitials come only on its pacing — the
// level numbers 5, 8, 11, ... and at least 120 s after the last one — with nothing else full
// screen in between (no resume ad, no second ad at a level end). The first eleven levels are
// played briskly (levels 8 and 11 fall inside the gap); from level 12 on the player takes more
// than two minutes a level (14, 17 and 20 have one). The picture of the third card (a tip) goes
// to $LANTERN_SCREENSHOT_DIR when set.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"
#include "fixtures/scoped_env.h"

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

TEST(DesktopPacingE2e, TwentyLevelsInAPayCountrysTimeZoneShowInterstitialsOnlyOnThePacing) {
  ASSERT_TRUE(fs::exists("/usr/share/zoneinfo/zone.tab")) << "tzdata is missing (scripts/setup installs it)";
  const fs::path work = fs::temp_directory_path() / ("e2e_pacing_" + std::to_string(::getpid()));
  fs::remove_all(work);
  fs::create_directories(work);
  std::ofstream(work / "fills.txt") << "mediation 0\nbanner fill 0.2\ninter fill 0.5\nreward fill 0.5\n";
  const std::set<int> expected = {5, 14, 17, 20};
  std::string script =
      "setpref KeyGuide1_0 int -1\nsetpref PlayGuide int 1\nsetpref HintGuide1_0 int 1\n"
      "setpref GiftDay1_0 string 12/31/9999\nsetpref SignInDate string 12/31/9999\n"
      "strategy\n";
  int cards = 0;
  for (int n = 1; n <= 20; ++n) {
    if (n >= 12) script += "wait 130\n";
    script += "solve\nwait 6\nad\n";
    if (expected.count(n)) {
      if (++cards == 3) script += "screenshot " + (work / "tip.png").string() + "\n";
      script += "ad close\nwait 3\nad\n";
    }
    script += "wait 7\nback\nwait 1.5\nlevel\n";
  }
  ScopedEnv all("LC_ALL", nullptr);
  ScopedEnv messages("LC_MESSAGES", nullptr);
  ScopedEnv lang("LANG", "C.UTF-8");
  ScopedEnv tz("TZ", "Europe/Berlin");
  GameRunResult r = runGameScript(work, "pacing", script,
                                  {"--ads", "test", "--ads-script", (work / "fills.txt").string()});
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  const std::string out = "\n" + r.out;
  EXPECT_NE(out.find("\ncountry=de\n"), std::string::npos) << r.out;
  EXPECT_NE(out.find("\nFullADLevelRange1_0=5-2360\n"), std::string::npos) << r.out;
  EXPECT_NE(out.find("\nFullADLevelTime1_0=120\n"), std::string::npos) << r.out;
  EXPECT_NE(out.find("\nlevel 20\n"), std::string::npos) << "twenty levels played";

  // One line per level end, and after each shown card one more once it closed.
  const std::vector<std::string> states = linesStartingWith(r.out, "ad showing=");
  ASSERT_EQ(states.size(), 20u + expected.size()) << r.out;
  std::size_t at = 0;
  for (int n = 1; n <= 20; ++n) {
    const std::string& end = states[at++];
    if (expected.count(n)) {
      EXPECT_NE(end.find("showing=interstitial"), std::string::npos) << "level " << n << ": " << end;
      const std::string& after = states[at++];
      EXPECT_NE(after.find("showing=none"), std::string::npos) << "level " << n << " after the close: " << after;
      EXPECT_NE(after.find("covering=no"), std::string::npos) << "level " << n << " after the close: " << after;
    } else {
      EXPECT_NE(end.find("showing=none"), std::string::npos) << "level " << n << ": " << end;
    }
  }
  // The third card is a tip that names a real control.
  const std::vector<std::string> texts = linesStartingWith(r.out, "ad text=");
  ASSERT_EQ(texts.size(), expected.size()) << r.out;
  EXPECT_EQ(texts[2].rfind("ad text=Tip: ", 0), 0u) << texts[2];
  for (std::size_t i = 1; i < texts.size(); ++i) EXPECT_NE(texts[i], texts[i - 1]) << "a fresh card";
  if (const char* dir = std::getenv("LANTERN_SCREENSHOT_DIR")) {
    fs::copy_file(work / "tip.png", fs::path(dir) / "house_ad_tip_540x960.png", fs::copy_options::overwrite_existing);
  }
  fs::remove_all(work);
}

}  // namespace
}  // namespace lantern::testing
