#pragma once
// The rules every shipped content asset must keep, and the report of what the assets hold. The
// generator runs this on what it is about to write; a test runs it on the committed archives, so
// it needs nothing but their texts and the reviewed word lists.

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

CheckResult checkContent(const AssetTexts& texts, const ReviewedLists& lists);

// Non-empty lines, split at carriage returns and line feeds.
std::vector<std::string> contentLines(const std::string& text);
std::vector<std::string> splitOn(const std::string& s, char sep);

}  // namespace lantern::content
