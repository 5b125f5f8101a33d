/*
 * Checks how a strategy configuration in JSON is accepted or refused, and which prices, coins and
 * rating types the game then derives from it. Cases typically feed text to SetUpdateConfig, put a
 * level, country, date or stored preference in place, and query the shared NewCelue object. The
 * queries look at that state when called, so a loop can change the level or a preference between
 * calls without loading again. Further cases cover the stored count of English levels, which needs
 * no configuration, and follow configured video coins into the balance.
 */
#include "ads/new_celue.h"
#include "ads/chelue.h"
#include "rewards/scjinbi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <functional>
#include <memory>

#include "platform/core/engine.h"
#include "platform/platform.h"
#include "platform/res/resources.h"
#include "platform/store/preferences.h"
#include "state/share_class.h"
#include "state/wall_clock.h"

namespace lantern {
namespace {

class NewCelueTest : public ::testing::Test {
 protected:
  // The store and resources are hooked up before the statics are reset, so whatever runs from here
  // on finds this fixture's own in-memory store.
  void SetUp() override {
    platform() = Platform{};
    platform().prefs = prefs_.get();
    platform().resources = &resources_;
    Engine::resetStatics();
  }
  // The platform holds plain pointers to prefs_ and resources_, which die with the fixture right
  // after this, so they are dropped here.
  void TearDown() override {
    Engine::resetStatics();
    platform() = Platform{};
  }

  // A configuration with only the strategies a case needs.
  static std::string config(const std::string& strategies) {
    // The argument is pasted in unchecked as the members of Strategies, so it brings its own
    // quotes and braces. Update stays in even though it is empty, because a text without either
    // top-level key is refused.
    return R"({"Update": {}, "Strategies": {)" + strategies + "}}";
  }

