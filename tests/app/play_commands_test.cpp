#include "app/play_commands.h"

#include <gtest/gtest.h>

namespace lantern {
namespace {

TEST(SwipeKeys, EachLetterTakesTheFirstFreeKeyOfItsLetter) {
  const std::vector<std::string> wheel = {"T", "A", "C", "T"};
  struct Case {
    const char* word;
    std::vector<int> keys;
    char missing;
  } cases[] = {
      {"CAT", {2, 1, 0}, 0},
      {"TACT", {0, 1, 2, 3}, 0},
      {"tact", {0, 1, 2, 3}, 0},  // letters compare ignoring case
      {"TATTA", {}, 'T'},         // a third T has no key
      {"CAB", {}, 'B'},
  };
  for (const Case& c : cases) {
    char missing = 0;
    EXPECT_EQ(keysForWord(wheel, c.word, &missing), c.keys) << c.word;
    EXPECT_EQ(missing, c.missing) << c.word;
  }
}

}  // namespace
}  // namespace lantern
