#include "ads/new_celue.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <climits>
#include <cstdint>
#include <ctime>
#include <optional>

#include "ads/ad.h"
#include "ads/chelue.h"
#include "platform/core/engine.h"
#include "platform/device/device.h"
#include "platform/platform.h"
#include "platform/res/resources.h"
#include "platform/store/preferences.h"
#include "state/read_puzzle.h"
#include "state/share_class.h"
#include "state/state_prefs.h"
#include "state/wall_clock.h"

namespace lantern {

NewCelue NewCelue::single;

namespace {

[[maybe_unused]] const SubscriptionId kResetHook = Engine::onReset([] { NewCelue::reset(); });

// The built-in profile: what a reader falls back to when the configuration has no value.
const Usertype kBuiltInProfile{};

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::vector<std::string> splitCommas(std::string_view s) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    std::size_t end = s.find(',', start);
    std::string_view part =
        s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // Configurations are written by hand: "5, 12" means "5,12".
    out.emplace_back(trim(part));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return out;
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
long daysFromCivil(long y, unsigned m, unsigned d) {
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long>(doe) - 719468;
}

std::tm localNow() {
  std::time_t t = std::chrono::system_clock::to_time_t(WallClock::now());
  std::tm local{};
  localtime_r(&t, &local);
  return local;
}

long today() {
  const std::tm local = localNow();
  return daysFromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                       static_cast<unsigned>(local.tm_mday));
}

void logNoConfigOnce(const char* what) {
  static bool logged = false;
  if (logged) return;
  logged = true;
  spdlog::warn("[NewCelue]: no configuration accepted; {} uses the built-in profile", what);
}

int randomBelow(int n) {
  if (Engine* engine = platform().engine) return engine->randomRange(0, n);
  spdlog::warn("[NewCelue]: no engine for the test draw; group 0");
  return 0;
}

// Clamped to the int range (sums of saved values must not wrap).
int clampInt(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

// A profile list read at `index`, kept inside the list: past its end the last entry, before its
// start the first; the built-in list when the configuration's is empty.
int entryOrLast(const std::vector<int>& list, const std::vector<int>& builtIn, long index,
                const char* what) {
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
  return (*use)[static_cast<std::size_t>(std::clamp(index, 0L, last))];
}

}  // namespace

bool countryIn(std::string_view list, std::string_view code) {
  return lower(list).find(lower(code)) != std::string::npos;
}

bool countryInOrAll(std::string_view list, std::string_view code) {
  return list == "1" || countryIn(list, code);
}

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
  if (p != end) return std::nullopt;
  const int m = part[0], d = part[1], y = part[2];
  if (m < 1 || m > 12 || d < 1 || d > 31 || y < 1 || y > 9999) return std::nullopt;
  return daysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d));
}

