/*
 * Turns an accepted configuration into the prices, coins, groups and limits the game reads. A
 * configuration text is parsed, stored in config and passed to init(), which derives the country
 * first, then the pay-user flag and review group, then the profile and free-coin video values.
 * Results live partly in the single NewCelue and partly in chelue's shared values, while the test
 * choices and the country persist in the preferences store. The getters compute on demand from the
 * profile, the store and ShareClass::level, and pass configured numbers through range checks
 * before returning them.
 */
#include "ads/new_celue.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <variant>

#include "ads/ad.h"
#include "ads/celue_text.h"
#include "ads/chelue.h"
#include "platform/core/engine.h"
#include "platform/device/device.h"
#include "platform/platform.h"
#include "platform/res/resources.h"
#include "platform/store/preferences.h"
#include "state/read_puzzle.h"
#include "state/share_class.h"
#include "state/state_prefs.h"

namespace lantern {

using celue::clampInt;
using celue::daysFromCivil;
using celue::lower;
using celue::splitCommas;
using celue::today;
using celue::trim;

NewCelue NewCelue::single;

namespace {

// Registered during static initialisation for its side effect alone: an engine reset then also
// clears this file's state. The variable is never read, hence maybe_unused.
[[maybe_unused]] const SubscriptionId kResetHook = Engine::onReset([] { NewCelue::reset(); });

// The built-in profile: what a reader falls back to when the configuration has no value.
const Usertype kBuiltInProfile{};

void logNoConfigOnce(const char* what) {
  // One flag serves all callers, so only the first reader that finds no configuration is named in
  // the log.
  static bool logged = false;
  if (logged) return;
  logged = true;
  spdlog::warn("[NewCelue]: no configuration accepted; {} uses the built-in profile", what);
}

// A price, a number of coins or a count from outside: a negative one would pay the player for
// buying (or take coins for a gift), so it gives `fallback`; one past kMaxConfiguredAmount (a
// configured 2147483647 would wrap every sum it meets) is held there. A log line once per kind.
int amount(int value, int fallback, const char* what) {
  // Keyed by the name in `what`, so a warning about one setting does not silence the first warning
  // about another.
  static std::set<std::string> logged;
  // With the limit at 100000, a configured 250000 comes back as 100000, while -5 comes back as
  // `fallback`. The fallback is returned unchecked, so callers must pass one that is already in
  // range.
  if (value > NewCelue::kMaxConfiguredAmount) {
    if (logged.insert(what).second) {
      spdlog::warn("[NewCelue]: {} of {} is past {}; {} is used", what, value,
                   NewCelue::kMaxConfiguredAmount, NewCelue::kMaxConfiguredAmount);
    }
    return NewCelue::kMaxConfiguredAmount;
  }
  if (value >= 0) return value;
  if (logged.insert(what).second) {
    spdlog::warn("[NewCelue]: {} of {} is negative; {} is used", what, value, fallback);
  }
  return fallback;
}

// A saved whole number, or none when the key is missing or holds another kind of value.
std::optional<int> storedInt(const char* key) {
  const std::optional<Preferences::Value> v = statePrefs().get(key);
  if (!v) return std::nullopt;
  if (const int* i = std::get_if<int>(&*v)) return *i;
  static std::set<std::string> logged;
  if (logged.insert(key).second) {
    spdlog::warn("[NewCelue]: the saved \"{}\" is not a whole number; it counts as absent", key);
  }
  return std::nullopt;
}

// A profile list read at `index`, kept inside the list: past its end the last entry, before its
// start the first; the built-in list when the configuration's is empty.
int entryOrLast(const std::vector<int>& list, const std::vector<int>& builtIn, long index,
                const char* what) {
  // A pointer, so that the built-in list can take over without copying either list. The built-in
  // list must not be empty: its last index would be -1, and the clamp below needs an upper bound
  // of at least 0.
  const std::vector<int>* use = &list;
  if (list.empty()) {
    static bool logged = false;
    if (!logged) {
      logged = true;
      spdlog::warn("[NewCelue]: the configuration's {} list is empty; the built-in one is used",
                   what);
    }
    use = &builtIn;
  }
  const long last = static_cast<long>(use->size()) - 1;
  const long builtInLast = static_cast<long>(builtIn.size()) - 1;
  // The two lists are clamped separately because their lengths may differ. With four entries,
  // index 5 reads entry 3 and index -1 reads entry 0. A negative entry is replaced by the built-in
  // price for the same index, not by a neighbour from the configured list.
  return amount((*use)[static_cast<std::size_t>(std::clamp(index, 0L, last))],
                builtIn[static_cast<std::size_t>(std::clamp(index, 0L, builtInLast))], what);
}

}  // namespace

bool countryIn(std::string_view list, std::string_view code) {
  return lower(list).find(lower(code)) != std::string::npos;
}

bool countryInOrAll(std::string_view list, std::string_view code) {
  return list == "1" || countryIn(list, code);
}

// Reads month, day and year in that order, so "1/2/2024" is the second of January. Blanks are
// trimmed only at the two ends; one beside a slash makes the date invalid, since from_chars skips
// no whitespace.
std::optional<long> parseShortDate(std::string_view date) {
  date = trim(date);
  int part[3] = {0, 0, 0};
  const char* p = date.data();
  const char* end = date.data() + date.size();
  for (int i = 0; i < 3; ++i) {
    auto [next, ec] = std::from_chars(p, end, part[i]);
    if (ec != std::errc() || next == p) return std::nullopt;
    p = next;
    if (i < 2) {
      if (p == end || *p != '/') return std::nullopt;
      ++p;
    }
  }
  // Anything left after the year, such as a time of day, rejects the whole text.
  if (p != end) return std::nullopt;
  const int m = part[0], d = part[1], y = part[2];
  // from_chars accepts a minus sign, so this range check is also what keeps negative parts away
  // from the unsigned casts below.
  if (m < 1 || m > 12 || d < 1 || d > 31 || y < 1 || y > 9999) return std::nullopt;
  return daysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d));
}

