// Reading the configuration file into its records.
#include <nlohmann/json.hpp>

#include "ads/new_celue.h"
#include "platform/res/json_read.h"

namespace lantern {
namespace {

using nlohmann::json;

// Each reader takes what it models and leaves the rest; a wrong kind is an error naming the field.
struct Reader {
  // The caller's string, not owned; it may be null, in which case a failure is still recorded in
  // ok but its reason is dropped.
  std::string* error;
  // Goes from true to false once and never back. The readers return nothing, so this flag is how
  // parse() learns that some field had the wrong kind.
  bool ok = true;

  void fail(const std::string& where, const char* expected) {
    // The first failure wins: reading goes on after a bad field, and a later failure must not
    // overwrite the reason already written.
    if (!ok) return;
    ok = false;
    if (error) *error = where + ": expected " + expected;
  }
  // A missing key leaves out alone, but a key that is present with null is a wrong kind and fails.
  // So without "Daily_Puzzle_Coins" the value stays 25, while 25.0 is a floating-point number in
  // JSON and gives "/Strategies/Daily_Puzzle_Coins: expected an integer".
  void integer(const json& j, const char* key, int& out, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (!it->is_number_integer() || !jsonNumber(*it, out)) {
      return fail(where + "/" + key, "an integer");
    }
  }
  // Stores the string exactly as it stands, an empty one included. Level lists, day lists and date
  // ranges are not split or checked here, so a malformed one passes as long as it is a string.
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
    // Collected apart and moved over at the end, so one bad element leaves out as it was: [150,
    // "x"] does not disturb the four default letter-hint prices. A good list replaces the default
    // as a whole and is not merged with it: [150, 200] leaves two entries, and [] leaves none.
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
    // The same all-or-nothing rule as in integers(); the error names the list, not the element
    // that broke it.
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
    // When the member is absent, fill never runs and the nested record keeps its defaults.
    auto it = j.find(key);
    if (it == j.end()) return;
    if (!it->is_object()) return fail(where + "/" + key, "an object");
    // The path grows by one key per level, so a failure deep inside still names the whole way from
    // the root.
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
      // The index becomes part of the path, so an error in the third entry of a list reads like
      // "/Strategies/Video/Pay/2/Times: expected an integer".
      std::string at = where + "/" + key + "/" + std::to_string(i);
      if (!v.is_object()) return fail(at, "an object");
      // Starts from the record's own defaults, not from the previous entry: {"Days": 3} in "Pay"
      // yields Time_Interval 60, Times 12 and Days 3.
      T item;
      // A failure inside fill does not stop this loop; the item is still added. That does no harm
      // only because parse() discards the whole configuration once ok is false.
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
    integer(j, "MeaningHint_Price", u.MeaningHint_Price, where);
    integer(j, "MeaningHint_Level", u.MeaningHint_Level, where);
  }
  void videoItem(const json& j, const std::string& where, VideoitemBean& v) {
    integer(j, "Time_Interval", v.Time_Interval, where);
    integer(j, "Times", v.Times, where);
    integer(j, "Days", v.Days, where);
  }
  void video(const json& j, const std::string& where, VideoBean& v) {
    text(j, "PayCountry", v.PayCountry, where);
    integer(j, "LevelReach", v.LevelReach, where);
    integer(j, "OpenStoreTimes", v.OpenStoreTimes, where);
    integer(j, "Paycoin", v.Paycoin, where);
    integer(j, "NoPaycoin", v.NoPaycoin, where);
    auto item = [&](const json& o, const std::string& at, VideoitemBean& out) {
      videoItem(o, at, out);
    };
    objects(j, "Pay", v.Pay, where, item);
    objects(j, "NoPay", v.NoPay, where, item);
  }
  // A language left out keeps "x". An empty string counts as present and replaces it.
  void popup(const json& j, const std::string& where, PopupitemBean& p) {
    text(j, "US", p.US, where);
    text(j, "DE", p.DE, where);
    text(j, "FR", p.FR, where);
    text(j, "IT", p.IT, where);
    text(j, "ES", p.ES, where);
    text(j, "DK", p.DK, where);
    text(j, "NL", p.NL, where);
    text(j, "PT", p.PT, where);
    text(j, "PL", p.PL, where);
    text(j, "SE", p.SE, where);
    text(j, "HU", p.HU, where);
    text(j, "CZ", p.CZ, where);
    text(j, "NO", p.NO, where);
    text(j, "FI", p.FI, where);
    text(j, "RU", p.RU, where);
  }
  void notification(const json& j, const std::string& where, NotificationBean& n) {
    objects(j, "Content", n.Content, where,
            [&](const json& o, const std::string& at, NotificationItemBean& out) {
              // The inner lambda refers to out, which lives only during this call; object() runs
              // it at once and does not keep it.
              object(o, "Sentence", at,
                     [&](const json& s, const std::string& p) { popup(s, p, out.Sentence); });
              text(o, "Days", out.Days, at);
            });
    text(j, "BarDays", n.BarDays, where);
    text(j, "BannerDays", n.BannerDays, where);
  }
  void screenItem(const json& j, const std::string& where, TestScreenItem& s) {
    integer(j, "TimeInterval", s.TimeInterval, where);
    text(j, "LevelADsFrequency", s.LevelADsFrequency, where);
  }

