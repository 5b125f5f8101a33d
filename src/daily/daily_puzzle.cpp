/*
 * Chooses a level for each day, keeps solved days, streaks and owed coins in the preferences, and
 * prepares the level screen to play the puzzle. Days are whole numbers counted from 1970-01-01,
 * and today() supplies the current one without going back behind the last day saved. enterMode()
 * installs a LevelMode whose solved callback books the result through recordSolved() and whose
 * finished callback opens the card. The card then pays what rewardOwed() reports.
 */
#include "daily/daily_puzzle.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <numeric>

#include "ads/new_celue.h"
#include "analytics/flurry_manager.h"
#include "platform/core/engine.h"
#include "platform/platform.h"
#include "platform/store/preferences.h"
#include "platform/ui/screens.h"
#include "shell/home/theme_start.h"
#include "shell/language_service.h"
#include "shell/tuisong.h"
#include "state/play_record.h"
#include "state/letters.h"
#include "state/level_mode.h"
#include "state/read_puzzle.h"
#include "state/state_prefs.h"
#include "state/wall_clock.h"

namespace lantern {

namespace {

using namespace std::chrono;

// These names are part of the save: changing one loses sight of the progress stored under it.
constexpr const char* kLastSeenKey = "DailyLastSeen";
constexpr const char* kFirstDayKey = "DailyFirstDay";
constexpr const char* kLastSolvedKey = "DailyLastSolved";
constexpr const char* kStreakKey = "DailyStreak";
constexpr const char* kBestKey = "DailyBest";
constexpr const char* kRecordDayKey = "DailyRecordDay";
constexpr const char* kOwedKey = "DailyRewardOwed";
// The last day a saved day may name: 9999-12-31.
constexpr long kLastDay = 2932896;

// One key per month, holding a bit per solved day; January 2027 is "DailyMonth202701".
std::string monthKey(int year, int month) { return fmt::format("DailyMonth{:04}{:02}", year, month); }

// A saved day number, or none when absent, of another type or no day the game could have seen.
std::optional<long> savedDay(const char* key) {
  const std::optional<int> v = savedInt(key);
  if (!v) {
    // savedInt() gives none here although the key may exist, so hasKey() separates a broken value
    // from a plain absence, which needs no warning.
    if (statePrefs().hasKey(key)) spdlog::warn("[DailyPuzzle]: \"{}\" is not a whole number; ignored", key);
    return std::nullopt;
  }
  if (*v < 0 || *v > kLastDay) {
    spdlog::warn("[DailyPuzzle]: \"{}\" holds {}, no day; ignored", key, *v);
    return std::nullopt;
  }
  return *v;
}

// A saved count, 0 when absent, broken or negative.
int savedCount(const char* key) {
  const std::optional<int> v = savedInt(key);
  if (!v || *v < 0) {
    if (statePrefs().hasKey(key)) spdlog::warn("[DailyPuzzle]: \"{}\" is no count; 0 is used", key);
    return 0;
  }
  return *v;
}

year_month_day ymd(long day) { return year_month_day{sys_days{days{day}}}; }

}  // namespace

// Collects the indexes of the usable levels in content order. Positions in this list decide each
// day's puzzle, so adding or removing a level, or changing the letter limits, can move the puzzles
// of other days too.
std::vector<int> DailyPuzzle::pool() {
  std::vector<int> out;
  const std::vector<std::string>& lines = ReadPuzzle::levelword;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.find('-') == std::string::npos) continue;
    const std::size_t n = letterCount(ReadPuzzle::lettersOf(line));
    if (n < static_cast<std::size_t>(kMinLetters) || n > static_cast<std::size_t>(kMaxLetters)) continue;
    if (ReadPuzzle::problemOf(static_cast<int>(i)) != LevelProblem::None) continue;
    out.push_back(static_cast<int>(i));
  }
  return out;
}

// Starts near 0.618 of n and goes up until it shares no factor with n, so that steps of this size
// visit every position before one repeats. For n = 10 it tries 6, which shares 2, and settles on
// 7.
long DailyPuzzle::stride(long n) {
  if (n <= 1) return 1;
  long a = std::max(1L, static_cast<long>(0.618034 * static_cast<double>(n)));
  while (std::gcd(a, n) != 1) ++a;
  return a;
}

int DailyPuzzle::levelForDay(long day, const std::vector<int>& pool) {
  if (pool.empty()) return -1;
  const long n = static_cast<long>(pool.size());
  const long a = stride(n);
  // Days before 1970 (a clock gone wrong) still land in the pool.
  long pos = ((a % n) * (day % n) + 11) % n;
  // The remainder keeps the sign of the dividend: day -5 in that pool gives -24 % 10 = -4, which
  // becomes 6.
  if (pos < 0) pos += n;
  return pool[static_cast<std::size_t>(pos)];
}

long DailyPuzzle::today() {
  const long real = WallClock::dayNumber(WallClock::now());
  const std::optional<long> seen = savedDay(kLastSeenKey);
  // The saved day wins over an earlier clock, so setting the clock back does not bring back an old
  // puzzle. It holds until the clock passes it.
  if (seen && *seen >= real) {
    if (*seen > real) spdlog::info("[DailyPuzzle]: the clock is behind the last day seen ({}); {} counts", isoDate(real), isoDate(*seen));
    return *seen;
  }
  statePrefs().setInt(kLastSeenKey, static_cast<int>(real));
  return real;
}

