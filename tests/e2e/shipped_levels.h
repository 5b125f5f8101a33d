#pragma once
// The shipped levels as the game reads them, for the scripts that play them: a test reads a
// level's wheel, board and bonus words here rather than writing down what a level holds today.
#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/platform.h"
#include "platform/res/resources.h"
#include "platform/store/preferences.h"
#include "state/read_puzzle.h"

namespace lantern::testing {

struct ShippedLevel {
  int index = 0;
  std::string letters;             // the wheel, in the file's order
  std::vector<std::string> words;  // board order: shorter words first, equal lengths alphabetical
  std::vector<std::string> bonus;
};

inline std::vector<std::string> splitWords(std::string_view field) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= field.size()) {
    const std::size_t end = std::min(field.find(';', start), field.size());
    std::string w(field.substr(start, end - start));
    if (!w.empty() && std::find(out.begin(), out.end(), w) == out.end()) out.push_back(w);
    start = end + 1;
  }
  return out;
}

// Levels 0 … count - 1 (fewer when the content holds fewer).
inline std::vector<ShippedLevel> shippedLevels(int count) {
  auto prefs = Preferences::inMemory();
  Resources resources(defaultResourceRoot());
  platform() = Platform{};
  platform().prefs = prefs.get();
  platform().resources = &resources;
  Engine::resetStatics();
  ReadPuzzle::initLanguage(0);
  std::vector<ShippedLevel> out;
  for (int i = 0; i < count && ReadPuzzle::readGuan(i); ++i) {
    const std::string& line = ReadPuzzle::puzzleW;
    const std::size_t dash = line.find('-');
    ShippedLevel lv;
    lv.index = i;
    lv.letters = line.substr(0, dash);
    lv.words = splitWords(std::string_view(line).substr(dash + 1));
    std::sort(lv.words.begin(), lv.words.end(), [](const std::string& a, const std::string& b) {
      return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    if (ReadPuzzle::moreW) lv.bonus = splitWords(*ReadPuzzle::moreW);
    out.push_back(std::move(lv));
  }
  Engine::resetStatics();
  platform() = Platform{};
  return out;
}

// The `level` command's listing of a level, with the words of `found` found.
inline std::string boardListing(const ShippedLevel& lv, const std::set<std::string>& found) {
  std::string out = "level " + std::to_string(lv.index) + "\n";
  for (const std::string& w : lv.words) {
    out += w;
    out += found.count(w) ? " found\n" : " open\n";
  }
  return out;
}

}  // namespace lantern::testing
