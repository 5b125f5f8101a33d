#include "ads/new_celue.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/platform.h"
#include "platform/res/json_read.h"
#include "platform/res/resources.h"
#include "platform/store/preferences.h"
#include "state/share_class.h"
#include "state/state_prefs.h"
#include "state/wall_clock.h"

namespace lantern {

NewCelue NewCelue::single;

namespace {

[[maybe_unused]] const SubscriptionId kResetHook = Engine::onReset([] { NewCelue::reset(); });

using nlohmann::json;

// Each reader takes what it models and leaves the rest; a wrong kind is an error naming the field.
struct Reader {
  std::string* error;
  bool ok = true;

  void fail(const std::string& where, const char* expected) {
    if (!ok) return;
    ok = false;
    if (error) *error = where + ": expected " + expected;
  }
  void integer(const json& j, const char* key, int& out, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (!it->is_number_integer() || !jsonNumber(*it, out)) {
      return fail(where + "/" + key, "an integer");
    }
  }
  void text(const json& j, const char* key, std::string& out, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (!it->is_string()) return fail(where + "/" + key, "a string");
    out = it->get<std::string>();
  }
  void integers(const json& j, const char* key, std::vector<int>& out, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (!it->is_array()) return fail(where + "/" + key, "a list of integers");
    std::vector<int> values;
    for (const json& v : *it) {
      int value = 0;
      if (!v.is_number_integer() || !jsonNumber(v, value)) {
        return fail(where + "/" + key, "a list of integers");
      }
      values.push_back(value);
    }
    out = std::move(values);
  }
  void texts(const json& j, const char* key, std::vector<std::string>& out,
             const std::string& where) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (!it->is_array()) return fail(where + "/" + key, "a list of strings");
    std::vector<std::string> values;
    for (const json& v : *it) {
      if (!v.is_string()) return fail(where + "/" + key, "a list of strings");
      values.push_back(v.get<std::string>());
    }
    out = std::move(values);
  }
  // An object member, handed to `fill` when present.
  template <class Fill>
  void object(const json& j, const char* key, const std::string& where, Fill fill) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (!it->is_object()) return fail(where + "/" + key, "an object");
    fill(*it, where + "/" + key);
  }
  // A list of objects, each handed to `fill` with a fresh item.
  template <class T, class Fill>
  void objects(const json& j, const char* key, std::vector<T>& out, const std::string& where,
               Fill fill) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (!it->is_array()) return fail(where + "/" + key, "a list of objects");
    std::vector<T> values;
    for (std::size_t i = 0; i < it->size(); ++i) {
      const json& v = (*it)[i];
      std::string at = where + "/" + key + "/" + std::to_string(i);
      if (!v.is_object()) return fail(at, "an object");
      T item;
      fill(v, at, item);
      values.push_back(std::move(item));
    }
    out = std::move(values);
  }

  void usertype(const json& j, const std::string& where, Usertype& u) {
    integer(j, "Init_Coins", u.Init_Coins, where);
    integer(j, "Hint_Price", u.Hint_Price, where);
    integers(j, "LetterHints_Coins4_7", u.LetterHints_Coins4_7, where);
    integers(j, "Definition0_7", u.Definition0_7, where);
  }
  void specialItem(const json& j, const std::string& where, SpecialWorditemBean& s) {
    integer(j, "Level", s.Level, where);
    integer(j, "Coins", s.Coins, where);
  }
  void reviewItem(const json& j, const std::string& where, ReviewItemBean& r) {
    text(j, "Country", r.Country, where);
    text(j, "Level", r.Level, where);
    text(j, "Type", r.Type, where);
  }

  void strategies(const json& j, const std::string& where, StrategyBean& s) {
    object(j, "SpecialWord", where, [&](const json& o, const std::string& at) {
      auto item = [&](const json& v, const std::string& p, SpecialWorditemBean& out) {
        specialItem(v, p, out);
      };
      objects(o, "Set", s.SpecialWord.Set, at, item);
      objects(o, "Test", s.SpecialWord.Test, at, item);
      text(o, "TestCountry", s.SpecialWord.TestCountry, at);
      text(o, "TestTime", s.SpecialWord.TestTime, at);
    });
    object(j, "Review", where, [&](const json& o, const std::string& at) {
      texts(o, "Content", s.Review.Content, at);
      objects(
          o, "TypeArr", s.Review.TypeArr, at,
          [&](const json& v, const std::string& p, ReviewItemBean& out) { reviewItem(v, p, out); });
    });
    object(j, "User_type", where, [&](const json& o, const std::string& at) {
      object(o, "Pay_User", at,
             [&](const json& u, const std::string& p) { usertype(u, p, s.User_type.Pay_User); });
      object(o, "NoPay_User", at,
             [&](const json& u, const std::string& p) { usertype(u, p, s.User_type.NoPay_User); });
    });
    integer(j, "Level_English_enable_NEW", s.Level_English_enable_NEW, where);
  }
};

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::vector<std::string> splitCommas(std::string_view s) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    std::size_t end = s.find(',', start);
    std::string_view part =
        s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // Configurations are written by hand: "5, 12" means "5,12".
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    out.emplace_back(part);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return out;
}

