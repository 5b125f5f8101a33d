#include "app/play_commands.h"

#include <gtest/gtest.h>

namespace lantern {
namespace {

TEST(SwipeKeys, EachLetterTakesTheFirstFreeKeyOfItsLetter) {
  const std::vector<std::string> wheel = {"T", "A", "C", "T"};
  const std::vector<std::string> accented = {"É", "T", "S"};
  struct Case {
    const std::vector<std::string>& wheel;
    const char* word;
    std::vector<int> keys;
    const char* missing;
  } cases[] = {
      {wheel, "CAT", {2, 1, 0}, ""},
      {wheel, "TACT", {0, 1, 2, 3}, ""},
      {wheel, "tact", {0, 1, 2, 3}, ""},  // letters compare ignoring case
      {wheel, "TATTA", {}, "T"},          // a third T has no key
      {wheel, "CAB", {}, "B"},
      {accented, "TÉS", {1, 0, 2}, ""},  // "É" is one key, not two bytes
      {accented, "tés", {1, 0, 2}, ""},
      {accented, "ÉÉ", {}, "É"},
  };
  for (const Case& c : cases) {
    std::string missing;
    EXPECT_EQ(keysForWord(c.wheel, c.word, &missing), c.keys) << c.word;
    EXPECT_EQ(missing, c.missing) << c.word;
  }
}

}  // namespace
}  // namespace lantern
