// The definitions table (damaged input, duplicates, exact lookup without copies), the bought list
// in the store, the star title, the tidying of a line and the order of the parts of speech.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dictionary/dictionary_panels.h"
#include "dictionary/dictionary_value.h"
#include "platform/core/engine.h"
#include "platform/platform.h"
#include "platform/store/preferences.h"

namespace lantern {
namespace {

// gtest builds a new fixture for each test, so each one starts with its own empty in-memory store.
// The member initializer runs before SetUp, which can therefore hand out the raw pointer while the
// fixture keeps ownership.
class DictionaryTest : public ::testing::Test {
 public:
  void SetUp() override {
    Engine::resetStatics();
    // Replaces the whole Platform, its prefs pointer included, so the store has to be set after
    // this line.
    platform() = Platform{};
    platform().prefs = prefs_.get();
  }
  void TearDown() override { Engine::resetStatics(); }
  std::unique_ptr<Preferences> prefs_ = Preferences::inMemory();
};

TEST_F(DictionaryTest, ReadsEntriesAndKeepsTheLastOfADuplicate) {
  ASSERT_TRUE(DictionaryValue::load(R"([
    {"word":"ABATE","meanPart":[{"type":"v.","mean":[{"meanAndex":["make less","The storm abated"]}]}]},
    {"word":"ABED","meanPart":[{"type":"adv.","mean":[{"meanAndex":["in bed"]}]}]},
    {"word":"ABED","meanPart":[{"type":"adv.","mean":[{"meanAndex":["lying down"]}]}]}])"));
  const auto* abate = DictionaryValue::getV("ABATE");
  // ASSERT stops the test here on a null, since the next lines dereference the pointer.
  ASSERT_NE(abate, nullptr);
  EXPECT_EQ((*abate)[0].type, "v.");
  EXPECT_EQ((*abate)[0].mean[0].meanAndex, (std::vector<std::string>{"make less", "The storm abated"}));
  // The lookup hands out the stored entry itself.
  EXPECT_EQ(abate, DictionaryValue::getV("ABATE"));
  // The table holds two ABED entries; the later "lying down" replaces "in bed" rather than joining
  // it.
  EXPECT_EQ((*DictionaryValue::getV("ABED"))[0].mean[0].meanAndex[0], "lying down");
  EXPECT_EQ(DictionaryValue::getV("abate"), nullptr);  // exact and case-sensitive
  EXPECT_EQ(DictionaryValue::getV("NONE"), nullptr);
}

TEST_F(DictionaryTest, DamagedInputIsLeftOutAndTheRestStays) {
  struct Case {
    std::string text;
    bool array;
    std::size_t words;
    int skipped;
  };
  // The first six texts fail as a whole: load returns false and leaves no words, even where a
  // complete part came before the cut-off end. The 200 brackets are balanced, so it is their depth
  // that is refused. In the seventh the array is sound and its six unusable elements are each
  // counted as skipped.
  const Case cases[] = {
      {"", false, 0, 0},
      {"{\"item\":[]}", false, 0, 0},
      {"[{\"word\":\"A\",\"meanPart\":[{\"type\":\"n.\",\"mean\":[{\"meanAndex\":[\"x\"]}]}]", false, 0, 0},
      {"[] trailing", false, 0, 0},
      {"[{\"word\":\"A\",\"x\":" + std::string(200, '[') + std::string(200, ']') + "}]", false, 0, 0},
      {"[{\"word\":\"BAD\\q\",\"meanPart\":[]}]", false, 0, 0},
      {"[1, null, \"ABED\", {\"word\":5}, {\"word\":\"\"}, {\"word\":\"X\",\"meanPart\":7}]", true, 0, 6},
      // A damaged part or line goes; the good ones of the same entry stay.
      {R"([{"word":"OK","meanPart":[7,{"type":3,"mean":[{"meanAndex":[]},{"meanAndex":["fine",4,"an example"]}]}]}])",
       true, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 80));
    // This call does the loading; the two checks below read what it left. The skipped count starts
    // again with each load: 6 in the seventh case, 0 in the eighth.
    EXPECT_EQ(DictionaryValue::load(c.text), c.array);
    EXPECT_EQ(DictionaryValue::value.size(), c.words);
    EXPECT_EQ(DictionaryValue::skipped(), c.skipped);
  }
  // Relies on the "OK" text being the last case, as its table is the one still loaded. Of its
  // parts, the 7 is dropped, the numeric type becomes an empty string, the meaning with no lines
  // goes, and the 4 is left out between two good strings.
  const auto* ok = DictionaryValue::getV("OK");
  ASSERT_NE(ok, nullptr);
  ASSERT_EQ(ok->size(), 1u);
  EXPECT_EQ((*ok)[0].type, "");
  EXPECT_EQ((*ok)[0].mean[0].meanAndex, (std::vector<std::string>{"fine", "an example"}));

