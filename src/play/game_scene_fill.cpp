// GameScene: filling found words, the in-level progress record, and the reset between levels.
#include <spdlog/spdlog.h>

#include <algorithm>
#include <string_view>

#include "ads/new_celue.h"
#include "aids/epanl.h"
#include "platform/core/view.h"
#include "platform/store/preferences.h"
#include "play/game_scene.h"
#include "play/key_parent.h"
#include "play/value_keyarry.h"
#include "play/word_parent.h"
#include "rewards/scjinbi.h"
#include "shell/play_sound.h"
#include "state/letters.h"
#include "state/read_puzzle.h"
#include "state/level_mode.h"
#include "state/share_class.h"
#include "state/state_prefs.h"

namespace lantern {

namespace {

// Splits at every separator, keeping empty fields ("a,,b," -> a, "", b, "").
std::vector<std::string> splitAll(std::string_view text, char sep) {
  // A text with n separators gives n + 1 fields, so even an empty text yields one empty field and
  // the result is never an empty vector. Callers that want no fields for an empty text test for
  // that first.
  std::vector<std::string> out;
  std::size_t begin = 0;
  while (true) {
    const std::size_t at = text.find(sep, begin);
    if (at == std::string_view::npos) {
      out.emplace_back(text.substr(begin));
      return out;
    }
    out.emplace_back(text.substr(begin, at - begin));
    begin = at + 1;
  }
}


}  // namespace

// Returns before any cell shows its letter; the fill runs on as a routine, so fills of several
// words can overlap. A word therefore enters vstrF well before it is counted in vfnum.
void GameScene::setValue(int n, bool isHint) {
  if (n < 0 || n >= static_cast<int>(valuearr.size())) return;
  startRoutine(fillWord(n, isHint));
}

Routine GameScene::fillWord(int n, bool isHint) {
  setbeforSetValue(n);
  co_await seconds(isHint ? 0.5 : 0.3);
  // The letters are copied before the loop's waits. A word index past wordStr gives no letters,
  // and the cells are then set to empty strings.
  const std::vector<std::string> word =
      splitLetters(n < static_cast<int>(wordStr.size()) ? wordStr[n] : std::string());
  bool starsPaid = false;
  // A copy of the list, because the loop suspends at each cell and a reference into valuearr would
  // dangle if the array were rebuilt meanwhile.
  const std::vector<WordParent*> cells = valuearr[n];
  for (std::size_t i = 0; i < cells.size(); ++i) {
    WordParent* cell = cells[i];
    if (!cell) continue;
    if (View* img = cell->imgTrans) {
      img->rect().setLocalScale(img->rect().localScale() * 0.8f);
    }
    cell->setValue(i < word.size() ? word[i] : std::string(), 2);
    co_await seconds(0.02);
    cell->ZoomPlay();
    if (ReadPuzzle::sW && cell->hasStar) {
      // Cleared before the payment, so a star is paid at most once even if the cell is filled
      // again.
      cell->hasStar = false;
      if (cell->xingpanl) cell->xingpanl->setActive(false);
      if (auto* counter = scjinbi::single.get()) {
        counter->addcoin(NewCelue::single.getSpewCoin(), &cell->view(), 0.6, false);
      } else {
        spdlog::warn("[GameScene.setValue] a star paid {} coins but the screen has no coin counter",
                     NewCelue::single.getSpewCoin());
      }
      starsPaid = true;
    }
  }
  PlaySound::Psound.playsound(4);
  if (starsPaid) {
    double wait = 0;
    if (ReadPuzzle::sW) {
      // The wait is 0.1 s per coin of the whole special word, capped at 1 s: 3 stars at 2 coins
      // each wait 0.6 s, 10 coins or more wait 1 s.
      const int coins = speNum(*ReadPuzzle::sW) * NewCelue::single.getSpewCoin();
      wait = coins > 9 ? 1.0 : coins * 0.1;
    }
    statePrefs().setInt(ShareClass::SpecialWord.str(), ShareClass::level);
    co_await seconds(wait);
    ShareClass::isComboing = true;
  } else {
    ShareClass::isComboing = true;
  }
  co_await seconds(0.2);
  // Counts finished fills, not found words, so with overlapping fills the last one to end
  // completes the level. With 5 words of which 3 were restored, it starts at 3 and the second fill
  // brings it to 5.
  ++vfnum;
  if (vfnum == static_cast<int>(wordStr.size())) allFilled();
}

// Reached from the last fillWord(), or from restoredFilled() when no fill has to run. The stored
// keys go first, because BeforSuccess() hands control to the derived controller.
void GameScene::allFilled() {
  Preferences& prefs = statePrefs();
  const std::string bonusWords = levelBonusWordsKey();
  if (prefs.hasKey(bonusWords)) prefs.deleteKey(bonusWords);
  // The hint discount is the frontier level's; a puzzle of its own kind leaves it.
  if (!inLevelMode() && prefs.hasKey("HintState")) prefs.deleteKey("HintState");
  BeforSuccess();
}

// Uses the same state 2 as fillWord(), but without waits, sound or stars, and leaves vfnum alone;
// finishw() sets that count itself. Stops at the shorter of cells and letters.
void GameScene::initSetvalue(int n, const std::string& word) {
  if (n < 0 || n >= static_cast<int>(valuearr.size())) return;
  const auto& cells = valuearr[n];
  const std::vector<std::string> letters = splitLetters(word);
  for (std::size_t i = 0; i < cells.size() && i < letters.size(); ++i) {
    if (cells[i]) cells[i]->setValue(letters[i], 2);
  }
}

int GameScene::speNum(const std::string& word) { return ReadPuzzle::specialStarCells(word); }

// Changes nothing, so it can run before a restore. For the board CAT, DOG, "CAT;,D0G," fits, while
// "CAT;,D0X," fails on its last letter and "CAT,CAT;" fails because CAT is used up by the first
// match.
std::string GameScene::recordMisfit(const std::string& record, const std::vector<std::string>& words) {
  const std::size_t semi = record.find(';');
  const std::string_view all(record);
  // Without a ";" semi is npos and this takes the whole record: found words only, accepted without
  // masks.
  const std::string_view foundPart = all.substr(0, semi);
  const std::string_view maskPart =
      semi == std::string_view::npos ? std::string_view() : all.substr(semi + 1);
  std::vector<std::string> left = words;  // each board word can be found once
  if (!foundPart.empty()) {
    for (const std::string& w : splitAll(foundPart, ',')) {
      if (w.empty()) continue;
      auto it = std::find(left.begin(), left.end(), w);
      if (it == left.end()) return "the found word \"" + w + "\" is not on the board";
      left.erase(it);
    }
  }
  if (maskPart.empty()) return "";
  std::vector<std::string> masks = splitAll(maskPart, ',');
  // Only one field may go, since found words have empty masks of their own: two found words save
  // ",,", which splits into three empty fields and must leave two.
  if (!masks.empty() && masks.back().empty()) masks.pop_back();  // after the last word's ","
  if (masks.size() != words.size()) {
    return std::to_string(masks.size()) + " masks for " + std::to_string(words.size()) + " words";
  }
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (masks[i].empty()) continue;
    const std::vector<std::string> mask = splitLetters(masks[i]);
    const std::vector<std::string> letters = splitLetters(words[i]);
    bool fits = mask.size() == letters.size();
    for (std::size_t k = 0; fits && k < mask.size(); ++k) fits = mask[k] == "0" || mask[k] == letters[k];
    if (!fits) return "the mask \"" + masks[i] + "\" does not fit the word \"" + words[i] + "\"";
  }
  return "";
}

