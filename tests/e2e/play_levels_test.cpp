// Plays the first levels of the shipped content through the real binary: every board word of each
// level swiped on the wheel, the level-complete panel left by its Next button or the back key in
// turn, and the saved progress (the level and the Bible page's letters) checked after each level
// and across a restart in the middle of a level.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"
#include "e2e/shipped_levels.h"
#include "platform/core/engine.h"
#include "platform/platform.h"
#include "platform/res/resources.h"
#include "platform/store/preferences.h"
#include "state/generalfunction.h"
#include "state/read_puzzle.h"
#include "state/text_lines.h"

namespace lantern::testing {
namespace {

constexpr int kLevels = 30;
constexpr int kRestartLevel = 15;
// A new player's key-tool tutorial comes at the start of this level index.
constexpr int kKeyToolTutorialLevel = 16;
// ... and the letter hint's guide at the start of this one.
constexpr int kLetterHintGuideLevel = 30;
// Game seconds from the last word to the Next button working: the fill, the keys vanishing, the
// panel, a key turning for each letter of the wheel, the burn-in of a completed page, the chapter
// bar and the button appearing, with room to spare.
constexpr double kCompletionWait = 13;
// Game seconds for the panel to close and the next level to be set up.
constexpr double kNextWait = 1.0;

// The level's board words, read the way the game reads them, each once.
// The Bible page's saved letters after each of the first `count` levels, completed in order by a
// new player: the page whose range holds the level; its hidden letters (distinct, upper case,
// in text order); the letters kept from the same page, then the wheel's new ones in wheel order;
// nothing once the page's last level is done.
struct BibleBooks {
  int line = 0;
  std::string letters;
};
std::vector<BibleBooks> expectedBible(const std::vector<std::string>& wheels) {
  auto prefs = Preferences::inMemory();
  Resources resources(defaultResourceRoot());
  platform() = Platform{};
  platform().prefs = prefs.get();
  platform().resources = &resources;
  const std::string text = Generalfunction::readZipTxt("bible");
  platform() = Platform{};
  struct Page {
    int first, last;
    std::string masked, full;
  };
  std::vector<Page> pages;
  for (const NumberedLine& l : nonEmptyLines(text)) {
    std::vector<std::string> f;
    std::string_view rest = l.text;
    for (std::size_t at; (at = rest.find('#')) != std::string_view::npos; rest.remove_prefix(at + 1))
      f.emplace_back(rest.substr(0, at));
    f.emplace_back(rest);
    EXPECT_GE(f.size(), 5u) << l.text;
    if (f.size() < 5) return {};
    const std::size_t colon = f[2].find(':');
    pages.push_back({std::stoi(f[2].substr(0, colon)), std::stoi(f[2].substr(colon + 1)), f[3], f[4]});
  }
  std::vector<BibleBooks> out;
  BibleBooks saved;
  for (int level = 0; level < static_cast<int>(wheels.size()); ++level) {
    int line = 0;
    while (line < static_cast<int>(pages.size()) && pages[line].last < level) ++line;
    const Page& page = pages.at(line);
    std::string missing;
    for (std::size_t i = 0; i < page.masked.size(); ++i) {
      const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(page.full[i])));
      if (page.masked[i] == '_' && missing.find(c) == std::string::npos) missing += c;
    }
    std::string done;
    const std::string kept = line == saved.line ? saved.letters : std::string();
    for (const std::string& from : {kept, wheels[level]}) {
      for (char c : from) {
        if (missing.find(c) == std::string::npos || done.find(c) != std::string::npos) continue;
        done += c;
      }
    }
    saved = {line, level == page.last ? std::string() : done};
    out.push_back(saved);
  }
  return out;
}

std::vector<std::vector<std::string>> shippedLevelWords(int count,
                                                    std::vector<std::string>& wheels) {
  auto prefs = Preferences::inMemory();
  Resources resources(defaultResourceRoot());
  platform() = Platform{};
  platform().prefs = prefs.get();
  platform().resources = &resources;
  Engine::resetStatics();
  ReadPuzzle::initLanguage(0);
  std::vector<std::vector<std::string>> levels;
  for (int i = 0; i < count && ReadPuzzle::readGuan(i); ++i) {
    std::vector<std::string> words;
    std::string_view field = secondField(ReadPuzzle::puzzleW);
    std::size_t start = 0;
    while (start <= field.size()) {
      std::size_t end = std::min(field.find(';', start), field.size());
      std::string w(field.substr(start, end - start));
      if (!w.empty() && std::find(words.begin(), words.end(), w) == words.end()) {
        words.push_back(w);
      }
      start = end + 1;
    }
    levels.push_back(words);
    wheels.emplace_back(ReadPuzzle::lettersOf(ReadPuzzle::puzzleW));
  }
  Engine::resetStatics();
  platform() = Platform{};
  return levels;
}