std::optional<int> parseInt(std::string_view text) {
  text = trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  auto [next, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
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
  std::optional<ConfigClass> parsed = parse(text, &error);
  if (!parsed) {
    spdlog::warn("[NewCelue]: configuration ignored: {}", error);
    return false;
  }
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
  deriveStrategies();
  ReadPuzzle::init();
  AD::ad.init();
  deriveAfterContent();
  spdlog::info("[NewCelue]: strategies for country \"{}\": {} profile, review group {}", contry,
               chelue::usertype ? "pay-user" : "no-pay-user", Rtype);
}

void NewCelue::deriveStrategies() {
  if (!config) return;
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
  chelue::usertype =
      finished <= config->Strategies.Video.LevelReach && chelue::dayanz() <= 15 && ContryA;
}

void NewCelue::initReviewType() {
  const std::vector<ReviewItemBean>& types = config->Strategies.Review.TypeArr;
  const std::string group = types.empty() ? std::string() : types[0].Country;
  if (countryIn(group, contry)) {
    Rtype = 0;
  } else {
    Rtype = ContryA ? 1 : 2;
  }
}

void NewCelue::initVedio() {
  Preferences& prefs = statePrefs();
  if (prefs.hasKey("VideoADNum1_0")) {
    chelue::freetime = prefs.getInt("VideoADTimeInterval1_0");
    chelue::freenumb = prefs.getInt("VideoADTime1_0");
    chelue::freecoin = prefs.getInt("VideoADCoins1_0");
    return;
  }
  const VideoBean& v = config->Strategies.Video;
  const int d = chelue::dayanz();
  const std::vector<VideoitemBean>* list = nullptr;
  if (chelue::usertype) {
    chelue::freecoin = prefs.hasKey("IncentiveCoins") ? prefs.getInt("IncentiveCoins") : v.Paycoin;
    list = &v.Pay;
  } else {
    chelue::freecoin = v.NoPaycoin;
    list = &v.NoPay;
  }
  for (const VideoitemBean& item : *list) {
    if (item.Days > d) {
      chelue::freetime = item.Time_Interval;
      chelue::freenumb = item.Times;
      return;
    }
  }
}

void NewCelue::init5_5jiliADIconTest() {
  Preferences& prefs = statePrefs();
  if (prefs.hasKey("IncentiveUser")) return;
  const std::string& list = config->Strategies.zTest_V5_5_ADicon;
  if (contry.empty() || (lower(list) != "1" && !countryIn(list, contry))) {
    prefs.setInt("IncentiveUser", 0);
    return;
  }
  prefs.setInt("IncentiveUser", 1);
  prefs.setInt("IncentiveUserType", randomBelow(100) % 2);
  reports.push_back("jiliIcon5_5Players");
}

namespace {

// The group of a test with `groups` groups (-1: everybody in group 0) for a draw r, when the
// test can run: a group count of 0 or below -1, or a group without its entry, runs no test.
std::optional<std::size_t> testGroup(int groups, int r, std::size_t entries, const char* test) {
  if (groups == 0 || groups < -1) {
    spdlog::warn("[NewCelue]: {} has {} groups; the test does not run for this player", test,
                 groups);
    return std::nullopt;
  }
  const std::size_t group = groups == -1 ? 0 : static_cast<std::size_t>(r % groups);
  if (group >= entries) {
    spdlog::warn(
        "[NewCelue]: {} group {} has no entry (the list has {}); the test does not run "
        "for this player",
        test, group, entries);
    return std::nullopt;
  }
  return group;
}

}  // namespace

void NewCelue::initTestScreen() {
  Preferences& prefs = statePrefs();
  const StrategyBean& s = config->Strategies;
  if (countryInOrAll(lower(s.Test_FADStartLevel_Country), contry)) {
    prefs.setInt("FullADStartType1_0", randomBelow(10000) % 4);
    return;
  }
  const TestScreenAdsBean& full = s.Test_FullADS;
  if (countryInOrAll(full.Country, contry)) {
    const int r = randomBelow(10000);
    if (auto group = testGroup(full.TestType, r, full.Test.size(), "Test_FullADS")) {
      const TestScreenItem& item = full.Test[*group];
      prefs.setString("FullADLevelRange1_0", full.TestLevelRange);
      prefs.setString("FullADLevelFrequency1_0", item.LevelADsFrequency);
      prefs.setInt("FullADLevelTime1_0", item.TimeInterval);
      prefs.setInt("FullADNum1_0", clampInt(static_cast<std::int64_t>(full.GA_number) * 10 +
                                            static_cast<std::int64_t>(*group) + 1));
    }
  }
  const Test55ScreenAdsBean& t55 = s.Test_55_FullADS;
  if (countryInOrAll(t55.Country, contry)) {
    const int r = randomBelow(10000);
    const int n = static_cast<int>(t55.Type.size());
    if (n == 0) {
      spdlog::warn(
          "[NewCelue]: Test_55_FullADS has no groups; the test does not run for this "
          "player");
      return;
    }
    const std::size_t group = static_cast<std::size_t>(std::min(n - 1, r % n));
    const TestScreenItem& item = t55.Type[group];
    prefs.setString("FullADLevelRange1_0", t55.TestLevelRange);
    prefs.setString("FullADLevelFrequency1_0", item.LevelADsFrequency);
    prefs.setInt("FullADLevelTime1_0", item.TimeInterval);
    prefs.setInt("FullADNum1_0", clampInt(static_cast<std::int64_t>(t55.GA_number) * 10));
    prefs.setInt("FullADGroup", t55.GA_number);
    prefs.setInt("FullADType", static_cast<int>(group) + 1);
    reports.push_back("ReportV55FullADSPlayer");
  }
}

void NewCelue::initTestVideo() {
  const TestVideoBean& t = config->Strategies.Test_Video;
  if (!countryInOrAll(t.Country, contry)) return;
  const int r = randomBelow(10000);
  auto group = testGroup(t.TestType, r, t.Type.size(), "Test_Video");
  if (!group) return;
  Preferences& prefs = statePrefs();
  const TestVideoItemBean& item = t.Type[*group];
  prefs.setInt("VideoADTimeInterval1_0", item.TimeInterval);
  prefs.setInt("VideoADCoins1_0", item.Coins);
  prefs.setInt("VideoADTime1_0", item.Times);
  prefs.setInt("VideoADNum1_0", clampInt(static_cast<std::int64_t>(t.GA_number) * 10 +
                                         static_cast<std::int64_t>(*group) + 1));
}

void NewCelue::HintV5_5Test() {
  Preferences& prefs = statePrefs();
  const Test_55_HintPirceBean& t = config->Strategies.Test_55_HintPirce;
  if (ShareClass::FIVersions < 5.5f || prefs.hasKey("HintPrice") ||
      !countryInOrAll(t.Country, contry)) {
    return;
  }
  const int n = static_cast<int>(t.Price.size());
  if (n == 0) {
    spdlog::warn(
        "[NewCelue]: Test_55_HintPirce has no prices; the test does not run for this "
        "player");
    return;
  }
  prefs.setInt("HintGroup", t.GA_number);
  const int r = randomBelow(10000);
  prefs.setInt("HintPrice", t.Price[static_cast<std::size_t>(std::min(n - 1, r % n))]);
  reports.push_back("ReportV55HintTestPlayer");
}

int NewCelue::GethintPrice() const {
  Preferences& prefs = statePrefs();
  if (prefs.hasKey("HintPrice")) return prefs.getInt("HintPrice");
  if (!config) logNoConfigOnce("the hint price");
  return Usertype.Hint_Price;
}

int NewCelue::GetLetterHintsCoins(int n) const {
  if (n <= 3) return kThreeLetterHintCoins;
  if (!config) logNoConfigOnce("the letter-hint coins");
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

int NewCelue::GetInitCoins() const {
  if (!config) logNoConfigOnce("the starting coins");
  return Usertype.Init_Coins;
}

const std::vector<SpecialWorditemBean>* NewCelue::spewList() const {
  if (!config) return nullptr;
  const SpecialWordBean& sw = config->Strategies.SpecialWord;
  if (lower(sw.TestCountry) != "x" && countryIn(sw.TestCountry, contry)) {
    const std::size_t dash = sw.TestTime.find('-');
    if (dash != std::string::npos) {
      const auto from = parseShortDate(std::string_view(sw.TestTime).substr(0, dash));
      const auto to = parseShortDate(std::string_view(sw.TestTime).substr(dash + 1));
      const long now = today();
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

int NewCelue::getSpewCoin() const {
  const std::vector<SpecialWorditemBean>* list = spewList();
  if (!list) {
    logNoConfigOnce("the special-word coins");
    return kDefaultSpewCoin;
  }
  for (const SpecialWorditemBean& item : *list) {
    if (item.Level > ShareClass::level) return item.Coins;
  }
  return kDefaultSpewCoin;
}

int NewCelue::getRtype() const {
  Preferences& prefs = statePrefs();
  if (prefs.hasKey("rted")) return -1;
  if (!config) return -1;
  const std::vector<ReviewItemBean>& types = config->Strategies.Review.TypeArr;
  if (Rtype < 0 || static_cast<std::size_t>(Rtype) >= types.size()) return -1;
  const ReviewItemBean& entry = types[static_cast<std::size_t>(Rtype)];
  const std::vector<std::string> levels = splitCommas(entry.Level);
  const std::string next = std::to_string(ShareClass::level + 1);
  auto it = std::find(levels.begin(), levels.end(), next);
  if (it == levels.end()) return -1;
  if (prefs.getInt(ShareClass::RateLevel.str()) >= ShareClass::level) return -1;
  const std::vector<std::string> kinds = splitCommas(entry.Type);
  const std::size_t i = static_cast<std::size_t>(it - levels.begin());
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

std::string NewCelue::getRcontent(int n) const {
  if (ShareClass::languageNow() == English) {
    if (!config) return {};
    const std::vector<std::string>& texts = config->Strategies.Review.Content;
    if (n < 0 || static_cast<std::size_t>(n) >= texts.size()) {
      spdlog::warn("[NewCelue]: no rating prompt {} (the configuration has {})", n, texts.size());
      return {};
    }
    return texts[static_cast<std::size_t>(n)];
  }
  return localText ? localText("Ratetext" + std::to_string(n)) : std::string();
}

int NewCelue::ScreenAdsinterval() {
  Preferences& prefs = statePrefs();
  if (!prefs.hasKey("FullADLevelTime1_0")) return kNoGapRule;
  if (leveltime == -1) leveltime = prefs.getInt("FullADLevelTime1_0");
  int now = 0;
  if (secondsSinceStart) {
    now = secondsSinceStart();
  } else if (Engine* engine = platform().engine) {
    now = static_cast<int>(std::min<double>(engine->time(), INT_MAX));
  }
  return clampInt(static_cast<std::int64_t>(now) - adsTime - leveltime);
}

void NewCelue::sentNotice() {
  if (!config) return;
  const std::tm local = localNow();
  const long s = 72000 - (local.tm_hour * 3600L + local.tm_min * 60L + local.tm_sec);
  for (const std::string& entry : splitCommas(config->Strategies.Notification.BarDays)) {
    if (entry.empty()) continue;
    const std::optional<int> day = parseInt(entry);
    if (!day || *day < 0 || *day > 3650) {
      spdlog::warn("[NewCelue]: reminder day \"{}\" is not a day number", entry);
      continue;
    }
    const double delay = static_cast<double>(s) + *day * 86400.0;
    const std::string text = getNoticeContent(*day);
    if (notice) {
      notice(*day, delay, text);
    } else {
      spdlog::info("[NewCelue]: reminder for day {} in {} s: {}", *day, delay, text);
    }
  }
}

namespace {

const std::string& sentenceFor(const PopupitemBean& p, int language) {
  switch (language) {
    case 1:
      return p.DE;
    case 2:
      return p.FR;
    case 3:
      return p.IT;
    case 4:
      return p.ES;
    case 5:
      return p.NL;
    case 6:
      return p.DK;
    case 7:
      return p.PT;
    case 8:
      return p.PL;
    case 9:
      return p.SE;
    case 10:
      return p.HU;
    case 11:
      return p.CZ;
    case 12:
      return p.NO;
    case 13:
      return p.FI;
    case 15:
      return p.RU;
    default:
      return p.US;
  }
}

bool listsDay(const std::string& days, int day) {
  for (const std::string& d : splitCommas(days)) {
    if (parseInt(d) == day) return true;
  }
  return false;
}

}  // namespace

std::string NewCelue::getNoticeContent(int day) {
  if (!config) return {};
  const std::vector<NotificationItemBean>& content = config->Strategies.Notification.Content;
  std::size_t i = 0;
  while (i < content.size() && !listsDay(content[i].Days, day)) ++i;
  if (i == content.size()) return {};
  const int language = static_cast<int>(ShareClass::languageNow());
  std::string text = sentenceFor(content[i].Sentence, language);
  int p = 0;
  std::optional<std::string> word;
  if (i >= 2) {
    giftday = std::min(giftday, day);
    p = 2;
  } else if (i == 1) {
    word = noticeWord ? noticeWord() : std::nullopt;
    if (!word) {
      text = sentenceFor(content[0].Sentence, language);
      if (lower(text) != "x") return text;
      p = 0;
    } else {
      p = 1;
    }
  }
  if (lower(text) == "x") {
    text = localText ? localText("tuisong" + std::to_string(p)) : std::string();
  }
  if (p == 1 && word) {
    // {0} stands for the word; written by hand, so any other braces stay as they are.
    std::string out;
    std::size_t at = 0;
    for (std::size_t f; (f = text.find("{0}", at)) != std::string::npos; at = f + 3) {
      out.append(text, at, f - at).append(*word);
    }
    out.append(text, at, std::string::npos);
    return out;
  }
  return text;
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
  single = NewCelue();
  adsTime = 0;
  giftday = 7;
  reports.clear();
  notice = nullptr;
  noticeWord = nullptr;
  localText = nullptr;
  secondsSinceStart = nullptr;
  chelue::reset();
}

}  // namespace lantern
