// The daily puzzle's books: which level a day plays, the streak across missed days, month and
// year ends, a clock set back, and saved values that are not what the game wrote.
#include "daily/daily_puzzle.h"

#include <gtest/gtest.h>

#include <ctime>
#include <set>

#include "platform/store/preferences.h"
#include "state/read_puzzle.h"
#include "state/state_test_support.h"
#include "state/wall_clock.h"

namespace lantern::testing {
namespace {

// The parse result is dereferenced unchecked, so pass only dates that parse; malformed strings go
// straight to parseIsoDate in the test of dates.
long dayOf(const char* iso) { return *DailyPuzzle::parseIsoDate(iso); }

// Cuts the fields by position: in "2027-03-10" the year starts at 0, the month at 5 and the day at
// 8. std::tm counts years from 1900 and months from 0, hence the two subtractions.
WallClock::TimePoint noonOf(const char* iso) {
  std::tm t{};
  t.tm_year = std::stoi(std::string(iso, 4)) - 1900;
  t.tm_mon = std::stoi(std::string(iso + 5, 2)) - 1;
  t.tm_mday = std::stoi(std::string(iso + 8, 2));
  // Noon local time keeps the date the same even if a daylight-saving rule moves the clock by an
  // hour; -1 below leaves that rule to mktime.
  t.tm_hour = 12;
  t.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&t));
}

// A level line whose letters field has n letters ("ABCDE-ABC;...").
std::string lineWith(int n, int serial) {
  // lineWith(5, 1) gives "BCDEF-BCD;BCDEF": serial shifts the first letter so that lines differ,
  // and the modulo wraps past Z. Keep n at 3 or more, or the first word comes out shorter than
  // three letters.
  std::string letters;
  for (int i = 0; i < n; ++i) letters += static_cast<char>('A' + (serial + i) % 26);
  return letters + "-" + letters.substr(0, 3) + ";" + letters.substr(0, n);
}

class DailyPuzzleTest : public StateTest {
 protected:
  // The pinned time is static state that outlives the fixture, so it is released here or the next
  // test would run on this one's date.
  void TearDown() override {
    WallClock::reset();
    StateTest::TearDown();
  }
  // Moves the clock itself; DailyPuzzle::today() may still answer a later day if it has seen one.
  void today(const char* iso) { WallClock::pin(noonOf(iso)); }
};

TEST_F(DailyPuzzleTest, ThePoolHoldsTheLevelsOfFiveToSevenLettersThatCanBePlayed) {
  const std::vector<std::string> lines = {lineWith(3, 0), lineWith(5, 1), lineWith(6, 2), "BROKENLINE",
                                          lineWith(7, 3), lineWith(8, 4), lineWith(4, 5), lineWith(5, 6)};
  std::string file;
  for (const std::string& l : lines) file += l + "\n";
  writeAsset("English/en_level", file);
  ReadPuzzle::initLanguage(0);
  // The broken line must keep its slot, because the pool holds indexes into levelword: dropping it
  // would shift the seven-letter line from 4 to 3.
  ASSERT_EQ(ReadPuzzle::levelword.size(), lines.size());
  EXPECT_EQ(DailyPuzzle::pool(), (std::vector<int>{1, 2, 4, 7}));
}

