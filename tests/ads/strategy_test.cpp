// The strategies derived from a configuration: country groups and profile, the test groups drawn
// once per install, the free-coin video values, prices read in range, the full-screen gap, the
// reminders and the date and number readings that must never crash on a broken value.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "analytics/sent_events.h"
#include "ads/ad.h"
#include "ads/chelue.h"
#include "ads/new_celue.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/device/device.h"
#include "platform/platform.h"
#include "platform/res/resources.h"
#include "platform/store/preferences.h"
#include "state/share_class.h"
#include "state/wall_clock.h"

namespace lantern {
namespace {

// 12:00 local time on a day of March 2027.
std::chrono::system_clock::time_point march(int day, int hour = 12) {
  // tm_year counts from 1900 and tm_mon from 0, so 127 and 2 mean March 2027.
  std::tm t{};
  t.tm_year = 127;
  t.tm_mon = 2;
  t.tm_mday = day;
  t.tm_hour = hour;
  // A negative value makes mktime work out daylight saving itself, so the hour stays local
  // wherever the test runs.
  t.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&t));
}

// The fixture fixes what a strategy can depend on: store, country, wall clock and random seed. A
// test sets the country and stored values first and then hands over a configuration, because
// groups and profile are worked out while it is read.
class StrategyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::resetStatics();
    platform() = Platform{};
    platform().prefs = prefs_.get();
    platform().resources = &resources_;
    platform().engine = &engine_;
    platform().device = &device_;
    // The same seed as the twin in draws(), which is what makes the drawn groups predictable.
    engine_.seed(kSeed);
    FlurryManager::analyticsReady = true;
    // Day counts in this file are measured from 20 March, so the install date below gives 3.
    WallClock::pin(march(20));
    prefs_->setString("FirstInstallationDate", "03/17/2027");  // three days ago
  }
  void TearDown() override {
    Engine::resetStatics();
    // The pinned time is global and would otherwise leak into later tests.
    WallClock::reset();
    platform() = Platform{};
  }

  // Wraps strategy entries in the smallest whole configuration. The argument is the inside of a
  // JSON object, without its braces.
  static std::string config(const std::string& strategies) {
    return R"({"Update": {}, "Strategies": {)" + strategies + "}}";
  }
  // The draws the game's generator will make, from a twin with the same seed: one per range.
  std::vector<int> draws(std::vector<int> ranges) {
    FakeClock clock;
    Engine twin(clock);
    twin.seed(kSeed);
    std::vector<int> out;
    // Each draw advances the generator, so the ranges must be listed in the order the code under
    // test uses them; one missing or extra range shifts the ones after it.
    for (int range : ranges) out.push_back(twin.randomRange(0, range));
    return out;
  }
  // A new install: an empty store.
  void freshStore() {
    // This destroys the old store, so the platform pointer must be set again at once, and values a
    // test wrote earlier are gone. Reseeding rewinds the generator, so the next draw is again the
    // first one of draws().
    prefs_ = Preferences::inMemory();
    platform().prefs = prefs_.get();
    NewCelue::reset();
    engine_.seed(kSeed);
  }

  static constexpr std::uint64_t kSeed = 20271225;
  FakeClock clock_;
  Engine engine_{clock_};
  std::unique_ptr<Preferences> prefs_ = Preferences::inMemory();
  Resources resources_{"assets/Resources"};
  RecordingDeviceServices device_;
  // A reference to the shared instance, which stays usable across NewCelue::reset().
  NewCelue& celue = NewCelue::single;
};

