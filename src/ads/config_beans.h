#pragma once
// The remote configuration as the game reads it: one record per object of the JSON file, filled
// field by field by name (bean: a record of the file). Keys the game does not know are ignored;
// a field that is missing keeps the default written here. Numbers are whole numbers.
#include <string>
#include <vector>

namespace lantern {

// Rest and count of free-coin videos for players up to `Days` days since install.
struct VideoitemBean {
  int Time_Interval = 60;  // minutes
  int Times = 12;
  int Days = 0;
};

struct VideoBean {
  // Country codes of the pay group, lower case, any separator ("us,ca,gb").
  std::string PayCountry;
  // Players with at most this many English levels finished may get the pay-user profile.
  int LevelReach = 0;
  int OpenStoreTimes = 0;
  // Coins of a free-coin video in the pay-user and the no-pay-user profile.
  int Paycoin = 20;
  int NoPaycoin = 20;
  std::vector<VideoitemBean> Pay;
  std::vector<VideoitemBean> NoPay;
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
  // The English rating prompts.
  std::vector<std::string> Content;
  // Entry 0 also defines the review-country group.
  std::vector<ReviewItemBean> TypeArr;
};

// One text per language key; "x" means the built-in localised text.
struct PopupitemBean {
  std::string US = "x", DE = "x", FR = "x", IT = "x", ES = "x", DK = "x", NL = "x", PT = "x",
              PL = "x", SE = "x", HU = "x", CZ = "x", NO = "x", FI = "x", RU = "x";
};

struct NotificationItemBean {
  PopupitemBean Sentence;
  // Comma-separated day numbers.
  std::string Days;
};

struct NotificationBean {
  std::vector<NotificationItemBean> Content;
  // Comma-separated day numbers: reminders at 20:00 that many days from now.
  std::string BarDays;
  // Parsed; nothing is scheduled from it.
  std::string BannerDays;
};

// The price and coin profile of a kind of player.
struct Usertype {
  int Init_Coins = 200;
  int Hint_Price = 100;
  // Coins of a letter hint on words of 4, 5, 6, 7 letters.
  std::vector<int> LetterHints_Coins4_7{150, 200, 250, 300};
  // Price of a word's meaning, indexed by the word's length.
  std::vector<int> Definition0_7{0, 0, 0, 20, 25, 30, 35, 40};
  // The meaning hint: its price, and the first level (as the player counts) that offers it.
  int MeaningHint_Price = 60;
  int MeaningHint_Level = 10;
};

struct UserTypeBean {
  Usertype Pay_User;
  Usertype NoPay_User;
};

struct TestScreenItem {
  int TimeInterval = 0;  // seconds
  std::string LevelADsFrequency;
};

struct TestScreenAdsBean {
  std::string Country;
  int GA_number = 0;
  // Number of groups; -1 puts everybody in group 0.
  int TestType = 0;
  std::string TestLevelRange;
  std::vector<TestScreenItem> Test;
};

struct Test55ScreenAdsBean {
  std::string Country;
  int GA_number = 0;
  std::string TestLevelRange;
  std::vector<TestScreenItem> Type;
};

struct TestVideoItemBean {
  int TimeInterval = 0;  // minutes
  int Coins = 0;
  int Times = 0;
};

struct TestVideoBean {
  std::string Country;
  int GA_number = 0;
  int TestType = 0;
  std::vector<TestVideoItemBean> Type;
};

struct Test_55_HintPirceBean {
  std::string Country;
  int GA_number = 0;
  std::vector<int> Price;
};

struct StrategyBean {
  VideoBean Video;
  SpecialWordBean SpecialWord;
  ReviewBean Review;
  NotificationBean Notification;
  UserTypeBean User_type;
  // Country codes, or "1" for all.
  std::string Test_FADStartLevel_Country;
  TestScreenAdsBean Test_FullADS;
  Test55ScreenAdsBean Test_55_FullADS;
  TestVideoBean Test_Video;
  Test_55_HintPirceBean Test_55_HintPirce;
  // Country codes, or "1" for all.
  std::string zTest_V5_5_ADicon;
  // Number of English levels released.
  int Level_English_enable_NEW = 0;
  // Coins for solving the daily puzzle.
  int Daily_Puzzle_Coins = 25;
};

// Present in every configuration; it has no fields.
struct UpdateBean {};

struct ConfigClass {
  UpdateBean Update;
  StrategyBean Strategies;
};

}  // namespace lantern