TEST_F(DailyPuzzleTest, TheDateFunctionFollowsItsTableAndRepeatsNoLevelWithinAYear) {
  // The stride: the first number from floor(0.618034 n) up that shares no factor with n.
  const std::pair<long, long> strides[] = {{1, 1}, {2, 1}, {10, 7}, {400, 247}, {366, 227}, {1000, 619}};
  // For n = 10 the search starts at 6, which shares 2 with 10, and so ends at 7; for 366 it starts
  // at 226, also even, and ends at 227.
  for (auto [n, a] : strides) EXPECT_EQ(DailyPuzzle::stride(n), a) << "n = " << n;
  // pool[(a d + 11) mod n] with a pool of ten: a = 7.
  std::vector<int> ten;
  for (int i = 0; i < 10; ++i) ten.push_back(100 + i);
  // Day 3 gives 7 * 3 + 11 = 32, so index 2 and level 102. Day 10 is back at day 0's level, and
  // day -1 gives 4, so level 104.
  const std::pair<long, int> days[] = {{0, 101}, {1, 108}, {2, 105}, {3, 102}, {10, 101}, {-1, 104}};
  for (auto [d, level] : days) EXPECT_EQ(DailyPuzzle::levelForDay(d, ten), level) << "day " << d;
  EXPECT_EQ(DailyPuzzle::levelForDay(5, {}), -1) << "no pool, no puzzle";

  // Any 366 days in a row, a leap year's included, draw 366 different levels from a pool that
  // large; every pool size from 366 to 500 keeps that.
  for (int n : {366, 367, 400, 431, 500}) {
    std::vector<int> pool;
    // The entries are all different, so a level drawn twice can only mean that an index came
    // twice.
    for (int i = 0; i < n; ++i) pool.push_back(i * 3);
    for (long from : {dayOf("2027-01-01"), dayOf("2027-06-15"), dayOf("2028-01-01")}) {
      std::set<int> seen;
      // As the stride shares no factor with n, two days share a level only when they lie a
      // multiple of n apart, which 366 days in a row cannot do while n is at least 366.
      for (long d = from; d < from + 366; ++d) seen.insert(DailyPuzzle::levelForDay(d, pool));
      EXPECT_EQ(seen.size(), 366u) << "pool " << n << " from " << DailyPuzzle::isoDate(from);
    }
  }
}

TEST_F(DailyPuzzleTest, DatesReadAndWriteAsIsoDates) {
  EXPECT_EQ(DailyPuzzle::isoDate(0), "1970-01-01");
  EXPECT_EQ(DailyPuzzle::isoDate(dayOf("2028-02-29")), "2028-02-29");
  EXPECT_EQ(DailyPuzzle::weekday(dayOf("2027-01-03")), 0) << "a Sunday";
  EXPECT_EQ(DailyPuzzle::daysInMonth(2028, 2), 29);
  EXPECT_EQ(DailyPuzzle::daysInMonth(2027, 2), 28);
  EXPECT_EQ(DailyPuzzle::firstOfMonth(2027, 1), dayOf("2027-01-01"));
  // Covers a day its month lacks, a thirteenth month, a missing leading zero, a date before day 0,
  // wrong separators and letters.
  for (const char* bad : {"", "2027-02-29", "2027-13-01", "2027-1-01", "1969-12-31", "2027/01/01", "abcd-ef-gh"})
    EXPECT_FALSE(DailyPuzzle::parseIsoDate(bad)) << bad;
}

// The solves are recorded in the order listed, then the streak is asked for as of asOf, which may
// be later than the last solve.
struct StreakCase {
  const char* name;
  std::vector<const char*> solves;
  const char* asOf;
  int streak;
  int best;
};

TEST_F(DailyPuzzleTest, TheStreakCountsDaysInARowAcrossMonthAndYearEndsAndAMissedDayResetsIt) {
  // A streak stands through the day after its last solve, so that day can still extend it; solves
  // on the 3rd and 4th read 2 on the 5th and 0 on the 6th, while the best stays 2.
  const StreakCase cases[] = {
      {"three days in a row", {"2027-01-03", "2027-01-04", "2027-01-05"}, "2027-01-05", 3, 3},
      {"still standing the next day", {"2027-01-03", "2027-01-04"}, "2027-01-05", 2, 2},
      {"a day missed", {"2027-01-03", "2027-01-04"}, "2027-01-06", 0, 2},
      {"a day missed, then solved", {"2027-01-03", "2027-01-04", "2027-01-06"}, "2027-01-06", 1, 2},
      {"a month end", {"2027-01-30", "2027-01-31", "2027-02-01"}, "2027-02-01", 3, 3},
      {"a leap month end", {"2028-02-28", "2028-02-29", "2028-03-01"}, "2028-03-01", 3, 3},
      {"a year end", {"2027-12-30", "2027-12-31", "2028-01-01"}, "2028-01-01", 3, 3},
      {"the best stays", {"2027-05-01", "2027-05-02", "2027-05-03", "2027-05-10"}, "2027-05-10", 1, 3},
      {"the same day twice", {"2027-01-03", "2027-01-03"}, "2027-01-03", 1, 1},
  };
  for (const StreakCase& c : cases) {
    prefs_ = Preferences::inMemory();
    // platform() holds a plain pointer to the store, so it must be set again as soon as prefs_ is
    // replaced, before any DailyPuzzle call.
    platform().prefs = prefs_.get();
    int paid = 0;
    for (const char* s : c.solves) paid += DailyPuzzle::recordSolved(dayOf(s), 25);
    // A set, because a repeated date earns nothing: the 3rd solved twice pays 25, not 50.
    std::set<std::string> distinct(c.solves.begin(), c.solves.end());
    EXPECT_EQ(paid, 25 * static_cast<int>(distinct.size())) << c.name << ": a day pays once";
    EXPECT_EQ(DailyPuzzle::streakOn(dayOf(c.asOf)), c.streak) << c.name;
    EXPECT_EQ(DailyPuzzle::best(), c.best) << c.name;
    for (const char* s : c.solves) EXPECT_TRUE(DailyPuzzle::solvedOn(dayOf(s))) << c.name << " " << s;
    EXPECT_FALSE(DailyPuzzle::solvedOn(dayOf(c.asOf) + 1)) << c.name;
  }
}

