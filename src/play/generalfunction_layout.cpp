// The board half of Generalfunction: word order, column choice and cell placement.
#include <algorithm>
#include <cctype>
#include <memory>

#include "platform/core/engine.h"
#include "platform/store/preferences.h"
#include "play/board_layout.h"
#include "play/word_parent.h"
#include "state/generalfunction.h"
#include "state/share_class.h"
#include "state/state_prefs.h"

namespace lantern {

namespace {

std::unique_ptr<Generalfunction>& instanceSlot() {
  // A function-local static is built on first use, so it is ready even if another file asks for it
  // during static initialisation.
  static std::unique_ptr<Generalfunction> slot;
  return slot;
}

// An engine reset destroys the instance and the next instance() call builds a new one, so a
// reference from instance() must not be kept across a reset.
[[maybe_unused]] const SubscriptionId kResetHook = Engine::onReset([] {
  instanceSlot().reset();
});

// The culture-aware order of the words as the level files write them: letters compare
// alphabetically whatever their case, and only words that differ in case alone put the
// lower-case one first.
int compareWords(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    // The cast matters: std::tolower is undefined for negative values, which a plain char can hold
    // for bytes outside ASCII.
    const int la = std::tolower(static_cast<unsigned char>(a[i]));
    const int lb = std::tolower(static_cast<unsigned char>(b[i]));
    if (la != lb) return la < lb ? -1 : 1;
  }
  // One word is the start of the other here, so the shorter goes first.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (std::size_t i = 0; i < n; ++i) {
    const bool ua = std::isupper(static_cast<unsigned char>(a[i])) != 0;
    const bool ub = std::isupper(static_cast<unsigned char>(b[i])) != 0;
    if (ua != ub) return ua ? 1 : -1;
  }
  return 0;
}

}  // namespace

Generalfunction& Generalfunction::instance() {
  auto& slot = instanceSlot();
  if (!slot) slot = std::make_unique<Generalfunction>();
  return *slot;
}

// Bubble sort by length, then by compareWords: "tea", "at", "ate" becomes "at", "ate", "tea".
// Length is counted in bytes. Only a strictly greater word moves back, so equal words keep their
// order.
void Generalfunction::cipaixu(std::vector<std::string>& vstr) {
  const std::size_t n = vstr.size();
  if (n < 2) return;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    for (std::size_t j = 0; j + 1 < n - i; ++j) {
      const std::string& a = vstr[j];
      const std::string& b = vstr[j + 1];
      if (b.size() < a.size() || (a.size() == b.size() && compareWords(a, b) > 0)) {
        std::swap(vstr[j], vstr[j + 1]);
      }
    }
  }
}

// Works from word lengths alone to pick the columns and a common cell size, then lays each word
// out from its first cell. The returned size is the one given to the cells.
float Generalfunction::initValue(const std::vector<std::vector<WordParent*>>& valuearr) {
  std::vector<int> lengths;
  lengths.reserve(valuearr.size());
  for (const auto& cells : valuearr) lengths.push_back(static_cast<int>(cells.size()));
  const ColumnChoice choice = chooseColumns(lengths, panx, pany);
  const std::vector<WordPlacement> places = placeWords(lengths, choice, panx, pany);
  for (std::size_t i = 0; i < valuearr.size(); ++i) {
    // places is read with the index of valuearr, so placeWords must give one entry per word in the
    // same order.
    Vpailie(valuearr[i], places[i].first.x, places[i].first.y, choice.size, false);
  }
  return choice.size;
}

// x and y are the position of the first cell; cell i lies i * size * kCellPitch further right, or
// further down when v is true.
void Generalfunction::Vpailie(const std::vector<WordParent*>& cells, float x, float y, float size,
                              bool v) {
  for (std::size_t i = 0; i < cells.size(); ++i) {
    WordParent* cell = cells[i];
    // A null cell is skipped but its index still counts, leaving a gap instead of pulling later
    // letters forward.
    if (!cell) continue;
    cell->setSize(size);
    const float step = static_cast<float>(i) * size * kCellPitch;
    if (v) {
      cell->setPosition(x, y - step);
    } else {
      cell->setPosition(x + step, y);
    }
  }
}

// Both counters must have reached the end. With a maximum of 100, the first needs at least 100 and
// the second at least 99, which fits a level index counted from zero.
bool Generalfunction::isFinishPlay() {
  Preferences& prefs = statePrefs();
  const int max = ShareClass::MaxLevel();
  return prefs.getInt(ShareClass::FINISHNUM()) >= max &&
         prefs.getInt(ShareClass::NOWL()) >= max - 1;
}

}  // namespace lantern
