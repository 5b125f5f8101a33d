#pragma once
// Cuts the Bible text into the pages the levels reveal: a page is one to a few whole verses of one
// chapter, covers a run of consecutive levels, and hides the letters those levels' wheels hold.
// A verse longer than a page can hold is left out.

#include <string>
#include <vector>

#include "kjv.h"
#include "level_builder.h"

namespace lantern::content {

inline constexpr std::size_t kPageMaxChars = 200;  // no page is longer: the card reads up to it

struct Page {
  std::string title;  // the chapter, e.g. "Genesis Chapter 1"
  std::string label;  // "Verse 3" or "Verses 3-5"
  int first = 0, last = 0;
  std::string masked, full;
};

// Throws std::runtime_error when the verses run out or a level could reveal nothing.
std::vector<Page> buildPages(const std::vector<Verse>& verses, const std::vector<Level>& levels);

// `full` with every letter whose upper case is in `hidden` replaced by '_'.
std::string maskText(const std::string& full, const std::string& hidden);

}  // namespace lantern::content
