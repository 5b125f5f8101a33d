// The player's statistics after a scripted run of three levels — a bonus word, a word's meaning,
// a hint — match what was done, and the achievements those deeds earn carry the run's date.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "e2e/e2e_support.h"
#include <algorithm>

#include "bible/read_bible.h"
#include "platform/core/engine.h"
#include "platform/platform.h"
#include "platform/res/resources.h"
#include "platform/store/data_dir.h"
#include "platform/store/preferences.h"
#include "state/read_puzzle.h"
#include "state/text_lines.h"

namespace lantern::testing {
namespace {

namespace fs = std::filesystem;

// The first level from `from` on that has a bonus word and ends no chapter (nor do the two after
// it, so no chapter gift waits on the level-complete panel), and that word, as the game
// reads them.
std::pair<int, std::string> levelWithBonus(int from) {
  auto prefs = Preferences::inMemory();
  Resources resources(defaultResourceRoot());
  platform() = Platform{};
  platform().prefs = prefs.get();
  platform().resources = &resources;
  Engine::resetStatics();
  ReadPuzzle::initLanguage(0);
  ReadBible::init();
  auto endsPage = [](int level) {
    for (const auto& [title, node] : ReadBible::SectionDic()) {
      if (node.endLevel == level) return true;
    }
    return false;
  };
  std::pair<int, std::string> found{-1, ""};
  for (int i = from; i < from + 400 && ReadPuzzle::readGuan(i); ++i) {
    if (!ReadPuzzle::moreW || ReadPuzzle::moreW->empty()) continue;
    if (endsPage(i) || endsPage(i + 1) || endsPage(i + 2)) continue;
    const std::string& more = *ReadPuzzle::moreW;
    found = {i, more.substr(0, more.find(';'))};
    break;
  }
  Engine::resetStatics();
  platform() = Platform{};
  return found;
}

std::map<std::string, long long> figures(const std::string& out) {
  std::map<std::string, long long> f;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos || line.find(' ') != std::string::npos) continue;
    try {
      f[line.substr(0, eq)] = std::stoll(line.substr(eq + 1));
    } catch (...) {
    }
  }
  return f;
}

TEST(StatsE2e, TheFiguresAfterAScriptedRunMatchWhatWasDone) {
  const auto [level, bonus] = levelWithBonus(5);
  ASSERT_GE(level, 0) << "no level with a bonus word in the content";
  const fs::path work = fs::temp_directory_path() / ("stats_e2e_" + std::to_string(::getpid()));
  fs::remove_all(work);
  const std::string setUp =
      "clock at 2027-03-10 09:00:00\n"
      "setpref KeyGuide1_0 int -1\nsetpref PlayGuide int 1\nsetpref HintGuide1_0 int 1\n"
      "setpref GiftDay1_0 string 12/31/9999\nsetpref SignInDate string 12/31/9999\nsetpref rted int 1\n"
      "setpref MulHintLevel1_0 int -1\nsetpref TotalCoin int 300\n"
      "setpref EnglishFinishLevel int " + std::to_string(level) + "\nsetpref EnglishNowLevel int " +
      std::to_string(level) + "\nframes 30\nlevel\n";
  GameRunResult r = runGameScript(work, "words", setUp);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<std::string> words;
  {
    std::istringstream in(r.out);
    std::string line;
    while (std::getline(in, line)) {
      if (line.size() > 5 && line.compare(line.size() - 5, 5, " open") == 0) words.push_back(line.substr(0, line.size() - 5));
    }
  }
  ASSERT_FALSE(words.empty()) << r.out;
  const std::string next = "tap MaskPanel/Theme_finishpanl/buttons/nextbtn/next\nwait 1\n";
  // First level: the bonus word, the first board word, its meaning (a tap on its cell), the rest.
  // Second: one hint, then every word. Third: every word.
  const std::string play = "clock at 2027-03-10 09:30:00\nframes 30\nstats\nswipe " + bonus + "\nwait 2\nswipe " +
                           words[0] + "\nwait 2\ntap board/WordPanel/WordItem\nwait 1\n"
                           "expect view MaskPanel/Theme_DictionaryPanl active\nback\nwait 1\nsolve\nwait 13\n" + next +
                           "tap buttons/hint\nwait 2\nsolve\nwait 13\n" + next + "level\nsolve\nwait 13\nstats\nachievements\n";
  r = runGameScript(work, "play", play);
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  const std::size_t second = r.out.find("\nlevels=", r.out.find("\nlevels=") + 1);
  ASSERT_NE(second, std::string::npos) << r.out;
  const auto before = figures(r.out.substr(0, second));
  const auto after = figures(r.out.substr(second));
  auto grew = [&](const char* k) { return after.at(k) - before.at(k); };
  EXPECT_EQ(after.at("levels"), level + 3);
  EXPECT_EQ(grew("bonus_words"), 1);
  EXPECT_EQ(grew("meanings"), 1);
  EXPECT_EQ(grew("hints"), 1);
  EXPECT_EQ(grew("letter_hints"), 0);
  EXPECT_EQ(grew("key_tools"), 0);
  EXPECT_EQ(grew("no_hint_levels"), 2) << "the first and the third";
  EXPECT_GE(grew("words"), static_cast<long long>(words.size()) + 4) << "three levels of at least two words";
  EXPECT_GT(grew("coins_spent"), 0) << "the hint's price";
  EXPECT_GT(grew("coins_earned"), 0) << "the levels' coins";
  EXPECT_EQ(after.at("days_played"), 1);
  for (const char* id : {"first_word", "first_bonus", "first_hint", "no_hint"}) {
    EXPECT_NE(r.out.find(std::string("achievement ") + id + " unlocked=2027-03-10"), std::string::npos) << id << r.out;
  }
  EXPECT_NE(r.out.find("achievement letter_hint unlocked=no"), std::string::npos) << r.out;
  fs::remove_all(work);
}

}  // namespace
}  // namespace lantern::testing
