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
  int boardCount = 0;                  // how many of its words a board of the stage may use
  std::vector<int> sizes;              // SCOWL sizes of those words, most common first
};

// Board words of a candidate for a stage, most common first, the full-length words leading.
std::vector<std::string> boardable(const Candidate& c, const Stage& st, const WordPool& pool,
                                   Rng& rng) {
  std::vector<std::string> words;
  for (const std::string& w : c.spellable) {
    const PoolWord& pw = pool.words.at(w);
    if (pw.defined && pw.size <= st.boardMaxSize &&
        static_cast<int>(w.size()) >= st.minWordLength) {
      words.push_back(w);
    }
  }
  rng.shuffle(words);
  std::stable_sort(words.begin(), words.end(), [&](const std::string& a, const std::string& b) {
    return pool.words.at(a).size < pool.words.at(b).size;
  });
  std::stable_partition(words.begin(), words.end(),
                        [&](const std::string& w) { return w.size() == c.key.size(); });
  return words;
}

int targetWords(const Stage& st, int index) {
  if (st.last == st.first) return st.maxWords;
  const double t = static_cast<double>(index - st.first) / (st.last - st.first);
  return static_cast<int>(std::lround(st.minWords + (st.maxWords - st.minWords) * t));
}

}  // namespace

const std::vector<Stage>& stages() {
  static const std::vector<Stage> s = {
      {3, 0, 24, 2, 3, 20, 2},      {4, 25, 149, 3, 5, 35, 3},     {5, 150, 599, 4, 8, 35, 3},
      {6, 600, 1399, 6, 11, 35, 3}, {7, 1400, 2359, 8, 14, 35, 3},
  };
  return s;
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

  std::vector<Level> levels(kLevelCount);
  for (const Stage& st : stages()) {
    std::vector<Candidate> candidates;
    for (const auto& [key, words] : byKey) {
      if (static_cast<int>(key.size()) != st.letters) continue;
      Candidate c;
      c.key = key;
      for (const std::string& w : words) {
        const PoolWord& pw = pool.words.at(w);
        if (pw.defined && pw.size <= st.boardMaxSize) c.fullSize = std::min(c.fullSize, pw.size);
      }
      if (c.fullSize > st.boardMaxSize) continue;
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
        if (pw.defined && pw.size <= st.boardMaxSize &&
            static_cast<int>(w.size()) >= st.minWordLength) {
          ++c.boardCount;
          c.sizes.push_back(pw.size);
        }
      }
      std::sort(c.sizes.begin(), c.sizes.end());
      candidates.push_back(std::move(c));
    }
    // Most common full-length words first; a seeded order among equals keeps the alphabet from
    // showing through.
    rng.shuffle(candidates);
    std::stable_sort(
        candidates.begin(), candidates.end(),
        [](const Candidate& a, const Candidate& b) { return a.fullSize < b.fullSize; });
    std::vector<bool> used(candidates.size(), false);

    for (int i = st.first; i <= st.last; ++i) {
      const int target = targetWords(st, i);
      bool placed = false;
      // Try the letter sets whose best `target` words are the most common first, so a stage
      // starts with everyday words and moves on to rarer ones; the seeded order breaks ties.
      std::vector<std::pair<int, std::size_t>> order;
      for (std::size_t ci = 0; ci < candidates.size(); ++ci) {
        const Candidate& c = candidates[ci];
        if (used[ci] || c.boardCount < target) continue;
        int score = c.fullSize * 2;
        for (int k = 0; k < target; ++k) score += c.sizes[static_cast<std::size_t>(k)];
        order.emplace_back(score, ci);
      }
      std::stable_sort(order.begin(), order.end(),
                       [](const auto& a, const auto& b) { return a.first < b.first; });
      for (std::size_t oi = 0; oi < order.size() && !placed; ++oi) {
        const std::size_t ci = order[oi].second;
        const Candidate& c = candidates[ci];
        std::vector<std::string> options = boardable(c, st, pool, rng);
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
        used[ci] = true;
        placed = true;

        Level& lv = levels[static_cast<std::size_t>(i)];
        sortBoardOrder(board);
        lv.board = board;
        std::string letters = upper(c.key);
        std::vector<char> wheel(letters.begin(), letters.end());
        rng.shuffle(wheel);
        lv.letters.assign(wheel.begin(), wheel.end());
        std::set<std::string> onBoard(board.begin(), board.end());
        for (const std::string& w : c.spellable) {
          if (!onBoard.count(upper(w))) lv.bonus.push_back(upper(w));
        }
        std::sort(lv.bonus.begin(), lv.bonus.end());
      }
      if (!placed) {
        throw std::runtime_error("not enough " + std::to_string(st.letters) +
                                 "-letter letter sets for level " + std::to_string(i));
      }
    }
  }

  // Special words: some levels trade their bonus words for a special word with coin stars (the
  // game only looks at a special word when the level has no bonus line), and levels that have
  // no bonus words at all often get one too. Not on the first levels, which teach the basics.
  for (int i = 5; i < kLevelCount; ++i) {
    Level& lv = levels[static_cast<std::size_t>(i)];
    const bool trade = rng.unit() < 0.12;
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
    lv.bonus.clear();
    lv.special = spellSpecial(word, rng.between(2, static_cast<int>(word.size())));
  }
  return levels;
}

}  // namespace lantern::content
