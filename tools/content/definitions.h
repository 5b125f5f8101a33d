#pragma once
// The dictionary asset: a JSON array with one entry per word as the level files spell it, each
// holding its parts of speech, their meanings and WordNet's example sentences.

#include <string>
#include <vector>

#include "level_builder.h"

namespace lantern::content {

class WordNet;

inline constexpr std::size_t kMaxSensesPerPart = 4;
inline constexpr std::size_t kMaxExamplesPerSense = 2;

// Every board word, and every bonus word WordNet knows. Throws when a board word has no meaning.
std::string buildDefinitions(const std::vector<Level>& levels, const WordNet& wordnet);

}  // namespace lantern::content