  // Keys are matched letter for letter, so the odd spellings below must stay equal to those in the
  // file. The order of the reads decides only which error is reported when several fields are
  // wrong.
  void strategies(const json& j, const std::string& where, StrategyBean& s) {
    object(j, "Video", where, [&](const json& o, const std::string& at) { video(o, at, s.Video); });
    object(j, "SpecialWord", where, [&](const json& o, const std::string& at) {
      auto item = [&](const json& v, const std::string& p, SpecialWorditemBean& out) {
        integer(v, "Level", out.Level, p);
        integer(v, "Coins", out.Coins, p);
      };
      objects(o, "Set", s.SpecialWord.Set, at, item);
      objects(o, "Test", s.SpecialWord.Test, at, item);
      text(o, "TestCountry", s.SpecialWord.TestCountry, at);
      text(o, "TestTime", s.SpecialWord.TestTime, at);
    });
    object(j, "Review", where, [&](const json& o, const std::string& at) {
      texts(o, "Content", s.Review.Content, at);
      objects(o, "TypeArr", s.Review.TypeArr, at,
              [&](const json& v, const std::string& p, ReviewItemBean& out) {
                text(v, "Country", out.Country, p);
                text(v, "Level", out.Level, p);
                text(v, "Type", out.Type, p);
              });
    });
    object(j, "Notification", where,
           [&](const json& o, const std::string& at) { notification(o, at, s.Notification); });
    object(j, "User_type", where, [&](const json& o, const std::string& at) {
      object(o, "Pay_User", at,
             [&](const json& u, const std::string& p) { usertype(u, p, s.User_type.Pay_User); });
      object(o, "NoPay_User", at,
             [&](const json& u, const std::string& p) { usertype(u, p, s.User_type.NoPay_User); });
    });
    text(j, "Test_FADStartLevel_Country", s.Test_FADStartLevel_Country, where);
    auto screen = [&](const json& v, const std::string& p, TestScreenItem& out) {
      screenItem(v, p, out);
    };
    object(j, "Test_FullADS", where, [&](const json& o, const std::string& at) {
      TestScreenAdsBean& t = s.Test_FullADS;
      text(o, "Country", t.Country, at);
      integer(o, "GA_number", t.GA_number, at);
      integer(o, "TestType", t.TestType, at);
      text(o, "TestLevelRange", t.TestLevelRange, at);
      objects(o, "Test", t.Test, at, screen);
    });
    object(j, "Test_55_FullADS", where, [&](const json& o, const std::string& at) {
      Test55ScreenAdsBean& t = s.Test_55_FullADS;
      text(o, "Country", t.Country, at);
      integer(o, "GA_number", t.GA_number, at);
      text(o, "TestLevelRange", t.TestLevelRange, at);
      // The same kind of entry as in Test_FullADS, but listed under "Type" here and under "Test"
      // there.
      objects(o, "Type", t.Type, at, screen);
    });
    object(j, "Test_Video", where, [&](const json& o, const std::string& at) {
      TestVideoBean& t = s.Test_Video;
      text(o, "Country", t.Country, at);
      integer(o, "GA_number", t.GA_number, at);
      integer(o, "TestType", t.TestType, at);
      objects(o, "Type", t.Type, at,
              [&](const json& v, const std::string& p, TestVideoItemBean& out) {
                integer(v, "TimeInterval", out.TimeInterval, p);
                integer(v, "Coins", out.Coins, p);
                integer(v, "Times", out.Times, p);
              });
    });
    object(j, "Test_55_HintPirce", where, [&](const json& o, const std::string& at) {
      Test_55_HintPirceBean& t = s.Test_55_HintPirce;
      text(o, "Country", t.Country, at);
      integer(o, "GA_number", t.GA_number, at);
      integers(o, "Price", t.Price, at);
    });
    text(j, "zTest_V5_5_ADicon", s.zTest_V5_5_ADicon, where);
    integer(j, "Level_English_enable_NEW", s.Level_English_enable_NEW, where);
    integer(j, "Daily_Puzzle_Coins", s.Daily_Puzzle_Coins, where);
  }
};

}  // namespace

// All or nothing: the caller gets a complete configuration or nullopt, with the reason in error if
// one was passed. The checks run from the outside in: JSON at all, an object, the two required
// members, then the kind of each field.
std::optional<ConfigClass> NewCelue::parse(std::string_view text, std::string* error) {
  std::string why;
  // The reason goes to a local string first because error may be null.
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
  // Null counts as missing, and is tested before the kind so that it gets this message. An empty
  // object passes: {"Update": {}, "Strategies": {}} is accepted and yields the defaults
  // throughout.
  if (update == root.end() || update->is_null() || strategies == root.end() ||
      strategies->is_null()) {
    if (error) *error = "\"Update\" or \"Strategies\" is missing";
    return std::nullopt;
  }
  // Only the kind is checked; nothing inside "Update" is read.
  if (!update->is_object()) {
    if (error) *error = "/Update: expected an object";
    return std::nullopt;
  }
  if (!strategies->is_object()) {
    if (error) *error = "/Strategies: expected an object";
    return std::nullopt;
  }
  // Filled locally, so a half-read configuration never reaches the caller.
  ConfigClass config;
  Reader reader{error};
  // The reader checks every kind it reads; the net catches what a check would miss.
  if (!readJson("/Strategies", error,
                [&] { reader.strategies(*strategies, "/Strategies", config.Strategies); })) {
    return std::nullopt;
  }
  // A wrong kind is recorded, not thrown, so readJson can succeed although a field failed. Without
  // this check such a file would be accepted with defaults in place of the bad fields. The reason
  // is already in error.
  if (!reader.ok) return std::nullopt;
  return config;
}

}  // namespace lantern
