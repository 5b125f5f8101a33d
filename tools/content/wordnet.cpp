/*
 * Loads the WordNet database files and answers which base forms a word has, what they mean and
 * which of them carry an offensive usage label. The constructor reads the data, index and
 * exception files for each part of speech, then works out which label categories count as
 * offensive. Lookups go from word to lemma through lemmasOf, from lemma to byte offsets through
 * index_, and from offset to a parsed record through synset, which caches it. The part-of-speech
 * number, from 0 to kPosCount - 1, indexes these tables alike.
 */
#include "wordnet.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace lantern::content {

namespace {

// Index 0 must stay the noun: the constructor looks up label categories with synset(0, t), and
// kDetach follows the same order.
const char* const kPosFile[WordNet::kPosCount] = {"noun", "verb", "adj", "adv"};
const char* const kPosLabel[WordNet::kPosCount] = {"n.", "v.", "adj.", "adv."};

// Members naming the usage categories whose words we never show.
const std::set<std::string> kOffensiveCategoryWords = {"vulgarism", "dirty_word", "ethnic_slur",
                                                       "disparagement", "derogation"};

// Binary mode keeps byte positions intact, because the index refers to records by byte offset.
std::string readAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + p.string());
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Regular endings, as WordNet's own morphology applies them: (suffix, replacement).
const std::vector<std::pair<std::string, std::string>> kDetach[WordNet::kPosCount] = {
    {{"s", ""},
     {"ses", "s"},
     {"xes", "x"},
     {"zes", "z"},
     {"ches", "ch"},
     {"shes", "sh"},
     {"men", "man"},
     {"ies", "y"}},
    {{"s", ""},
     {"ies", "y"},
     {"es", "e"},
     {"es", ""},
     {"ed", "e"},
     {"ed", ""},
     {"ing", "e"},
     {"ing", ""}},
    {{"er", ""}, {"est", ""}, {"er", "e"}, {"est", "e"}},
    {}};

}  // namespace

WordNet::WordNet(const std::filesystem::path& dir) {
  for (int p = 0; p < kPosCount; ++p) {
    data_[p] = readAll(dir / (std::string("data.") + kPosFile[p]));
    std::istringstream idx(readAll(dir / (std::string("index.") + kPosFile[p])));
    std::string line;
    while (std::getline(idx, line)) {
      // The licence text at the head of an index file is indented by spaces, which sets it apart
      // from the entries.
      if (line.empty() || line[0] == ' ') continue;
      std::istringstream ls(line);
      std::string lemma, pos;
      int synsetCount = 0, pointerCount = 0;
      ls >> lemma >> pos >> synsetCount >> pointerCount;
      std::string skip;
      // Pointer symbols vary in number, so they are skipped by count: with pointerCount 2, two
      // symbols and then two counts go by before the first offset.
      for (int i = 0; i < pointerCount; ++i) ls >> skip;
      ls >> skip >> skip;  // sense_cnt, tagsense_cnt
      std::vector<unsigned long> offsets;
      for (int i = 0; i < synsetCount; ++i) {
        unsigned long off = 0;
        ls >> off;
        offsets.push_back(off);
      }
      index_[p][lemma] = std::move(offsets);
    }
    std::istringstream exc(readAll(dir / (std::string(kPosFile[p]) + ".exc")));
    while (std::getline(exc, line)) {
      std::istringstream ls(line);
      std::string inflected, base;
      ls >> inflected;
      while (ls >> base) exceptions_[p][inflected].push_back(base);
    }
  }
  // The labelling categories are the targets of ";u" pointers; keep those named as offensive.
  std::set<unsigned long> targets;
  for (int p = 0; p < kPosCount; ++p) {
    std::size_t at = 0;
    while ((at = data_[p].find(" ;u ", at)) != std::string::npos) {
      // The match is 4 characters long and an 8-digit offset follows it. Going through stoul and
      // to_string drops leading zeros, "00123456" to "123456", the same form synset stores in
      // usage.
      targets.insert(std::stoul(data_[p].substr(at + 4, 8)));
      at += 4;
    }
  }
  for (unsigned long t : targets) {
    const Synset& cat = synset(0, t);
    for (const std::string& w : cat.words) {
      if (kOffensiveCategoryWords.count(lower(w))) offensiveCategories_.insert(std::to_string(t));
    }
  }
  // Without a category senseIsOffensive could never match and labelled words would pass unnoticed,
  // so loading fails instead.
  if (offensiveCategories_.empty()) throw std::runtime_error("WordNet: no usage categories found");
}

// Parses the record at the offset on its first use. A const call can therefore write to cache_, so
// calls from several threads need a lock around them. The returned reference points into the cache
// and must not outlive this object.
const WordNet::Synset& WordNet::synset(int pos, unsigned long offset) const {
  auto hit = cache_[pos].find(offset);
  if (hit != cache_[pos].end()) return hit->second;
  const std::string& data = data_[pos];
  if (offset >= data.size()) throw std::runtime_error("WordNet: synset offset out of range");
  std::size_t end = data.find('\n', offset);
  std::string line = data.substr(offset, end - offset);
  Synset s;
  std::size_t bar = line.find(" | ");
  if (bar != std::string::npos) s.gloss = line.substr(bar + 3);
  std::istringstream ls(line.substr(0, bar));
  std::string off, lexFile, type, wcntHex;
  ls >> off >> lexFile >> type >> wcntHex;
  // The word count is hexadecimal, so "0a" means ten; the pointer count further on is decimal.
  const int wordCount = std::stoi(wcntHex, nullptr, 16);
  for (int i = 0; i < wordCount; ++i) {
    std::string word, lexId;
    ls >> word >> lexId;
    // Adjectives may carry a syntactic marker such as "(p)".
    if (auto paren = word.find('('); paren != std::string::npos) word.resize(paren);
    s.words.push_back(word);
  }
  int pointerCount = 0;
  ls >> pointerCount;
  for (int i = 0; i < pointerCount; ++i) {
    std::string symbol, target, tpos, srcTgt;
    ls >> symbol >> target >> tpos >> srcTgt;
    if (symbol == ";u") s.usage.push_back(std::to_string(std::stoul(target)));
  }
  return cache_[pos].emplace(offset, std::move(s)).first->second;
}