TEST_F(StrategyTest, CountryGroupsAndProfile) {
  // The pay and review groups differ on purpose: ca is only in the first and gb only in the
  // second, so ContryA and RateA can be told apart.
  const std::string strategies = R"(
    "Video": {"PayCountry": "us,ca", "LevelReach": 60},
    "Review": {"TypeArr": [{"Country": "us,gb"}, {"Country": ""}, {"Country": ""}]},
    "User_type": {"Pay_User": {"Hint_Price": 120}, "NoPay_User": {"Hint_Price": 80}})";
  // The pay profile needs three things at once: a pay country, at most 60 finished levels and at
  // most 15 days since install. From 5 to 20 March is 15 days and still counts; from 4 March it is
  // 16. Rtype is the index of the review entry: us takes 0, ca 1, fr 2.
  const struct {
    const char* network;
    int finished;
    const char* installed;
    const char* contry;
    bool contryA, rateA, pay;
    int rtype;
  } cases[] = {
      {"us", 10, "03/17/2027", "us", true, true, true, 0},
      {"US", 60, "03/05/2027", "us", true, true, true, 0},    // day 15, level 60: still in
      {"us", 61, "03/17/2027", "us", true, true, false, 0},   // past the level reach
      {"us", 10, "03/04/2027", "us", true, true, false, 0},   // day 16
      {"ca", 0, "03/17/2027", "ca", true, false, true, 1},    // pay group, not review group
      {"fr", 0, "03/17/2027", "fr", false, false, false, 2},  // neither
      {"", 0, "03/17/2027", "", false, false, false, 0},      // no network country
      // An install date that is no date counts as a new player.
      {"us", 0, "31/31/2027", "us", true, true, true, 0},
  };
  for (const auto& c : cases) {
    // Must come before the stored values below, since it throws the store away.
    freshStore();
    prefs_->setString("FirstInstallationDate", c.installed);
    prefs_->setInt(ShareClass::FinishLevel.allStr()[English], c.finished);
    device_.countryCode = c.network;
    ASSERT_TRUE(celue.SetUpdateConfig(config(strategies)));
    // The stored country is in lower case even when the network reports US.
    EXPECT_EQ(prefs_->getString("UserCountry"), c.contry);
    EXPECT_EQ(celue.contry, c.contry);
    EXPECT_EQ(celue.ContryA, c.contryA) << c.network;
    EXPECT_EQ(celue.RateA, c.rateA) << c.network;
    EXPECT_EQ(chelue::usertype, c.pay) << c.network << " " << c.finished << " " << c.installed;
    EXPECT_EQ(celue.Rtype, c.rtype) << c.network;
    // The hint price shows which profile was chosen: 120 comes from Pay_User and 80 from
    // NoPay_User.
    EXPECT_EQ(celue.GethintPrice(), c.pay ? 120 : 80);
  }
}

