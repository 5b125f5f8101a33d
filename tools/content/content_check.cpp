/*
 * Checks the five asset texts against each other and gathers error messages and a readable report.
 * The order matters: the level check fills the level list, the letter lookup and the board words;
 * the bonus check reads these and records its own words and letters, and the special word check
 * needs both. The Bible check walks its pages along the level list, and the definitions check
 * compares its entries with the words gathered before. A broken rule is recorded and the checks go
 * on, so one run can show several errors.
 */
#include "content_check.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "bible_pages.h"
#include "board_layout.h"
#include "level_builder.h"

namespace lantern::content {

// Blank lines are dropped, so "\r\n" needs no care here, but an index into the result counts
// content lines and is not a line number of the file.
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

// Empty fields are kept, so n separators give n + 1 fields: "ABC-" gives "ABC" and "", and an
// empty string gives one empty field. The field counts tested by the callers rest on this.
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

// Takes each letter of the word out of the counts, so a letter can be used only as often as it is
// held: TEAT fails on TEA at the second T. Both strings must be A to Z, since c - 'A' is the index
// into the 26 counts.
bool spells(const std::string& word, const std::string& letters) {
  std::array<int, 26> have{};
  for (char c : letters) ++have[static_cast<std::size_t>(c - 'A')];
  for (char c : word) {
    if (--have[static_cast<std::size_t>(c - 'A')] < 0) return false;
  }
  return true;
}

struct ParsedLevel {
  std::string letters;
  std::vector<std::string> words;
};

// Holds references to the texts and lists, so both must outlive it, and gathers its results in
// members, so one object is good for one run.
class Checker {
 public:
  Checker(const AssetTexts& t, const ReviewedLists& l) : texts_(t), lists_(l) {}

  CheckResult run() {
    checkLevels();
    checkBonus();
    checkSpecial();
    checkBible();
    checkSpace();
    return {errors_, report_};
  }

 private:
  template <class... A>
  void fail(fmt::format_string<A...> f, A&&... a) {
    // Stops storing at 50 messages while the checks go on, so the number of errors is not a full
    // count.
    if (errors_.size() < 50) errors_.push_back(fmt::format(f, std::forward<A>(a)...));
  }
  template <class... A>
  void say(fmt::format_string<A...> f, A&&... a) {
    report_ += fmt::format(f, std::forward<A>(a)...);
    report_ += '\n';
  }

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
      fail("level file: {} levels, expected {}", lines.size(), kLevelCount);
    }
    std::map<int, int> byLetters;
    std::map<std::size_t, int> byWords;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const auto fields = splitOn(lines[i], '-');
      if (fields.size() != 2) {
        fail("level file line {}: expected letters-words", i + 1);
        // An empty level keeps the place, so that an index into levels_ stays the level's number
        // and letterSets_ still points at the right one.
        levels_.push_back({});
        continue;
      }
      ParsedLevel lv{fields[0], splitOn(fields[1], ';')};
      const std::string& L = lv.letters;
      if (!upperWord(L) || L.size() < 3 || L.size() > 7) fail("level {}: bad letters {}", i, L);
      // emplace leaves an existing entry alone, so the lookup in the message gives the earlier
      // level with these letters.
      if (!letterSets_.emplace(L, i).second)
        fail("level {}: letters {} repeat level {}", i, L, letterSets_[L]);
      if (levelOfKey_.count(letterKey(L))) fail("level {}: letters {} repeat a letter set", i, L);
      levelOfKey_[letterKey(L)] = i;
      std::set<std::string> seen;
      bool full = false;
      for (const std::string& w : lv.words) {
        if (!upperWord(w)) {
          fail("level {}: bad word '{}'", i, w);
          continue;
        }
        if (!seen.insert(w).second) fail("level {}: word {} twice", i, w);
        // The letters are tested first because spells needs A to Z; bad letters therefore fail
        // here for each well-formed word.
        if (!upperWord(L) || !spells(w, L)) fail("level {}: {} cannot be spelled from {}", i, w, L);
        wordAllowed(w, "level file", i);
        // A word that can be spelled from the letters and is as long as they are uses each of
        // them.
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
      for (char c : L) {
        if (std::none_of(lv.words.begin(), lv.words.end(),
                         [c](const std::string& w) { return w.find(c) != std::string::npos; })) {
          fail("level {}: letter {} of {} is in no word", i, c, L);
        }
      }
      // This level is stored only at the end of the loop body, so the last one stored is still the
      // one before. Letters may stay or grow by one; after a level of 6 words, 2 to 9 words are
      // accepted.
      if (i > 0 && !levels_.empty()) {
        const ParsedLevel& prev = levels_.back();
        if (L.size() < prev.letters.size() || L.size() > prev.letters.size() + 1) {
          fail("level {}: letter count jumps from {} to {}", i, prev.letters.size(), L.size());
        }
        const int dw = static_cast<int>(lv.words.size()) - static_cast<int>(prev.words.size());
        if (dw > 3 || dw < -4)
          fail("level {}: word count jumps from {} to {}", i, prev.words.size(), lv.words.size());
      }
      if (i < 10 && (L.size() != 3 || lv.words.size() > 3)) {
        fail("level {}: the first levels have 3 letters and 2-3 words", i);
      }
      ++byLetters[static_cast<int>(L.size())];
      ++byWords[lv.words.size()];
      // L refers to lv.letters, so nothing after this move may read it.
      levels_.push_back(std::move(lv));
    }
    if (!levels_.empty()) {
      std::vector<std::string> sorted = levels_[0].words;
      sortBoardOrder(sorted);
      // One arm of the choice is a temporary, so w is bound to a new string that lives as long as
      // the reference.
      const std::string& w = sorted.empty() ? std::string() : sorted[0];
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
    say("  curve (levels: average letters / average board words):");
    // Groups of 200; the last may be shorter, so the averages divide by its real size: 450 levels
    // give 1-200, 201-400 and 401-450. These numbers start at 1, while the error messages count
    // levels from 0.
    for (std::size_t start = 0; start < levels_.size(); start += 200) {
      double letters = 0, words = 0;
      std::size_t end = std::min(levels_.size(), start + 200);
      for (std::size_t i = start; i < end; ++i) {
        letters += static_cast<double>(levels_[i].letters.size());
        words += static_cast<double>(levels_[i].words.size());
      }
      const double n = static_cast<double>(end - start);
      say("    {:4}-{:4}: {:.2f} / {:.2f}", start + 1, end, letters / n, words / n);
    }
  }