std::string expectPref(const std::string& key, int value) {
  return "expect pref " + key + " == " + std::to_string(value) + "\n";
}

// Swipes the words of one level from `first` on and, when that finishes it, checks the books
// and moves on with the panel's Next button, or with the back key.
std::string finishLevel(int level, const std::vector<std::string>& words, std::size_t first,
                        const BibleBooks& bible) {
  std::string s = "# level " + std::to_string(level + 1) + "\n";
  for (std::size_t i = first; i < words.size(); ++i) s += "swipe " + words[i] + "\n";
  s += "wait " + std::to_string(kCompletionWait) + "\n";
  s += expectPref("EnglishFinishLevel", level + 1);
  s += expectPref("EnglishNowLevel", level + 1);
  s += "expect pref EnglishFinishWord absent\n";
  s += expectPref("EnglishBibleLine", bible.line);
  s += "expect pref EnglishBibleFinish == \"" + bible.letters + "\"\n";
  s += "expect view MaskPanel/Theme_finishpanl active\n";
  s += "expect view MaskPanel/Theme_finishpanl/buttons/nextbtn active\n";
  s += level % 2 == 0 ? "tap MaskPanel/Theme_finishpanl/buttons/nextbtn/next\n" : "back\n";
  s += "wait " + std::to_string(kNextWait) + "\n";
  if (level == 3) {
    // More than three levels finished: the day's sign-in; no video headless, so the close
    // button comes 2.8 s after signing.
    s += "expect view MaskPanel/Theme_box7 active\n";
    s += "tap MaskPanel/Theme_box7/sign\nwait 3.5\n";
    s += "tap MaskPanel/Theme_box7/guan\nwait 1\n";
  }
  if (level + 1 == kKeyToolTutorialLevel) {
    // The key tool's tutorial: its button (lifted above the dim layer) is used for free, then
    // the tutorial is closed.
    s += "expect view MaskPanel/Theme_buyKeyYd active\n";
    s += "tap MaskPanel/Theme_buyKeyYd/keytool/buykey\n";
    s += "wait 1.5\n";
    s += expectPref("KeyNumLevel1_0", level + 1);
    s += "tap MaskPanel/Theme_buyKeyYd/close\n";
    s += "wait 0.5\n";
  }
  if (level + 1 == kLetterHintGuideLevel) {
    // The letter hint is offered for the first time, with its guide: pressing the lifted button
    // uses it for free and closes the guide.
    s += "expect view MaskPanel/Theme_hintyd active\n";
    s += "tap MaskPanel/Theme_hintyd/multihint\n";
    s += "wait 1\n";
    s += expectPref("MulHintLevel1_0", level + 1);
  }
  s += "expect view MaskPanel inactive\n";
  s += expectPref("EnglishNowLevel", level + 1);
  return s;
}

class PlayLevelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    work_ = std::filesystem::temp_directory_path() / ("e2e_levels_" + std::to_string(::getpid()));
    std::filesystem::remove_all(work_);
    std::vector<std::string> wheels;
    levels_ = shippedLevelWords(kLevels, wheels);
    ASSERT_EQ(levels_.size(), static_cast<std::size_t>(kLevels));
    bible_ = expectedBible(wheels);
    ASSERT_EQ(bible_.size(), static_cast<std::size_t>(kLevels));
  }
  void TearDown() override {
    if (!HasFailure()) std::filesystem::remove_all(work_);
  }

  std::filesystem::path work_;
  std::vector<std::vector<std::string>> levels_;
  std::vector<BibleBooks> bible_;
};

