#pragma once
// The strategy holder (celue: strategy): the remote configuration the game is steered by, and the
// values the running game reads from it.
//
// When a configuration is accepted, init() derives the strategies once: the player's country (and
// the country groups it falls in), the profile of prices and coins (pay user or not), the free-coin
// video values (chelue), the released level count, and the test groups, which are drawn from the
// engine's one generator the first time the country is stored and kept in the preferences store
// for good. Everything else is read on demand: hint and definition prices, the coins of a
// special word's stars, the rating prompt, the gap between full-screen ads, the reminders.
//
// Without a configuration every reader falls back to the built-in profile below and says so once
// in the log; the game never stops for want of one. A configuration's lists may be short or empty
// and its dates may be no dates: every read stays in range, takes the nearest entry (or a logged
// default) and treats a broken date or number as absent.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/config_beans.h"

namespace lantern {

class NewCelue {
 public:
  static NewCelue single;

  // The text asset shipped with the game.
  static constexpr const char* kShippedConfig = "Config/BeanConfig";
  // The level count a first run records as "already seen" and falls back to without a release.
  static constexpr int kBaseEnglishLevels = 1915;
  // Coins of a special word when no entry of the list matches.
  static constexpr int kDefaultSpewCoin = 2;
  // Every configured price, coin amount and count is read within 0..kMaxConfiguredAmount: far
  // above any real one, and far enough below the int range that no sum of them wraps.
  static constexpr int kMaxConfiguredAmount = 100000;
  // Coins of a letter hint on a three-letter word.
  static constexpr int kThreeLetterHintCoins = 150;
  // The gap rule when no full-screen test is stored: always 10 s past it.
  static constexpr int kNoGapRule = 10;

  // The accepted configuration; none until one parsed with its "Update" and "Strategies".
  std::optional<ConfigClass> config;
  // The player's country code, lower case; "" until known (and on a phone with no network).
  std::string contry;
  // The country is in the pay group / in the review group of entry 0.
  bool ContryA = false;
  bool RateA = false;
  // Which Review.TypeArr entry applies to this player (0, 1 or 2).
  int Rtype = 0;
  // The profile in use: the no-pay-user one until the strategies say otherwise.
  lantern::Usertype Usertype;
  // Whole seconds since start-up at the last full-screen ad (the ad policy writes it).
  static inline int adsTime = 0;
  // Minimum seconds between full-screen ads; -1 until read.
  int leveltime = -1;
  // The smallest day number of a gift reminder.
  static inline int giftday = 7;

  // Schedules one reminder: day number, seconds from now, text. Set by the reminders; without it
  // a reminder is only logged.
  static inline std::function<void(int, double, const std::string&)> notice;
  // The word a reminder may mention (tuisong.tui_word), when one is set.
  static inline std::function<std::optional<std::string>()> noticeWord;
  // A localised text by key ("Ratetext0", "tuisong1"); set by the start-up to the text service.
  static inline std::function<std::string(const std::string&)> localText;
  // Whole seconds since start-up; the engine's time unless a test sets it.
  static inline std::function<int()> secondsSinceStart;

  // Parses a configuration text. None (with the cause in *error) when it is not JSON, lacks
  // "Update" or "Strategies", or a field has the wrong kind.
  static std::optional<ConfigClass> parse(std::string_view json, std::string* error);
  // Accepts a configuration text: when it parses, config is replaced and init() runs. Otherwise
  // nothing changes (logged). Returns whether it was accepted.
  bool SetUpdateConfig(std::string_view json);
  // Accepts the shipped copy. False (logged) when it is missing or broken.
  bool readShipped();

  // Derives every strategy from config (see above), reads the level content and starts the ad
  // service.
  void init();

  // "HintPrice" when stored (the hint-price test), else the profile's price.
  int GethintPrice() const;
  // Coins of a letter hint on a word of n letters: 150 for 3 (and shorter), else entry n - 4 of
  // the profile's list; past its end the last entry.
  int GetLetterHintsCoins(int n) const;
  // The letter hint is offered: from level index 30 on, and not again at "MulHintLevel1_0".
  bool MulActive() const;
  // Price of the meaning of a word with this many letters: entry n of the profile's list; past
  // its end the last entry.
  int GetDefinition(int wordlenth) const;
  // The meaning hint's price, within 0..kMaxMeaningHintPrice, and the first level index that
  // offers it (the profile's level, counted from 1, within 1..kMaxMeaningHintLevel, less one).
  // A value below the range is logged once and the default is used; one above it stops at the
  // top (logged once).
  static constexpr int kMaxMeaningHintPrice = 10000;
  static constexpr int kMaxMeaningHintLevel = 100000;
  int GetMeaningHintPrice() const;
  int GetMeaningHintLevel() const;
  // The starting gift.
  int GetInitCoins() const;
  // Coins for solving the daily puzzle: the configuration's, within 0 to kMaxDailyPuzzleCoins
  // (a value outside is logged once and clamped); kDefaultDailyPuzzleCoins without one.
  int dailyPuzzleCoins() const;
  static constexpr int kDefaultDailyPuzzleCoins = 25;
  static constexpr int kMaxDailyPuzzleCoins = 1000;
  // Coins per star of the special word of ShareClass::level: the first list entry whose Level is
  // above the level; kDefaultSpewCoin when none. The test list applies while the test is on for
  // this country and today lies in its dates.
  int getSpewCoin() const;
  // The rating type to offer after ShareClass::level, or -1 (already rated, no entry for the
  // next level, or a rating already asked at a later level).
  int getRtype() const;
  // Rating prompt n ("" when there is none).
  std::string getRcontent(int n) const;
  // Seconds past the minimum gap since the last full-screen ad (negative: too early).
  int ScreenAdsinterval();
  // Schedules the reminders of Notification.BarDays at 20:00 local time on those days.
  void sentNotice();
  // The reminder text for that day ("" when no entry lists it).
  std::string getNoticeContent(int day);

  // Records the released English level count n: raises "MaxEnglishLevels" when n is above it
  // (keeping the old count in "BeforeExtandMaxEnglishLevels" and forgetting "NewLevelsNoticed"),
  // and on a first run stores n (kBaseEnglishLevels when n <= 0) with kBaseEnglishLevels as the
  // count seen before.
  static void initEnableEnglishLevels(int n);

  // Back to the state of a fresh start.
  static void reset();

  // init() is deriveStrategies(), the content and the ad service, then deriveAfterContent().
  // Country, groups, profile and free-coin videos:
  void deriveStrategies();
  // Released levels and the ad-icon test:
  void deriveAfterContent();
  // Their steps, in their order (public for tests).
  void isContryA();
  void puanduanUsertype();
  void initReviewType();
  void initVedio();
  void init5_5jiliADIconTest();
  // The test groups, drawn once, when the country is first stored.
  void initTestScreen();
  void initTestVideo();
  void HintV5_5Test();

 private:
  const std::vector<SpecialWorditemBean>* spewList() const;
};

// Whether `code` is in a list of country codes (lower-cased containment, as the configuration
// writes them: "us,ca,gb" or "usca"). An empty code is contained in every list.
bool countryIn(std::string_view list, std::string_view code);
// The same, with "1" (exactly) meaning every country.
bool countryInOrAll(std::string_view list, std::string_view code);

// A short date (M/d/yyyy, years 1..9999) as a day count since 1970-01-01, or none.
std::optional<long> parseShortDate(std::string_view date);
// A whole number written in a string (surrounding blanks allowed), or none.
std::optional<int> parseInt(std::string_view text);

}  // namespace lantern
