/*
 * Checks the game's content texts against each other and against the rules for a playable level,
 * giving a list of errors and a readable report. checkContent hands the texts to one Checker,
 * which goes through levels, bonus words, special words, Bible pages and definitions in that
 * order. The order matters: the level pass fills the tables of letters and board words that later
 * passes look up, and the bonus pass adds what the special and definition passes need. A failed
 * check records its message and the run goes on, so one run can show several faults.
 */
#include "content_check.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "bible_pages.h"
#include "board_layout.h"
#include "level_builder.h"

namespace lantern::content {

// Either line-end character closes a line and empty lines are dropped, so "\r\n" gives no extra
// entry. A position in the result therefore counts non-empty lines, and for the level text it is
// the level's index.
std::vector<std::string> contentLines(const std::string& text) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : text) {
    if (c == '\r' || c == '\n') {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

// The non-empty lines with their line numbers in the file (from 1, blank lines counted).
std::vector<std::pair<int, std::string>> numberedLines(const std::string& text) {
  std::vector<std::pair<int, std::string>> out;
  std::string cur;
  int number = 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // For "a\r\n\r\nb" the result is (1, a) and (3, b): the '\r' before a '\n' closes the text but
    // leaves the counting to the '\n', so the blank line still takes number 2.
    if (c == '\r' || c == '\n') {
      if (!cur.empty()) out.emplace_back(number, cur);
      cur.clear();
      // "\r\n" ends one line.
      if (!(c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) ++number;
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) out.emplace_back(number, cur);
  return out;
}

// Empty fields are kept, so callers can test the field count: "ANT-" gives two fields, the second
// empty, and an empty string gives one empty field.
std::vector<std::string> splitOn(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == sep) {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  out.push_back(cur);
  return out;
}

namespace {

bool upperWord(const std::string& w) {
  return !w.empty() && std::all_of(w.begin(), w.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Takes each letter of the word from a stock of the wheel's letters, so repeats count: "TAT" fails
// on "ANT" at its second T. Both strings must hold only A to Z, because each character indexes the
// 26 counters.
bool spells(const std::string& word, const std::string& letters) {
  std::array<int, 26> have{};
  for (char c : letters) ++have[static_cast<std::size_t>(c - 'A')];
  for (char c : word) {
    if (--have[static_cast<std::size_t>(c - 'A')] < 0) return false;
  }
  return true;
}

// One line of the level file, split. An empty one holds the place of a line that could not be
// split.
struct ParsedLevel {
  std::string letters;
  std::vector<std::string> words;
};

// Holds the rules and the tables they share. The tables grow during a run and are never cleared,
// so one object serves one run. It keeps references to the texts and lists and a pointer to the
// reference, all of which must outlive it.
class Checker {
 public:
  Checker(const AssetTexts& t, const ReviewedLists& l, const ContentReference* r)
      : texts_(t), lists_(l), ref_(r) {}

  CheckResult run() {
    checkLevels();
    checkBonus();
    checkSpecial();
    checkBible();
    checkSpace();
    return {errors_, report_};
  }

 private:
  // Keeps the first 50 errors and drops the rest, so a list of 50 can mean more than 50 faults.
  template <class... A>
  void fail(fmt::format_string<A...> f, A&&... a) {
    if (errors_.size() < 50) errors_.push_back(fmt::format(f, std::forward<A>(a)...));
  }
  template <class... A>
  void say(fmt::format_string<A...> f, A&&... a) {
    report_ += fmt::format(f, std::forward<A>(a)...);
    report_ += '\n';
  }

  // The word is looked up in lower case, so the lists must hold lower-case words. `line` counts
  // from 0 and is printed from 1. A two-letter word passes only when it is on the accepted list,
  // and a shorter one never passes.
  bool wordAllowed(const std::string& w, const char* file, std::size_t line) {
    const std::string lw = lower(w);
    if (lists_.blocked.count(lw)) {
      fail("{} line {}: blocked word {}", file, line + 1, w);
      return false;
    }
    if (w.size() == 2 && !lists_.twoLetter.count(lw)) {
      fail("{} line {}: two-letter word {} is not an accepted one", file, line + 1, w);
      return false;
    }
    if (w.size() < 2) {
      fail("{} line {}: word {} is too short", file, line + 1, w);
      return false;
    }
    return true;
  }

  void checkLevels() {
    const auto lines = contentLines(texts_.level);
    if (lines.size() != static_cast<std::size_t>(kLevelCount)) {
      // A wrong count is recorded without stopping, so the levels that are there still get
      // checked.
      fail("level file: {} levels, expected {}", lines.size(), kLevelCount);
    }
    std::map<int, int> byLetters;
    std::map<std::size_t, int> byWords;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const auto fields = splitOn(lines[i], '-');
      if (fields.size() != 2) {
        fail("level file line {}: expected letters-words", i + 1);
        // An empty level is stored for a malformed line, so that the index in levels_ stays equal
        // to the level number. letterSets_ and the Bible ranges both index levels_ by it.
        levels_.push_back({});
        continue;
      }
      ParsedLevel lv{fields[0], splitOn(fields[1], ';')};
      const std::string& L = lv.letters;
      if (!upperWord(L) || L.size() < 3 || L.size() > 7) fail("level {}: bad letters {}", i, L);
      // emplace leaves an existing entry alone, so on a repeat the map still names the first level
      // with these letters, and the message can point to it.
      if (!letterSets_.emplace(L, i).second)
        fail("level {}: letters {} repeat level {}", i, L, letterSets_[L]);
      // Catches the same letters in another order, such as TAN after ANT, which the exact
      // comparison above lets through.
      if (levelOfKey_.count(letterKey(L))) fail("level {}: letters {} repeat a letter set", i, L);
      levelOfKey_[letterKey(L)] = i;
      std::set<std::string> seen;
      bool full = false;
      for (const std::string& w : lv.words) {
        if (!upperWord(w)) {
          fail("level {}: bad word '{}'", i, w);
          // A bad word is left out of the remaining checks, because spells can index its counters
          // only with A to Z, and it does not enter boardWords_.
          continue;
        }
        if (!seen.insert(w).second) fail("level {}: word {} twice", i, w);
        // The wheel's letters are tested first so that spells is not run on characters outside A
        // to Z.
        if (!upperWord(L) || !spells(w, L)) fail("level {}: {} cannot be spelled from {}", i, w, L);
        wordAllowed(w, "level file", i);
        // A word as long as the wheel that can be spelled from it uses each letter exactly once.
        if (w.size() == L.size()) full = true;
        boardWords_.insert(w);
      }
      if (!full) fail("level {}: no word uses all of {}", i, L);
      if (lv.words.size() < 2 || lv.words.size() > 14)
        fail("level {}: {} words", i, lv.words.size());
      const BoardFit fit = fitBoard(lv.words);
      if (fit.cellSize < kMinReadableCell) {
        fail("level {}: board cells of {:.1f} are too small to read", i, fit.cellSize);
      }
      minCell_ = std::min(minCell_, fit.cellSize);
      // Each letter on the wheel has to be of use in at least one board word.
      for (char c : L) {
        if (std::none_of(lv.words.begin(), lv.words.end(),
                         [c](const std::string& w) { return w.find(c) != std::string::npos; })) {
          fail("level {}: letter {} of {} is in no word", i, c, L);
        }
      }
      if (i > 0 && !levels_.empty()) {
        const ParsedLevel& prev = levels_.back();
        // maxLetters_ still covers only the levels before this one. After wheels of at most 4
        // letters a 5-letter wheel passes and a 6-letter one fails, while returning to a size seen
        // before is no jump.
        if (L.size() > maxLetters_ + 1) {
          fail("level {}: the wheel jumps from at most {} letters to {}", i, maxLetters_, L.size());
        }
        // A drop of two is allowed: 7 to 5 passes, 7 to 4 fails. The 2 is added on the left
        // because subtracting unsigned sizes could wrap around.
        if (L.size() + 2 < prev.letters.size()) {
          fail("level {}: letter count drops from {} to {}", i, prev.letters.size(), L.size());
        }
        // The sizes are cast to int because the difference can be negative. The word count may
        // rise by 3 or fall by 4 from one level to the next.
        const int dw = static_cast<int>(lv.words.size()) - static_cast<int>(prev.words.size());
        if (dw > 3 || dw < -4)
          fail("level {}: word count jumps from {} to {}", i, prev.words.size(), lv.words.size());
      }
      // Raised after the jump test, which needs the maximum without this level.
      maxLetters_ = std::max(maxLetters_, L.size());
      if (i == 0 && L.size() != 3) fail("level 0: the first level has 3 letters, not {}", L.size());
      ++byLetters[static_cast<int>(L.size())];
      ++byWords[lv.words.size()];
      // The move comes last because L refers to the letters inside lv, which must not be read
      // afterwards.
      levels_.push_back(std::move(lv));
    }
    if (!levels_.empty()) {
      // Sorts a copy into board order, since the rule is about the word the board shows first and
      // not the first in the file. levels_ keeps the file's order.
      std::vector<std::string> sorted = levels_[0].words;
      sortBoardOrder(sorted);
      const std::string& w = sorted.empty() ? std::string() : sorted[0];
      // The length is tested first, so the two characters are read only when they exist.
      if (w.size() != 2 || w[0] == w[1]) {
        fail("level 0: the first board word {} must be two different letters (swipe guide)", w);
      }
    }

    say("Levels: {}", lines.size());
    for (auto [n, c] : byLetters) say("  {} letters: {} levels", n, c);
    std::string hist;
    for (auto [n, c] : byWords) hist += fmt::format(" {}:{}", n, c);
    say("  board words per level (count:levels):{}", hist);
    say("  distinct board words: {}; smallest board cell {:.1f} (readable from {:.0f})",
        boardWords_.size(), minCell_, kMinReadableCell);
    checkRamp();
    say("  curve (levels: average letters / average board words):");
    for (std::size_t start = 0; start < levels_.size(); start += 200) {
      double letters = 0, words = 0;
      // The last block may hold fewer than 200 levels, so its averages are divided by its real
      // size.
      std::size_t end = std::min(levels_.size(), start + 200);
      for (std::size_t i = start; i < end; ++i) {
        letters += static_cast<double>(levels_[i].letters.size());
        words += static_cast<double>(levels_[i].words.size());
      }
      const double n = static_cast<double>(end - start);
      say("    {:4}-{:4}: {:.2f} / {:.2f}", start + 1, end, letters / n, words / n);
    }
  }

  // The wheel's growth: the first wheel of each size by a given level number, an easier level
  // every few levels once the wheel starts growing, and more board words on larger wheels.
  void checkRamp() {
    struct Deadline {
      std::size_t letters;
      std::size_t byNumber;  // level number shown to the player
    };
    // Each pair is a wheel size and the latest level number for its first appearance. A 4-letter
    // wheel at index 7 is level 8 and passes, at index 8 it is level 9 and fails.
    static constexpr Deadline kDeadlines[] = {{4, 8}, {5, 25}, {6, 80}, {7, 250}};
    std::string firsts;
    for (const Deadline& d : kDeadlines) {
      // Looks for the first wheel of at least this size, so a larger wheel meets the deadline as
      // well. When there is none, the index ends at the number of levels and the check below
      // fails.
      std::size_t first = 0;
      while (first < levels_.size() && levels_[first].letters.size() < d.letters) ++first;
      if (first >= levels_.size() || first + 1 > d.byNumber) {
        fail("ramp: the first {}-letter wheel comes at level {}, later than level {}", d.letters,
             first + 1, d.byNumber);
      }
      firsts += fmt::format(" {} letters at level {} (by {});", d.letters, first + 1, d.byNumber);
    }
    say("  ramp: first wheels of{}", firsts);

    // A level is easier than the one before when it has fewer letters, or as many letters and
    // fewer board words.
    std::size_t run = 0, longest = 0, longestEnd = 0;
    for (std::size_t i = kClimbFrom; i < levels_.size(); ++i) {
      const ParsedLevel& a = levels_[i - 1];
      const ParsedLevel& b = levels_[i];
      const bool easier = b.letters.size() < a.letters.size() ||
                          (b.letters.size() == a.letters.size() && b.words.size() < a.words.size());
      // A level equal to the one before also lengthens the climb. With the letters unchanged,
      // board words of 5, 6, 6, 5 give runs of 1, 2 and 0.
      run = easier ? 0 : run + 1;
      if (run > longest) {
        longest = run;
        longestEnd = i;
      }
    }
    // Five levels in a row without an easier one still pass, six fail.
    if (longest > kMaxClimb) {
      fail("ramp: {} levels in a row up to level {} without an easier one (at most {})", longest,
           longestEnd + 1, kMaxClimb);
    }
    say("  ramp: longest climb without an easier level {} levels (at most {}), from level {} on",
        longest, kMaxClimb, kClimbFrom + 1);

    // The map is ordered by wheel size, so the loop below compares each size with the next smaller
    // one in use.
    std::map<std::size_t, std::pair<double, double>> words;  // letters -> total words, levels
    for (const ParsedLevel& lv : levels_) {
      auto& [sum, n] = words[lv.letters.size()];
      sum += static_cast<double>(lv.words.size());
      n += 1;
    }
    std::string avg;
    double prev = 0;
    for (const auto& [letters, w] : words) {
      const double a = w.first / w.second;
      // The average must rise strictly: 5-letter wheels with the same average as 4-letter ones are
      // an error.
      if (a <= prev) fail("ramp: {}-letter wheels hold {:.2f} board words, not more than smaller ones", letters, a);
      prev = a;
      avg += fmt::format(" {}:{:.2f}", letters, a);
    }
    say("  ramp: average board words by wheel letters:{}", avg);
  }

  void checkBonus() {
    std::size_t words = 0;
    for (const auto& [i, line] : numbered(texts_.bonus)) {
      const auto fields = splitOn(line, '-');
      if (fields.size() != 2) {
        fail("bonus file line {}: expected letters-words", i + 1);
        continue;
      }
      // The letters must be written exactly as in the level file. The same letters in another
      // order belong to no level here.
      auto lv = letterSets_.find(fields[0]);
      if (lv == letterSets_.end()) {
        fail("bonus file line {}: letters {} belong to no level", i + 1, fields[0]);
        continue;
      }
      if (!bonusKeys_.insert(fields[0]).second)
        fail("bonus file line {}: letters {} twice", i + 1, fields[0]);
      const ParsedLevel& level = levels_[lv->second];
      // The lengths of the level's board words decide which bonus words can count: with boards of
      // 3 and 5 letters, a 4-letter bonus word is an error.
      std::set<std::size_t> lengths;
      for (const std::string& w : level.words) lengths.insert(w.size());
      std::set<std::string> seen;
      for (const std::string& w : splitOn(fields[1], ';')) {
        if (!upperWord(w)) {
          fail("bonus file line {}: bad word '{}'", i + 1, w);
          continue;
        }
        if (!seen.insert(w).second) fail("bonus file line {}: word {} twice", i + 1, w);
        if (!spells(w, fields[0]))
          fail("bonus file line {}: {} cannot be spelled from {}", i + 1, w, fields[0]);
        if (std::find(level.words.begin(), level.words.end(), w) != level.words.end()) {
          fail("bonus file line {}: {} is a board word", i + 1, w);
        }
        if (!lengths.count(w.size())) {
          ++unreachable_;
          fail("bonus file line {}: {} has the length of no board word of level {}, so it can "
               "never count",
               i + 1, w, lv->second);
        }
        wordAllowed(w, "bonus file", i);
        bonusWords_.insert(w);
        // Kept by letters for checkCoverage, which must therefore run after this loop.
        bonusOf_[fields[0]].push_back(w);
        ++words;
      }
    }
    say("Bonus: {} levels with a bonus line ({:.0f} %), {} bonus words, {} distinct",
        bonusKeys_.size(),
        100.0 * static_cast<double>(bonusKeys_.size()) / std::max<std::size_t>(1, levels_.size()),
        words, bonusWords_.size());
    say("  bonus words of a length no board word has (never counted): {}", unreachable_);
    checkCoverage();
  }

  // Every common word a wheel spells at the length of one of its board words, and that is not a
  // board word, should be a bonus word of the level.
  void checkCoverage() {
    // Without a word list the coverage is reported as not measured, and that is no error.
    if (!ref_ || ref_->commonWords.empty()) {
      say("  bonus coverage of common words: not measured (needs the SCOWL lists: scripts/setup "
          "--content)");
      return;
    }
    std::size_t rare = 0;
    for (const std::string& w : boardWords_) {
      if (ref_->commonWords.count(w)) continue;
      ++rare;
      fail("level file: board word {} is not a common word (SCOWL size 35 and below)", w);
    }
    say("  board words that are not common words: {}", rare);
    std::map<std::string, std::vector<std::string>> byKey;
    // Groups the common words by letter key, so words made of the same letters are found with one
    // lookup.
    for (const std::string& w : ref_->commonWords) byKey[letterKey(w)].push_back(w);
    std::size_t wanted = 0, listed = 0;
    std::vector<std::string> missing;
    for (const ParsedLevel& lv : levels_) {
      if (lv.letters.empty()) continue;
      std::set<std::size_t> lengths;
      for (const std::string& w : lv.words) lengths.insert(w.size());
      const std::set<std::string> board(lv.words.begin(), lv.words.end());
      std::set<std::string> bonus;
      if (auto b = bonusOf_.find(lv.letters); b != bonusOf_.end())
        bonus.insert(b->second.begin(), b->second.end());
      // Looks up each selection of the wheel's letters instead of trying the whole word list on
      // each level. Seven different letters give 127 keys.
      for (const std::string& key : subKeysOf(letterKey(lv.letters))) {
        // Applies the same length rule as checkBonus, so the share asks for no word that
        // checkBonus would reject as unreachable.
        if (!lengths.count(key.size())) continue;
        auto hit = byKey.find(key);
        if (hit == byKey.end()) continue;
        for (const std::string& w : hit->second) {
          if (board.count(w)) continue;
          ++wanted;
          if (bonus.count(w)) {
            ++listed;
          } else if (missing.size() < 5) {
            // Keeps up to five missing words as examples for the report. The share itself counts
            // all of them.
            missing.push_back(lv.letters + ":" + w);
          }
        }
      }
    }
    // When no word is wanted the share is 100 %, which avoids dividing by zero.
    const double pct = wanted ? 100.0 * static_cast<double>(listed) / static_cast<double>(wanted) : 100.0;
    if (pct < kMinCoverage) {
      fail("bonus: the lists hold {:.1f} % of the common words the wheels spell, under {:.0f} %", pct,
           kMinCoverage);
    }
    std::string examples;
    for (const std::string& m : missing) examples += " " + m;
    say("  bonus coverage of common words: {} of {} ({:.1f} %, at least {:.0f} %){}", listed, wanted,
        pct, kMinCoverage, missing.empty() ? "" : "; not listed, e.g." + examples);
  }

  // Every distinct non-empty sub-multiset of sorted letters.
  static std::vector<std::string> subKeysOf(const std::string& key) {
    // Starts from the empty selection and extends it by each run of equal letters with 1 up to all
    // of them. "AAB" goes from "" to "", A, AA and then adds B, AB, AAB. Equal letters must stand
    // together in the key, or the same selection would come out twice.
    std::vector<std::string> out{""};
    std::size_t at = 0;
    while (at < key.size()) {
      std::size_t run = at;
      while (run < key.size() && key[run] == key[at]) ++run;
      // The size is fixed before the loop because the loop appends to the same vector. Without it
      // one run would be added to selections that already contain it.
      const std::size_t before = out.size();
      for (std::size_t k = 0; k < before; ++k) {
        for (std::size_t take = 1; take <= run - at; ++take)
          out.push_back(out[k] + std::string(take, key[at]));
      }
      at = run;
    }
    // The empty selection was only the seed and spells no word.
    out.erase(out.begin());
    for (std::string& s : out) std::sort(s.begin(), s.end());
    return out;
  }

  void checkSpecial() {
    std::set<std::string> keys;
    std::map<int, int> stars;
    for (const auto& [i, line] : numbered(texts_.special)) {
      const auto fields = splitOn(line, '-');
      if (fields.size() != 2) {
        fail("special file line {}: expected letters-word", i + 1);
        continue;
      }
      auto lv = letterSets_.find(fields[0]);
      if (lv == letterSets_.end()) {
        fail("special file line {}: letters {} belong to no level", i + 1, fields[0]);
        continue;
      }
      if (!keys.insert(fields[0]).second)
        fail("special file line {}: letters {} twice", i + 1, fields[0]);
      // Relies on checkBonus having filled bonusKeys_ already.
      if (bonusKeys_.count(fields[0])) {
        fail(
            "special file line {}: level {} has a bonus line, so its special word would be ignored",
            i + 1, lv->second);
      }
      // The board words are in upper case, so an upper-case copy is compared with them, while
      // starCount below gets the word as the file writes it.
      std::string up = fields[1];
      for (char& c : up) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      const auto& words = levels_[lv->second].words;
      if (std::find(words.begin(), words.end(), up) == words.end()) {
        fail("special file line {}: {} is not a board word of level {}", i + 1, fields[1],
             lv->second);
      }
      const int n = starCount(fields[1]);
      // A special word needs three letters or more, at least two stars and no more stars than
      // letters.
      if (n < 2 || n > static_cast<int>(up.size()) || up.size() < 3) {
        fail("special file line {}: {} gives {} stars", i + 1, fields[1], n);
      }
      ++stars[n];
    }
    std::string hist;
    for (auto [n, c] : stars) hist += fmt::format(" {}:{}", n, c);
    say("Special: {} levels with a special word; stars (count:levels):{}", keys.size(), hist);
  }

  void checkBible() {
    // Each line holds title, label, level range, masked text and full text, separated by '#'.
    // These numbers count blank lines too, so the messages point to the real line in the file.
    const auto lines = numberedLines(texts_.bible);
    int expectFirst = 0;
    std::string prevTitle;
    std::set<std::string> titles;
    std::size_t maxChars = 0;
    std::vector<int> spans;
    for (std::size_t p = 0; p < lines.size(); ++p) {
      const int n = lines[p].first;
      const auto f = splitOn(lines[p].second, '#');
      if (f.size() != 5) {
        fail("bible line {}: {} fields, expected 5", n, f.size());
        continue;
      }
      const auto range = splitOn(f[2], ':');
      int first = -1, last = -1;
      try {
        // The thrown int shares the handler with the exceptions of std::stoi, so a missing part, a
        // non-number and an overflow all end in the same error.
        if (range.size() != 2) throw 0;
        std::size_t used = 0;
        first = std::stoi(range[0], &used);
        // std::stoi stops at the first character that is not a digit, so "12x" would read as 12.
        // Comparing the used length with the field's length refuses it.
        if (used != range[0].size()) throw 0;
        last = std::stoi(range[1], &used);
        if (used != range[1].size()) throw 0;
      } catch (...) {
        fail("bible line {}: bad range '{}'", n, f[2]);
        continue;
      }
      if (first != expectFirst || last < first)
        fail("bible line {}: range {} does not follow on from {}", n, f[2], expectFirst - 1);
      // Goes on from this page's own end, so one gap gives one error and does not spread to the
      // pages after it.
      expectFirst = last + 1;
      spans.push_back(last - first + 1);
      if (f[0].empty() || f[1].empty()) fail("bible line {}: empty title or label", n);
      if (f[0] != prevTitle) {
        if (!titles.insert(f[0]).second) fail("bible line {}: section {} returns", n, f[0]);
        // The old chapter is closed before the new one starts, because startChapter resets the
        // verse and part that endChapter judges.
        endChapter(prevTitle);
        startChapter(n, prevTitle, f[0]);
        prevTitle = f[0];
      }
      followVerses(n, f[1]);
      const std::string& masked = f[3];
      const std::string& full = f[4];
      // The two texts are compared position by position below, which needs equal lengths.
      if (masked.size() != full.size()) {
        fail("bible line {}: masked and full text differ in length", n);
        continue;
      }
      // '_' stands for a hidden letter in the masked text, so one in the full text could not be
      // told apart.
      if (full.find('_') != std::string::npos) fail("bible line {}: the full text holds '_'", n);
      if (full.size() > kPageMaxChars) {
        fail("bible line {}: {} characters", n, full.size());
      }
      maxChars = std::max(maxChars, full.size());
      std::string hidden;
      std::set<char> revealed;
      // Gathers the letters of all the page's levels in `hidden`, and in `revealed` those that
      // occur in the text. Each level must add one: on the page "And", a level DEN after ADN
      // fails, since D and N are taken and E is not in the text. The second bound stops a range
      // that runs past the last level.
      for (int lv = first; lv <= last && lv < static_cast<int>(levels_.size()); ++lv) {
        const std::string& letters = levels_[static_cast<std::size_t>(lv)].letters;
        bool fresh = false;
        for (char c : letters) {
          if (hidden.find(c) == std::string::npos) hidden += c;
          if (!revealed.count(c) && std::any_of(full.begin(), full.end(), [c](char t) {
                return std::toupper(static_cast<unsigned char>(t)) == c;
              })) {
            fresh = true;
            revealed.insert(c);
          }
        }
        if (!fresh) fail("bible line {}: level {} reveals nothing", n, lv);
      }
      // Works out the expected mask again from the full text, in either case: with A and N hidden,
      // "And" must read "__d". The first difference ends the loop, so a wrong page gives one such
      // error.
      for (std::size_t k = 0; k < full.size(); ++k) {
        const char c = full[k];
        const bool hide =
            std::isalpha(static_cast<unsigned char>(c)) &&
            hidden.find(static_cast<char>(std::toupper(static_cast<unsigned char>(c)))) !=
                std::string::npos;
        if (masked[k] != (hide ? '_' : c)) {
          fail("bible line {}: masked text wrong at character {}", n, k);
          break;
        }
      }
    }
    // No title change follows the last chapter, so it is closed here, before the report uses the
    // count of whole chapters.
    endChapter(prevTitle);
    if (expectFirst != kLevelCount)
      fail("bible: pages cover levels up to {}, expected {}", expectFirst - 1, kLevelCount - 1);
    if (spans.size() >= 20) {
      // From 20 pages on, a tenth is at least two pages. With 25 pages the first two are compared
      // with the last two, and an equal sum of levels is an error.
      const std::size_t tenth = spans.size() / 10;
      double early = 0, late = 0;
      for (std::size_t k = 0; k < tenth; ++k) {
        early += spans[k];
        late += spans[spans.size() - 1 - k];
      }
      if (early >= late) fail("bible: early pages are not shorter than late ones");
      say("Bible: {} pages in {} sections (chapters); levels per page {:.2f} in the first tenth, "
          "{:.2f} in the last; longest page {} characters",
          spans.size(), titles.size(), early / static_cast<double>(tenth),
          late / static_cast<double>(tenth), maxChars);
      say("  verses: {} read in order, none skipped, in {} chapters; {} long verses split into {} "
          "parts, labelled \"Verse N (k/m)\"; {}",
          versesRead_, titles.size(), splitVerses_, splitParts_,
          ref_ && !ref_->chapterVerses.empty()
              ? fmt::format("{} of {} chapters read to their last verse", wholeChapters_, titles.size())
              : std::string("chapter ends not measured (needs the KJV text: scripts/setup --content)"));
    } else {
      fail("bible: only {} pages", spans.size());
    }
  }

  // Page labels: "Verse 3", "Verses 3-5" or "Verse 26 (1/2)"; false when the label is none.
  struct Label {
    // `part` stays 0 for whole verses, and that is how followVerses tells them from the parts of a
    // split verse.
    int first = 0, last = 0, part = 0, parts = 0;
  };
  // "Verse 26 (1/2)" gives first and last 26, part 1 of 2, and "Verses 3-5" gives 3 and 5.
  // Anything after the label makes it invalid. On false, `out` may be partly filled and must not
  // be used.
  static bool parseLabel(const std::string& s, Label& out) {
    // Reads a number at `at` and moves `at` behind it. At most six digits are taken, so std::stoi
    // cannot overflow, and a leading zero is refused, which also rules out verse 0.
    auto number = [](const std::string& t, std::size_t& at, int& value) {
      std::size_t end = at;
      while (end < t.size() && std::isdigit(static_cast<unsigned char>(t[end])) && end - at < 6) ++end;
      if (end == at || t[at] == '0') return false;
      value = std::stoi(t.substr(at, end - at));
      at = end;
      return true;
    };
    std::size_t at = 0;
    if (s.rfind("Verses ", 0) == 0) {
      at = 7;
      if (!number(s, at, out.first) || at >= s.size() || s[at] != '-') return false;
      ++at;
      // A range must span at least two verses, so "Verses 5-5" is refused.
      if (!number(s, at, out.last) || at != s.size() || out.last <= out.first) return false;
      return true;
    }
    if (s.rfind("Verse ", 0) != 0) return false;
    at = 6;
    if (!number(s, at, out.first)) return false;
    out.last = out.first;
    if (at == s.size()) return true;
    if (s.compare(at, 2, " (") != 0) return false;
    at += 2;
    if (!number(s, at, out.part) || at >= s.size() || s[at] != '/') return false;
    ++at;
    if (!number(s, at, out.parts) || s.substr(at) != ")") return false;
    // A split has two parts or more, so "(1/1)" is refused, as is "(3/2)".
    return out.parts >= 2 && out.part <= out.parts;
  }

  // Chapter titles follow on within a book: "Genesis Chapter 1", "Genesis Chapter 2", …
  void startChapter(int n, const std::string& prev, const std::string& title) {
    // Each chapter is read from verse 1. Clearing the part keeps a split left open in the old
    // chapter from causing errors in the new one.
    nextVerse_ = 1;
    nextPart_ = 0;
    static const std::string kChapter = " Chapter ";
    // Takes the last " Chapter " in the title, so the book is everything before it.
    const std::size_t at = title.rfind(kChapter);
    if (at == std::string::npos) {
      fail("bible line {}: title {} names no chapter", n, title);
      return;
    }
    const std::string book = title.substr(0, at);
    const int chapter = std::atoi(title.c_str() + at + kChapter.size());
    const std::size_t pat = prev.rfind(kChapter);
    const bool sameBook = pat != std::string::npos && prev.substr(0, pat) == book;
    // Within a book the number goes up by one. After a change of book it must be 1, so "Exodus
    // Chapter 2" straight after a Genesis title is an error.
    const int expected = sameBook ? std::atoi(prev.c_str() + pat + kChapter.size()) + 1 : 1;
    if (chapter != expected) {
      fail("bible line {}: {} follows {}, expected chapter {}", n, title,
           prev.empty() ? "the start" : prev, expected);
    }
  }

  void endChapter(const std::string& title) {
    if (title.empty()) return;
    // A part still expected means the last verse was cut off in the middle.
    if (nextPart_ != 0) fail("bible: {} ends inside a verse split into parts", title);
    // The inner check above needs no reference. The comparison with the real chapter length does,
    // and is skipped without one.
    if (!ref_ || ref_->chapterVerses.empty()) return;
    auto it = ref_->chapterVerses.find(title);
    if (it == ref_->chapterVerses.end()) {
      fail("bible: {} is not a chapter of the KJV text", title);
    } else if (nextVerse_ - 1 != it->second) {
      fail("bible: {} ends at verse {} of its {}", title, nextVerse_ - 1, it->second);
    } else {
      ++wholeChapters_;
    }
  }

  // Every page starts where the one before it ended: the next verse, or the next part of a
  // verse split into parts.
  void followVerses(int n, const std::string& label) {
    Label l;
    if (!parseLabel(label, l)) {
      fail("bible line {}: label '{}' is not \"Verse N\", \"Verses N-M\" or \"Verse N (k/m)\"", n,
           label);
      return;
    }
    // nextVerse_ already stands behind the split verse. After "Verse 26 (1/2)" it is 27 with part
    // 2 of 2 expected, so the next label must name verse 26. Once that part is read, nextPart_ is
    // 0 and verse 27 follows.
    if (nextPart_ != 0) {
      if (l.first != nextVerse_ - 1 || l.part != nextPart_ || l.parts != partsOf_) {
        fail("bible line {}: {} should be part {}/{} of verse {}", n, label, nextPart_, partsOf_,
             nextVerse_ - 1);
      }
    } else if (l.first != nextVerse_ || l.part > 1) {
      fail("bible line {}: {} does not follow on from verse {} (a verse is skipped or repeated)",
           n, label, nextVerse_ - 1);
    }
    // The position is taken from the label even after an error, so one skipped verse is reported
    // once and not again on each later page.
    if (l.part == 0) {
      versesRead_ += static_cast<std::size_t>(l.last - l.first + 1);
      nextPart_ = 0;
    } else {
      ++splitParts_;
      // A split verse is counted as read at its first part, so its other parts do not count it
      // again.
      if (l.part == 1) {
        ++splitVerses_;
        ++versesRead_;
      }
      partsOf_ = l.parts;
      nextPart_ = l.part < l.parts ? l.part + 1 : 0;
    }
    nextVerse_ = l.last + 1;
  }

  void checkSpace() {
    // With exceptions turned off, broken JSON gives a discarded value that is not an array, so it
    // ends in the error below.
    nlohmann::json doc = nlohmann::json::parse(texts_.space, nullptr, false);
    if (!doc.is_array()) {
      fail("space: not a JSON array");
      return;
    }
    std::set<std::string> defined;
    std::size_t meanings = 0, examples = 0;
    for (const auto& entry : doc) {
      // Each key is tested before it is read, because operator[] on a const object must not be
      // given a missing key.
      if (!entry.is_object() || !entry.contains("word") || !entry["word"].is_string() ||
          !entry.contains("meanPart") || !entry["meanPart"].is_array() ||
          entry["meanPart"].empty()) {
        fail("space: malformed entry");
        continue;
      }
      const std::string word = entry["word"].get<std::string>();
      if (!defined.insert(word).second) fail("space: {} twice", word);
      // The comparison is exact, so a definition must write its word in upper case as the word
      // files do. Both sets are complete by now, since the levels and bonus words were checked
      // first.
      if (!boardWords_.count(word) && !bonusWords_.count(word))
        fail("space: {} is in no level", word);
      for (const auto& part : entry["meanPart"]) {
        if (!part.contains("type") || !part["type"].is_string() ||
            part["type"].get<std::string>().empty() || !part.contains("mean") ||
            !part["mean"].is_array() || part["mean"].empty()) {
          fail("space: {}: malformed part of speech", word);
          continue;
        }
        for (const auto& m : part["mean"]) {
          if (!m.contains("meanAndex") || !m["meanAndex"].is_array() || m["meanAndex"].empty() ||
              !m["meanAndex"][0].is_string() || m["meanAndex"][0].get<std::string>().empty()) {
            fail("space: {}: empty meaning", word);
            continue;
          }
          ++meanings;
          // The first string is the meaning and the ones after it count as examples, so three
          // strings add one meaning and two examples.
          examples += m["meanAndex"].size() - 1;
        }
      }
    }
    std::size_t boardDefined = 0, bonusDefined = 0;
    for (const std::string& w : boardWords_) {
      if (defined.count(w)) {
        ++boardDefined;
      } else {
        // A board word must have a definition. For bonus words the missing ones only lower the
        // share in the report.
        fail("space: board word {} has no definition", w);
      }
    }
    for (const std::string& w : bonusWords_) bonusDefined += defined.count(w);
    say("Definitions: {} words, {} meanings, {} example sentences; board words {}/{}, bonus words "
        "{}/{} ({:.0f} %)",
        defined.size(), meanings, examples, boardDefined, boardWords_.size(), bonusDefined,
        bonusWords_.size(),
        100.0 * static_cast<double>(bonusDefined) / std::max<std::size_t>(1, bonusWords_.size()));
  }

  // Pairs each non-empty line with its index from 0, and callers add 1 for their messages. Blank
  // lines are not counted, unlike in numberedLines.
  static std::vector<std::pair<std::size_t, std::string>> numbered(const std::string& text) {
    std::vector<std::pair<std::size_t, std::string>> out;
    const auto lines = contentLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) out.emplace_back(i, lines[i]);
    return out;
  }

  const AssetTexts& texts_;
  const ReviewedLists& lists_;
  const ContentReference* ref_;
  std::map<std::string, std::vector<std::string>> bonusOf_;  // letters -> bonus words
  std::vector<std::string> errors_;
  std::string report_;
  std::vector<ParsedLevel> levels_;
  // Letters as written, mapped to the index of the first level that has them. The bonus and
  // special lines find their level through it.
  std::map<std::string, std::size_t> letterSets_;
  std::map<std::string, std::size_t> levelOfKey_;
  std::set<std::string> boardWords_, bonusWords_, bonusKeys_;
  // Starts far above any real cell size, so the first level replaces it.
  float minCell_ = 1e9f;
  std::size_t maxLetters_ = 0;
  std::size_t unreachable_ = 0;
  // The next verse expected, the next part of a split verse (0 when none is open) and how many
  // parts that verse has.
  int nextVerse_ = 1, nextPart_ = 0, partsOf_ = 0;
  std::size_t versesRead_ = 0, splitVerses_ = 0, splitParts_ = 0, wholeChapters_ = 0;
  static constexpr std::size_t kClimbFrom = 7;  // the wheel starts growing at level 8
  static constexpr std::size_t kMaxClimb = 5;
  static constexpr double kMinCoverage = 97.0;
};

}  // namespace

// Builds a new Checker for each call, so nothing carries over between calls. `reference` may be
// null: the coverage of common words and the chapter ends are then reported as not measured.
CheckResult checkContent(const AssetTexts& texts, const ReviewedLists& lists,
                         const ContentReference* reference) {
  return Checker(texts, lists, reference).run();
}

}  // namespace lantern::content