TEST_F(DailyPuzzleTest, AClockSetBackShowsTheLastDaySeenAndNeitherPaysTwiceNorExtendsTheStreak) {
  today("2027-03-10");
  EXPECT_EQ(DailyPuzzle::isoDate(DailyPuzzle::today()), "2027-03-10");
  EXPECT_EQ(DailyPuzzle::recordSolved(DailyPuzzle::today(), 25), 25);
  today("2027-03-08");
  EXPECT_EQ(DailyPuzzle::isoDate(DailyPuzzle::today()), "2027-03-10") << "the largest date ever seen";
  EXPECT_TRUE(DailyPuzzle::solvedOn(DailyPuzzle::today()));
  EXPECT_EQ(DailyPuzzle::recordSolved(DailyPuzzle::today(), 25), 0) << "nothing paid twice";
  EXPECT_EQ(DailyPuzzle::streakOn(DailyPuzzle::today()), 1);
  // Two calls to recordSolved leave a single reward owed, since the second one added nothing.
  EXPECT_EQ(DailyPuzzle::rewardOwed(), 25);
  // The clock comes right again: the next day is a day on.
  today("2027-03-11");
  EXPECT_EQ(DailyPuzzle::isoDate(DailyPuzzle::today()), "2027-03-11");
  EXPECT_EQ(DailyPuzzle::recordSolved(DailyPuzzle::today(), 25), 25);
  EXPECT_EQ(DailyPuzzle::streakOn(DailyPuzzle::today()), 2);
}

TEST_F(DailyPuzzleTest, SavedValuesTheGameNeverWroteFallBackToNothingSolved) {
  today("2027-03-10");
  prefs().setString("DailyLastSeen", "tomorrow");
  prefs().setString("DailyStreak", "many");
  // A number far beyond any real date: taken as a day solved, it must neither hold up a streak nor
  // block the payment below.
  prefs().setInt("DailyLastSolved", 2000000000);
  prefs().setInt("DailyBest", -4);
  EXPECT_EQ(DailyPuzzle::isoDate(DailyPuzzle::today()), "2027-03-10");
  EXPECT_EQ(DailyPuzzle::streakOn(DailyPuzzle::today()), 0);
  EXPECT_EQ(DailyPuzzle::best(), 0);
  prefs().setInt("DailyLastSeen", 2000000000);
  EXPECT_EQ(DailyPuzzle::isoDate(DailyPuzzle::today()), "2027-03-10") << "no day a calendar has";
  // The first real solve over the bad values pays in full and starts both the streak and the best
  // at 1.
  EXPECT_EQ(DailyPuzzle::recordSolved(DailyPuzzle::today(), 25), 25);
  EXPECT_EQ(DailyPuzzle::streakOn(DailyPuzzle::today()), 1);
  EXPECT_EQ(DailyPuzzle::best(), 1);
}

}  // namespace
}  // namespace lantern::testing