std::string DailyPuzzle::isoDate(long day) {
  const year_month_day d = ymd(day);
  return fmt::format("{:04}-{:02}-{:02}", static_cast<int>(d.year()), static_cast<unsigned>(d.month()),
                     static_cast<unsigned>(d.day()));
}

std::optional<long> DailyPuzzle::parseIsoDate(const std::string& text) {
  int y = 0;
  unsigned m = 0, d = 0;
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  // With the digits checked first, the stoi calls below cannot throw.
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
  }
  y = std::stoi(text.substr(0, 4));
  m = static_cast<unsigned>(std::stoi(text.substr(5, 2)));
  d = static_cast<unsigned>(std::stoi(text.substr(8, 2)));
  const year_month_day date{year{y}, month{m}, day{d}};
  // ok() refuses days the calendar lacks, such as 2027-02-29, and the year check keeps the result
  // from being negative.
  if (!date.ok() || y < 1970) return std::nullopt;
  return sys_days{date}.time_since_epoch().count();
}

int DailyPuzzle::yearOf(long day) { return static_cast<int>(ymd(day).year()); }
int DailyPuzzle::monthOf(long day) { return static_cast<int>(static_cast<unsigned>(ymd(day).month())); }
int DailyPuzzle::dayOfMonth(long day) { return static_cast<int>(static_cast<unsigned>(ymd(day).day())); }
// Sunday is 0 and Saturday 6, which the calendar uses directly as its count of leading blank
// cells.
int DailyPuzzle::weekday(long day) {
  return static_cast<int>(std::chrono::weekday{sys_days{days{day}}}.c_encoding());
}

long DailyPuzzle::firstOfMonth(int y, int m) {
  return sys_days{year{y} / month{static_cast<unsigned>(m)} / 1}.time_since_epoch().count();
}

int DailyPuzzle::daysInMonth(int y, int m) {
  // The library's last day of the month takes care of leap years: February 2028 gives 29.
  const year_month_day_last last{year{y} / month{static_cast<unsigned>(m)} / std::chrono::last};
  return static_cast<int>(static_cast<unsigned>(last.day()));
}

// Bit 0 is day 1 and bit 30 is day 31, so a full month fits in an int without touching the sign
// bit. A month with nothing saved reads as 0.
int DailyPuzzle::monthBits(int y, int m) {
  const std::optional<int> bits = savedInt(monthKey(y, m));
  return bits ? *bits : 0;
}

bool DailyPuzzle::solvedOn(long day) {
  return (monthBits(yearOf(day), monthOf(day)) >> (dayOfMonth(day) - 1)) & 1;
}

int DailyPuzzle::streakOn(long day) {
  const std::optional<long> last = savedDay(kLastSolvedKey);
  // A last solve on the day before still counts, as the day itself is not over: for day 100, a
  // last solve on 99 keeps the streak and one on 98 gives 0. The stored count is left alone; the
  // next recordSolved() restarts it.
  if (!last || *last < day - 1) return 0;
  return savedCount(kStreakKey);
}

int DailyPuzzle::best() { return savedCount(kBestKey); }

std::optional<long> DailyPuzzle::firstDay() { return savedDay(kFirstDayKey); }

int DailyPuzzle::rewardOwed() { return savedCount(kOwedKey); }

int DailyPuzzle::recordSolved(long day, int coins) {
  // A day is booked once; a second call changes nothing and adds no coins.
  if (solvedOn(day)) return 0;
  Preferences& prefs = statePrefs();
  Preferences::Batch books(prefs);
  const int y = yearOf(day), m = monthOf(day);
  prefs.setInt(monthKey(y, m), monthBits(y, m) | (1 << (dayOfMonth(day) - 1)));
  // Read before the key is overwritten below, since the streak depends on the previous solve. With
  // a streak of 4 and day 100, a last solve on 99 gives 5, on 97 gives 1, and on 101 leaves 4.
  const std::optional<long> last = savedDay(kLastSolvedKey);
  int streak = savedCount(kStreakKey);
  if (last && *last == day - 1) {
    streak = countUp(streak, 1);
  } else if (!last || *last < day - 1) {
    streak = 1;
  }
  // A solve of a day before the last one solved (that day's puzzle finished late) extends
  // nothing.
  if (!last || day > *last) prefs.setInt(kLastSolvedKey, static_cast<int>(day));
  prefs.setInt(kStreakKey, streak);
  if (streak > best()) prefs.setInt(kBestKey, streak);
  // The first day may already be set by enterMode(); it moves only backwards, to keep this month
  // within the calendar's reach.
  if (!firstDay() || day < *firstDay()) prefs.setInt(kFirstDayKey, static_cast<int>(day));
  const int paid = std::max(0, coins);
  // Added to what is still owed, so a reward whose card was not shown is paid along with this one.
  prefs.setInt(kOwedKey, countUp(rewardOwed(), paid));
  spdlog::info("[DailyPuzzle]: {} solved, streak {}, {} coins", isoDate(day), streak, paid);
  FlurryManager::LogEvent("DailyPuzzle", FlurryManager::GetDictionary("streak", streak));
  // Fired after the writes above but with the batch still open, as it lasts to the end of the
  // method.
  PlayRecord::dailySolved.fire();
  return paid;
}

