#pragma once
// Cuts the Bible text into the pages the levels reveal: a page is one to a few whole verses of one
// chapter, covers a run of consecutive levels, and hides the letters those levels' wheels hold.
// Every verse of every chapter used is read, in order, and the last page ends a chapter. A verse
// longer than a page holds is split at clause boundaries (after ; : , . ? or !) into parts, each
// a page of its own labelled "Verse 26 (1/2)", "Verse 26 (2/2)".

#include <string>
#include <vector>

#include "kjv.h"
#include "level_builder.h"

namespace lantern::content {

inline constexpr std::size_t kPageMaxChars = 200;  // no page is longer: the card reads up to it

struct Page {
  std::string title;  // the chapter, e.g. "Genesis Chapter 1"
  std::string label;  // "Verse 3", "Verses 3-5" or "Verse 26 (1/2)"
  int first = 0, last = 0;
  std::string masked, full;
};

// Throws std::runtime_error when the verses run out or a level could reveal nothing.
std::vector<Page> buildPages(const std::vector<Verse>& verses, const std::vector<Level>& levels);

// A verse's text cut into parts of at most `maxChars` characters at clause boundaries (a word
// boundary only where a clause is longer than a page), as few parts as can be, evenly long.
std::vector<std::string> splitVerse(const std::string& text, std::size_t maxChars = kPageMaxChars);

// The label of part `part` (from 1) of `parts` of a verse: "Verse 26 (1/2)".
std::string partLabel(int verse, int part, int parts);

// `full` with every letter whose upper case is in `hidden` replaced by '_'.
std::string maskText(const std::string& full, const std::string& hidden);

}  // namespace lantern::content