// A short date (M/d/yyyy) as yyyymmdd, or none.
std::optional<int> dayNumber(const std::string& date) {
  int m = 0, d = 0, y = 0;
  char tail = 0;
  if (std::sscanf(date.c_str(), " %d/%d/%d %c", &m, &d, &y, &tail) != 3) return std::nullopt;
  if (m < 1 || m > 12 || d < 1 || d > 31 || y < 1) return std::nullopt;
  return y * 10000 + m * 100 + d;
}

int todayNumber() {
  std::time_t t = std::chrono::system_clock::to_time_t(WallClock::now());
  std::tm local{};
  localtime_r(&t, &local);
  return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

void logNoConfigOnce(const char* what) {
  static bool logged = false;
  if (logged) return;
  logged = true;
  spdlog::warn("[NewCelue]: no configuration accepted; {} uses the built-in profile", what);
}

}  // namespace

bool countryIn(std::string_view list, std::string_view code) {
  return lower(list).find(lower(code)) != std::string::npos;
}

std::optional<ConfigClass> NewCelue::parse(std::string_view text, std::string* error) {
  std::string why;
  json root = parseJson(text, "not JSON", &why);
  if (root.is_discarded()) {
    if (error) *error = why;
    return std::nullopt;
  }
  if (!root.is_object()) {
    if (error) *error = "not a JSON object";
    return std::nullopt;
  }
  // An update without these is not a configuration at all (a proxy's error page parsed as
  // JSON, a truncated file): ignore it rather than half-apply it.
  auto update = root.find("Update");
  auto strategies = root.find("Strategies");
  if (update == root.end() || update->is_null() || strategies == root.end() ||
      strategies->is_null()) {
    if (error) *error = "\"Update\" or \"Strategies\" is missing";
    return std::nullopt;
  }
  if (!strategies->is_object()) {
    if (error) *error = "/Strategies: expected an object";
    return std::nullopt;
  }
  ConfigClass config;
  Reader reader{error};
  // The reader checks every kind it reads; the net catches what a check would miss.
  if (!readJson("/Strategies", error,
                [&] { reader.strategies(*strategies, "/Strategies", config.Strategies); })) {
    return std::nullopt;
  }
  if (!reader.ok) return std::nullopt;
  return config;
}

bool NewCelue::SetUpdateConfig(std::string_view text) {
  std::string error;
  std::optional<ConfigClass> parsed = parse(text, &error);
  if (!parsed) {
    spdlog::warn("[NewCelue]: configuration ignored: {}", error);
    return false;
  }
  config = std::move(parsed);
  // The pay-user profile needs the player's country, which is not known yet.
  Usertype = config->Strategies.User_type.NoPay_User;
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

int NewCelue::GethintPrice() const {
  Preferences& prefs = statePrefs();
  if (prefs.hasKey("HintPrice")) return prefs.getInt("HintPrice");
  if (!config) logNoConfigOnce("the hint price");
  return Usertype.Hint_Price;
}

const std::vector<SpecialWorditemBean>* NewCelue::spewList() const {
  if (!config) return nullptr;
  const SpecialWordBean& sw = config->Strategies.SpecialWord;
  if (lower(sw.TestCountry) != "x" && countryIn(sw.TestCountry, contry)) {
    std::size_t dash = sw.TestTime.find('-');
    if (dash != std::string::npos) {
      auto from = dayNumber(sw.TestTime.substr(0, dash));
      auto to = dayNumber(sw.TestTime.substr(dash + 1));
      int today = todayNumber();
      if (from && to && *from <= today && today <= *to) return &sw.Test;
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
  try {
    return std::stoi(kinds[i]);
  } catch (const std::exception&) {
    spdlog::warn("[NewCelue]: rating type \"{}\" is not a number", kinds[i]);
    return -1;
  }
}

void NewCelue::initEnableEnglishLevels(int n) {
  Preferences& prefs = statePrefs();
  if (prefs.hasKey("MaxEnglishLevels")) {
    const int old = prefs.getInt("MaxEnglishLevels");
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

void NewCelue::reset() { single = NewCelue(); }

}  // namespace lantern
