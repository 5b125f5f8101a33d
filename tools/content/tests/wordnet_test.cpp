/*
 * Checks dictionary lookups against the installed WordNet: base forms, meanings with their
 * examples, the trimming of definitions and the offensive usage labels. The tests share one
 * dictionary object, loaded at first use, and each is skipped when the data is not installed.
 */
#include "wordnet.h"

#include <gtest/gtest.h>

#include "test_paths.h"

#include <algorithm>
#include <memory>
#include <string_view>

namespace lantern::content {
namespace {

using testing::inputsMissing;

const WordNet* installed() {
  // A static local is initialized once, so the files are read by the first test that asks. It
  // keeps ownership; callers get a plain pointer, null when WordNet is absent.
  static const std::unique_ptr<WordNet> wn = [] {
    const std::filesystem::path dir = "/usr/share/wordnet";
    return std::filesystem::exists(dir / "data.noun") ? std::make_unique<WordNet>(dir) : nullptr;
  }();
  return wn.get();
}

TEST(WordNet, InflectedFormsFindTheirBase) {
  const WordNet* wn = installed();
  if (!wn) GTEST_SKIP() << inputsMissing("wordnet-base not installed");
  struct Case {
    const char* word;
    int pos;
    const char* base;
  } cases[] = {{"ran", 1, "run"},   {"cats", 0, "cat"},    {"boxes", 0, "box"},
               {"tried", 1, "try"}, {"geese", 0, "goose"}, {"cat", 0, "cat"}};
  for (const auto& c : cases) {
    auto lemmas = wn->lemmasOf(c.word, c.pos);
    // Looks for the base among the results instead of comparing the whole list, since a word may
    // have more than one lemma.
    EXPECT_NE(std::find(lemmas.begin(), lemmas.end(), c.base), lemmas.end()) << c.word;
  }
}

TEST(WordNet, MeaningsCarryExamplesAndSkipNames) {
  const WordNet* wn = installed();
  if (!wn) GTEST_SKIP() << inputsMissing("wordnet-base not installed");
  auto cats = wn->meanings("cats", 4, 2);
  ASSERT_FALSE(cats.empty());
  EXPECT_EQ(cats[0].label, "n.");
  EXPECT_NE(cats[0].senses[0].definition.find("feline"), std::string::npos);
  auto ran = wn->meanings("ran", 4, 2);
  ASSERT_FALSE(ran.empty());
  EXPECT_EQ(ran[0].label, "v.");
  EXPECT_FALSE(ran[0].senses[0].examples.empty());
  // "May" the month is a name; only the common noun (the hawthorn) is a meaning of "may".
  for (const auto& part : wn->meanings("may", 10, 0)) {
    for (const auto& s : part.senses) EXPECT_EQ(s.definition.find("month"), std::string::npos);
  }
}

TEST(WordNet, AMeaningEndsWithoutThePunctuationThatLedToItsExamples) {
  const WordNet* wn = installed();
  if (!wn) GTEST_SKIP() << inputsMissing("wordnet-base not installed");
  // WordNet writes one sense of "sink" as: go under, "The raft sank and its occupants drowned"
  bool found = false;
  for (const auto& part : wn->meanings("sank", 10, 1)) {
    for (const auto& s : part.senses) {
      // `back()` on an empty string is undefined, so an empty definition has to end the test
      // first.
      ASSERT_FALSE(s.definition.empty());
      EXPECT_EQ(std::string_view(" ;,:").find(s.definition.back()), std::string_view::npos)
          << s.definition;
      // Must match exactly: a leftover comma or space would leave `found` false.
      if (s.definition == "go under") found = true;
    }
  }
  EXPECT_TRUE(found);
}

TEST(WordNet, OffensiveUsageLabelsAreFound) {
  const WordNet* wn = installed();
  if (!wn) GTEST_SKIP() << inputsMissing("wordnet-base not installed");
  EXPECT_FALSE(wn->offensiveLemmas("crap").empty());
  EXPECT_TRUE(wn->offensiveLemmas("cat").empty());
  // A harmless word with one labelled sense: the label is found; the sense is left out.
  EXPECT_FALSE(wn->offensiveLemmas("boy").empty());
  // The label shows up in the definition text, so a labelled sense that slipped through is found
  // by that word.
  for (const auto& part : wn->meanings("boy", 10, 0)) {
    for (const auto& s : part.senses) EXPECT_EQ(s.definition.find("offensive"), std::string::npos);
  }
}

}  // namespace
}  // namespace lantern::content
