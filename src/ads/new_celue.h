#pragma once
// The strategy holder (celue: strategy): the remote configuration the game is steered by, and
// the values the running game reads from it — the hint price, the coins a special word's stars
// pay, the rating prompt's type for the next level, and how many English levels are released.
//
// Today it reads the copy of the configuration shipped with the game ("Config/BeanConfig"); the
// download, the cache and the strategy derivation (country, profile, test groups) will grow here.
// Only the parts of the configuration read so far are modelled; the parser ignores the others,
// so the shipped file can carry the whole schema.
//
// Without a configuration every reader falls back to the built-in profile below and says so once
// in the log; the game never stops for want of one.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lantern {

// The price and coin profile of a kind of player (pay user or not).
struct Usertype {
  int Init_Coins = 200;
  int Hint_Price = 100;
  // Coins of a letter hint on words of 4, 5, 6, 7 letters.
  std::vector<int> LetterHints_Coins4_7{150, 200, 250, 300};
  // Price of a word's meaning, indexed by word length.
  std::vector<int> Definition0_7{0, 0, 0, 20, 25, 30, 35, 40};
};

struct UserTypeBean {
  Usertype Pay_User;
  Usertype NoPay_User;
};

struct SpecialWorditemBean {
  int Level = 0;
  int Coins = 0;
};

struct SpecialWordBean {
  std::vector<SpecialWorditemBean> Set;
  std::vector<SpecialWorditemBean> Test;
  // "x" switches the test off.
  std::string TestCountry = "x";
  // Two dates (MM/dd/yyyy) joined by "-": the days the test list applies, both included.
  std::string TestTime;
};

struct ReviewItemBean {
  std::string Country;
  // Comma-separated level numbers (as shown to the player) and one rating type for each.
  std::string Level;
  std::string Type;
};

struct ReviewBean {
  std::vector<std::string> Content;
  std::vector<ReviewItemBean> TypeArr;
};

struct StrategyBean {
  SpecialWordBean SpecialWord;
  ReviewBean Review;
  UserTypeBean User_type;
  // Number of English levels released.
  int Level_English_enable_NEW = 0;
};

struct ConfigClass {
  StrategyBean Strategies;
};

class NewCelue {
 public:
  static NewCelue single;

  // The text asset shipped with the game.
  static constexpr const char* kShippedConfig = "Config/BeanConfig";
  // The level count a first run records as "already seen" and falls back to without a release.
  static constexpr int kBaseEnglishLevels = 1915;
  // Coins of a special word when no entry of the list matches.
  static constexpr int kDefaultSpewCoin = 2;

  // The accepted configuration; none until one parsed with its "Update" and "Strategies".
  std::optional<ConfigClass> config;
  // The player's country code, lower case; "" until known.
  std::string contry;
  // Which Review.TypeArr entry applies to this player.
  int Rtype = 0;
  // The profile in use. Until the strategies are derived it is the no-pay-user profile, as for
  // a player the pay-user rules do not pick.
  lantern::Usertype Usertype;

  // Parses a configuration text. None (with the cause in *error) when it is not JSON, lacks
  // "Update" or "Strategies", or a field has the wrong kind.
  static std::optional<ConfigClass> parse(std::string_view json, std::string* error);
  // Accepts a configuration text: config and the profile are replaced when it parses; otherwise
  // nothing changes. Returns whether it was accepted.
  bool SetUpdateConfig(std::string_view json);
  // Accepts the shipped copy. False (logged) when it is missing or broken.
  bool readShipped();

  // "HintPrice" when stored (the hint-price test), else the profile's price.
  int GethintPrice() const;
  // Coins per star of the special word of ShareClass::level: the first list entry whose Level is
  // above the level; kDefaultSpewCoin when none. The test list applies while the test is on for
  // this country and today lies in its dates.
  int getSpewCoin() const;
  // The rating type to offer after ShareClass::level, or -1 (already rated, no entry for the
  // next level, or a rating already asked at a later level).
  int getRtype() const;

  // Records the released English level count n: raises "MaxEnglishLevels" when n is above it
  // (keeping the old count in "BeforeExtandMaxEnglishLevels" and forgetting "NewLevelsNoticed"),
  // and on a first run stores n (kBaseEnglishLevels when n <= 0) with kBaseEnglishLevels as the
  // count seen before.
  static void initEnableEnglishLevels(int n);

  // Back to the state of a fresh start.
  static void reset();

 private:
  const std::vector<SpecialWorditemBean>* spewList() const;
};

// Whether `code` is in a list of country codes (lower-cased containment, as the configuration
// writes them: "us,ca,gb" or "usca"). An empty code is contained in every list.
bool countryIn(std::string_view list, std::string_view code);

}  // namespace lantern