bool GameScene::finishw(const std::string& record) {
  if (record.empty()) return true;
  // Checked before any cell or list is touched, so a rejected record leaves the board as it was.
  if (const std::string misfit = recordMisfit(record, wordStr); !misfit.empty()) {
    spdlog::warn("[GameScene.finishw]: the saved progress \"{}\" of level {} does not fit its words "
                 "({}); the level starts fresh",
                 record.size() > 200 ? record.substr(0, 200) + "..." : record, ShareClass::level + 1,
                 misfit);
    return false;
  }
  const std::size_t semi = record.find(';');
  const std::string_view all(record);
  const std::string_view foundPart = all.substr(0, semi);
  const std::string_view maskPart =
      semi == std::string_view::npos ? std::string_view() : all.substr(semi + 1);
  const std::vector<std::string> found =
      foundPart.empty() ? std::vector<std::string>{} : splitAll(foundPart, ',');
  const std::vector<std::string> masks = splitAll(maskPart, ',');

  // Walking the board rather than the record puts vstrF in board order: "DOG,CAT" on the board
  // CAT, DOG restores CAT first.
  for (std::size_t i = 0; i < wordStr.size(); ++i) {
    const std::string& word = wordStr[i];
    if (std::find(found.begin(), found.end(), word) != found.end()) {
      initSetvalue(static_cast<int>(i), word);
      vstrF.push_back(word);
      continue;
    }
    if (i >= masks.size() || i >= valuearr.size()) continue;
    const std::vector<std::string> mask = splitLetters(masks[i]);
    const std::vector<std::string> letters = splitLetters(word);
    const auto& cells = valuearr[i];
    for (std::size_t k = 0; k < mask.size() && k < letters.size(); ++k) {
      // A "0" in the mask matches no letter and leaves its cell empty. Hinted letters get state 1,
      // not the 2 of a found word, and a cell that already has a state is not overwritten.
      if (mask[k] == letters[k] && k < cells.size() && cells[k] && cells[k]->Vtype == 0) {
        cells[k]->setValue(letters[k], 1);
      }
    }
  }
  // Restored words run no fill, so they are counted here; otherwise the remaining fills could not
  // bring vfnum up to the number of words.
  vfnum = static_cast<int>(vstrF.size());
  return true;
}

