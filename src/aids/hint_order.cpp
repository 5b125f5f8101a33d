/*
 * Adapts the board, the saved state and the wheel's letters to the rules for the two hints. The
 * cell search and the letter choice work only on what they are passed, while the price functions
 * read the saved preferences, the level in play and the strategy's current price. For the letter
 * hint, the wheel is first cut down to its single letters, these are counted over the answer
 * words, and the counts decide which remain.
 */
#include "aids/hint_order.h"

#include <algorithm>

#include "ads/new_celue.h"
#include "platform/store/preferences.h"
#include "play/word_parent.h"
#include "state/level_mode.h"
#include "state/share_class.h"
#include "state/state_prefs.h"

namespace lantern {

std::optional<Point> nextHintCell(const std::vector<std::vector<WordParent*>>& cells, int keyCount,
                                  Point& cursor) {
  // The row sizes are passed separately because the search checks a word's length before asking
  // for a cell, which keeps the unchecked indexing below in range.
  std::vector<int> lengths;
  lengths.reserve(cells.size());
  for (const auto& word : cells) lengths.push_back(static_cast<int>(word.size()));
  return nextHintCell(lengths, keyCount, cursor, [&cells](int j, int i) {
    const WordParent* cell = cells[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)];
    return cell ? cell->Vtype : 2;
  });
}

// Truncation favours the player: 25 gives 17.5, so 17 is charged.
int discountedHintPrice(int price) { return static_cast<int>(static_cast<double>(price) * 0.7); }

bool hintDiscountApplies() {
  Preferences& prefs = statePrefs();
  return !inLevelMode() && prefs.hasKey("HintState") && ShareClass::level == ShareClass::frontierLevel();
}

int hintPriceNow() {
  const int price = NewCelue::single.GethintPrice();
  return hintDiscountApplies() ? discountedHintPrice(price) : price;
}

std::string keyletter(std::string_view wheel, bool haspair) {
  std::string singles;
  std::string repeated;
  for (std::size_t i = 0; i < wheel.size(); ++i) {
    const char c = wheel[i];
    // Without this skip a repeated letter would be added once per occurrence; "hello" gives "heo",
    // or "heol" with haspair.
    if (wheel.find(c) != i) continue;  // counted at its first occurrence
    const auto count = std::count(wheel.begin(), wheel.end(), c);
    (count == 1 ? singles : repeated) += c;
  }
  return haspair ? singles + repeated : singles;
}

int getKeyNumdic(char letter, const std::vector<std::string>& words) {
  int n = 0;
  for (const std::string& w : words) n += static_cast<int>(std::count(w.begin(), w.end(), letter));
  return n;
}

std::string letterHintCandidates(std::string_view wheel, const std::vector<std::string>& words) {
  const std::string singles = keyletter(wheel, false);
  // A repeated letter is listed at most once or left out, so a shorter result means the wheel has
  // a repeat.
  const bool hasRepeat = singles.size() < wheel.size();
  std::vector<std::pair<char, int>> counted;
  for (char c : singles) {
    const int n = getKeyNumdic(c, words);
    if (n > 0) counted.emplace_back(c, n);
  }
  if (counted.empty()) return {};
  std::vector<int> counts;
  for (const auto& [c, n] : counted) counts.push_back(n);
  // Duplicates stay in the list, so counts 3, 3, 1 have 3 as second-largest and both letters with
  // 3 qualify; 3, 2, 1 gives the letter with 2.
  std::sort(counts.begin(), counts.end(), std::greater<>());
  // A lone single has no second-largest count; it is the only letter there is to pick.
  const int target = hasRepeat || counts.size() < 2 ? counts[0] : counts[1];
  std::string out;
  for (const auto& [c, n] : counted) {
    if (n == target) out += c;
  }
  return out;
}

}  // namespace lantern
