// The shipped texts and pictures: every text the game asks for exists in English with the
// placeholders its caller fills, and every letter and language picture the screens ask for is in
// its collection.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "platform/gfx/font.h"
#include "platform/gfx/sprite.h"
#include "shell/language_service.h"
#include "shell/my_sprite.h"
#include "shell/sprite_collection.h"
#include "shell_test_support.h"
#include "state/share_class.h"

namespace lantern {
namespace {

class ShippedMedia : public testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    useShippedAssets();
  }
};

TEST_F(ShippedMedia, EveryTextTheGameAsksForIsThereWithItsPlaceholders) {
  LanguageService& texts = LanguageService::Instance();
  ASSERT_EQ(texts.Language(), LanguageInfo::English);
  struct Case {
    const char* key;
    int placeholders;  // {0} ... {n-1} must all appear
  } cases[] = {
      {"Wrong Word Length!", 0},
      {"Bonus Word!", 0},
      {"Duplicate Bonus  Word!", 0},
      {"Next", 0},
      {"Chapter", 0},
      {"KeyFrequencyYd0", 0},
      {"KeyFrequencyYd1", 2},
      {"HelpYd", 3},
      {"MulhintydContent", 1},
      {"DayBoxcontent1", 1},
      {"DayBoxcontent2", 0},
      {"Open", 0},
      {"Tomorrow", 0},
      {"tomorrowContent", 0},
      {"Day", 0},
      {"Giftcontent1", 0},
      {"Giftcontent", 0},
      {"giftcoin", 1},
      {"FreeContent3", 1},
      {"jilitishi", 1},
      {"Get It", 0},
      {"Freelater", 1},
      {"Freehour", 0},
      {"Freemins", 0},
      {"Ratetext0", 0},
      {"Ratetext1", 0},
      {"Ratetext2", 0},
      {"tuisong0", 0},
      {"tuisong1", 1},
      {"tuisong2", 0},
      {"PLAY", 0},
      {"HelpWord", 0},
      {"ContactContent", 0},
  };
  for (const Case& c : cases) {
    const std::string text = texts.GetStringByKey(c.key, "");
    EXPECT_FALSE(text.empty()) << c.key;
    for (int i = 0; i < c.placeholders; ++i) {
      EXPECT_NE(text.find(fmt::format("{{{}}}", i)), std::string::npos) << c.key << " lacks {" << i;
    }
  }
  // No key is defined twice: with one definition, "first file wins" can never surprise.
  std::size_t perFile = 0;
  for (const auto& [file, table] : texts.StringsByFile) perFile += table.size();
  EXPECT_EQ(perFile, texts.Strings.size());
}

TEST_F(ShippedMedia, SignInHintsHaveOneEntryPerDay) {
  const std::string text = LanguageService::Instance().GetStringByKey("DayBoxcontent1");
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1) {
    parts.push_back(text.substr(start, comma - start));
  }
  parts.push_back(text.substr(start));
  ASSERT_EQ(parts.size(), 8u);  // the format, then days 1 to 7
  EXPECT_NE(parts[0].find("{0}"), std::string::npos);
}

TEST_F(ShippedMedia, EveryLetterHasItsPictureOnTheLevelScreen) {
  MySprite::initScenSprite("key");
  for (const auto& [letter, picture] : SpriteCollection::keyNumberMap) {
    const Sprite* s = MySprite::GetScenSprite(letter);
    ASSERT_NE(s, nullptr) << letter;
    EXPECT_EQ(s->name(), picture);
    EXPECT_EQ(s->size().x, 160);
  }
  // The help panel's demonstration word is drawn with letter pictures too.
  std::string word = LanguageService::Instance().GetStringByKey("HelpWord");
  std::u32string letters = decodeUtf8(word);
  ASSERT_EQ(letters.size(), 4u);
  for (char32_t c : letters)
    EXPECT_NE(MySprite::GetScenSprite(encodeUtf8(std::u32string(1, c))), nullptr);
  for (const char* name : {"bg_night", "wheel_base", "key_gold", "key_gold_on", "cell_empty",
                           "cell_filled", "cell_hint", "btn_shuffle", "btn_hint", "btn_pause",
                           "btn_bonus", "coin", "parchment_card"}) {
    EXPECT_NE(MySprite::GetScenSprite(name), nullptr) << name;
  }
}

TEST_F(ShippedMedia, LanguagePicturesOfEnglish) {
  ShareClass::languageNow(English);  // what start-up does: texts and language pictures
  for (int step = 1; step <= 6; ++step) {
    EXPECT_NE(MySprite::GetLanguesprite(fmt::format("jiangli{}-{}", step, 0)), nullptr) << step;
  }
  EXPECT_NE(MySprite::GetLanguesprite("shouye-play0-0"), nullptr);
  EXPECT_NE(MySprite::GetLanguesprite("shouye-play0-1"), nullptr);
}

}  // namespace
}  // namespace lantern
