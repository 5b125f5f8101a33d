// The player's statistics and achievements: every achievement earned exactly when its figure
// reaches its mark (and not a step before), its day saved and reported once; the counters kept
// from the game's deeds; what the saved progress tells an existing player.
#include "stats/achievements.h"

#include <gtest/gtest.h>

#include <map>

#include "bible/read_bible.h"
#include "platform/store/preferences.h"
#include "state/play_record.h"
#include "state/share_class.h"
#include "state/state_test_support.h"
#include "state/wall_clock.h"
#include "stats/player_stats.h"

namespace lantern::testing {
namespace {

// Two chapters of Genesis and one of Exodus: levels 0-1, 2-3 | 4-5 | 6-7.
const char* const kPages =
    "Genesis Chapter 1#Verse 1#0:1#__ th_ b________#In the beginning\n"
    "Genesis Chapter 1#Verse 2#2:3#A_d#And\n"
    "Genesis Chapter 2#Verse 1#4:5#Th_s#Thus\n"
    "Exodus Chapter 1#Verse 1#6:7#N_w#Now\n";

// Fixes the calendar and the level count before a test, so a day number read from the clock during
// the test can be compared exactly with the one an achievement saved.
class AchievementsTest : public StateTest {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    ShareClass::MaxEnglishLevel = 2360;
    prefs().setInt("MaxEnglishLevels", 2360);
    WallClock::pin(std::chrono::system_clock::from_time_t(1804075200));  // 2027-03-03 12:00 UTC
  }
  void TearDown() override {
    // Listening stops before the clock and the base state are taken down. The events in PlayRecord
    // are static, so a listener left on would go on counting in the next test.
    PlayerStats::stop();
    WallClock::reset();
    StateTest::TearDown();
  }
  // The number is a count, and levels are numbered from 0: finished(2) means levels 0 and 1 are
  // done, which completes the page "0:1" and nothing after it.
  void finished(int levels) { prefs().setInt(ShareClass::FINISHNUM(), levels); }
};

// One row of the table: how to bring an achievement's figure to a given number, and the number at
// which it must be earned. The test runs each row at the mark less one, then at the mark.
struct Mark {
  const char* id;
  std::function<void(Preferences&, int)> set;  // sets the figure to n
  int at;                                       // the mark
};

void counterKey(Preferences& p, const char* key, int n) { p.setInt(key, n); }

TEST_F(AchievementsTest, EachAchievementIsEarnedWhenItsFigureReachesItsMarkAndNotBefore) {
  ReadBible::initFromText(kPages);
  // The lambda keeps the pointer, not a copy of the text. That holds because the keys passed in
  // are string literals, which live as long as the program.
  auto key = [](const char* k) { return [k](Preferences& p, int n) { counterKey(p, k, n); }; };
  auto levels = [](Preferences& p, int n) { p.setInt(ShareClass::FINISHNUM(), n); };
  auto best = [](Preferences& p, int n) { p.setInt("DailyBest", n); };
  // The page, chapter and book marks follow from kPages: its first page ends at level 1 (2
  // finished), Genesis 1 at level 3 (4 finished) and Genesis at level 5 (6 finished).
  const Mark marks[] = {
      {"first_word", key("StatsWords"), 1},          {"words_1000", key("StatsWords"), 1000},
      {"first_bonus", key("StatsBonusWords"), 1},    {"bonus_100", key("StatsBonusWords"), 100},
      {"levels_10", levels, 10},                     {"levels_100", levels, 100},
      {"levels_1000", levels, 1000},                 {"no_hint", key("StatsNoHintLevels"), 1},
      {"no_hint_25", key("StatsNoHintLevels"), 25},  {"first_hint", key("StatsHints"), 1},
      {"letter_hint", key("StatsLetterHints"), 1},   {"key_tool", key("StatsKeyTools"), 1},
      {"meanings_10", key("StatsMeanings"), 10},     {"meanings_100", key("StatsMeanings"), 100},
      {"first_page", levels, 2},                     {"first_chapter", levels, 4},
      {"genesis", levels, 6},                        {"daily_first", best, 1},
      {"daily_streak_7", best, 7},                   {"daily_streak_30", best, 30},
      {"days_7", key("StatsDaysPlayed"), 7},         {"coins_1000", key("StatsCoinsEarned"), 1000},
  };
  std::set<std::string> covered;
  for (const Mark& m : marks) {
    covered.insert(m.id);
    // Each row starts from empty preferences, otherwise an achievement earned in an earlier row
    // would already be saved and could not be earned again. The platform holds a plain pointer, so
    // it has to be set again after the old store is gone.
    prefs_ = Preferences::inMemory();
    platform().prefs = prefs_.get();
    // The waiting notices do not live in the preferences, so they are cleared separately.
    Achievements::pendingNotices().clear();
    m.set(prefs(), m.at - 1);
    const std::vector<std::string> before = Achievements::check();
    // Counts this id alone, because other achievements on the same figure may rightly be earned
    // here: 999 finished levels also earn levels_10 and levels_100.
    EXPECT_EQ(std::count(before.begin(), before.end(), m.id), 0) << m.id << " one short of its mark";
    m.set(prefs(), m.at);
    const std::vector<std::string> earned = Achievements::check();
    EXPECT_EQ(std::count(earned.begin(), earned.end(), m.id), 1) << m.id << " at its mark";
    EXPECT_EQ(Achievements::unlockedOn(m.id), WallClock::dayNumber(WallClock::now())) << m.id;
    EXPECT_TRUE(Achievements::check().empty()) << m.id << ": earned once";
    EXPECT_EQ(std::count(Achievements::pendingNotices().begin(), Achievements::pendingNotices().end(), m.id), 1)
        << m.id << " waits for its notice";
  }
  // Ten chapters of one page each: the tenth finished earns it.
  std::string ten;
  // Line c covers the single level c - 1, for example "Psalms Chapter 3#Verse 1#2:2#_#A", so n
  // finished levels make n finished chapters.
  for (int c = 1; c <= 10; ++c) ten += "Psalms Chapter " + std::to_string(c) + "#Verse 1#" + std::to_string(c - 1) + ":" + std::to_string(c - 1) + "#_#A\n";
  ReadBible::initFromText(ten);
  covered.insert("chapters_10");
  prefs_ = Preferences::inMemory();
  platform().prefs = prefs_.get();
  finished(9);
  const std::vector<std::string> ninth = Achievements::check();
  EXPECT_EQ(std::count(ninth.begin(), ninth.end(), "chapters_10"), 0);
  finished(10);
  const std::vector<std::string> tenth = Achievements::check();
  EXPECT_EQ(std::count(tenth.begin(), tenth.end(), "chapters_10"), 1);
  // A new achievement without a row above fails here, which keeps the table in step with the list.
  for (const Achievement& a : Achievements::all()) EXPECT_TRUE(covered.count(a.id)) << a.id << " has no case";
  EXPECT_GE(Achievements::all().size(), 20u);
}

TEST_F(AchievementsTest, PagesChaptersAndABookCountOnlyWhenEveryLevelOfThemIsFinished) {
  ReadBible::initFromText(kPages);
  // With 5 finished, levels 0 to 4 are done and page "4:5" is half read, so the figures stay at 2
  // pages and 1 chapter. The sixth level completes that page, the second chapter and Genesis
  // together.
  struct Case {
    int finished, pages, chapters;
    bool genesis;
  } cases[] = {{0, 0, 0, false}, {1, 0, 0, false}, {2, 1, 0, false}, {4, 2, 1, false},
               {5, 2, 1, false}, {6, 3, 2, true},  {8, 4, 3, true}};
  for (const Case& c : cases) {
    finished(c.finished);
    EXPECT_EQ(PlayerStats::pagesCompleted(), c.pages) << c.finished;
    EXPECT_EQ(PlayerStats::chaptersCompleted(), c.chapters) << c.finished;
    EXPECT_EQ(PlayerStats::bookCompleted("Genesis"), c.genesis) << c.finished;
  }
  EXPECT_FALSE(PlayerStats::bookCompleted("Psalms")) << "a book the content does not hold";
}

TEST_F(AchievementsTest, TheCountersFollowTheDeedsAndAnExistingPlayersCoinsCountAsEarned) {
  // The balance is saved before start, so its 340 coins count as earned. With the 25 that come
  // later they give 365, while the 90 taken away go to coins_spent alone.
  prefs().setInt("TotalCoin", 340);
  finished(12);
  PlayerStats::start();
  PlayerStats::start();  // a second start listens once
  PlayRecord::wordFound.fire();
  PlayRecord::wordFound.fire();
  PlayRecord::bonusWordFound.fire();
  // A hint is charged to the current level, so level 12 must be set before the hint events for its
  // solve to be left out of no_hint_levels.
  ShareClass::level = 12;
  PlayRecord::hintUsed.fire();
  PlayRecord::letterHintUsed.fire();
  PlayRecord::keyToolBought.fire();
  PlayRecord::meaningRead.fire();
  PlayRecord::coinsChanged.fire(-90);
  PlayRecord::coinsChanged.fire(25);
  PlayRecord::levelSolved.fire(12);  // hinted: not a level without hints
  PlayRecord::levelSolved.fire(13);
  std::map<std::string, long long> got;
  for (const auto& f : PlayerStats::figures()) got[f.key] = f.value;
  const std::map<std::string, long long> want = {
      {"levels", 12},      {"words", 2},          {"bonus_words", 1},    {"hints", 1},
      {"letter_hints", 1}, {"key_tools", 1},      {"meanings", 1},       {"coins_earned", 365},
      {"coins_spent", 90}, {"pages", 0},          {"chapters", 0},       {"days_played", 1},
      {"daily_streak", 0}, {"daily_best", 0},     {"no_hint_levels", 1}, {"time_played", 0},
  };
  // The whole maps are compared, so a figure that is added, dropped or renamed fails too.
  EXPECT_EQ(got, want);
  // The test never calls check itself: the achievements are earned through start and the events.
  EXPECT_TRUE(Achievements::unlockedOn("first_word"));
  EXPECT_TRUE(Achievements::unlockedOn("levels_10")) << "the saved progress tells";
  EXPECT_TRUE(Achievements::unlockedOn("no_hint"));
  // After stop nothing more is counted.
  PlayerStats::stop();
  PlayRecord::wordFound.fire();
  EXPECT_EQ(PlayerStats::figure("words"), 2);
}

TEST_F(AchievementsTest, ADayPlayedCountsOnceAndBrokenCountersReadAsNothing) {
  PlayerStats::countDay();
  PlayerStats::countDay();
  EXPECT_EQ(PlayerStats::figure("days_played"), 1);
  // One day of seconds later, which is the next calendar day, so the same call counts again.
  WallClock::pin(std::chrono::system_clock::from_time_t(1804075200 + 86400));
  PlayerStats::countDay();
  EXPECT_EQ(PlayerStats::figure("days_played"), 2);
  prefs().setString("StatsWords", "lots");
  prefs().setInt("StatsHints", -7);
  prefs().setString("Achieved_first_hint", "yesterday");
  EXPECT_EQ(PlayerStats::figure("words"), 0);
  EXPECT_EQ(PlayerStats::figure("hints"), 0);
  EXPECT_FALSE(Achievements::unlockedOn("first_hint"));
}

}  // namespace
}  // namespace lantern::testing
