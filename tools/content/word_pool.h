#pragma once
// The words a level may use, from the SCOWL lists: common sizes for board words, wider sizes for
// bonus words, with proper nouns, abbreviations, contractions and offensive words left out.

#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace lantern::content {

class WordNet;

inline constexpr int kBoardMaxSize = 35;  // SCOWL size limit of board words
inline constexpr int kBonusMaxSize = 50;  // ... and of bonus words

// The reviewed lists kept next to the generator (tools/content/lists).
struct ReviewedLists {
  std::set<std::string> blocked;    // never used
  std::set<std::string> keep;       // WordNet-labelled in a minor sense, harmless in the main one
  std::set<std::string> twoLetter;  // the only two-letter words accepted
};

// Reads "# comment" / one-word-per-line files. Throws std::runtime_error when a file is missing.
std::set<std::string> readWordList(const std::filesystem::path& file);
ReviewedLists readReviewedLists(const std::filesystem::path& dir);

struct PoolWord {
  int size = 0;          // smallest SCOWL size that lists it (10 = most common)
  bool defined = false;  // WordNet has a meaning for it (required for board words)
};

struct WordPool {
  std::map<std::string, PoolWord> words;  // lower-case
  std::size_t blockedCount = 0;           // words left out as offensive
};

// Builds the pool from `scowlDir` (…/dict/scowl). Throws std::runtime_error naming what is missing.
WordPool buildWordPool(const std::filesystem::path& scowlDir, const WordNet& wordnet,
                       const ReviewedLists& lists);

// True when a word is blocked by the reviewed list, directly or through its base forms.
bool isBlocked(const std::string& lowerWord, const std::set<std::string>& baseForms,
               const ReviewedLists& lists);

}  // namespace lantern::content