  void checkBonus() {
    std::size_t words = 0;
    for (const auto& [i, line] : numbered(texts_.bonus)) {
      const auto fields = splitOn(line, '-');
      if (fields.size() != 2) {
        fail("bonus file line {}: expected letters-words", i + 1);
        continue;
      }
      // Bonus lines are matched by their letters, exactly as the level file writes them, and not
      // by position, so a level may have none.
      auto lv = letterSets_.find(fields[0]);
      if (lv == letterSets_.end()) {
        fail("bonus file line {}: letters {} belong to no level", i + 1, fields[0]);
        continue;
      }
      if (!bonusKeys_.insert(fields[0]).second)
        fail("bonus file line {}: letters {} twice", i + 1, fields[0]);
      const ParsedLevel& level = levels_[lv->second];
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
        wordAllowed(w, "bonus file", i);
        bonusWords_.insert(w);
        ++words;
      }
    }
    say("Bonus: {} levels with a bonus line ({:.0f} %), {} bonus words, {} distinct",
        bonusKeys_.size(),
        100.0 * static_cast<double>(bonusKeys_.size()) / std::max<std::size_t>(1, levels_.size()),
        words, bonusWords_.size());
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
      if (bonusKeys_.count(fields[0])) {
        fail(
            "special file line {}: level {} has a bonus line, so its special word would be ignored",
            i + 1, lv->second);
      }
      // Board words are upper case, so a raised copy is compared, while starCount gets the word as
      // the file writes it.
      std::string up = fields[1];
      for (char& c : up) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      const auto& words = levels_[lv->second].words;
      if (std::find(words.begin(), words.end(), up) == words.end()) {
        fail("special file line {}: {} is not a board word of level {}", i + 1, fields[1],
             lv->second);
      }
      const int n = starCount(fields[1]);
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
    // numberedLines counts blank lines as well, so these messages give the real line of the file,
    // unlike those of the other checks.
    const auto lines = numberedLines(texts_.bible);
    int expectFirst = 0;
    std::string prevTitle;
    std::set<std::string> titles;
    std::size_t maxChars = 0;
    std::vector<int> spans;
    for (std::size_t p = 0; p < lines.size(); ++p) {
      const int n = lines[p].first;
      const auto f = splitOn(lines[p].second, '#');
      // The fields are title, label, range, masked text and full text, so a '#' within a text
      // would make the line fail here.
      if (f.size() != 5) {
        fail("bible line {}: {} fields, expected 5", n, f.size());
        continue;
      }
      const auto range = splitOn(f[2], ':');
      int first = -1, last = -1;
      try {
        // The thrown 0 joins the exceptions of stoi in one handler. stoi stops at the first
        // character it cannot use, so comparing used with the length rejects "12x".
        if (range.size() != 2) throw 0;
        std::size_t used = 0;
        first = std::stoi(range[0], &used);
        if (used != range[0].size()) throw 0;
        last = std::stoi(range[1], &used);
        if (used != range[1].size()) throw 0;
      } catch (...) {
        fail("bible line {}: bad range '{}'", n, f[2]);
        continue;
      }
      // Pages must cover the levels from 0 with no gap or overlap, as 0:0, 1:2, 3:5. Counting on
      // from this page's own end keeps one gap from being reported again on each later page.
      if (first != expectFirst || last < first)
        fail("bible line {}: range {} does not follow on from {}", n, f[2], expectFirst - 1);
      expectFirst = last + 1;
      spans.push_back(last - first + 1);
      if (f[0].empty() || f[1].empty()) fail("bible line {}: empty title or label", n);
      // A title may span several lines in a row, but once another has followed it may not come
      // back.
      if (f[0] != prevTitle) {
        if (!titles.insert(f[0]).second) fail("bible line {}: section {} returns", n, f[0]);
        prevTitle = f[0];
      }
      const std::string& masked = f[3];
      const std::string& full = f[4];
      if (masked.size() != full.size()) {
        fail("bible line {}: masked and full text differ in length", n);
        continue;
      }
      if (full.find('_') != std::string::npos) fail("bible line {}: the full text holds '_'", n);
      if (full.size() > kPageMaxChars) {
        fail("bible line {}: {} characters", n, full.size());
      }
      maxChars = std::max(maxChars, full.size());
      std::string hidden;
      std::set<char> revealed;
      for (int lv = first; lv <= last && lv < static_cast<int>(levels_.size()); ++lv) {
        const std::string& letters = levels_[static_cast<std::size_t>(lv)].letters;
        // A level is fresh when it holds a letter of the text that no earlier level of the page
        // has revealed. With the text "In the", TEN reveals T, E and N, TIE then adds I, and NET
        // after that adds nothing.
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
      for (std::size_t k = 0; k < full.size(); ++k) {
        // Works out each character without maskText, so a fault there would show. hidden also
        // holds letters absent from the text; these change nothing, so the result matches
        // buildPages, which masks with the revealed ones alone.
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
    if (expectFirst != kLevelCount)
      fail("bible: pages cover levels up to {}, expected {}", expectFirst - 1, kLevelCount - 1);
    if (spans.size() >= 20) {
      // With at least 20 pages a tenth is 2 or more: 45 pages compare the first 4 with the last 4.
      // Both sums have the same number of terms, so they are compared without dividing.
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
    } else {
      fail("bible: only {} pages", spans.size());
    }
  }

  void checkSpace() {
    // With exceptions turned off, text that cannot be parsed gives a discarded value, which is no
    // array, so the test below catches it as well.
    nlohmann::json doc = nlohmann::json::parse(texts_.space, nullptr, false);
    if (!doc.is_array()) {
      fail("space: not a JSON array");
      return;
    }
    std::set<std::string> defined;
    std::size_t meanings = 0, examples = 0;
    for (const auto& entry : doc) {
      // The order matters: each key is looked up only after contains has found it, as reading a
      // missing key of a const object is undefined.
      if (!entry.is_object() || !entry.contains("word") || !entry["word"].is_string() ||
          !entry.contains("meanPart") || !entry["meanPart"].is_array() ||
          entry["meanPart"].empty()) {
        fail("space: malformed entry");
        continue;
      }
      const std::string word = entry["word"].get<std::string>();
      if (!defined.insert(word).second) fail("space: {} twice", word);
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
          // The first string is the meaning and the rest are its examples, so a list of three adds
          // two.
          examples += m["meanAndex"].size() - 1;
        }
      }
    }
    // A board word without a definition is an error; a bonus word without one only lowers the
    // reported share.
    std::size_t boardDefined = 0, bonusDefined = 0;
    for (const std::string& w : boardWords_) {
      if (defined.count(w)) {
        ++boardDefined;
      } else {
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

  static std::vector<std::pair<std::size_t, std::string>> numbered(const std::string& text) {
    std::vector<std::pair<std::size_t, std::string>> out;
    const auto lines = contentLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) out.emplace_back(i, lines[i]);
    return out;
  }

  const AssetTexts& texts_;
  const ReviewedLists& lists_;
  std::vector<std::string> errors_;
  std::string report_;
  std::vector<ParsedLevel> levels_;
  // Maps the letters as written to the first level that has them, as an index into levels_.
  std::map<std::string, std::size_t> letterSets_;
  std::map<std::string, std::size_t> levelOfKey_;
  std::set<std::string> boardWords_, bonusWords_, bonusKeys_;
  float minCell_ = 1e9f;
};

}  // namespace

CheckResult checkContent(const AssetTexts& texts, const ReviewedLists& lists) {
  return Checker(texts, lists).run();
}

}  // namespace lantern::content
