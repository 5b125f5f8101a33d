/*
 * Checks the static state and helpers of ShareClass: the per-language preference keys, the level
 * limit, the reward flags, the language event, and the actions that leave the game for a web page
 * or the mail program. StateTest gives each test fresh in-memory preferences and a recording
 * device, and resets the statics before and after it. Tests set static fields or hooks, call one
 * ShareClass function, then read back what reached the preferences, the device or the hooks. Hooks
 * that capture a test's locals are cleared before any assertion that could end the test early.
 */
#include "state/share_class.h"

#include "build_config.h"
#include "state/share_event.h"
#include "state_test_support.h"

namespace lantern {
namespace {

using testing::StateTest;
using ShareClassTest = StateTest;

// FINISHNUM() also serves as a preferences key in a later test, so these strings are part of the
// save format: a changed suffix would leave progress stored under the old key unread.
TEST_F(ShareClassTest, LanguageBoundKeysAreTheLanguageNameAndTheSuffix) {
  struct Case {
    SuffixStr* key;
    const char* expected;
  } cases[] = {
      {&ShareClass::FinishLevel, "EnglishFinishLevel"},
      {&ShareClass::NowLevel, "EnglishNowLevel"},
      {&ShareClass::RateLevel, "EnglishRateLevel"},
      {&ShareClass::FinishWord, "EnglishFinishWord"},
      {&ShareClass::SpecialWord, "EnglishSpecialWord"},
      {&ShareClass::BonusAcquired, "EnglishBonusAcquired"},
      {&ShareClass::BonusInterval, "EnglishBonusInterval"},
      {&ShareClass::ExtraWord, "EnglishExtraWord"},
      {&ShareClass::BibleLine, "EnglishBibleLine"},
      {&ShareClass::BibleFinish, "EnglishBibleFinish"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.key->str(), c.expected);
  // The shorthand functions must give the same text as the SuffixStr objects above, or code using
  // one form would miss values saved through the other.
  EXPECT_EQ(ShareClass::FINISHNUM(), "EnglishFinishLevel");
  EXPECT_EQ(ShareClass::NOWL(), "EnglishNowLevel");
  EXPECT_EQ(ShareClass::FINISHWORD(), "EnglishFinishWord");
  EXPECT_EQ(ShareClass::EWKEY(), "EnglishExtraWord");
  EXPECT_EQ(ShareClass::LanguageStr(), "English");
}

TEST_F(ShareClassTest, ASuffixStrBuildsEachLanguagesKeyOnce) {
  SuffixStr key("Gems");
  EXPECT_FALSE(key.isAllocated);
  ASSERT_EQ(key.all.size(), static_cast<std::size_t>(END_Count));
  EXPECT_EQ(key.all[English], "");  // nothing built before it is asked for

  const std::string& first = key.str();
  EXPECT_EQ(first, "EnglishGems");
  // Compares addresses, not text: equal contents in a new string would fail here.
  EXPECT_EQ(&key.str(), &first);  // the same string is handed out again
  // A built entry is not rebuilt: a changed entry shows that str() no longer touches it.
  key.all[English] = "kept";
  EXPECT_EQ(key.str(), "kept");

  // A second object with the same suffix starts unbuilt, so the "kept" entry of the first cannot
  // leak into it.
  SuffixStr other("Gems");
  const std::vector<std::string>& all = other.allStr();
  EXPECT_TRUE(other.isAllocated);
  ASSERT_EQ(all.size(), static_cast<std::size_t>(END_Count));
  EXPECT_EQ(all[English], "EnglishGems");  // in enumeration order
  other.all[English] = "kept";
  EXPECT_EQ(other.allStr()[English], "kept");  // filled once; later calls return it unchanged
  EXPECT_EQ(&other.allStr(), &all);
}

// The stored count is clamped to 0..2360: 2361 and 99999 both give 2360, -5 gives 0, and 2359
// passes through unchanged.
TEST_F(ShareClassTest, MaxLevelIsTheEnabledCountBoundedByTheShippedLevels) {
  EXPECT_EQ(ShareClass::MaxLevel(), 0);  // before the remote strategies have set it
  struct Case {
    int stored;
    int expected;
  } cases[] = {{1, 1},       {120, 120},    {2359, 2359}, {2360, 2360},
               {2361, 2360}, {99999, 2360}, {0, 0},       {-5, 0}};
  for (const Case& c : cases) {
    prefs().setInt("MaxEnglishLevels", c.stored);
    EXPECT_EQ(ShareClass::MaxLevel(), c.expected) << c.stored;
  }
}

// Every flag and neighbouring field starts at a non-default value, so a reset that clears too
// little or too much shows up.
TEST_F(ShareClassTest, ResettingTheRewardContextClearsTheFiveFlagsOnly) {
  ShareClass::jiliRewardIsJieshi = true;
  ShareClass::isDoubleBonus = true;
  ShareClass::isDailySignDoubleVideo = true;
  ShareClass::LevelHintOffVideo = true;
  ShareClass::isLanguageBonusVideo = true;
  ShareClass::jiliADStartType = 4;
  ShareClass::needJieShiWord = "GRACE";
  ShareClass::weakLevelCoinCloseFinishPanel = true;
  ShareClass::resetRewardVideoType();
  EXPECT_FALSE(ShareClass::jiliRewardIsJieshi);
  EXPECT_FALSE(ShareClass::isDoubleBonus);
  EXPECT_FALSE(ShareClass::isDailySignDoubleVideo);
  EXPECT_FALSE(ShareClass::LevelHintOffVideo);
  EXPECT_FALSE(ShareClass::isLanguageBonusVideo);
  // The offering panel sets these next to its flag; the reset leaves them to it.
  EXPECT_EQ(ShareClass::jiliADStartType, 4);
  EXPECT_EQ(ShareClass::needJieShiWord, "GRACE");
  EXPECT_TRUE(ShareClass::weakLevelCoinCloseFinishPanel);
}

TEST_F(ShareClassTest, SettingTheLanguageStoresItAndTellsListeners) {
  int heard = 0;
  // END_Count is not a playable language, so finding English here afterwards proves that the
  // listener ran and read the value.
  E_Language seen = END_Count;
  ShareEvent::changeEvent.subscribe([&] {
    ++heard;
    seen = ShareClass::languageNow();  // listeners already see the new value
  });
  // The language is already English after the fixture's reset, so the event fires even when the
  // new value equals the old one.
  ShareClass::languageNow(English);
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(seen, English);
  EXPECT_EQ(ShareClass::language, English);
  EXPECT_EQ(ExtendEnum::ToInt(ShareClass::languageNow()), 0);
  // With English at 0, END_Count equals the number of languages, which is why SuffixStr can size
  // its list by it.
  EXPECT_EQ(ExtendEnum::ToInt(END_Count), 1);
}

TEST_F(ShareClassTest, RatingOnTheDesktopOpensTheGamesPageThenMarksTheGameRated) {
  std::vector<bool> trips;
  ShareClass::outsideTrip = [&](bool leaving) { trips.push_back(leaving); };
  EXPECT_TRUE(ShareClass::rate());
  // The hook is static and holds a reference to the local list, so it must be gone before the test
  // returns.
  ShareClass::outsideTrip = nullptr;
  EXPECT_EQ(prefs().getInt("rted"), 1);
  // No store app on the desktop, even where one is "installed": the game's own page.
  EXPECT_EQ(device_.openedUrls, std::vector<std::string>{LANTERN_GAME_PAGE_URL});
  // One call with true and none with false: a page that opened leaves the trip standing.
  EXPECT_EQ(trips, std::vector<bool>{true});
}

// When no browser or mail program answers, nothing is recorded (the rating request comes again)
// and the ad service hears that the player did not leave after all.
TEST_F(ShareClassTest, APageOrMailThatDoesNotOpenRecordsNothingAndCallsTheTripOff) {
  struct Case {
    const char* what;
    bool (*action)();
  } cases[] = {{"rate", &ShareClass::rate}, {"privacy", &ShareClass::Policy},
               {"contact", &ShareClass::Email}};
  device_.opensPages = false;
  for (const Case& c : cases) {
    std::vector<bool> trips;
    std::vector<std::string> told;
    ShareClass::outsideTrip = [&](bool leaving) { trips.push_back(leaving); };
    ShareClass::tellPlayer = [&](const std::string& text) { told.push_back(text); };
    EXPECT_FALSE(c.action()) << c.what;
    ShareClass::outsideTrip = nullptr;
    ShareClass::tellPlayer = nullptr;
    // The departure is announced before the page is tried and withdrawn after the failure, so the
    // order matters as well as the count.
    EXPECT_EQ(trips, (std::vector<bool>{true, false})) << c.what;
    EXPECT_FALSE(prefs().hasKey("rted")) << c.what;
    ASSERT_EQ(told.size(), 1u) << c.what;
    EXPECT_NE(told[0].find(" opened here"), std::string::npos) << told[0];
  }
}

TEST_F(ShareClassTest, PolicyOpensThePrivacyPage) {
  ShareClass::Policy();
  EXPECT_EQ(device_.openedUrls, std::vector<std::string>{LANTERN_PRIVACY_URL});
  EXPECT_FALSE(prefs().hasKey("rted"));
}

TEST_F(ShareClassTest, TheSupportMailCarriesTheScreenshotAndTheFacts) {
  ShareClass::textByKey = [](std::string_view key) {
    return key == "ContactContent" ? std::string("Tell us what happened:") : std::string();
  };
  ShareClass::screenPixels = [] { return std::pair{1080, 2340}; };
  // Levels count from 0 inside the game and from 1 in the mail, so 41 must appear as "Level:42".
  ShareClass::level = 41;
  ShareClass::Email();
  ShareClass::textByKey = nullptr;
  ShareClass::screenPixels = nullptr;

  ASSERT_EQ(device_.captures.size(), 1u);
  EXPECT_EQ(device_.captures[0], platform().dataDir / "ContentImg.png");
  ASSERT_EQ(device_.mails.size(), 1u);
  const auto& mail = device_.mails[0];
  EXPECT_EQ(mail.to, LANTERN_SUPPORT_MAIL);
  EXPECT_EQ(mail.subject, "Lantern Letters");
  EXPECT_EQ(mail.attachment, platform().dataDir / "ContentImg.png");
  const std::string& body = mail.body;
  // Searching backwards from position 0 can match only at the start, so this is a prefix test: ten
  // empty lines for the player's own text, then the prompt, then the facts.
  EXPECT_EQ(body.rfind(std::string(10, '\n') + "Tell us what happened:\nAndroid Version:", 0), 0u)
      << body;
  for (const char* line : {"\nScreen:1080X2340\n", "\nLevel Language:English\n", "\nLevel:42\n",
                           "\nApp Version:" LANTERN_VERSION}) {
    EXPECT_NE(body.find(line), std::string::npos) << line << " in " << body;
  }
  EXPECT_NE(body.find("\nModel:"), std::string::npos);
  // The screenshot is taken before the composer opens.
  ASSERT_EQ(device_.calls.size(), 2u);
  EXPECT_EQ(device_.calls[0].rfind("captureScreen", 0), 0u);
}

// A failed capture must not stop the player from reaching support: the mail still opens, with an
// empty attachment path.
TEST_F(ShareClassTest, TheSupportMailGoesWithoutAPictureWhenTheScreenshotFails) {
  device_.captureSucceeds = false;
  ShareClass::Email();
  ASSERT_EQ(device_.mails.size(), 1u);
  EXPECT_TRUE(device_.mails[0].attachment.empty());
}

// A level above 0 is reported as itself plus one, even when it lies before the saved progress: 16
// gives 17. For -1 and 0 the saved count is used instead, so 17 finished levels give 18.
TEST_F(ShareClassTest, TheSupportMailReportsTheFrontierWhenNoLaterLevelIsPlayed) {
  prefs().setInt(ShareClass::FINISHNUM(), 17);
  struct Case {
    int level;
    int shown;
  } cases[] = {{-1, 18}, {0, 18}, {1, 2}, {16, 17}, {30, 31}};
  for (const Case& c : cases) {
    ShareClass::level = c.level;
    EXPECT_EQ(supportMailLevelNumber(), c.shown) << c.level;
  }
}

TEST_F(ShareClassTest, TheCountryCodeIsTheNetworksAsTheDeviceReportsIt) {
  EXPECT_EQ(ShareClass::GetISOCountryCode(), "");
  device_.countryCode = "ke";
  EXPECT_EQ(ShareClass::GetISOCountryCode(), "ke");
  EXPECT_TRUE(ShareClass::IfNotAndroid());
}

TEST_F(ShareClassTest, ResetPutsEveryFieldBackToItsStartOfProcessValue) {
  ShareClass::level = 12;
  ShareClass::FIVersions = 1.9f;
  ShareClass::Epanlf = true;
  ShareClass::PlayCombo = 3;
  ShareClass::isComboing = true;
  ShareClass::wordsWhenNoCombo = 2;
  ShareClass::LevelVedioTypejishu = 5;
  ShareClass::needJieShiWordAlist = {1, 3};
  ShareClass::jiliADStartType = 5;
  // A planted key text shows that the reset also drops built keys: FINISHNUM() below has to build
  // its string again.
  ShareClass::FinishLevel.all[English] = "stale";
  ShareClass::reset();
  EXPECT_EQ(ShareClass::level, -1);
  EXPECT_FLOAT_EQ(ShareClass::FIVersions, -1);
  EXPECT_FALSE(ShareClass::Epanlf);
  EXPECT_EQ(ShareClass::PlayCombo, 0);
  EXPECT_FALSE(ShareClass::isComboing);
  EXPECT_EQ(ShareClass::wordsWhenNoCombo, 0);
  EXPECT_EQ(ShareClass::LevelVedioTypejishu, 0);
  EXPECT_TRUE(ShareClass::needJieShiWordAlist.empty());
  EXPECT_EQ(ShareClass::jiliADStartType, 0);
  EXPECT_EQ(ShareClass::MaxEnglishLevel, 2360);
  EXPECT_EQ(ShareClass::FINISHNUM(), "EnglishFinishLevel");
}

}  // namespace
}  // namespace lantern