// With the board CAT, DOG, CAT found and the D of DOG revealed, the result is "CAT;,D00,".
// recordMisfit() and finishw() parse this layout, so the three must change together.
std::string GameScene::progressRecord() const {
  std::string out;
  for (std::size_t i = 0; i < vstrF.size(); ++i) {
    if (i) out += ',';
    out += vstrF[i];
  }
  out += ';';
  for (std::size_t i = 0; i < wordStr.size(); ++i) {
    const std::string& word = wordStr[i];
    if (std::find(vstrF.begin(), vstrF.end(), word) == vstrF.end()) {
      const std::vector<std::string> letters = splitLetters(word);
      for (std::size_t k = 0; k < letters.size(); ++k) {
        // A missing cell counts as unrevealed, which keeps the mask as long as its word, as
        // recordMisfit() demands.
        const bool empty = i >= valuearr.size() || k >= valuearr[i].size() || !valuearr[i][k] ||
                           valuearr[i][k]->Vtype == 0;
        out += empty ? std::string("0") : letters[k];
      }
    }
    out += ',';
  }
  return out;
}

void GameScene::sucClear() {
  ShareClass::PlayCombo = 0;
  ShareClass::isComboing = false;
  ShareClass::wordsWhenNoCombo = 0;
  // Still set when this returns; while it is, update() does not open the pause panel on the back
  // key.
  sucflag = true;
  if (ep) ep->clear();
  vstrFLevelDic.clear();
  vstrF.clear();
  valueKeyarry* pools = vkarry ? vkarry : valueKeyarry::single.get();
  if (pools) {
    // Keys go back to the pool before keylist is cleared below, as the list is what finds them
    // here.
    for (KeyParent* key : keylist) pools->clearK(key);
    for (const auto& cells : valuearr) {
      for (WordParent* cell : cells) pools->clearV(cell);
    }
  } else {
    spdlog::error(
        "[GameScene.sucClear] the screen has no pools; keys and cells stay where they are");
  }
  keylist.clear();
  // The base version resets loadfinish, without which startSuccesstor() would ignore the next
  // level's completion.
  initGame();
}

}  // namespace lantern
