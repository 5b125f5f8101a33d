#pragma once
// The daily puzzle: one shipped level a day, the same for every player on that calendar day, with
// its streak, its month calendar and its reward. It plays on the level screen under a puzzle mode
// of its own (state/level_mode.h), so the normal progress never sees it.
//
// Which level a day gets (levelForDay): the pool is every shipped level whose letters field has 5
// to 7 letters and can be played, in file order; n is its size and d the local day number (days
// since 1970-01-01). The stride a is the first whole number from floor(0.618034 * n) upward (at
// least 1) that shares no factor with n; day d plays pool[(a * d + 11) mod n]. As a is invertible
// modulo n, two days less than n apart never share a level: with n of 366 or more, no level comes
// back within a year. Nothing but the content and the date goes in — no network, no install.
//
// "Today" is the local calendar day, or the largest day the game has ever seen when the clock was
// set back ("DailyLastSeen"): a clock set back shows the puzzle already played and never pays twice
// nor extends the streak.
//
// Saved keys (ints unless told): "DailyLastSeen", "DailyFirstDay" (the first day played: the
// calendar's arrows stop there), "DailyLastSolved", "DailyStreak", "DailyBest",
// "DailyMonthYYYYMM" (one bit per day of that month solved, bit 0 the 1st), "DailyRecordDay" (the
// day the in-level keys below belong to; another day's are dropped when a puzzle opens),
// "DailyFinishWord", "DailyExtraWord" (strings), "DailyKeyNum", "DailyMulHint", "DailyKeyOrder" (string), and
// "DailyRewardOwed" (coins earned by a solve and not yet counted into the wallet by the card).
#include <optional>
#include <string>
#include <vector>

namespace lantern {

class DailyPuzzle {
 public:
  static constexpr int kMinLetters = 5;
  static constexpr int kMaxLetters = 7;

  // The levels the puzzle draws from, in file order.
  static std::vector<int> pool();
  // The documented function above; -1 with an empty pool.
  static int levelForDay(long day, const std::vector<int>& pool);
  static long stride(long n);

  // Today as the puzzle counts it (and remembers it as seen).
  static long today();
  // "2027-01-03" for a day number, and back (none when it is not such a date).
  static std::string isoDate(long day);
  static std::optional<long> parseIsoDate(const std::string& text);
  // The year and month (1-12) of a day, its day of the month (1-31), the weekday (0 Sunday).
  static int yearOf(long day);
  static int monthOf(long day);
  static int dayOfMonth(long day);
  static int weekday(long day);
  // The day number of the 1st of a month, and how many days it has.
  static long firstOfMonth(int year, int month);
  static int daysInMonth(int year, int month);

  // ---- the books ----
  static bool solvedOn(long day);
  // The bits of the days solved in a month (bit 0 the 1st).
  static int monthBits(int year, int month);
  // The streak as it stands on `day`: the saved one while the last solve was that day or the day
  // before, else 0 (a day was missed).
  static int streakOn(long day);
  static int best();
  // The first day played, or none.
  static std::optional<long> firstDay();
  // Records the puzzle of `day` solved and returns the coins it earns (0 when that day was
  // solved already). One write: the month's bit, the streak, the best and the owed reward; the
  // analytics event "DailyPuzzle" with the streak.
  static int recordSolved(long day, int coins);
  // The coins a solve earned that the wallet has not counted yet.
  static int rewardOwed();

  // ---- playing ----
  // The level of today's puzzle and its letters; -1 / "" when the content has none.
  static int todayLevel();
  static std::string lettersOf(int level);
  // Puts today's puzzle in force for the level screen (the in-level keys of another day go) and
  // returns false when there is no puzzle to play.
  static bool enterMode();
  // Opens today's puzzle on the level screen (from the home screen through its Play, from
  // anywhere else by loading the level screen).
  static bool play();
  // When the player leaves with today's puzzle unsolved before kReminderHour: one reminder at
  // that hour today, through the local reminders (tuisong). Returns whether it was scheduled.
  static bool remind();
  static constexpr int kReminderHour = 20;
  // The day the puzzle in force belongs to (set by enterMode).
  static long modeDay() { return modeDay_; }

  // The in-level keys, as the puzzle mode names them.
  static constexpr const char* kRecordKey = "DailyFinishWord";
  static constexpr const char* kBonusWordsKey = "DailyExtraWord";
  static constexpr const char* kKeyToolKey = "DailyKeyNum";
  static constexpr const char* kLetterHintKey = "DailyMulHint";
  static constexpr const char* kKeyOrderKey = "DailyKeyOrder";

  // After a solve, once the cells have filled: the completion card.
  static inline void (*openCard)() = nullptr;

  static void reset();

 private:
  static inline long modeDay_ = -1;
};

}  // namespace lantern