TEST_F(StrategyTest, TestGroupsAreDrawnOnceFromTheSeededGenerator) {
  device_.countryCode = "us";
  ShareClass::FIVersions = 5.5f;
  ASSERT_TRUE(celue.SetUpdateConfig(config(R"(
    "Test_FullADS": {"Country": "us", "GA_number": 7, "TestType": 3, "TestLevelRange": "5-99",
                     "Test": [{"TimeInterval": 30, "LevelADsFrequency": "2"},
                              {"TimeInterval": 60, "LevelADsFrequency": "3"},
                              {"TimeInterval": 90, "LevelADsFrequency": "4"}]},
    "Test_Video": {"Country": "1", "GA_number": 4, "TestType": 2,
                   "Type": [{"TimeInterval": 30, "Coins": 25, "Times": 9},
                            {"TimeInterval": 50, "Coins": 35, "Times": 7}]},
    "Test_55_HintPirce": {"Country": "US,CA", "GA_number": 9, "Price": [70, 90]},
    "zTest_V5_5_ADicon": "1")")));
  // Four draws in this order: full-screen, video, hint price, icon. The first three are reduced by
  // the number of groups. A full-screen draw of 7 gives 7 % 3 = 1, the second entry: 60 s,
  // frequency 3, number 72.
  const std::vector<int> r = draws({10000, 10000, 10000, 100});
  const int screen = r[0] % 3, video = r[1] % 2, hint = r[2] % 2;
  EXPECT_EQ(prefs_->getString("FullADLevelRange1_0"), "5-99");
  EXPECT_EQ(prefs_->getString("FullADLevelFrequency1_0"), std::to_string(screen + 2));
  EXPECT_EQ(prefs_->getInt("FullADLevelTime1_0"), 30 * (screen + 1));
  // The stored number joins GA_number and the group counted from 1: 7 and group 0 give 71, group 2
  // gives 73. The video number works the same way, 41 or 42.
  EXPECT_EQ(prefs_->getInt("FullADNum1_0"), 70 + screen + 1);
  EXPECT_FALSE(prefs_->hasKey("FullADStartType1_0"));
  EXPECT_EQ(prefs_->getInt("VideoADNum1_0"), 40 + video + 1);
  EXPECT_EQ(prefs_->getInt("VideoADCoins1_0"), video ? 35 : 25);
  // The video test's values are the ones in force.
  EXPECT_EQ(chelue::freecoin, video ? 35 : 25);
  // Time and count must come from the same entry as the coins: 25 goes with 30 and 9, 35 with 50
  // and 7.
  EXPECT_EQ(chelue::freetime, video ? 50 : 30);
  EXPECT_EQ(chelue::freenumb, video ? 7 : 9);
  // Unlike the two tests above, the hint test stores GA_number unchanged and keeps the drawn price
  // apart from it.
  EXPECT_EQ(prefs_->getInt("HintGroup"), 9);
  EXPECT_EQ(celue.GethintPrice(), hint ? 90 : 70);
  EXPECT_EQ(prefs_->getInt("IncentiveUser"), 1);
  EXPECT_EQ(prefs_->getInt("IncentiveUserType"), r[3] % 2);
  // Entering the hint and icon tests is reported; the older full-screen test has no report.
  EXPECT_EQ(sentLines(),
            (std::vector<std::string>{
                "zTest_V5.5_Hint_9_Players HintPrice=" + std::to_string(hint ? 90 : 70),
                std::string("zTest_V5.5_ADicon_Players IconType=") + (r[3] % 2 == 1 ? "ADicon" : "icon")}));
  EXPECT_EQ(AD::ad.inits, 1);

  // A later configuration draws nothing again and changes no stored group.
  const int num = prefs_->getInt("FullADNum1_0");
  // A fresh draw here would store 11 (GA_number 1, only group 0), which none of the possible 71 to
  // 73 can equal, so an unchanged number proves that nothing was drawn.
  ASSERT_TRUE(celue.SetUpdateConfig(config(R"("Test_FullADS": {"Country": "1", "GA_number": 1,
      "TestType": 1, "Test": [{"TimeInterval": 5}]})")));
  EXPECT_EQ(prefs_->getInt("FullADNum1_0"), num);
  EXPECT_EQ(sentLines().size(), 2u);
}

TEST_F(StrategyTest, StartLevelTestAndTheFiveFiveTest) {
  // Both halves of the test start from a freshly seeded generator, so r[0] is the first draw in
  // each: taken % 4 for the start level and % 2 for the two-entry test.
  const std::vector<int> r = draws({10000, 10000});
  device_.countryCode = "de";
  ASSERT_TRUE(celue.SetUpdateConfig(config(R"(
    "Test_FADStartLevel_Country": "1",
    "Test_FullADS": {"Country": "1", "GA_number": 7, "TestType": 1, "Test": [{"TimeInterval": 30}]})")));
  EXPECT_EQ(prefs_->getInt("FullADStartType1_0"), r[0] % 4);
  EXPECT_FALSE(prefs_->hasKey("FullADNum1_0")) << "the start-level test excludes the others";

  // Forgets the start-level group, which would otherwise keep the next test from running, and
  // rewinds the generator.
  freshStore();
  ShareClass::FIVersions = 5.5f;
  ASSERT_TRUE(celue.SetUpdateConfig(config(R"(
    "Test_55_FullADS": {"Country": "de,at", "GA_number": 3, "TestLevelRange": "10-50",
                        "Type": [{"TimeInterval": 40, "LevelADsFrequency": "2"},
                                 {"TimeInterval": 80, "LevelADsFrequency": "5"}]})")));
  const int group = r[0] % 2;
  // Here the number is GA_number times ten with no group added; the group goes to FullADType,
  // counted from 1. Group 1 therefore stores 30, 3, 2 and 80 s.
  EXPECT_EQ(prefs_->getInt("FullADNum1_0"), 30);
  EXPECT_EQ(prefs_->getInt("FullADGroup"), 3);
  EXPECT_EQ(prefs_->getInt("FullADType"), group + 1);
  EXPECT_EQ(prefs_->getInt("FullADLevelTime1_0"), group ? 80 : 40);
  EXPECT_EQ(sentLines("zTest"),
            std::vector<std::string>{"zTest_V5.5_FADS_3_Players PlayerType=" + std::to_string(group + 1)});
}

TEST_F(StrategyTest, BrokenTestDefinitionsRunNoTestAndNeverCrash) {
  // TestType is a divisor, so 0 would divide by zero and a negative count is no number of groups.
  // With -1 the remainder is 0 for every draw, which points at entry 0 of an empty list. The other
  // cases have a usable count but an empty or absent list.
  const struct {
    const char* strategies;
    const char* key;  // the key a running test would have stored
  } cases[] = {
      {R"("Test_FullADS": {"Country": "1", "TestType": 0, "Test": [{"TimeInterval": 5}]})",
       "FullADNum1_0"},
      {R"("Test_FullADS": {"Country": "1", "TestType": -7, "Test": [{"TimeInterval": 5}]})",
       "FullADNum1_0"},
      {R"("Test_FullADS": {"Country": "1", "TestType": -1, "Test": []})", "FullADNum1_0"},
      {R"("Test_FullADS": {"Country": "1", "TestType": 10000})", "FullADNum1_0"},
      {R"("Test_55_FullADS": {"Country": "1", "Type": []})", "FullADType"},
      {R"("Test_Video": {"Country": "1", "TestType": 0, "Type": [{"Coins": 5}]})", "VideoADNum1_0"},
      {R"("Test_Video": {"Country": "1", "TestType": 2})", "VideoADNum1_0"},
      {R"("Test_55_HintPirce": {"Country": "1", "Price": []})", "HintPrice"},
  };
  ShareClass::FIVersions = 6;
  device_.countryCode = "us";
  for (const auto& c : cases) {
    // An empty store for each case, so a key found below can only come from that case.
    freshStore();
    ASSERT_TRUE(celue.SetUpdateConfig(config(c.strategies))) << c.strategies;
    EXPECT_FALSE(prefs_->hasKey(c.key)) << c.strategies;
    // The country is stored even though the test definition is unusable, so one broken entry does
    // not cost the player the rest.
    EXPECT_EQ(prefs_->getString("UserCountry"), "us");
  }
  // A group index past a list that does have entries: group 0 runs, others do not.
  const std::vector<int> r = draws({10000});
  freshStore();
  ASSERT_TRUE(celue.SetUpdateConfig(
      config(R"("Test_FullADS": {"Country": "1", "TestType": 4, "Test": [{"TimeInterval": 5}]})")));
  // Four groups but one entry: a draw of 8 gives group 0 and is stored, while 9 gives group 1,
  // which has no entry, and nothing is written.
  EXPECT_EQ(prefs_->hasKey("FullADNum1_0"), r[0] % 4 == 0);
}

TEST_F(StrategyTest, NoNetworkCountryDrawsNoGroup) {
  // A Country of "1" admits us and de in the tests above, but it does not admit a player whose
  // country is unknown.
  device_.countryCode = "";
  ASSERT_TRUE(celue.SetUpdateConfig(config(R"(
    "Test_FADStartLevel_Country": "1", "zTest_V5_5_ADicon": "1",
    "Test_Video": {"Country": "1", "TestType": -1, "Type": [{"Coins": 5}]})")));
  EXPECT_FALSE(prefs_->hasKey("FullADStartType1_0"));
  EXPECT_FALSE(prefs_->hasKey("VideoADNum1_0"));
  EXPECT_EQ(prefs_->getInt("IncentiveUser"), 0);
  EXPECT_TRUE(sentLines("zTest").empty());
  EXPECT_EQ(celue.Rtype, 0);
}

TEST_F(StrategyTest, FreeCoinVideosFollowTheDaysSinceInstall) {
  // Days is an exclusive upper limit and the first entry above the player's day wins: day 0 takes
  // the entry for 3, day 5 the one for 7, and day 7 is below neither.
  const std::string lists = R"("Video": {"PayCountry": "us", "LevelReach": 100, "Paycoin": 30,
      "NoPaycoin": 15,
      "Pay": [{"Time_Interval": 20, "Times": 20, "Days": 10}],
      "NoPay": [{"Time_Interval": 30, "Times": 14, "Days": 3},
                {"Time_Interval": 40, "Times": 11, "Days": 7}]})";
  const struct {
    const char* country;
    const char* installed;
    bool incentive;
    int coin, time, numb;
  } cases[] = {
      {"fr", "03/15/2027", false, 15, 40, 11},  // day 5: the second entry
      {"fr", "03/13/2027", false, 15, 60, 12},  // day 7: none matches, the defaults stay
      {"fr", "03/20/2027", false, 15, 30, 14},  // install day
      {"us", "03/15/2027", false, 30, 20, 20},  // pay profile
      {"us", "03/15/2027", true, 44, 20, 20},   // its coins overridden by "IncentiveCoins"
  };
  for (const auto& c : cases) {
    freshStore();
    prefs_->setString("FirstInstallationDate", c.installed);
    // Written before the configuration is read, because the coins in force are settled there. It
    // replaces only the coins, not the time or count.
    if (c.incentive) prefs_->setInt("IncentiveCoins", 44);
    device_.countryCode = c.country;
    ASSERT_TRUE(celue.SetUpdateConfig(config(lists)));
    EXPECT_EQ(chelue::freecoin, c.coin) << c.country << c.installed;
    EXPECT_EQ(chelue::freetime, c.time) << c.country << c.installed;
    EXPECT_EQ(chelue::freenumb, c.numb) << c.country << c.installed;
  }
}

TEST_F(StrategyTest, PricesAreReadInsideTheirLists) {
  // The hint list starts at four letters, so its index is letters - 4: 7 letters read index 3,
  // which is 14. Below four the built-in 150 applies, and past the end the last entry repeats. The
  // definition list is indexed by the letters themselves, with negatives read as 0.
  const struct {
    const char* profile;
    std::vector<std::pair<int, int>> letterHints;  // letters -> coins
    std::vector<std::pair<int, int>> definitions;  // letters -> price
  } cases[] = {
      {R"({"LetterHints_Coins4_7": [11, 12, 13, 14], "Definition0_7": [0, 1, 2, 3, 4, 5, 6, 7]})",
       {{3, 150}, {2, 150}, {4, 11}, {7, 14}, {8, 14}, {20, 14}},
       {{0, 0}, {7, 7}, {8, 7}, {12, 7}, {-1, 0}}},
      {R"({"LetterHints_Coins4_7": [40], "Definition0_7": [9, 8]})",
       {{4, 40}, {6, 40}},
       {{1, 8}, {5, 8}}},
      // Empty lists: the built-in ones.
      {R"({"LetterHints_Coins4_7": [], "Definition0_7": []})",
       {{4, 150}, {9, 300}},
       {{3, 20}, {9, 40}}},
      // A negative price would pay the player for buying: the built-in one at that place.
      {R"({"LetterHints_Coins4_7": [10, -5], "Definition0_7": [0, 0, 0, -1, 7]})",
       {{4, 10}, {5, 200}, {7, 300}},
       {{3, 20}, {4, 7}, {6, 7}}},
  };
  for (const auto& c : cases) {
    // Drops the lists of the previous case, so a short or empty list cannot be filled up from an
    // earlier one.
    NewCelue::reset();
    ASSERT_TRUE(celue.SetUpdateConfig(
        config(std::string(R"("User_type": {"NoPay_User": )") + c.profile + "}")));
    // The built-in price is chosen by the letters asked for, not by the clamped index. With [10,
    // -5], 7 letters run past the end to -5, and the answer is 300, the built-in price for 7, not
    // the 200 for 5.
    for (auto [n, coins] : c.letterHints)
      EXPECT_EQ(celue.GetLetterHintsCoins(n), coins) << c.profile << " " << n;
    for (auto [n, price] : c.definitions)
      EXPECT_EQ(celue.GetDefinition(n), price) << c.profile << " " << n;
  }
}

TEST_F(StrategyTest, HintAndStartPricesFromBrokenValuesFallBack) {
  // Negative amounts would hand out coins on a purchase or start a player in debt, so each falls
  // back on its own.
  ASSERT_TRUE(celue.SetUpdateConfig(
      config(R"("User_type": {"NoPay_User": {"Hint_Price": -90, "Init_Coins": -1}})")));
  EXPECT_EQ(celue.GethintPrice(), 100) << "the built-in price";
  EXPECT_EQ(celue.GetInitCoins(), 200);
  // A stored test price goes before the profile's. It is looked up at each call: the later writes
  // take effect without a reset or a new configuration.
  prefs_->setInt("HintPrice", 70);  // the hint-price test
  EXPECT_EQ(celue.GethintPrice(), 70);
  prefs_->setInt("HintPrice", -3);
  EXPECT_EQ(celue.GethintPrice(), 100);
  prefs_->setString("HintPrice", "cheap");  // a damaged store: the test counts as absent
  EXPECT_EQ(celue.GethintPrice(), 100);
}

TEST_F(StrategyTest, LetterHintIsOfferedFromLevelThirtyOncePerLevel) {
  // Two conditions meet here: the level is at least 30 and differs from the stored one. Level 29
  // differs from 0 but is too low; level 30 with 30 stored has had its offer; level 31 gets a new
  // one.
  const struct {
    int level, stored;
    bool active;
  } cases[] = {{29, 0, false}, {30, 0, true}, {30, 30, false}, {31, 30, true}};
  for (const auto& c : cases) {
    ShareClass::level = c.level;
    prefs_->setInt("MulHintLevel1_0", c.stored);
    EXPECT_EQ(celue.MulActive(), c.active) << c.level;
  }
}

TEST_F(StrategyTest, GapBetweenFullScreenAds) {
  int now = 100;
  // The clock is captured by reference, so changing now moves the time seen by the next call.
  NewCelue::secondsSinceStart = [&now] { return now; };
  EXPECT_EQ(celue.ScreenAdsinterval(), 10);
  prefs_->setInt("FullADLevelTime1_0", 60);
  NewCelue::adsTime = 55;  // the last one 45 s ago
  // Elapsed time minus the required gap: 100 - 55 - 60 = -15, so 15 s are still missing. At 200
  // the same sum gives 85, and zero is where the gap has just passed.
  EXPECT_EQ(celue.ScreenAdsinterval(), -15);
  now = 200;
  EXPECT_EQ(celue.ScreenAdsinterval(), 85);
  // The first call above found no stored gap and did not settle on one, since 60 still took
  // effect. Once read, 60 is kept: with 5 the result would be 140.
  prefs_->setInt("FullADLevelTime1_0", 5);  // read once
  EXPECT_EQ(celue.ScreenAdsinterval(), 85);
  // Extreme saved values stop at the int range.
  NewCelue::reset();
  NewCelue::secondsSinceStart = [] { return 0; };
  prefs_->setInt("FullADLevelTime1_0", INT_MAX);
  NewCelue::adsTime = INT_MAX;
  // The exact result, 0 - INT_MAX - INT_MAX, is about -4.3 billion and does not fit an int;
  // wrapping would turn a long wait into a small number.
  EXPECT_EQ(celue.ScreenAdsinterval(), INT_MIN);
}

TEST_F(StrategyTest, RemindersAtEightInTheEvening) {
  // One entry can serve several days, as "3,4" does. In BarDays the spaces are ignored and "soon",
  // which is no number, is dropped without losing days 1 and 3.
  ASSERT_TRUE(celue.SetUpdateConfig(config(R"("Notification": {
      "Content": [{"Sentence": {"US": "Come back"}, "Days": "1"},
                  {"Sentence": {"US": "Remember {0}?"}, "Days": "2"},
                  {"Sentence": {"US": "A gift waits"}, "Days": "3,4"}],
      "BarDays": "1, 3, soon"})")));
  // Pinned after eight in the evening, so that today's hour has already passed when the delays are
  // computed.
  WallClock::pin(march(20, 21));
  std::vector<std::pair<int, double>> scheduled;
  std::vector<std::string> texts;
  // The callback writes into the two local vectors, so it must not be called once this test has
  // returned.
  NewCelue::notice = [&](int day, double delay, const std::string& text) {
    scheduled.emplace_back(day, delay);
    texts.push_back(text);
  };
  celue.sentNotice();
  // From 21:00 to 20:00 the next day is 23 hours, 82800 s; day 3 adds two days of 86400 s.
  EXPECT_EQ(scheduled, (std::vector<std::pair<int, double>>{{1, 82800}, {3, 82800 + 2 * 86400}}));
  EXPECT_EQ(texts, (std::vector<std::string>{"Come back", "A gift waits"}));
  // Day 3 is served by the third entry, the gift, and so becomes the gift day.
  EXPECT_EQ(NewCelue::giftday, 3);
}

TEST_F(StrategyTest, ReminderTexts) {
  ASSERT_TRUE(celue.SetUpdateConfig(config(R"("Notification": {"Content": [
      {"Sentence": {"US": "x"}, "Days": "1"},
      {"Sentence": {"US": "Do you know {0}? {0}!"}, "Days": "2"},
      {"Sentence": {"US": "X"}, "Days": "9"}]})")));
  // The fake lookup puts its key in brackets, so an expected text shows both that it was looked up
  // and under which key.
  NewCelue::localText = [](const std::string& key) { return "<" + key + ">"; };
  // A sentence of just x, in either case, stands for the localized text numbered by the entry's
  // index, not by its day: day 9 is entry 2 and gives tuisong2.
  EXPECT_EQ(celue.getNoticeContent(1), "<tuisong0>");
  EXPECT_EQ(celue.getNoticeContent(2), "<tuisong0>") << "no word: entry 0 as a plain reminder";
  NewCelue::noticeWord = [] { return std::optional<std::string>("GRACE"); };
  // Every {0} in the sentence is replaced, not just the first.
  EXPECT_EQ(celue.getNoticeContent(2), "Do you know GRACE? GRACE!");
  EXPECT_EQ(celue.getNoticeContent(9), "<tuisong2>");
  EXPECT_EQ(NewCelue::giftday, 7) << "9 is above the first gift day";
  // A day that no entry lists gives an empty text.
  EXPECT_EQ(celue.getNoticeContent(5), "");
}

TEST_F(StrategyTest, RatingPrompts) {
  ASSERT_TRUE(celue.SetUpdateConfig(config(R"("Review": {"Content": ["one", "two"]})")));
  // Prompts are counted from 0, so with two of them both 2 and -1 lie outside the list and give an
  // empty text.
  EXPECT_EQ(celue.getRcontent(1), "two");
  EXPECT_EQ(celue.getRcontent(2), "");
  EXPECT_EQ(celue.getRcontent(-1), "");
}

TEST_F(StrategyTest, SpecialWordTestDatesThatAreNoDatesSwitchTheTestOff) {
  // Each string breaks the range in its own way: a month 13, a single date, years beyond four
  // digits at either end, empty halves, and letters. The pinned 20 March would lie inside several
  // of them if the broken half were let through.
  for (const char* dates : {"13/01/2027-03/31/2027", "03/01/2027", "03/01/99999999-03/31/2027",
                            "03/01/2027-12/31/2147483647", "-", "a/b/c-d/e/f"}) {
    NewCelue::reset();
    ASSERT_TRUE(celue.SetUpdateConfig(config(std::string(R"("SpecialWord": {
        "Set": [{"Level": 99, "Coins": 2}], "Test": [{"Level": 99, "Coins": 6}],
        "TestCountry": "1,us", "TestTime": ")") +
                                             dates + "\"}")));
    // Country and level both meet the test's conditions, so only the dates can decide: 2 coins is
    // the normal set, and 6 would mean the test ran.
    celue.contry = "us";
    ShareClass::level = 1;
    EXPECT_EQ(celue.getSpewCoin(), 2) << dates;
  }
}

TEST_F(StrategyTest, DaysSinceInstall) {
  // Whole calendar days up to 20 March: from 31 December it is 31 to the end of January, 28 for
  // February and 20 more, 79. Future and unreadable dates both count as 0, so a day count is never
  // negative.
  const struct {
    const char* date;
    int days;
  } cases[] = {{"03/20/2027", 0}, {"03/10/2027", 10}, {"12/31/2026", 79},
               {"03/25/2027", 0},  // a clock set back
               {"", 0},           {"garbage", 0},     {"03/01/99999", 0}};
  for (const auto& c : cases) {
    prefs_->setString("FirstInstallationDate", c.date);
    EXPECT_EQ(chelue::dayanz(), c.days) << c.date;
  }
}

TEST(ConfigReading, DatesAndNumbers) {
  EXPECT_EQ(parseShortDate("01/01/1970"), 0);
  // The result is days since 1 January 1970, month first: 31 + 28 days lead to 1 March and one
  // more makes 60. Outer spaces and single digits are accepted.
  EXPECT_EQ(parseShortDate(" 3/2/1970 "), 60);
  // The whole text must be a date: month, day and year are checked against their ranges, with 9999
  // the last year, and trailing characters or other separators are refused.
  for (const char* bad : {"", "1/1", "0/1/2000", "1/32/2000", "1/1/0", "1/1/10000", "1/1/2000x",
                          "1-1-2000", "99999999999/1/2000"})
    EXPECT_FALSE(parseShortDate(bad).has_value()) << bad;
  EXPECT_EQ(parseInt(" 12 "), 12);
  EXPECT_EQ(parseInt("+3"), 3);
  EXPECT_EQ(parseInt("-4"), -4);
  // A number with anything after it is refused as a whole, and one too large for an int gives no
  // value instead of a wrapped one.
  for (const char* bad : {"", "x", "1x", "99999999999", " "})
    EXPECT_FALSE(parseInt(bad).has_value()) << bad;
}

}  // namespace
}  // namespace lantern
