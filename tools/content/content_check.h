#pragma once
// The rules every shipped content asset must keep, and the report of what the assets hold. The
// generator runs this on what it is about to write; a test runs it on the committed archives, so
// it needs nothing but their texts and the reviewed word lists.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "word_pool.h"

namespace lantern::content {

struct AssetTexts {
  std::string level, bonus, special, bible, space;
};

struct CheckResult {
  std::vector<std::string> errors;  // empty when every rule holds
  std::string report;
};

// What the archives alone cannot tell: the common words (upper case, SCOWL size 35 and below,
// without the blocked ones) and the number of verses of every chapter ("Genesis Chapter 1" -> 31).
// Built from the Debian data when it is installed; without it those figures are not measured.
struct ContentReference {
  std::set<std::string> commonWords;
  std::map<std::string, int> chapterVerses;
};

CheckResult checkContent(const AssetTexts& texts, const ReviewedLists& lists,
                         const ContentReference* reference = nullptr);

// Non-empty lines, split at carriage returns and line feeds.
std::vector<std::string> contentLines(const std::string& text);
std::vector<std::string> splitOn(const std::string& s, char sep);

}  // namespace lantern::content