  // An entry whose every part is damaged is found at its first lookup, and stays no entry.
  ASSERT_TRUE(DictionaryValue::load(
      R"([{"word":"GONE","meanPart":[7,{"type":"n.","mean":[{"meanAndex":[]}]}]},
          {"word":"KEPT","meanPart":[{"mean":[{"meanAndex":["here"]}]}]}])"));
  // Asked twice because the first lookup meets the damage and the second meets whatever the first
  // left behind.
  EXPECT_EQ(DictionaryValue::getV("GONE"), nullptr);
  EXPECT_EQ(DictionaryValue::getV("GONE"), nullptr);
  ASSERT_NE(DictionaryValue::getV("KEPT"), nullptr);
  EXPECT_EQ((*DictionaryValue::getV("KEPT"))[0].mean[0].meanAndex[0], "here");
}

TEST_F(DictionaryTest, EscapesAndUnknownFieldsAreRead) {
  ASSERT_TRUE(DictionaryValue::load(
      R"json( [ {"extra": {"a": [1, -2.5e3, true, false, null, "x\"y"]}, "word": "CAF\u00c9",
      "meanPart": [{"type": "n.", "mean": [{"meanAndex": ["a \"small\" place\\tea \ud83d\ude00 /\/"]}]}]} ] )json"));
  const auto* cafe = DictionaryValue::getV("CAF\xC3\x89");
  ASSERT_NE(cafe, nullptr);
  // The text is a raw string, so the JSON reader sees the escapes itself: \\t is a backslash and a
  // t, not a tab, the surrogate pair becomes one four-byte character, and \/ is a plain slash.
  EXPECT_EQ((*cafe)[0].mean[0].meanAndex[0], "a \"small\" place\\tea \xF0\x9F\x98\x80 //");
  // A lone surrogate is an error, not a guess.
  EXPECT_FALSE(DictionaryValue::load(R"([{"word":"X\ud83d","meanPart":[]}])"));
}

TEST_F(DictionaryTest, TitleHidesTheLettersNotOnTheBoard) {
  // Positions count from 0, so 2 and 3 are the O and the S. The literal is split before "EN"
  // because E is a hex digit and would be taken into the \x85 escape.
  EXPECT_EQ(DictionaryBuy::maskedTitle("CHOSEN", {2, 3}), "CH\xE2\x98\x85\xE2\x98\x85" "EN");
  EXPECT_EQ(DictionaryBuy::maskedTitle("CHOSEN", {}), "CHOSEN");
}

TEST_F(DictionaryTest, BoughtWordsAppendToTheSavedValue) {
  prefs_->setString(DictionaryBuy::kKey, ",ABED,,ABATE");
  EXPECT_TRUE(DictionaryBuy::isBought("ABED"));
  EXPECT_TRUE(DictionaryBuy::isBought("ABATE"));
  // The doubled comma leaves an empty field in the list, which must not make the empty word count
  // as bought.
  EXPECT_FALSE(DictionaryBuy::isBought(""));
  // Another buyer appended meanwhile: its word stays.
  prefs_->setString(DictionaryBuy::kKey, ",ABED,,ABATE,TACT");
  DictionaryBuy::Save("CHOSEN");
  // Save has to append to the value in the store now; a list remembered from the isBought calls
  // above would lose TACT. The doubled comma is kept too.
  EXPECT_EQ(prefs_->getString(DictionaryBuy::kKey), ",ABED,,ABATE,TACT,CHOSEN");
  EXPECT_TRUE(DictionaryBuy::isBought("CHOSEN"));
}

TEST_F(DictionaryTest, FreeBuyRecordsOnlyAWordWithAnEntry) {
  DictionaryValue::load(R"([{"word":"ABED","meanPart":[{"type":"adv.","mean":[{"meanAndex":["in bed"]}]}]}])");
  DictionaryBuy::word = "ZZZ";
  DictionaryBuy::FreeBuy();
  EXPECT_EQ(prefs_->getString(DictionaryBuy::kKey), "");
  DictionaryBuy::word = "ABED";
  DictionaryBuy::FreeBuy();
  DictionaryBuy::FreeBuy();  // once
  // Each word is written with a comma before it, so even the first one in an empty store has a
  // leading comma.
  EXPECT_EQ(prefs_->getString(DictionaryBuy::kKey), ",ABED");
}

TEST_F(DictionaryTest, TidyingALine) {
  // The first letter is raised, spaces around a dash or slash go, and a full stop is added after a
  // final letter but not after a bracket or digit. An empty line stays empty.
  const std::pair<const char*, const char*> cases[] = {
      {"to walk - slowly", "To walk-slowly."},
      {"either / or", "Either/or."},
      {"a tree (oak)", "A tree (oak)"},
      {"ends in 7", "Ends in 7"},
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(Textchuli(in), out) << in;
}

TEST_F(DictionaryTest, PartsWithMoreMeaningsComeFirst) {
  auto part = [](const char* type, int n) {
    meanP p;
    p.type = type;
    // Only the number of meanings matters to the order, so they are all alike.
    p.mean.resize(static_cast<std::size_t>(n), meanA{{"m"}});
    return p;
  };
  const std::vector<meanP> parts{part("adj.", 1), part("n.", 3), part("v.", 2), part("adv.", 3)};
  std::vector<std::string> order;
  for (const meanP* p : DictionaryPanl::ordered(parts)) order.push_back(p->type);
  // "n." and "adv." both have three meanings and keep their input order, so the sort must be
  // stable.
  EXPECT_EQ(order, (std::vector<std::string>{"n.", "adv.", "v.", "adj."}));
}

}  // namespace
}  // namespace lantern