int DailyPuzzle::todayLevel() { return levelForDay(today(), pool()); }

std::string DailyPuzzle::lettersOf(int level) {
  if (level < 0 || level >= static_cast<int>(ReadPuzzle::levelword.size())) return "";
  return std::string(ReadPuzzle::lettersOf(ReadPuzzle::levelword[static_cast<std::size_t>(level)]));
}

bool DailyPuzzle::enterMode() {
  const long day = today();
  const int level = levelForDay(day, pool());
  if (level < 0) {
    spdlog::error("[DailyPuzzle]: the content has no level of {} to {} letters; no daily puzzle",
                  kMinLetters, kMaxLetters);
    return false;
  }
  Preferences& prefs = statePrefs();
  {
    Preferences::Batch batch(prefs);
    // Reopening the same day's puzzle keeps its record, so a half-finished board can be continued.
    const std::optional<long> recordDay = savedDay(kRecordDayKey);
    if (!recordDay || *recordDay != day) {
      // Another day's puzzle is simply that day's: its record goes.
      for (const char* key : {kRecordKey, kBonusWordsKey, kKeyToolKey, kLetterHintKey, kKeyOrderKey}) prefs.deleteKey(key);
      prefs.setInt(kRecordDayKey, static_cast<int>(day));
    }
    // Starting a puzzle is enough to set the first day, even if it is not solved.
    if (!firstDay()) prefs.setInt(kFirstDayKey, static_cast<int>(day));
  }
  LevelMode mode;
  mode.level = level;
  // "Daily Jan 3": short enough for the title's place beside the coin counter.
  static const char* const kShort[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const int m = monthOf(day);
  const std::string when =
      LanguageService::Instance().GetStringByKey(fmt::format("MonthShort{}", m), kShort[m - 1]) + " " +
      std::to_string(dayOfMonth(day));
  mode.title = fmt::format(fmt::runtime(LanguageService::Instance().GetStringByKey("DailyPuzzleTitle", "Daily {0}")), when);
  mode.recordKey = kRecordKey;
  mode.bonusWordsKey = kBonusWordsKey;
  mode.keyToolKey = kKeyToolKey;
  mode.letterHintKey = kLetterHintKey;
  mode.keyOrderKey = kKeyOrderKey;
  // The day is captured by value, so a puzzle entered before midnight and solved after it is
  // booked on its own day.
  mode.solved = [day](const std::vector<std::string>&) {
    Preferences& p = statePrefs();
    Preferences::Batch batch(p);
    p.deleteKey(kRecordKey);
    recordSolved(day, NewCelue::single.dailyPuzzleCoins());
  };
  mode.finished = [] {
    // openCard is filled in by wireDaily(); calling it empty would throw.
    if (openCard) openCard();
  };
  // The card reads this to show the day that was played rather than the day it opens on.
  modeDay_ = day;
  setLevelMode(std::move(mode));
  spdlog::info("[DailyPuzzle]: {} plays level {} ({})", isoDate(day), level + 1, lettersOf(level));
  return true;
}

bool DailyPuzzle::play() {
  // The mode must be in place before the level screen opens, by either route below.
  if (!enterMode()) return false;
  if (Theme_start* home = Theme_start::single.get()) {
    home->openLevelScreen();
    return true;
  }
  ScreenManager* screens = platform().screens;
  if (!screens) return false;
  return screens->load("Game_0");
}

bool DailyPuzzle::remind() {
  const long day = today();
  if (solvedOn(day) || levelForDay(day, pool()) < 0) return false;
  const std::time_t now = std::chrono::system_clock::to_time_t(WallClock::now());
  std::tm local{};
  localtime_r(&now, &local);
  // Only the real today: a clock set back has no evening of the day it shows.
  if (WallClock::dayNumber(WallClock::now()) != day) return false;
  // Seconds from the local time to the reminder hour: were that hour 19, 17:30 would give 68400 -
  // 63000 = 5400. Zero or less means the hour has come, and no notice is set.
  const long seconds = kReminderHour * 3600L - (local.tm_hour * 3600L + local.tm_min * 60L + local.tm_sec);
  if (seconds <= 0) return false;
  tuisong::notice(-1, static_cast<double>(seconds),
                  LanguageService::Instance().GetStringByKey("DailyReminder", "Today's daily puzzle is waiting for you."));
  return true;
}

// -1 means no day is being played; dailyCard::start() then falls back to today().
void DailyPuzzle::reset() { modeDay_ = -1; }

namespace {
// The initializer runs during static initialization, so the reset is hooked to the engine without
// a call from wireDaily().
const bool kResetWithEngine = [] {
  Engine::onReset([] { DailyPuzzle::reset(); });
  return true;
}();
}  // namespace

}  // namespace lantern
