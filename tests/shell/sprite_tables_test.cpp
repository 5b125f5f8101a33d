// The letter and accent tables, upper-casing of single letters, and the picture tables over a
// fixture collection: letters find their key pictures, the screen table keeps first pictures,
// the language table is replaced.
#include <gtest/gtest.h>

#include "platform/gfx/font.h"
#include "platform/gfx/sprite.h"
#include "shell/my_sprite.h"
#include "shell/sprite_collection.h"
#include "shell_test_support.h"
#include "state/share_class.h"

namespace lantern {
namespace {

std::string utf8(std::u32string_view s) { return encodeUtf8(s); }

TEST(LetterTable, EveryLetterMapsToItsPicture) {
  const auto& map = SpriteCollection::keyNumberMap;
  EXPECT_EQ(map.size(), 109u);
  EXPECT_EQ(letterPictureOrder().size(), 99u);
  struct Case {
    const char* letter;
    const char* picture;
  } cases[] = {
      {"A", "Key_00"},
      {"Z", "Key_25"},
      {"Â", "Key_26"},
      {"Ø", "Key_40"},
      {"ß", "Key_43"},
      {"À", "Key_44"},
      {"Ü", "Key_53"},
      {"Ą", "Key_54"},
      {"Ĳ", "Key_60"},
      {"Œ", "Key_65"},
      {"ẞ", "Key_75"},
      {"Ý", "Key_76"},
      {"Б", "Key_77"},
      {"Ж", "Key_80"},
      {"П", "Key_97"},
      {"Ъ", "Key_98"},
      // Cyrillic letters drawn with their Latin look-alikes.
      {"А", "Key_00"},
      {"В", "Key_01"},
      {"С", "Key_02"},
      {"Е", "Key_04"},
      {"Н", "Key_07"},
      {"М", "Key_12"},
      {"О", "Key_14"},
      {"Р", "Key_15"},
      {"Т", "Key_19"},
      {"Х", "Key_23"},
  };
  for (const Case& c : cases) {
    auto it = map.find(c.letter);
    ASSERT_NE(it, map.end()) << c.letter;
    EXPECT_EQ(it->second, c.picture) << c.letter;
  }
  // Every picture name is used, and only the look-alikes share one.
  std::map<std::string, int> uses;
  for (const auto& [letter, picture] : map) ++uses[picture];
  EXPECT_EQ(uses.size(), 99u);
  int shared = 0;
  for (const auto& [picture, n] : uses) shared += n - 1;
  EXPECT_EQ(shared, 10);
}

TEST(AccentTable, DecomposedCapitalsComposeAndLonersMapToThemselves) {
  const auto& map = SpriteCollection::mackeymap;
  EXPECT_EQ(map.size(), 29u);
  struct Case {
    std::u32string from;
    const char* to;
  } cases[] = {
      {U"A\u0300", "À"}, {U"A\u0301", "Á"}, {U"A\u0302", "Â"}, {U"A\u0308", "Ä"}, {U"A\u030A", "Å"},
      {U"A\u0303", "Ã"}, {U"C\u0327", "Ç"}, {U"E\u0301", "É"}, {U"E\u0308", "Ë"}, {U"I\u0302", "Î"},
      {U"N\u0303", "Ñ"}, {U"O\u0303", "Õ"}, {U"U\u0300", "Ù"}, {U"U\u0308", "Ü"}, {U"Æ", "Æ"},
      {U"Ø", "Ø"},       {U"Ĳ", "Ĳ"},       {U"Œ", "Œ"},
  };
  for (const Case& c : cases) {
    auto it = map.find(utf8(c.from));
    ASSERT_NE(it, map.end()) << c.to;
    EXPECT_EQ(it->second, c.to);
  }
  // Every composed letter has a key picture of its own.
  for (const auto& [from, to] : map) EXPECT_TRUE(SpriteCollection::keyNumberMap.count(to)) << to;
  // Pairs the table does not hold (a small letter, an accent the game never composes).
  EXPECT_EQ(map.count(utf8(U"a\u0301")), 0u);
  EXPECT_EQ(map.count(utf8(U"Y\u0301")), 0u);
}

TEST(UpperLetter, LettersOfTheTableAlphabets) {
  struct Case {
    char32_t in, out;
  } cases[] = {
      {U'a', U'A'}, {U'z', U'Z'}, {U'A', U'A'}, {U'é', U'É'}, {U'ø', U'Ø'}, {U'ß', U'ß'},
      {U'÷', U'÷'}, {U'ą', U'Ą'}, {U'ĳ', U'Ĳ'}, {U'ł', U'Ł'}, {U'ň', U'Ň'}, {U'ő', U'Ő'},
      {U'œ', U'Œ'}, {U'ź', U'Ź'}, {U'ž', U'Ž'}, {U'Ž', U'Ž'}, {U'ж', U'Ж'}, {U'я', U'Я'},
      {U'ё', U'Ё'}, {U'1', U'1'}, {U'ý', U'Ý'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(upperLetter(c.in), c.out) << utf8(std::u32string{c.in});
  }
}

class PictureTables : public testing::ShellTest {
 protected:
  // A tiny SVG whose width tells the pictures apart.
  void picture(const std::string& path, int width) {
    writeFile(path + ".svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                                 std::to_string(width) + "\" height=\"4\"/>");
  }
};

TEST_F(PictureTables, LettersFindTheirKeyPictures) {
  picture("Sprite/key/Key_00", 10);
  picture("Sprite/key/Key_80", 80);
  picture("Sprite/key/cell", 5);
  MySprite::initScenSprite("key");
  struct Case {
    const char* name;
    float width;  // 0: no picture
  } cases[] = {
      {"a", 10},      {"A", 10},   {"А", 10}, {"Ж", 80},
      {"ж", 80},      {"cell", 5}, {"b", 0},  // a letter whose picture the collection lacks
      {"?", 0},                               // not a letter of the table
      {"Key_00", 10},
  };
  for (const Case& c : cases) {
    const Sprite* s = MySprite::GetScenSprite(c.name);
    if (c.width == 0) {
      EXPECT_EQ(s, nullptr) << c.name;
    } else {
      ASSERT_NE(s, nullptr) << c.name;
      EXPECT_EQ(s->size().x, c.width) << c.name;
    }
  }
}

TEST_F(PictureTables, ScreenTableGrowsAndKeepsFirstPictures) {
  picture("Sprite/theme_shou/button", 1);
  picture("Sprite/key/button", 2);
  picture("Sprite/key/Key_01", 3);
  MySprite::initScenSprite("theme_shou");
  MySprite::initScenSprite("key");
  EXPECT_EQ(MySprite::GetScenSprite("button")->size().x, 1);
  EXPECT_EQ(MySprite::GetScenSprite("B")->size().x, 3);
  MySprite::initScenSprite("missing");  // a collection that is not there adds nothing
  EXPECT_EQ(MySprite::ScenSpritedir.size(), 2u);
}

TEST_F(PictureTables, LanguageTableIsTheCurrentLanguagesCollection) {
  picture("Sprite/English/jiangli1-0", 7);
  // Asked before start-up read it: read on demand.
  ASSERT_NE(MySprite::GetLanguesprite("jiangli1-0"), nullptr);
  EXPECT_EQ(MySprite::GetLanguesprite("jiangli1-0")->size().x, 7);
  EXPECT_EQ(MySprite::GetLanguesprite("shouye-play0-0"), nullptr);
  // Re-reading replaces the table rather than adding to it.
  MySprite::LangueSpritedir["stale"] = nullptr;
  MySprite::initLangue();
  EXPECT_EQ(MySprite::LangueSpritedir.count("stale"), 0u);
}

TEST_F(PictureTables, CollectionTableFollowsListOrderAndFirstNameWins) {
  picture("Sprite/set/b", 2);
  picture("Sprite/set/a", 1);
  SpriteCollection set = SpriteCollection::load("Sprite/set");
  ASSERT_EQ(set.list.size(), 2u);
  EXPECT_EQ(set.list[0]->name(), "a");
  EXPECT_EQ(set.nameSpriteDir.size(), 2u);
  Sprite second("a", &set.list[0]->source(), set.list[0]->region());
  set.list.push_back(&second);
  set.init();
  EXPECT_EQ(set.nameSpriteDir.at("a"), set.list[0]);
  EXPECT_TRUE(SpriteCollection::load("Sprite/none").list.empty());
}

}  // namespace
}  // namespace lantern
