// The text service over small fixture folders: the first file that defines a key wins for
// GetStringByKey while GetFromFile reads the named file, the configuration's languages and
// default, and what a language change reaches (texts, labels, language pictures, listeners).
#include "shell/language_service.h"

#include <gtest/gtest.h>

#include "platform/core/view.h"
#include "platform/gfx/text.h"
#include "platform/store/log.h"
#include "shell/language_text.h"
#include "shell/my_sprite.h"
#include "shell/sound_players.h"
#include "shell_test_support.h"
#include "state/share_class.h"
#include "state/share_event.h"

namespace lantern {
namespace {

// Tests write small JSON files into a temporary folder first and then call
// LanguageService::Instance(), which reads the configuration and the texts of the starting
// language. Lookups go by key across the files or by file and key, with a fallback when nothing
// matches. Setting a language swaps in the texts of its folder, and labels pick up the new words
// when ShareEvent::changeEvent fires. ShareClass::languageNow does the switch and the announcement
// in one call. Files written after the service has read them are not seen until a language change
// reads again.
class LanguageServiceTest : public testing::ShellTest {
 protected:
  void writeTwoFiles() {
    writeFile("LocalizationConfig.json", R"({"Default": "English"})");
    // "Alpha" sorts before "Beta": it is the first file.
    writeFile("Localization/English/Alpha.json",
              R"({"Next": "Next from Alpha", "Only Alpha": "a", "Count": 3})");
    writeFile("Localization/English/Beta.json", R"({"Next": "Next from Beta", "Only Beta": "b"})");
  }
};

TEST_F(LanguageServiceTest, FirstFileWinsForStringByKeyAndNamedFileForGetFromFile) {
  writeTwoFiles();
  LanguageService& texts = LanguageService::Instance();
  // Files holds names without their extension, in the alphabetical order that decides which file
  // wins a shared key.
  EXPECT_EQ(texts.Files, (std::vector<std::string>{"Alpha", "Beta"}));

  struct Case {
    const char* file;  // null: GetStringByKey
    const char* key;
    const char* expected;
  } cases[] = {
      {nullptr, "Next", "Next from Alpha"},
      {nullptr, "Only Beta", "b"},
      {nullptr, "Count", "3"},  // a number shows as its JSON text
      {nullptr, "Missing", "fallback"},
      {"Alpha", "Next", "Next from Alpha"},
      {"Beta", "Next", "Next from Beta"},
      {"Beta", "Only Alpha", "fallback"},  // the key exists, but not in that file
      {"Gamma", "Next", "fallback"},       // no such file
  };
  for (const Case& c : cases) {
    std::string got = c.file ? texts.GetFromFile(c.file, c.key, "fallback")
                             : texts.GetStringByKey(c.key, "fallback");
    EXPECT_EQ(got, c.expected) << (c.file ? c.file : "(any)") << " / " << c.key;
  }
}

// English is put at the front and each member then adds one entry, even a repeat: "0" as English
// plus "Default" as Latin gives three. Without a "Default" the start is English. A configuration
// that cannot be parsed counts as none at all, so the 1e999 row loses its valid members too.
TEST_F(LanguageServiceTest, ConfigurationListsLanguagesAndNamesTheDefault) {
  struct Case {
    const char* config;  // null: no configuration file
    std::vector<std::string> names;
    const char* start;
    std::size_t languages;  // English first, then one per member
  } cases[] = {
      {R"({"Default": "English"})", {"English"}, "English", 2},
      {R"({"0": "English", "Default": "Latin"})", {"English", "Latin"}, "Latin", 3},
      {R"({"0": "English"})", {"English"}, "English", 2},
      {"not json", {}, "English", 1},
      {R"({"0": "English", "1": 1e999, "Default": "Latin"})", {}, "English", 1},
      {nullptr, {}, "English", 1},
  };
  for (const Case& c : cases) {
    // Removing the previous row's file matters for the last row, which must find no configuration.
    std::filesystem::remove(dir_ / "LocalizationConfig.json");
    if (c.config) writeFile("LocalizationConfig.json", c.config);
    // The service keeps what it read, so it has to be dropped before Instance() will read this
    // row's configuration.
    LanguageService::reset();
    LanguageService& texts = LanguageService::Instance();
    EXPECT_EQ(texts.LanguageNames, c.names) << (c.config ? c.config : "(none)");
    EXPECT_EQ(texts.Language().Name, c.start);
    EXPECT_EQ(texts.Languages.size(), c.languages);
    EXPECT_EQ(texts.Languages.front(), LanguageInfo::English);
  }
}

TEST_F(LanguageServiceTest, SettingTheLanguageRebuildsEverythingFromItsFolder) {
  writeTwoFiles();
  writeFile("Localization/Latin/Verba.json", R"({"Next": "Deinde"})");
  LanguageService& texts = LanguageService::Instance();
  // With an argument Language() sets, without one it reads. "Latin" is not listed in the
  // configuration here; its folder alone supplies the texts.
  texts.Language(LanguageInfo("Latin"));
  EXPECT_EQ(texts.Files, std::vector<std::string>{"Verba"});
  EXPECT_EQ(texts.GetStringByKey("Next"), "Deinde");
  EXPECT_EQ(texts.GetStringByKey("Only Alpha", "gone"), "gone");
  // The old language's files are replaced, not merged, so no English text can show through.
  EXPECT_EQ(texts.StringsByFile.count("Alpha"), 0u);

  // A folder without texts leaves every lookup on its fallback rather than stale texts.
  texts.Language(LanguageInfo("Klingon"));
  EXPECT_TRUE(texts.Files.empty());
  EXPECT_EQ(texts.GetStringByKey("Next", "?"), "?");
}

TEST_F(LanguageServiceTest, BrokenFileIsSkippedAndTheOthersStillLoad) {
  writeTwoFiles();
  // Both broken names sort ahead of "Alpha", so they would win "Next" if any part of them were
  // kept. Aaron's "Next" is valid by itself, but the overflowing 1e999 discards the whole file.
  writeFile("Localization/English/Aardvark.json", R"(["not", "an", "object"])");
  writeFile("Localization/English/Aaron.json", R"({"Next": "Never", "Count": 1e999})");
  // The capture starts before Instance(), because the files are read and the problem logged during
  // that call.
  LogCapture log;
  LanguageService& texts = LanguageService::Instance();
  EXPECT_EQ(texts.Files, (std::vector<std::string>{"Alpha", "Beta"}));
  EXPECT_EQ(texts.GetStringByKey("Next"), "Next from Alpha");
  EXPECT_TRUE(log.contains("Localization/English/Aaron: number overflow parsing '1e999'"));
}

TEST_F(LanguageServiceTest, LabelShowsItsTextAndFollowsLanguageChanges) {
  writeTwoFiles();
  writeFile("Localization/Latin/Beta.json", R"({"Next": "Deinde"})");
  View& withText = engine_->root().createChild("next");
  Text& label = withText.addComponent<Text>();
  label.setText("own text");
  LanguageText& localised = withText.addComponent<LanguageText>();
  // File and Key are filled in after the component is added, which works because the label looks
  // up its text only at its first frame.
  localised.File = "Beta";
  localised.Key = "Next";
  View& missing = engine_->root().createChild("missing");
  Text& missingLabel = missing.addComponent<Text>();
  missingLabel.setText("kept");
  LanguageText& missingText = missing.addComponent<LanguageText>();
  missingText.File = "Beta";
  missingText.Key = "No such key";

  EXPECT_EQ(label.text(), "own text");  // nothing happens before the first frame
  frame();
  EXPECT_EQ(label.text(), "Next from Beta");
  // A key that is not found leaves the label's own text in place instead of blanking it.
  EXPECT_EQ(missingLabel.text(), "kept");

  LanguageService::Instance().Language(LanguageInfo("Latin"));
  // Labels update inside fire(), with no frame needed in between.
  ShareEvent::changeEvent.fire();
  EXPECT_EQ(label.text(), "Deinde");

  // A destroyed label no longer listens.
  withText.destroy();
  // The frame lets the destruction finish before the event fires again; a subscription left behind
  // would then call into a label that is gone.
  frame();
  ShareEvent::changeEvent.fire();
  EXPECT_EQ(missingLabel.text(), "kept");
}

TEST_F(LanguageServiceTest, LanguageNowSwitchesTextsAndPicturesBeforeListenersHear) {
  writeTwoFiles();
  // Starting from a language without a folder makes both lookups come up empty, so whatever the
  // listener hears later must come from the switch.
  LanguageService::Instance().Language(LanguageInfo("Nowhere"));
  ASSERT_EQ(LanguageService::Instance().GetStringByKey("Next", "none"), "none");
  ASSERT_EQ(MySprite::GetLanguesprite("jiangli1-0"), nullptr);
  // The picture arrives after the table was read: only a re-read finds it.
  writeFile("Sprite/English/jiangli1-0.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"/>)");

  std::string heard;
  // The listener looks both things up while the event is being delivered. Had languageNow fired
  // before reloading, it would record the missing text or "none" for the picture.
  ShareEvent::changeEvent.subscribe([&] {
    heard = LanguageService::Instance().GetStringByKey("Next") + " / " +
            (MySprite::GetLanguesprite("jiangli1-0") ? "picture" : "none");
  });
  ShareClass::languageNow(English);
  EXPECT_EQ(heard, "Next from Alpha / picture");
  EXPECT_EQ(LanguageService::Instance().Language(), LanguageInfo::English);
}

TEST_F(LanguageServiceTest, SupportMailReadsItsTextThroughTheService) {
  writeFile("Localization/English/Mail.json", R"({"ContactContent": "Tell us more"})");
  // Called only so that the service exists: ShareClass reaches the texts through the textByKey
  // hook, not through the service directly.
  LanguageService::Instance();
  // An ASSERT, because calling an empty hook on the next line would abort the test with an
  // exception.
  ASSERT_TRUE(ShareClass::textByKey);
  EXPECT_EQ(ShareClass::textByKey("ContactContent"), "Tell us more");
}

}  // namespace
}  // namespace lantern