  std::unique_ptr<Preferences> prefs_ = Preferences::inMemory();
  Resources resources_{"assets/Resources"};
  // A reference to one object shared by all cases, not a fresh one: what a case loads stays there
  // until the statics are reset.
  NewCelue& celue = NewCelue::single;
};

TEST_F(NewCelueTest, ShippedConfigurationIsAcceptedWithTheNoPayProfile) {
  ASSERT_TRUE(celue.readShipped());
  ASSERT_TRUE(celue.config.has_value());
  const StrategyBean& s = celue.config->Strategies;
  EXPECT_EQ(celue.Usertype.Hint_Price, s.User_type.NoPay_User.Hint_Price);
  EXPECT_GT(celue.GethintPrice(), 0);
  EXPECT_EQ(s.Level_English_enable_NEW, 2360);
  EXPECT_FALSE(s.SpecialWord.Set.empty());
  ASSERT_FALSE(s.Review.TypeArr.empty());
  // Every rating level has its type.
  for (const ReviewItemBean& r : s.Review.TypeArr) {
    // Level and Type are parallel comma-separated lists, so equal comma counts mean equal lengths:
    // "5, 12,30" and "0,1,2" both have two.
    EXPECT_EQ(std::count(r.Level.begin(), r.Level.end(), ','),
              std::count(r.Type.begin(), r.Type.end(), ','));
  }
}

TEST_F(NewCelueTest, TextsThatAreNoConfigurationChangeNothing) {
  // A recognisable price goes in first, so the last check can tell that none of the refused texts
  // touched the active configuration.
  ASSERT_TRUE(celue.SetUpdateConfig(config(R"("User_type": {"NoPay_User": {"Hint_Price": 70}})")));
  // The two large numbers fail at different stages: 1e999 already stops the JSON parser, while
  // 5000000000 is valid JSON but above 2147483647, so the field check refuses it. The error has to
  // contain the fragment in why.
  struct Case {
    const char* text;
    const char* why;
  } cases[] = {
      {"<html>502</html>", "not JSON"},
      {R"({"Strategies": {}})", "missing"},
      {R"({"Update": {}})", "missing"},
      {R"({"Update": {}, "Strategies": {"User_type": {"NoPay_User": {"Hint_Price": "9"}}}})",
       "Hint_Price: expected an integer"},
      {R"({"Update": {}, "Strategies": {"SpecialWord": {"Set": [3]}}})", "Set/0: expected"},
      {R"({"Update": {}, "Strategies": {"User_type": {"NoPay_User": {"Hint_Price": 1e999}}}})",
       "number overflow parsing '1e999'"},
      {R"({"Update": {}, "Strategies": {"User_type": {"NoPay_User": {"Hint_Price": 5000000000}}}})",
       "Hint_Price: expected an integer"},
      {R"({"Update": {}, "Strategies": {"User_type": {"NoPay_User": {"Definition0_7": [1, -9000000000]}}}})",
       "Definition0_7: expected a list of integers"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(NewCelue::parse(c.text, &error)) << c.text;
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
    EXPECT_FALSE(celue.SetUpdateConfig(c.text));
  }
  EXPECT_EQ(celue.GethintPrice(), 70);
}

TEST_F(NewCelueTest, HintPriceTestOverridesTheProfile) {
  ASSERT_TRUE(celue.SetUpdateConfig(config(R"("User_type": {"NoPay_User": {"Hint_Price": 90}})")));
  EXPECT_EQ(celue.GethintPrice(), 90);
  prefs_->setInt("HintPrice", 80);
  EXPECT_EQ(celue.GethintPrice(), 80);
  // A stored price that is none would make hints free, or pay for them.
  prefs_->setInt("HintPrice", -50);
  EXPECT_EQ(celue.GethintPrice(), 90);
  // A value of the wrong type counts as no override, even though its text reads as a valid price.
  prefs_->setString("HintPrice", "80");
  EXPECT_EQ(celue.GethintPrice(), 90);
}

TEST_F(NewCelueTest, SpecialWordCoinsFollowTheLevelBands) {
  ASSERT_TRUE(celue.SetUpdateConfig(config(
      R"("SpecialWord": {"Set": [{"Level": 10, "Coins": 5}, {"Level": 50, "Coins": 8}],
                          "TestCountry": "x"})")));
  // Level is an exclusive upper bound and the first band above the player's level wins: 9 is below
  // 10 and gets 5, 10 moves on to the second band and gets 8, and 50 is past the last band and
  // gets 2.
  for (auto [level, coins] : {std::pair{0, 5}, {9, 5}, {10, 8}, {49, 8}, {50, 2}, {400, 2}}) {
    ShareClass::level = level;
    EXPECT_EQ(celue.getSpewCoin(), coins) << "level " << level;
  }
}

TEST_F(NewCelueTest, SpecialWordTestListAppliesInsideItsDatesForItsCountries) {
  ASSERT_TRUE(celue.SetUpdateConfig(config(
      R"("SpecialWord": {"Set": [{"Level": 99, "Coins": 2}], "Test": [{"Level": 99, "Coins": 6}],
                          "TestCountry": "us,ca", "TestTime": "03/01/2027-03/31/2027"})")));
  // Level 4 lies below 99 in both lists, so the result shows which list was used: 6 for Test, 2
  // for Set.
  ShareClass::level = 4;
  celue.contry = "us";
  // tm_year counts from 1900 and tm_mon from 0, so this is local noon in March 2027. mktime
  // normalises an overflowing day, which is how day 32 becomes April 1st.
  auto day = [](int d) {
    std::tm t{};
    t.tm_year = 127;
    t.tm_mon = 2;
    t.tm_mday = d;
    t.tm_hour = 12;
    return std::chrono::system_clock::from_time_t(std::mktime(&t));
  };
  WallClock::pin(day(1));
  EXPECT_EQ(celue.getSpewCoin(), 6);
  // The end date is inclusive: noon on the last day still gets the test list.
  WallClock::pin(day(31));
  EXPECT_EQ(celue.getSpewCoin(), 6);
  WallClock::pin(day(32));  // April 1st
  EXPECT_EQ(celue.getSpewCoin(), 2);
  // Back inside the dates, so the country alone decides this one.
  WallClock::pin(day(15));
  celue.contry = "fr";
  EXPECT_EQ(celue.getSpewCoin(), 2);
}

TEST_F(NewCelueTest, WithoutConfigurationTheBuiltInValuesApply) {
  EXPECT_EQ(celue.getSpewCoin(), NewCelue::kDefaultSpewCoin);
  EXPECT_EQ(celue.getRtype(), -1);
  EXPECT_GT(celue.GethintPrice(), 0);
}

TEST_F(NewCelueTest, RatingTypeForTheNextLevel) {
  ASSERT_TRUE(celue.SetUpdateConfig(config(
      R"("Review": {"TypeArr": [{"Country": "us", "Level": "5, 12,30", "Type": "0,1,2"}]})")));
  // The list names levels counted from 1 while ShareClass::level counts from 0, so level 11 looks
  // up 12, the second entry, and gets type 1. At INT_MAX that plus one would overflow, and the
  // answer must be -1.
  struct Case {
    int level;
    int rateLevel;
    bool rated;
    int expected;
  } cases[] = {
      {4, 0, false, 0},                            // level number 5
      {11, 0, false, 1},                           // spaces in the list are allowed
      {29, 0, false, 2},       {5, 0, false, -1},  // no entry for level number 6
      {11, 11, false, -1},                         // asked already at this level
      {11, 12, false, -1},     {11, 0, true, -1},  // the player went to rate
      {INT_MAX, 0, false, -1},                     // a saved level at the end of the int range
  };
  for (const Case& c : cases) {
    ShareClass::level = c.level;
    prefs_->setInt(ShareClass::RateLevel.str(), c.rateLevel);
    // The rows share one store, so the key is removed again; otherwise the row after the rated one
    // would get its -1 for the wrong reason.
    if (c.rated)
      prefs_->setInt("rted", 1);
    else
      prefs_->deleteKey("rted");
    EXPECT_EQ(celue.getRtype(), c.expected) << "level " << c.level;
  }
}

TEST_F(NewCelueTest, EnglishLevelCountOnFirstRunAndOnARelease) {
  NewCelue::initEnableEnglishLevels(2360);
  EXPECT_EQ(prefs_->getInt("MaxEnglishLevels"), 2360);
  EXPECT_EQ(prefs_->getInt("BeforeExtandMaxEnglishLevels"), 1915);

  // Planted to see which call removes it: it survives a smaller count and goes when the count
  // grows.
  prefs_->setInt("NewLevelsNoticed", 1);
  NewCelue::initEnableEnglishLevels(2000);  // fewer: nothing is taken back
  EXPECT_EQ(prefs_->getInt("MaxEnglishLevels"), 2360);
  EXPECT_TRUE(prefs_->hasKey("NewLevelsNoticed"));

  // On growth the old maximum, 2360, moves into the "before" key, so the newly added levels are
  // those between the two counts.
  NewCelue::initEnableEnglishLevels(2500);
  EXPECT_EQ(prefs_->getInt("MaxEnglishLevels"), 2500);
  EXPECT_EQ(prefs_->getInt("BeforeExtandMaxEnglishLevels"), 2360);
  EXPECT_FALSE(prefs_->hasKey("NewLevelsNoticed"));
}

// A count that cannot be one is not remembered as the levels seen before: it counts as absent.
TEST_F(NewCelueTest, ABadEnabledCountIsTreatedAsAbsent) {
  struct Case {
    const char* what;
    std::function<void(Preferences&)> store;
  } cases[] = {
      {"negative", [](Preferences& p) { p.setInt("MaxEnglishLevels", -40); }},
      {"a string", [](Preferences& p) { p.setString("MaxEnglishLevels", "2360"); }},
      {"a float", [](Preferences& p) { p.setFloat("MaxEnglishLevels", 2360.5f); }},
  };
  for (const Case& c : cases) {
    // Without this the 1915 written for the previous row could satisfy the check for the next.
    prefs_->deleteAll();
    c.store(*prefs_);
    NewCelue::initEnableEnglishLevels(2360);
    EXPECT_EQ(prefs_->getInt("MaxEnglishLevels"), 2360) << c.what;
    EXPECT_EQ(prefs_->getInt("BeforeExtandMaxEnglishLevels"), 1915) << c.what;
  }
}

// With a count of 0 and nothing stored, both keys get the base count, so no levels appear as new.
TEST_F(NewCelueTest, FirstRunWithoutAReleaseCountKeepsTheBaseCount) {
  NewCelue::initEnableEnglishLevels(0);
  EXPECT_EQ(prefs_->getInt("MaxEnglishLevels"), 1915);
  EXPECT_EQ(prefs_->getInt("BeforeExtandMaxEnglishLevels"), 1915);
}

}  // namespace
}  // namespace lantern

namespace lantern {
namespace {

// Configured amounts from the far ends of what JSON can carry: a configuration that is no number
// is refused whole, a negative amount falls back, a huge one is held at kMaxConfiguredAmount, and
// the coins a video then pays never take the balance round the int range.
TEST_F(NewCelueTest, ExtremeConfiguredCoinsAreHeldInRangeAndTheBalanceNeverWraps) {
  // The value is spliced in as raw JSON, hence the string row's own quotes. -1 is accepted as a
  // configuration yet yields 20, whereas the refused rows reach 20 through the shipped
  // configuration.
  const struct {
    const char* value;
    bool accepted;
    int freecoin;
  } cases[] = {
      {"0", true, 0},
      {"-1", true, 20},
      {"2147483647", true, NewCelue::kMaxConfiguredAmount},
      {"1e300", false, 20},
      {"\"a string\"", false, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    // Clears the previous row's configuration and amount, so a refused value cannot pass on
    // leftovers.
    Engine::resetStatics();
    const bool accepted =
        celue.SetUpdateConfig(config(std::string(R"("Video": {"NoPaycoin": )") + c.value + "}"));
    EXPECT_EQ(accepted, c.accepted);
    if (!accepted) celue.readShipped();
    EXPECT_EQ(chelue::freecoin, c.freecoin);
    // This sum would overflow if the amount were held at INT_MAX itself; the cap has to leave room
    // for the 5 added here.
    EXPECT_GE(chelue::freecoin + 5, 5) << "the panel's \"+\" label stays a gain";
    // From INT_MAX - 3 even the smallest payment, 0 + 5, goes past the end of the range, so each
    // row also tests the upper limit of the balance.
    for (int start : {0, INT_MAX - 3}) {
      prefs_->setInt("TotalCoin", start);
      const int after = scjinbi::deposit(chelue::freecoin + 5);
      EXPECT_GE(after, start) << "the video's coins never take the balance down";
      EXPECT_EQ(after, saturatingAdd(start, chelue::freecoin + 5));
    }
  }
}

}  // namespace
}  // namespace lantern
