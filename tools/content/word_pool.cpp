/*
 * Turns a directory of SCOWL lists into the pool of words a level may use. buildWordPool first
 * gathers the spellings to exclude, then the smallest list size of each remaining word, and last
 * consults WordNet and the reviewed lists to drop offensive words and mark the defined ones. A
 * missing list ends the work with an exception, so no partial pool is returned.
 */
#include "word_pool.h"

#include <fstream>
#include <stdexcept>
#include <vector>

#include "wordnet.h"

namespace lantern::content {

namespace {

bool plainLowerWord(const std::string& w) {
  if (w.empty()) return false;
  for (char c : w) {
    if (c < 'a' || c > 'z') return false;
  }
  return true;
}

std::vector<std::string> readLines(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::vector<std::string> out;
  std::string line;
  // Trailing \r and spaces are stripped, so files with \r\n line ends yield the same words; blank
  // lines stay in the result as empty strings.
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    out.push_back(line);
  }
  return out;
}

}  // namespace

std::set<std::string> readWordList(const std::filesystem::path& file) {
  std::set<std::string> out;
  for (const std::string& line : readLines(file)) {
    if (line.empty() || line[0] == '#') continue;
    out.insert(line);
  }
  return out;
}

ReviewedLists readReviewedLists(const std::filesystem::path& dir) {
  // The order must match the fields of ReviewedLists: the three sets share one type, so a swap
  // would still compile.
  return {readWordList(dir / "blocklist.txt"), readWordList(dir / "keep.txt"),
          readWordList(dir / "two_letter.txt")};
}

// The keep list is not consulted here, so a word that is on both lists stays blocked.
bool isBlocked(const std::string& lowerWord, const std::set<std::string>& baseForms,
               const ReviewedLists& lists) {
  if (lists.blocked.count(lowerWord)) return true;
  for (const std::string& b : baseForms) {
    if (lists.blocked.count(b)) return true;
  }
  return false;
}

WordPool buildWordPool(const std::filesystem::path& scowlDir, const WordNet& wordnet,
                       const ReviewedLists& lists) {
  namespace fs = std::filesystem;
  if (!fs::is_directory(scowlDir)) {
    throw std::runtime_error("SCOWL word lists not found at " + scowlDir.string() +
                             " (install the Debian package scowl)");
  }
  // Anything SCOWL files as an abbreviation, contraction or numeral stays out even if another
  // list has the same spelling.
  std::set<std::string> excluded;
  std::map<std::string, int> sizes;
  // The whole directory is scanned before a word is accepted, as its entries come in no set order.
  // The kind is the name up to its last dot: "english-abbreviations.10" gives
  // "english-abbreviations".
  for (const auto& entry : fs::directory_iterator(scowlDir)) {
    const std::string name = entry.path().filename().string();
    const auto dot = name.rfind('.');
    if (dot == std::string::npos) continue;
    const std::string kind = name.substr(0, dot);
    if (kind.find("abbreviations") != std::string::npos ||
        kind.find("contractions") != std::string::npos || kind == "special-roman-numerals") {
      for (const std::string& w : readLines(entry.path())) excluded.insert(w);
    }
  }
  for (const char* kind : {"english-words", "american-words"}) {
    for (int size : {10, 20, 35, 40, 50}) {
      if (size > kBonusMaxSize) continue;
      fs::path file = scowlDir / (std::string(kind) + "." + std::to_string(size));
      if (!fs::exists(file)) {
        throw std::runtime_error("missing SCOWL list " + file.string() +
                                 " (install the Debian package scowl)");
      }
      for (const std::string& w : readLines(file)) {
        // Capitalised entries are names; anything with an apostrophe, digit or accent is out.
        if (!plainLowerWord(w) || excluded.count(w)) continue;
        if (w.size() == 2 && !lists.twoLetter.count(w)) continue;
        if (w.size() < 2) continue;
        auto [it, inserted] = sizes.emplace(w, size);
        // The american lists start again at 10 after the english ones, so a later list can have
        // the smaller size: 35 and then 20 leaves 20.
        if (!inserted) it->second = std::min(it->second, size);
      }
    }
  }

  WordPool pool;
  for (const auto& [w, size] : sizes) {
    std::set<std::string> bases;
    for (int p = 0; p < WordNet::kPosCount; ++p) {
      for (const std::string& b : wordnet.lemmasOf(w, p)) bases.insert(b);
    }
    bool blocked = isBlocked(w, bases, lists);
    for (const std::string& lemma : wordnet.offensiveLemmas(w)) {
      // keep is matched against the base form: with "boy" listed there, the label on "boy" does
      // not block "boys" either.
      if (!lists.keep.count(lemma)) blocked = true;
    }
    if (blocked) {
      ++pool.blockedCount;
      continue;
    }
    PoolWord pw;
    pw.size = size;
    // One sense without examples is enough to tell. A word with none stays in the pool with
    // defined false.
    pw.defined = !wordnet.meanings(w, 1, 0).empty();
    pool.words.emplace(w, pw);
  }
  return pool;
}

}  // namespace lantern::content