TEST_F(PlayLevelsTest, FirstThirtyLevelsWithARestartInTheMiddleOfALevel) {
  // First run: a new player starts at level 1 and plays up to the middle of the restart level.
  // Rated already: the rating request's levels depend on the country the locale gives; it has
  // its own tests.
  std::string first = "setpref rted int 1\nlevel\n";
  first += expectPref("EnglishNowLevel", 0);
  for (int i = 0; i < kRestartLevel; ++i) first += finishLevel(i, levels_[i], 0, bible_[i]);
  const std::vector<std::string>& mid = levels_[kRestartLevel];
  const std::size_t half = mid.size() / 2;
  ASSERT_GT(half, 0u);
  for (std::size_t i = 0; i < half; ++i) first += "swipe " + mid[i] + "\n";
  first += "wait 2\n";
  first += expectPref("EnglishNowLevel", kRestartLevel);
  first += expectPref("EnglishFinishLevel", kRestartLevel);
  first += "expect pref EnglishFinishWord present\n";
  first += "pref EnglishFinishWord\n";

  GameRunResult a = runGameScript(work_, "first", first);
  ASSERT_EQ(a.exitCode, 0) << a.err;
  EXPECT_NE(a.out.find("level 0\n"), std::string::npos) << a.out;
  const std::string recordLine = a.out.substr(a.out.rfind("EnglishFinishWord="));
  // The found words lead the record, in the order found.
  std::string found;
  for (std::size_t i = 0; i < half; ++i) found += (i ? "," : "") + mid[i];
  EXPECT_EQ(recordLine.rfind("EnglishFinishWord=" + found + ";", 0), 0u) << recordLine;

  // Second run on the same data: the same level, with the same words found, then on to the end.
  std::string second = "level\n";
  second += expectPref("EnglishNowLevel", kRestartLevel);
  second += "pref EnglishFinishWord\n";
  second += finishLevel(kRestartLevel, mid, half, bible_[kRestartLevel]);
  for (int i = kRestartLevel + 1; i < kLevels; ++i) second += finishLevel(i, levels_[i], 0, bible_[i]);
  second += "level\n";

  GameRunResult b = runGameScript(work_, "second", second);
  ASSERT_EQ(b.exitCode, 0) << b.err;
  std::istringstream out(b.out);
  std::string line;
  std::getline(out, line);
  EXPECT_EQ(line, "level " + std::to_string(kRestartLevel));
  std::set<std::string> shownFound;
  while (std::getline(out, line) && line.rfind("English", 0) != 0) {
    if (line.size() > 6 && line.substr(line.size() - 6) == " found") {
      shownFound.insert(line.substr(0, line.size() - 6));
    }
  }
  EXPECT_EQ(shownFound, std::set<std::string>(mid.begin(), mid.begin() + half));
  EXPECT_EQ(line, recordLine.substr(0, recordLine.find('\n'))) << "the record survived the restart";
  EXPECT_NE(b.out.find("level " + std::to_string(kLevels) + "\n"), std::string::npos) << b.out;
}

}  // namespace
}  // namespace lantern::testing

namespace lantern::testing {
namespace {

// The first level's swipe guide seen: scripts that are not about it play the level undimmed.
constexpr const char* kGuideSeen = "setpref PlayGuide int 1\n";

TEST(ScenarioPlayCommands, ALetterWithoutAFreeKeyIsABrokenScript) {
  const auto work =
      std::filesystem::temp_directory_path() / ("e2e_swipe_" + std::to_string(::getpid()));
  std::filesystem::remove_all(work);
  const auto levels = shippedLevels(1);
  ASSERT_EQ(levels.size(), 1u);
  const std::string full = levels[0].words.back();  // a longest word
  // A second copy of a wheel letter has no key, nor has a letter the wheel lacks.
  char absent = 'Q';
  while (levels[0].letters.find(absent) != std::string::npos) ++absent;
  for (const std::string& word : {full + full[0], std::string(1, absent) + full[0]}) {
    GameRunResult r = runGameScript(work, "bad", std::string(kGuideSeen) + "swipe " + word + "\n");
    EXPECT_EQ(r.exitCode, 2) << word;
    EXPECT_NE(r.err.find("no free key for the letter"), std::string::npos) << r.err;
  }
  GameRunResult ok =
      runGameScript(work, "good", std::string(kGuideSeen) + "swipe " + full + "\nwait 1\nlevel\n");
  EXPECT_EQ(ok.exitCode, 0) << ok.err << ok.out;
  EXPECT_NE(ok.out.find(boardListing(levels[0], {full})), std::string::npos) << ok.out;
  std::filesystem::remove_all(work);
}

}  // namespace
}  // namespace lantern::testing

namespace lantern::testing {
namespace {

// The level screen's buttons and the back key: pause opens and closes, the back key pauses when
// no panel is open, shuffle keeps the wheel playable, and once the Next button has appeared the
// back key moves on like it.
TEST(LevelScreenButtons, PauseShuffleAndTheBackKey) {
  const auto work =
      std::filesystem::temp_directory_path() / ("e2e_buttons_" + std::to_string(::getpid()));
  std::filesystem::remove_all(work);
  const auto levels = shippedLevels(2);
  ASSERT_EQ(levels.size(), 2u);
  std::string swipes;
  for (const std::string& w : levels[0].words) swipes += "swipe " + w + "\n";
  const std::string script =
      std::string(kGuideSeen) +
      "level\n"
      "tap buttons/pause\nwait 0.5\nexpect view MaskPanel/Theme_Pause active\n"
      "back\nwait 0.5\nexpect view MaskPanel inactive\n"
      "back\nwait 0.5\nexpect view MaskPanel/Theme_Pause active\n"
      "back\nwait 0.5\nexpect view MaskPanel inactive\n"
      "tap buttons/shuffle\nwait 1\n"
      + swipes + "wait 13\n"
      "expect view MaskPanel/Theme_finishpanl active\n"
      "back\nwait 1\n"
      "expect view MaskPanel inactive\n"
      "expect pref EnglishNowLevel == 1\n"
      "level\n";
  GameRunResult r = runGameScript(work, "buttons", script);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find(boardListing(levels[1], {})), std::string::npos) << r.out;
  std::filesystem::remove_all(work);
}

}  // namespace
}  // namespace lantern::testing