bool WordNet::senseIsOffensive(const Synset& s) const {
  return std::any_of(s.usage.begin(), s.usage.end(),
                     [&](const std::string& u) { return offensiveCategories_.count(u) > 0; });
}

// Looks in the index itself and among the irregular forms, and tries the regular endings when both
// find nothing. Each result is a key of index_[pos], which is why callers can use at() on it
// without a throw. The word must be lower case, like the index keys.
std::vector<std::string> WordNet::lemmasOf(const std::string& word, int pos) const {
  std::vector<std::string> out;
  if (index_[pos].count(word)) out.push_back(word);
  if (auto exc = exceptions_[pos].find(word); exc != exceptions_[pos].end()) {
    for (const std::string& base : exc->second) {
      if (index_[pos].count(base) && std::find(out.begin(), out.end(), base) == out.end()) {
        out.push_back(base);
      }
    }
  }
  if (!out.empty()) return out;
  // The first ending that gives an indexed base wins, so the order matters. "boxes" tries "boxe",
  // which is not an indexed noun, then reaches "box" through "xes"; "hoping" tries "hope" before
  // "hop".
  for (const auto& [suffix, repl] : kDetach[pos]) {
    if (word.size() <= suffix.size() ||
        word.compare(word.size() - suffix.size(), suffix.size(), suffix) != 0) {
      continue;
    }
    std::string base = word.substr(0, word.size() - suffix.size()) + repl;
    if (base.size() >= 2 && index_[pos].count(base)) {
      out.push_back(base);
      break;
    }
  }
  return out;
}

// maxSenses applies to each part of speech separately, and senses passed over do not count towards
// it. A part of speech left with no sense is omitted, so an unknown word gives an empty result.
std::vector<PartOfSpeech> WordNet::meanings(const std::string& word, std::size_t maxSenses,
                                            std::size_t maxExamples) const {
  std::vector<PartOfSpeech> out;
  for (int p = 0; p < kPosCount; ++p) {
    PartOfSpeech part{kPosLabel[p], {}};
    std::set<unsigned long> seen;
    for (const std::string& lemma : lemmasOf(word, p)) {
      for (unsigned long off : index_[p].at(lemma)) {
        if (part.senses.size() >= maxSenses) break;
        // Two lemmas of one word can share a synset; it is listed once.
        if (!seen.insert(off).second) continue;
        const Synset& s = synset(p, off);
        if (senseIsOffensive(s)) continue;
        // A sense whose spelling of this lemma is capitalised names something (a month, a
        // person, a place): not a meaning of the common word.
        bool proper = true;
        for (const std::string& w : s.words) {
          if (lower(w) == lemma && !std::isupper(static_cast<unsigned char>(w[0]))) proper = false;
        }
        if (proper) continue;
        Sense sense;
        std::string gloss = s.gloss;
        while (!gloss.empty() && std::isspace(static_cast<unsigned char>(gloss.back())))
          gloss.pop_back();
        std::size_t quote = gloss.find('"');
        sense.definition = gloss.substr(0, quote);
        // The gloss runs on into its examples ("go under, \"The raft sank...\""): the
        // punctuation that led to them does not end the meaning.
        while (!sense.definition.empty() &&
               std::string_view(" ;,:").find(sense.definition.back()) != std::string_view::npos) {
          sense.definition.pop_back();
        }
        // Quotes are taken in pairs, so the text between one example and the next is dropped; an
        // opening quote without its partner ends the search.
        while (quote != std::string::npos && sense.examples.size() < maxExamples) {
          std::size_t close = gloss.find('"', quote + 1);
          if (close == std::string::npos) break;
          std::string ex = gloss.substr(quote + 1, close - quote - 1);
          if (!ex.empty()) sense.examples.push_back(ex);
          quote = gloss.find('"', close + 1);
        }
        if (!sense.definition.empty()) part.senses.push_back(std::move(sense));
      }
    }
    if (!part.senses.empty()) out.push_back(std::move(part));
  }
  return out;
}

// One labelled sense is enough to report a lemma. Unlike meanings, this looks at capitalised names
// too and has no limit on senses.
std::set<std::string> WordNet::offensiveLemmas(const std::string& word) const {
  std::set<std::string> out;
  for (int p = 0; p < kPosCount; ++p) {
    for (const std::string& lemma : lemmasOf(word, p)) {
      for (unsigned long off : index_[p].at(lemma)) {
        if (senseIsOffensive(synset(p, off))) out.insert(lemma);
      }
    }
  }
  return out;
}

}  // namespace lantern::content
