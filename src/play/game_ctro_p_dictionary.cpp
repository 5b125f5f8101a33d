// Taps on the board's words: a word's cells dim while it is pressed, and a tap opens the
// dictionary on it.
#include "play/game_ctro_p.h"

#include "dictionary/dictionary_panels.h"
#include "platform/gfx/text.h"
#include "play/word_parent.h"

namespace lantern {

void gameCtroP::dimWord(int i, float alpha) {
  if (i < 0 || i >= static_cast<int>(valuearr.size())) return;
  for (WordParent* cell : valuearr[i]) {
    if (cell && cell->cang) cell->cang->setAlpha(alpha);
  }
}

void gameCtroP::openDictionary(int i) {
  if (tanchuang::ishaveNowPopup()) return;
  if (i < 0 || i >= static_cast<int>(wordStr.size()) || i >= static_cast<int>(valuearr.size()))
    return;
  std::vector<int> hidden;
  for (std::size_t k = 0; k < valuearr[i].size(); ++k) {
    if (valuearr[i][k] && valuearr[i][k]->Vtype == 0) hidden.push_back(static_cast<int>(k));
  }
  DictionaryBuy::Open(wordStr[i], hidden);
}

}  // namespace lantern
