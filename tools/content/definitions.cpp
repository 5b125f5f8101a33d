/*
 * Looks up each distinct board and bonus word in WordNet and writes the meanings found as one JSON
 * text.
 */
#include "definitions.h"

#include <cctype>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "wordnet.h"

namespace lantern::content {

namespace {

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

std::string buildDefinitions(const std::vector<Level>& levels, const WordNet& wordnet) {
  std::set<std::string> board, bonus;
  for (const Level& lv : levels) {
    board.insert(lv.board.begin(), lv.board.end());
    bonus.insert(lv.bonus.begin(), lv.bonus.end());
  }
  std::set<std::string> all = board;
  all.insert(bonus.begin(), bonus.end());

  // Keeps keys in the order they are added, and all is a sorted set, so the entries come out in
  // alphabetical order with each word once.
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  for (const std::string& word : all) {
    const auto parts = wordnet.meanings(lower(word), kMaxSensesPerPart, kMaxExamplesPerSense);
    if (parts.empty()) {
      // A bonus word without a meaning is passed over, but a board word must have one:
      // checkContent reports a board word with no definition.
      if (board.count(word))
        throw std::runtime_error("board word " + word + " has no meaning in WordNet");
      continue;
    }
    nlohmann::ordered_json meanPart = nlohmann::ordered_json::array();
    for (const PartOfSpeech& part : parts) {
      nlohmann::ordered_json mean = nlohmann::ordered_json::array();
      for (const Sense& s : part.senses) {
        nlohmann::ordered_json lines = nlohmann::ordered_json::array();
        // The definition must come first: checkSpace takes index 0 as the meaning and the rest as
        // examples.
        lines.push_back(s.definition);
        for (const std::string& ex : s.examples) lines.push_back(ex);
        mean.push_back({{"meanAndex", lines}});
      }
      meanPart.push_back({{"type", part.label}, {"mean", mean}});
    }
    out.push_back({{"word", word}, {"meanPart", meanPart}});
  }
  return out.dump();
}

}  // namespace lantern::content