std::optional<int> parseInt(std::string_view text) {
  text = trim(text);
  // from_chars does not accept a leading plus sign, so it is removed first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  auto [next, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Requiring the parse to end at the end of the text rejects "12a", which from_chars alone would
  // read as 12. A number too large for an int gives an error code and so counts as none.
  if (ec != std::errc() || next != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

int chelue::dayanz() {
  const std::string installed = statePrefs().getString("FirstInstallationDate");
  const std::optional<long> from = parseShortDate(installed);
  if (!from) {
    static bool logged = false;
    if (!logged) {
      logged = true;
      spdlog::warn("[chelue]: the install date \"{}\" is not a date; the player counts as new",
                   installed);
    }
    return 0;
  }
  // A clock set back before the install day counts as the install day.
  return static_cast<int>(std::clamp(today() - *from, 0L, static_cast<long>(INT_MAX)));
}

bool NewCelue::SetUpdateConfig(std::string_view text) {
  std::string error;
  // Parsed into a local first, so a rejected text leaves the current config and everything derived
  // from it untouched.
  std::optional<ConfigClass> parsed = parse(text, &error);
  if (!parsed) {
    spdlog::warn("[NewCelue]: configuration ignored: {}", error);
    return false;
  }
  // Must come before init(), which reads the strategies out of config.
  config = std::move(parsed);
  init();
  return true;
}

bool NewCelue::readShipped() {
  const Resources* resources = platform().resources;
  std::optional<std::string> text = resources ? resources->readText(kShippedConfig) : std::nullopt;
  if (!text) {
    spdlog::error("[NewCelue]: the shipped configuration {} cannot be read", kShippedConfig);
    return false;
  }
  return SetUpdateConfig(*text);
}

void NewCelue::init() {
  if (!config) {
    logNoConfigOnce("init");
    return;
  }
  // Runs before the content and the ad service start, so the country, profile and chelue values
  // are already set when they do.
  deriveStrategies();
  ReadPuzzle::init();
  AD::ad.init();
  deriveAfterContent();
  spdlog::info("[NewCelue]: strategies for country \"{}\": {} profile, review group {}", contry,
               chelue::usertype ? "pay-user" : "no-pay-user", Rtype);
}

void NewCelue::deriveStrategies() {
  if (!config) return;
  // The order matters: isContryA() sets contry and ContryA, which the next two steps read;
  // puanduanUsertype() sets chelue::usertype, which picks the profile here and the video list in
  // initVedio().
  isContryA();
  puanduanUsertype();
  initReviewType();
  Usertype = chelue::usertype ? config->Strategies.User_type.Pay_User
                              : config->Strategies.User_type.NoPay_User;
  initVedio();
}

void NewCelue::deriveAfterContent() {
  if (!config) return;
  initEnableEnglishLevels(config->Strategies.Level_English_enable_NEW);
  init5_5jiliADIconTest();
}

void NewCelue::isContryA() {
  Preferences& prefs = statePrefs();
  if (!prefs.hasKey("UserCountry")) {
    const DeviceServices* device = platform().device;
    const std::string code = lower(trim(device ? device->networkCountryCode() : std::string()));
    // Stored even when empty, so the presence of the key marks that the device has been asked.
    // Later starts skip this block, and with it the drawing of test groups.
    prefs.setString("UserCountry", code);
    if (!code.empty()) {
      contry = code;
      initTestScreen();
      initTestVideo();
      HintV5_5Test();
    } else {
      spdlog::info("[NewCelue]: no network country; no test group is drawn");
    }
  }
  contry = prefs.getString("UserCountry");
  const StrategyBean& s = config->Strategies;
  // An empty code is contained in every list, so without this branch a player of unknown country
  // would land in both the pay group and the review group.
  if (contry.empty()) {
    ContryA = false;
    RateA = false;
  } else {
    ContryA = countryIn(s.Video.PayCountry, contry);
    RateA = !s.Review.TypeArr.empty() && countryIn(s.Review.TypeArr[0].Country, contry);
  }
}

void NewCelue::puanduanUsertype() {
  const int finished = statePrefs().getInt(ShareClass::FinishLevel.allStr()[English]);
  // Both limits are inclusive: with an install date of today the day count is 0, so the pay
  // profile can last from day 0 through day 15. All three conditions must hold.
  chelue::usertype =
      finished <= config->Strategies.Video.LevelReach && chelue::dayanz() <= 15 && ContryA;
}

void NewCelue::initReviewType() {
  const std::vector<ReviewItemBean>& types = config->Strategies.Review.TypeArr;
  const std::string group = types.empty() ? std::string() : types[0].Country;
  // Entry 0 wins over the pay group when a country is in both. With no review entries the group is
  // empty, a known country gets 1 or 2, and getRtype() then finds no such entry and offers
  // nothing.
  if (countryIn(group, contry)) {
    Rtype = 0;
  } else {
    Rtype = ContryA ? 1 : 2;
  }
}

void NewCelue::initVedio() {
  Preferences& prefs = statePrefs();
  // Stored test values take precedence over the configuration. Each one that is missing, of
  // another type or negative leaves the current chelue value as it was.
  if (prefs.hasKey("VideoADNum1_0")) {
    chelue::freetime = amount(storedInt("VideoADTimeInterval1_0").value_or(chelue::freetime),
                              chelue::freetime, "VideoADTimeInterval1_0");
    chelue::freenumb = amount(storedInt("VideoADTime1_0").value_or(chelue::freenumb),
                              chelue::freenumb, "VideoADTime1_0");
    chelue::freecoin = amount(storedInt("VideoADCoins1_0").value_or(chelue::freecoin),
                              chelue::freecoin, "VideoADCoins1_0");
    return;
  }
  const VideoBean& v = config->Strategies.Video;
  const int d = chelue::dayanz();
  const std::vector<VideoitemBean>* list = nullptr;
  if (chelue::usertype) {
    // A saved "IncentiveCoins" overrides the configured amount, for pay users only.
    const int coins = storedInt("IncentiveCoins").value_or(v.Paycoin);
    chelue::freecoin = amount(coins, chelue::freecoin, "the free-coin video's coins");
    list = &v.Pay;
  } else {
    chelue::freecoin = amount(v.NoPaycoin, chelue::freecoin, "NoPaycoin");
    list = &v.NoPay;
  }
  for (const VideoitemBean& item : *list) {
    // Days is an exclusive upper bound and the first match wins, so the entries need ascending
    // Days. With entries of 3 and 7, day 2 takes the first and day 3 the second; from day 7 on
    // nothing matches, and the interval and count keep their present values.
    if (item.Days > d) {
      chelue::freetime = amount(item.Time_Interval, chelue::freetime, "Time_Interval");
      chelue::freenumb = amount(item.Times, chelue::freenumb, "Times");
      return;
    }
  }
}

int NewCelue::GethintPrice() const {
  // A negative stored price falls back to the profile's price, which is itself checked against the
  // built-in one.
  if (const std::optional<int> tested = storedInt("HintPrice")) {
    return amount(*tested, amount(Usertype.Hint_Price, kBuiltInProfile.Hint_Price, "Hint_Price"),
                  "HintPrice");
  }
  if (!config) logNoConfigOnce("the hint price");
  return amount(Usertype.Hint_Price, kBuiltInProfile.Hint_Price, "Hint_Price");
}

int NewCelue::GetLetterHintsCoins(int n) const {
  if (n <= 3) return kThreeLetterHintCoins;
  if (!config) logNoConfigOnce("the letter-hint coins");
  // The list starts at four-letter words: n = 4 reads entry 0 and n = 7 reads entry 3.
  return entryOrLast(Usertype.LetterHints_Coins4_7, kBuiltInProfile.LetterHints_Coins4_7,
                     static_cast<long>(n) - 4, "LetterHints_Coins4_7");
}

bool NewCelue::MulActive() const {
  return ShareClass::level >= 30 && ShareClass::level != statePrefs().getInt("MulHintLevel1_0");
}

int NewCelue::GetDefinition(int wordlenth) const {
  if (!config) logNoConfigOnce("the definition prices");
  return entryOrLast(Usertype.Definition0_7, kBuiltInProfile.Definition0_7, wordlenth,
                     "Definition0_7");
}

namespace {
// A configured number for the meaning hint: a negative one is a mistake and gives the default;
// one above `hi` stops there. Either is logged once.
int meaningHintNumber(int value, int fallback, int lo, int hi, const char* what) {
  int v = value;
  // Both tests look at the original value, so the fallback is not checked against the range. For
  // the level, whose range is 1 to 100000, 0 gives the built-in level and 200000 gives 100000.
  if (value < lo) v = fallback;
  if (value > hi) v = hi;
  if (v != value) {
    static std::set<std::string> logged;
    if (logged.insert(what).second) {
      spdlog::warn("[NewCelue]: {} of {} is outside {}..{}; {} is used", what, value, lo, hi, v);
    }
  }
  return v;
}
}  // namespace

int NewCelue::GetMeaningHintPrice() const {
  return meaningHintNumber(Usertype.MeaningHint_Price, kBuiltInProfile.MeaningHint_Price, 0,
                           kMaxMeaningHintPrice, "MeaningHint_Price");
}

int NewCelue::GetMeaningHintLevel() const {
  // The configuration counts levels from 1 and the game from 0, so a configured 1 becomes index 0.
  // The lower bound of 1 on the configured value keeps it from turning into -1.
  return meaningHintNumber(Usertype.MeaningHint_Level, kBuiltInProfile.MeaningHint_Level, 1,
                           kMaxMeaningHintLevel, "MeaningHint_Level") -
         1;
}

int NewCelue::GetInitCoins() const {
  if (!config) logNoConfigOnce("the starting coins");
  return amount(Usertype.Init_Coins, kBuiltInProfile.Init_Coins, "Init_Coins");
}

// The pointer returned refers into config, so it must not be kept across SetUpdateConfig() or
// reset(), which replace it.
const std::vector<SpecialWorditemBean>* NewCelue::spewList() const {
  if (!config) return nullptr;
  const SpecialWordBean& sw = config->Strategies.SpecialWord;
  // A TestCountry of "x" in either case switches the test off, even for a country code that
  // contains that letter.
  if (lower(sw.TestCountry) != "x" && countryIn(sw.TestCountry, contry)) {
    const std::size_t dash = sw.TestTime.find('-');
    if (dash != std::string::npos) {
      const auto from = parseShortDate(std::string_view(sw.TestTime).substr(0, dash));
      const auto to = parseShortDate(std::string_view(sw.TestTime).substr(dash + 1));
      const long now = today();
      // Both end dates count as test days. Slash dates hold no dash themselves, so the first dash
      // is the separator between the two.
      if (from && to && *from <= now && now <= *to) return &sw.Test;
      if (!from || !to) {
        static bool logged = false;
        if (!logged) {
          logged = true;
          spdlog::warn(
              "[NewCelue]: special-word test dates \"{}\" are not two dates; the test "
              "is off",
              sw.TestTime);
        }
      }
    }
  }
  return &sw.Set;
}

int NewCelue::dailyPuzzleCoins() const {
  if (!config) return kDefaultDailyPuzzleCoins;
  const int coins = config->Strategies.Daily_Puzzle_Coins;
  // Unlike amount(), a negative value becomes 0 rather than the default: -5 gives 0 and 5000 gives
  // 1000.
  const int clamped = std::clamp(coins, 0, kMaxDailyPuzzleCoins);
  if (clamped != coins) {
    static bool logged = false;
    if (!logged) {
      logged = true;
      spdlog::warn("[NewCelue]: Daily_Puzzle_Coins of {} is outside 0 to {}; {} is used", coins,
                   kMaxDailyPuzzleCoins, clamped);
    }
  }
  return clamped;
}

int NewCelue::getSpewCoin() const {
  const std::vector<SpecialWorditemBean>* list = spewList();
  if (!list) {
    logNoConfigOnce("the special-word coins");
    return kDefaultSpewCoin;
  }
  for (const SpecialWorditemBean& item : *list) {
    // Level is an exclusive bound, so the list must be in ascending order. With entries at 10 and
    // 20, level 9 uses the first, level 10 the second, and level 20 gets the default.
    if (item.Level > ShareClass::level) return amount(item.Coins, kDefaultSpewCoin, "Coins");
  }
  return kDefaultSpewCoin;
}

int NewCelue::getRtype() const {
  Preferences& prefs = statePrefs();
  if (prefs.hasKey("rted")) return -1;
  if (!config) return -1;
  const std::vector<ReviewItemBean>& types = config->Strategies.Review.TypeArr;
  // Rtype can exceed the entries a configuration supplies, since initReviewType() picks 0 to 2
  // without looking at the list's length.
  if (Rtype < 0 || static_cast<std::size_t>(Rtype) >= types.size()) return -1;
  const ReviewItemBean& entry = types[static_cast<std::size_t>(Rtype)];
  const std::vector<std::string> levels = splitCommas(entry.Level);
  // Widened: a saved level of INT_MAX has a number one past what an int holds.
  const std::string next = std::to_string(static_cast<long long>(ShareClass::level) + 1);
  // The Level and Type strings are parallel lists. With Level "5,20" and Type "1,2", a level index
  // of 19 looks for "20", finds it at position 1 and takes type 2.
  auto it = std::find(levels.begin(), levels.end(), next);
  if (it == levels.end()) return -1;
  // The same level index counts too, so once RateLevel holds this level the prompt is not offered
  // again for it.
  if (prefs.getInt(ShareClass::RateLevel.str()) >= ShareClass::level) return -1;
  const std::vector<std::string> kinds = splitCommas(entry.Type);
  const std::size_t i = static_cast<std::size_t>(it - levels.begin());
  // Type may list fewer items than Level; a level without a partner gives no prompt instead of a
  // read past the end.
  if (i >= kinds.size()) {
    spdlog::warn("[NewCelue]: rating level {} has no type in \"{}\"", next, entry.Type);
    return -1;
  }
  const std::optional<int> kind = parseInt(kinds[i]);
  if (!kind) {
    spdlog::warn("[NewCelue]: rating type \"{}\" is not a number", kinds[i]);
    return -1;
  }
  return *kind;
}

int NewCelue::ScreenAdsinterval() {
  Preferences& prefs = statePrefs();
  if (!prefs.hasKey("FullADLevelTime1_0")) return kNoGapRule;
  // Read from the store once and then kept, so a later change to the stored gap is not seen until
  // leveltime is -1 again.
  if (leveltime == -1) leveltime = prefs.getInt("FullADLevelTime1_0");
  int now = 0;
  if (secondsSinceStart) {
    now = secondsSinceStart();
  } else if (Engine* engine = platform().engine) {
    now = static_cast<int>(std::min<double>(engine->time(), INT_MAX));
  }
  // Subtracting in 64 bits keeps extreme stored values from wrapping before the clamp. At 100 s,
  // with the last ad at 60 s and a gap of 30 s, the result is 10; at 80 s it is -10.
  return clampInt(static_cast<std::int64_t>(now) - adsTime - leveltime);
}

void NewCelue::initEnableEnglishLevels(int n) {
  Preferences& prefs = statePrefs();
  // A count that cannot be one (another type, negative) is no count the player has seen: it is
  // treated as absent rather than remembered as the levels seen before.
  const std::optional<int> stored = savedInt("MaxEnglishLevels");
  if (prefs.hasKey("MaxEnglishLevels") && (!stored || *stored < 0)) {
    spdlog::warn("[NewCelue]: \"MaxEnglishLevels\" holds {}, not a level count; set afresh",
                 stored ? std::to_string(*stored) : "another type");
  } else if (stored) {
    const int old = *stored;
    // The count only rises: going from 1915 to 2000 stores 1915 as the earlier count and 2000 as
    // the new one. A smaller or equal n changes nothing, so the notice flag also stays.
    if (old < n) {
      prefs.setInt("BeforeExtandMaxEnglishLevels", old);
      prefs.setInt("MaxEnglishLevels", n);
      prefs.deleteKey("NewLevelsNoticed");
    }
    return;
  }
  prefs.setInt("BeforeExtandMaxEnglishLevels", kBaseEnglishLevels);
  prefs.setInt("MaxEnglishLevels", n <= 0 ? kBaseEnglishLevels : n);
}

void NewCelue::reset() {
  // Assigning a new object restores only the per-object members. The static ones survive it and
  // are reset one by one below, so a new static member needs its own line here.
  single = NewCelue();
  adsTime = 0;
  giftday = 7;
  notice = nullptr;
  noticeWord = nullptr;
  localText = nullptr;
  secondsSinceStart = nullptr;
  chelue::reset();
}

}  // namespace lantern
