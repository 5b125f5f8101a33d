#pragma once
// WordNet 3.0 as the generator needs it: the meanings of a word (through its base form when the
// word is inflected), the example sentences, and whether any sense carries one of WordNet's
// offensive usage labels (the ";u" domain pointers to the obscenity / vulgarism, ethnic slur and
// disparagement categories).

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace lantern::content {

struct Sense {
  std::string definition;
  std::vector<std::string> examples;
};

struct PartOfSpeech {
  std::string label;  // "n.", "v.", "adj.", "adv."
  std::vector<Sense> senses;
};

class WordNet {
 public:
  // Reads the dictionary files from `dir` (index.*, data.*, *.exc). Throws std::runtime_error.
  explicit WordNet(const std::filesystem::path& dir);

  // The lemmas a lower-case word stands for in one part of speech: the word itself when WordNet
  // lists it, else its base forms from the exception lists or the regular endings.
  std::vector<std::string> lemmasOf(const std::string& word, int pos) const;

  // Meanings grouped by part of speech, senses in WordNet's frequency order. Proper-noun senses
  // and offensive senses are left out; at most `maxSenses` per part and `maxExamples` per sense.
  std::vector<PartOfSpeech> meanings(const std::string& word, std::size_t maxSenses,
                                     std::size_t maxExamples) const;

  // The word itself or the base forms it stands for that have a sense with an offensive usage
  // label; empty for a clean word.
  std::set<std::string> offensiveLemmas(const std::string& word) const;

  static constexpr int kPosCount = 4;  // noun, verb, adjective, adverb

 private:
  struct Synset {
    std::string gloss;
    std::vector<std::string> words;  // as written in the synset (case kept)
    std::vector<std::string> usage;  // offsets of its usage-domain categories
  };
  const Synset& synset(int pos, unsigned long offset) const;
  bool senseIsOffensive(const Synset& s) const;

  std::string data_[kPosCount];
  std::map<std::string, std::vector<unsigned long>> index_[kPosCount];
  std::map<std::string, std::vector<std::string>> exceptions_[kPosCount];
  mutable std::map<unsigned long, Synset> cache_[kPosCount];
  std::set<std::string> offensiveCategories_;  // "n:offset" of the labelling categories
};

}  // namespace lantern::content
