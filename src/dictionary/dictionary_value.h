#pragma once
// The word definitions (DictionaryValue): the text asset "space", a JSON array of entries, read
// once at start-up with the level content and indexed by word. Start-up only checks the text and
// notes where each word's entry lies in it (the asset is megabytes, and a player looks up a few
// words); the first lookup of a word reads its entry into records, and every lookup after that
// hands out those records without copying anything.
//
// Entry shape (field names are the JSON keys):
//   {"word": "ABATE", "meanPart": [{"type": "v.", "mean": [{"meanAndex": ["meaning", "example", ...]}]}]}
// The lookup is exact and case-sensitive; a word listed twice keeps its last entry. Damaged input
// never stops the game: an unreadable asset or a syntax error anywhere leaves the dictionary empty;
// an entry that is not an object with a word and a non-empty "meanPart" list is left out at
// start-up (counted in one warning); a damaged part or line is dropped when its word is first
// read, and an entry with nothing usable left then reads as no entry (logged once).
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "state/read_puzzle.h"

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

// Where a word's entry lies in the definitions' text, and its records once read.
struct DictionaryEntry {
  std::uint32_t begin = 0;
  std::uint32_t size = 0;
  // 0 not read yet, 1 read into `parts`, -1 nothing usable in it.
  signed char state = 0;
  std::vector<meanP> parts;
};

class DictionaryValue {
 public:
  inline static const char* const kAsset = "space";

  // Word -> its entry.
  static std::unordered_map<std::string, DictionaryEntry, StringKeyHash, std::equal_to<>> value;

  // Reads the asset (start-up, once).
  static void init();
  // Replaces the table with the entries of `text` (the JSON array), which it keeps. False when
  // the text is not a readable JSON array; the table is then empty.
  static bool load(std::string text);
  // The parts of speech of `key`, or null when the word has no usable entry. The first lookup of
  // a word reads its entry; the records stay put until the next load.
  static const std::vector<meanP>* getV(std::string_view key);
  // Entries left out of the last load because they were damaged.
  static int skipped() { return skipped_; }

  static void reset();

 private:
  static inline int skipped_ = 0;
  // The text the entries point into.
  static inline std::string text_;
};

}  // namespace lantern
