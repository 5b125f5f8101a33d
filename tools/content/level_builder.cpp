#include "level_builder.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>

#include "board_layout.h"
#include "rng.h"
#include "word_pool.h"

namespace lantern::content {

namespace {

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Every distinct sub-multiset of a sorted key, as sorted keys.
void subKeys(const std::string& key, std::size_t at, std::string& cur,
             std::vector<std::string>& out) {
  if (at == key.size()) {
    if (!cur.empty()) out.push_back(cur);
    return;
  }
  std::size_t run = at;
  while (run < key.size() && key[run] == key[at]) ++run;
  const std::size_t count = run - at;
  for (std::size_t take = 0; take <= count; ++take) {
    cur.append(take, key[at]);
    subKeys(key, run, cur, out);
    cur.resize(cur.size() - take);
  }
}

struct Candidate {
  std::string key;                     // lower-case sorted letters
  std::vector<std::string> spellable;  // every pool word it spells, lower case
  int fullSize = 99;                   // commonness of its most common full-length board word
  std::vector<int> sizes;              // SCOWL sizes of the words a board may use, most common first
};

bool boardWordFor(const PoolWord& pw, const std::string& w, int sizeLimit, int minLength) {
  return pw.defined && pw.size <= sizeLimit && static_cast<int>(w.size()) >= minLength;
}

// The shortest board word: two-letter words only on three-letter wheels.
int minWordLength(int letters) { return letters == 3 ? 2 : 3; }

// Board words of a candidate for a level, most common first, the full-length words leading.
std::vector<std::string> boardable(const Candidate& c, int sizeLimit, const WordPool& pool,
                                   Rng& rng) {
  const int minLength = minWordLength(static_cast<int>(c.key.size()));
  std::vector<std::string> words;
  for (const std::string& w : c.spellable) {
    if (boardWordFor(pool.words.at(w), w, sizeLimit, minLength)) words.push_back(w);
  }
  rng.shuffle(words);
  std::stable_sort(words.begin(), words.end(), [&](const std::string& a, const std::string& b) {
    return pool.words.at(a).size < pool.words.at(b).size;
  });
  std::stable_partition(words.begin(), words.end(),
                        [&](const std::string& w) { return w.size() == c.key.size(); });
  return words;
}

// Board words at the start and at the end of the levels a wheel size is used on.
struct WordRange {
  int min, max;
};
WordRange wordRange(int letters) {
  switch (letters) {
    case 3: return {2, 3};
    case 4: return {3, 5};
    case 5: return {4, 7};
    case 6: return {6, 11};
    default: return {7, 14};
  }
}

// The first and last level each wheel size is used on.
struct Span {
  int first = -1, last = -1;
};
const std::vector<Span>& spans() {
  static const std::vector<Span> s = [] {
    std::vector<Span> out(8);
    for (int i = 0; i < kLevelCount; ++i) {
      Span& sp = out[static_cast<std::size_t>(wheelLetters(i))];
      if (sp.first < 0) sp.first = i;
      sp.last = i;
    }
    return out;
  }();
  return s;
}

}  // namespace

const std::vector<WheelBand>& wheelBands() {
  // Level numbers 8, 25, 80 and 250 bring the first wheels of four, five, six and seven letters;
  // between them an easier wheel comes every third, later every fourth level.
  static const std::vector<WheelBand> b = {
      {0, 3, 0}, {7, 4, 3}, {24, 5, 3}, {79, 6, 4}, {249, 7, 4},
  };
  return b;
}

int wheelLetters(int index) {
  const WheelBand* band = &wheelBands().front();
  for (const WheelBand& b : wheelBands()) {
    if (b.first <= index) band = &b;
  }
  if (band->period == 0) return band->letters;
  const int p = index - band->first;
  return p % band->period == band->period - 1 ? band->letters - 1 : band->letters;
}

int rampDeadline(int letters) {
  for (const WheelBand& b : wheelBands()) {
    if (b.letters == letters) return letters == 3 ? -1 : b.first;
  }
  return -1;
}

int targetWords(int letters, int index) {
  const WordRange r = wordRange(letters);
  const Span& sp = spans().at(static_cast<std::size_t>(letters));
  int words = r.max;
  if (sp.last > sp.first) {
    const double t = static_cast<double>(std::clamp(index, sp.first, sp.last) - sp.first) /
                     (sp.last - sp.first);
    words = static_cast<int>(std::lround(r.min + (r.max - r.min) * t));
  }
  // An easier wheel never asks for more words than the larger wheels around it.
  return letters < 7 ? std::min(words, targetWords(letters + 1, index)) : words;
}

int boardSizeLimit(int index) { return index < 24 ? 20 : kBoardMaxSize; }

std::vector<std::string> bonusWords(const std::vector<std::string>& spellable,
                                    const std::vector<std::string>& board) {
  std::set<std::string> onBoard(board.begin(), board.end());
  std::set<std::size_t> lengths;
  for (const std::string& w : board) lengths.insert(w.size());
  std::vector<std::string> out;
  for (const std::string& w : spellable) {
    const std::string up = upper(w);
    if (lengths.count(up.size()) && !onBoard.count(up)) out.push_back(up);
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

std::string letterKey(std::string word) {
  word = upper(std::move(word));
  std::sort(word.begin(), word.end());
  return word;
}

int starCount(const std::string& special) {
  int lower = 0;
  for (char c : special) {
    if (c == static_cast<char>(std::tolower(static_cast<unsigned char>(c)))) ++lower;
  }
  return lower == 0 ? static_cast<int>(special.size()) : lower;
}

std::string spellSpecial(const std::string& upperWord, int stars) {
  const int n = static_cast<int>(upperWord.size());
  if (stars >= n) return upperWord;
  std::string out = upperWord;
  for (int i = n - stars; i < n; ++i) {
    out[static_cast<std::size_t>(i)] = static_cast<char>(
        std::tolower(static_cast<unsigned char>(out[static_cast<std::size_t>(i)])));
  }
  return out;
}

std::vector<Level> buildLevels(const WordPool& pool, std::uint64_t seed) {
  Rng rng(seed);
  std::map<std::string, std::vector<std::string>> byKey;  // lower sorted letters -> words
  for (const auto& [w, pw] : pool.words) {
    std::string k = w;
    std::sort(k.begin(), k.end());
    byKey[k].push_back(w);
  }

  // The letter sets of every wheel size, the most common full-length words first; a seeded order
  // among equals keeps the alphabet from showing through.
  std::map<int, std::vector<Candidate>> candidates;
  for (const auto& [key, words] : byKey) {
    const int n = static_cast<int>(key.size());
    if (n < 3 || n > 7) continue;
    Candidate c;
    c.key = key;
    for (const std::string& w : words) {
      const PoolWord& pw = pool.words.at(w);
      if (pw.defined && pw.size <= kBoardMaxSize) c.fullSize = std::min(c.fullSize, pw.size);
    }
    if (c.fullSize > kBoardMaxSize) continue;
    std::vector<std::string> subs;
    std::string cur;
    subKeys(key, 0, cur, subs);
    for (const std::string& sk : subs) {
      if (auto hit = byKey.find(sk); hit != byKey.end()) {
        c.spellable.insert(c.spellable.end(), hit->second.begin(), hit->second.end());
      }
    }
    std::sort(c.spellable.begin(), c.spellable.end());
    for (const std::string& w : c.spellable) {
      const PoolWord& pw = pool.words.at(w);
      if (boardWordFor(pw, w, kBoardMaxSize, minWordLength(n))) c.sizes.push_back(pw.size);
    }
    std::sort(c.sizes.begin(), c.sizes.end());
    candidates[n].push_back(std::move(c));
  }
  std::map<int, std::vector<bool>> used;
  for (auto& [n, list] : candidates) {
    rng.shuffle(list);
    std::stable_sort(list.begin(), list.end(), [](const Candidate& a, const Candidate& b) {
      return a.fullSize < b.fullSize;
    });
    used[n].assign(list.size(), false);
  }

  std::vector<Level> levels(kLevelCount);
  for (int i = 0; i < kLevelCount; ++i) {
    const int n = wheelLetters(i);
    const int target = targetWords(n, i);
    const int sizeLimit = boardSizeLimit(i);
    std::vector<Candidate>& list = candidates[n];
    // Try the letter sets whose best `target` words are the most common first, so each wheel size
    // starts with everyday words and moves on to rarer ones; the seeded order breaks ties.
    std::vector<std::pair<int, std::size_t>> order;
    for (std::size_t ci = 0; ci < list.size(); ++ci) {
      const Candidate& c = list[ci];
      if (used[n][ci] || c.fullSize > sizeLimit) continue;
      const auto usable = static_cast<std::size_t>(
          std::upper_bound(c.sizes.begin(), c.sizes.end(), sizeLimit) - c.sizes.begin());
      if (usable < static_cast<std::size_t>(target)) continue;
      int score = c.fullSize * 2;
      for (int k = 0; k < target; ++k) score += c.sizes[static_cast<std::size_t>(k)];
      order.emplace_back(score, ci);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    bool placed = false;
    for (std::size_t oi = 0; oi < order.size() && !placed; ++oi) {
      const std::size_t ci = order[oi].second;
      const Candidate& c = list[ci];
      std::vector<std::string> options = boardable(c, sizeLimit, pool, rng);
      // The very first level teaches the swipe on its first board word, a two-letter word.
      if (i == 0) {
        auto two = std::find_if(options.begin(), options.end(), [](const std::string& w) {
          return w.size() == 2 && w[0] != w[1];
        });
        if (two == options.end()) continue;
        std::rotate(options.begin() + 1, two, two + 1);
      }
      std::vector<std::string> board;
      for (const std::string& w : options) {
        if (static_cast<int>(board.size()) == target) break;
        std::vector<std::string> trial = board;
        trial.push_back(upper(w));
        if (fitBoard(trial).cellSize < kMinReadableCell) continue;
        board = std::move(trial);
      }
      if (static_cast<int>(board.size()) < target) continue;
      used[n][ci] = true;
      placed = true;

      Level& lv = levels[static_cast<std::size_t>(i)];
      sortBoardOrder(board);
      lv.board = board;
      std::string letters = upper(c.key);
      std::vector<char> wheel(letters.begin(), letters.end());
      rng.shuffle(wheel);
      lv.letters.assign(wheel.begin(), wheel.end());
      lv.bonus = bonusWords(c.spellable, board);
    }
    if (!placed) {
      throw std::runtime_error("not enough " + std::to_string(n) + "-letter letter sets for level " +
                               std::to_string(i));
    }
  }

  // Special words: the game only looks at a special word when the level has no bonus line, so a
  // level trades its bonus words for a special word with coin stars only when it has at most
  // twenty of them and the trades keep the bonus lists over 98 % of their words; levels without
  // any bonus words often get one. Not on the first levels, which teach the basics.
  std::size_t allBonus = 0;
  for (const Level& lv : levels) allBonus += lv.bonus.size();
  std::size_t tradeBudget = allBonus / 50;
  for (int i = 5; i < kLevelCount; ++i) {
    Level& lv = levels[static_cast<std::size_t>(i)];
    const bool trade = !lv.bonus.empty() && lv.bonus.size() <= 20 &&
                       lv.bonus.size() <= tradeBudget && rng.unit() < 0.2;
    const bool natural = lv.bonus.empty() && rng.unit() < 0.5;
    if (!trade && !natural) continue;
    // One of the longer board words, so that the star counts spread over 2 … 7.
    std::vector<std::string> choices;
    const std::size_t longest = lv.board.back().size();
    for (const std::string& w : lv.board) {
      if (w.size() >= 3 && w.size() + 1 >= longest) choices.push_back(w);
    }
    if (choices.empty()) continue;
    const std::string& word = choices[rng.below(choices.size())];
    tradeBudget -= lv.bonus.size();
    lv.bonus.clear();
    lv.special = spellSpecial(word, rng.between(2, static_cast<int>(word.size())));
  }
  return levels;
}

}  // namespace lantern::content
