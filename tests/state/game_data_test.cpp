/*
 * Runs GameData::Start() against a preference store and checks what each kind of launch leaves in
 * it: a fresh store, repeated launches, and stores lacking one of the version keys. Calling
 * Start() again on the same store stands for the next launch, so a test's order of writes and
 * calls is its scenario. Dates come from the pinned WallClock, and ShareClass::FIVersions shows
 * which installation version the launch settled on.
 */
#include "state/game_data.h"

#include <chrono>
#include <climits>

#include "state/share_class.h"
#include "state/wall_clock.h"
#include "state_test_support.h"

namespace lantern {
namespace {

using testing::StateTest;
using GameDataTest = StateTest;

// Noon is well away from both midnights, so the local date is the one asked for. The fields are
// offsets (2026 becomes 126, March becomes 2), and tm_isdst = -1 lets mktime work out daylight
// saving.
WallClock::TimePoint localNoon(int year, int month, int day) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = 12;
  t.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&t));
}

TEST_F(GameDataTest, AFreshInstallationGetsEveryFirstLaunchKey) {
  WallClock::pin(localNoon(2026, 3, 7));
  GameData::Start();
  struct IntKey {
    const char* key;
    int value;
  } ints[] = {{"TotalCoin", 0},    {"SoundState", 1},  {"MusicState", 1}, {"NoHints", 0},
              {"EnterMallNum", 0}, {"LaunchCount", 1}, {"Language", 0}};
  for (const IntKey& k : ints) {
    ASSERT_TRUE(prefs().hasKey(k.key)) << k.key;
    // The fallback of -99 matches no expected value, so a stored 0 cannot be confused with a
    // default.
    EXPECT_EQ(prefs().getInt(k.key, -99), k.value) << k.key;
  }
  EXPECT_FLOAT_EQ(prefs().getFloat("FirstInstallationVersions"), 1.9f);
  EXPECT_FLOAT_EQ(prefs().getFloat("CurrentVersion"), 1.9f);
  EXPECT_EQ(prefs().getString("FirstInstallationDate"), "03/07/2026");
  EXPECT_FALSE(prefs().hasKey("PlayGuide"));
  EXPECT_FLOAT_EQ(ShareClass::FIVersions, 1.9f);
}

TEST_F(GameDataTest, LaterLaunchesOnlyCountAndKeepEverythingElse) {
  WallClock::pin(localNoon(2026, 3, 7));
  GameData::Start();
  prefs().setInt("TotalCoin", 340);
  prefs().setInt("SoundState", 0);
  prefs().setInt("Language", 0);
  WallClock::pin(localNoon(2026, 5, 1));
  GameData::Start();
  GameData::Start();
  // One launch in March and two in May make 3, while the installation date below must still be the
  // March one.
  EXPECT_EQ(prefs().getInt("LaunchCount"), 3);
  EXPECT_EQ(prefs().getInt("TotalCoin"), 340);
  EXPECT_EQ(prefs().getInt("SoundState"), 0);
  EXPECT_EQ(prefs().getString("FirstInstallationDate"), "03/07/2026");
  EXPECT_FALSE(prefs().hasKey("PlayGuide"));
}

TEST_F(GameDataTest, TheLaunchCountStopsAtItsLargest) {
  GameData::Start();
  prefs().setInt("LaunchCount", INT_MAX - 1);
  // The first of these launches reaches INT_MAX; the second must stay there, because adding 1 more
  // would overflow a signed int.
  GameData::Start();
  GameData::Start();
  EXPECT_EQ(prefs().getInt("LaunchCount"), INT_MAX);
}

TEST_F(GameDataTest, AnOldInstallationWithoutTheVersionKeySkipsTheSwipeTutorialEveryLaunch) {
  struct Case {
    const char* what;
    bool hasLanguage;
    int language;
  } cases[] = {{"no saved language", false, 0}, {"a saved language", true, 0}};
  for (const Case& c : cases) {
    prefs().deleteAll();
    prefs().setInt("TotalCoin", 75);
    prefs().setInt("LaunchCount", 9);
    prefs().setFloat("FirstInstallationVersions", 1.4f);
    if (c.hasLanguage) prefs().setInt("Language", c.language);
    for (int launch = 1; launch <= 2; ++launch) {
      prefs().deleteKey(
          "PlayGuide");  // even if something removed it, the next launch sets it again
      GameData::Start();
      EXPECT_EQ(prefs().getInt("PlayGuide"), 1) << c.what << ", launch " << launch;
      EXPECT_EQ(prefs().getInt("Language", -1), c.language) << c.what;
      EXPECT_EQ(prefs().getInt("TotalCoin"), 75) << c.what;
      // CurrentVersion stays absent after Start(), so the second launch meets the same kind of
      // store and has to set PlayGuide again.
      EXPECT_FALSE(prefs().hasKey("CurrentVersion")) << c.what;
      EXPECT_EQ(prefs().getInt("LaunchCount"), 9 + launch) << c.what;
    }
    EXPECT_FLOAT_EQ(ShareClass::FIVersions, 1.4f) << c.what;
  }
}

TEST_F(GameDataTest, AnInstallationWithoutTheFirstVersionKeyReadsAsTheCurrentLayout) {
  prefs().setInt("TotalCoin", 5);
  // Here only the first-installation version is missing, the reverse of the previous test, and
  // PlayGuide must not be set.
  prefs().setFloat("CurrentVersion", 1.9f);
  GameData::Start();
  EXPECT_FLOAT_EQ(ShareClass::FIVersions, 1.9f);
  EXPECT_FALSE(prefs().hasKey("PlayGuide"));
  EXPECT_EQ(prefs().getInt("Language", -1), 0);
}

TEST_F(GameDataTest, HaveShowInterstitialIsThePresenceOfItsKey) {
  EXPECT_FALSE(GameData::HaveShowInterstitial());
  GameData::HaveShowInterstitial(true);
  EXPECT_TRUE(GameData::HaveShowInterstitial());
  EXPECT_EQ(prefs().getInt("HaveShowInterstitial"), 1);
  GameData::HaveShowInterstitial(false);
  EXPECT_FALSE(prefs().hasKey("HaveShowInterstitial"));
}

}  // namespace
}  // namespace lantern
