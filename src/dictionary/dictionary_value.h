#pragma once
// The word definitions (DictionaryValue): the text asset "space", a JSON array of entries, read
// once at start-up with the level content and kept by word, so that a lookup hands out the stored
// meanings without copying anything.
//
// Entry shape (field names are the JSON keys):
//   {"word": "ABATE", "meanPart": [{"type": "v.", "mean": [{"meanAndex": ["meaning", "example", ...]}]}]}
// The lookup is exact and case-sensitive; a word listed twice keeps its last entry. Damaged input
// never stops the game: an unreadable asset leaves the dictionary empty, a damaged entry is left
// out (or its damaged parts are), and each is logged once with the count of what was dropped.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lantern {

// One meaning: element 0 the meaning, elements 1 and later its example sentences.
struct meanA {
  std::vector<std::string> meanAndex;
};

// One part of speech with its meanings.
struct meanP {
  std::string type;
  std::vector<meanA> mean;
};

class DictionaryValue {
 public:
  inline static const char* const kAsset = "space";

  // Word -> its parts of speech.
  static std::unordered_map<std::string, std::vector<meanP>> value;

  // Reads the asset (start-up, once).
  static void init();
  // Replaces the table with the entries of `text` (the JSON array). False when the text is not
  // a JSON array at all; the table is then empty.
  static bool load(std::string_view text);
  // The parts of speech of `key`, or null when the word has no entry.
  static const std::vector<meanP>* getV(std::string_view key);
  // Entries left out of the last load because they were damaged.
  static int skipped() { return skipped_; }

  static void reset();

 private:
  static inline int skipped_ = 0;
};

}  // namespace lantern
