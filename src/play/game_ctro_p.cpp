#include "play/game_ctro_p.h"

#include <spdlog/spdlog.h>

#include "ads/new_celue.h"
#include "aids/buy_key_yd.h"
#include "aids/epanl.h"
#include "aids/hintshake_p.h"
#include "aids/meaning_hint.h"
#include "aids/mulhint.h"
#include "platform/anim/view_tweens.h"
#include "platform/gfx/text.h"
#include "platform/store/preferences.h"
#include "aids/huaci_yd.h"
#include "shell/tuisong.h"
#include "rewards/rate.h"
#include "play/key_parent.h"
#include "play/key_order.h"
#include "play/value_keyarry.h"
#include "play/word_parent.h"
#include "shell/language_service.h"
#include "shell/play_sound.h"
#include "shell/pre_loading.h"
#include "state/generalfunction.h"
#include "state/letters.h"
#include "state/level_mode.h"
#include "state/share_class.h"
#include "state/state_prefs.h"
#include "state/text_lines.h"

namespace lantern {

namespace {

// Empty pieces are dropped: "cat;;dog;" gives "cat" and "dog", and an empty field gives no words.
std::vector<std::string> splitWords(std::string_view field) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= field.size()) {
    std::size_t end = field.find(';', start);
    if (end == std::string_view::npos) end = field.size();
    if (end > start) out.emplace_back(field.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

}  // namespace

void gameCtroP::wakeinit() {
  ShareClass::PlayCombo = 0;
  ShareClass::isComboing = false;
  ShareClass::wordsWhenNoCombo = 0;
  single.reset(this);
  if (ShareClass::level == -1) {
    // Coming from the home screen (or a fresh start): resume the saved level, within reach.
    ShareClass::level = resumeLevel();
  }
  invoke("preload", kPreloadDelay, [] {
    PreLoading* preloader = PreLoading::instance();
    if (!preloader) return;
    preloader->ScenePreAdd("DictionaryPanl");
    if (NewCelue::single.getRtype() != -1) preloader->ScenePreAdd("Rate");
    preloader->ScenePreAdd("VideoWatch");
  });
}

// Reads the saved level index and falls back to the frontier when it is absent, of another type or
// out of range.
int gameCtroP::resumeLevel() {
  const int frontier = ShareClass::frontierLevel();
  std::optional<int> saved = savedInt(ShareClass::NOWL());
  int level = saved.value_or(frontier);
  // At most one past the frontier: the frontier level's last word was found and its completion
  // not yet counted. Anything else out of range is damage, and the frontier is where to play.
  if (!saved || *saved < 0 || *saved > frontier + 1) {
    // A missing key is normal on a first start and is not logged; a key with an unusable value is.
    if (saved || statePrefs().hasKey(ShareClass::NOWL()))
      spdlog::warn("[gameCtroP]: \"{}\" holds {}, not a level up to {}; resuming level {}",
                   ShareClass::NOWL(), saved ? std::to_string(*saved) : "another type",
                   frontier + 1, frontier + 1);
    level = frontier;
  }
  const int max = ShareClass::MaxLevel();
  // Keeps the index on a real level: with 100 levels an index of 100 becomes 99, and with none the
  // result is 0.
  if (level >= max) level = std::max(0, max - 1);
  return level;
}

void gameCtroP::initguanword() {
  modeSerial_ = inLevelMode() ? levelMode()->serial : 0;
  // A puzzle of its own kind plays its shipped level under its own title.
  if (inLevelMode()) ShareClass::level = levelMode()->level;
  const int level = ShareClass::level;
  if (LevelText && inLevelMode()) {
    LevelText->setText(levelMode()->title);
  } else if (LevelText) {
    // "Level" and the number: a text without its own trailing space gets one, or the title
    // would read "Level12".
    std::string title = LanguageService::Instance().GetStringByKey("Level", "Level");
    if (!title.empty() && title.back() != ' ') title += ' ';
    LevelText->setText(title + std::to_string(level + 1));
  }
  // Past the last released level, once all are finished, there is nothing to play (even when
  // the file holds more lines): the done card stands where the level would be.
  const bool done = !inLevelMode() && everyLevelDone(level);
  if (done) {
    contentProblem = LevelProblem::OutOfRange;
  } else {
    contentProblem =
        ReadPuzzle::readGuan(level) ? LevelProblem::None : ReadPuzzle::problemOf(level);
  }
  showContentProblem(contentProblem);
  if (contentProblem != LevelProblem::None) {
    if (done) {
      spdlog::info("[gameCtroP.initguanword] every level is finished");
    } else {
      spdlog::error("[gameCtroP.initguanword] level {}: {}", level + 1,
                    ReadPuzzle::playerMessage(contentProblem));
    }
    // Nothing of a broken line is laid out: no cells, no keys, no words to find.
    stopRoutine(sweep_);
    wordStr.clear();
    wordLength.clear();
    valuearr.clear();
    testkey.clear();
    keylist4_6.clear();
    return;
  }
  wordStr = splitWords(secondField(ReadPuzzle::puzzleW));
  Generalfunction::cipaixu(wordStr);

  wordLength.clear();
  valuearr.clear();
  valueKeyarry* pools = vkarry ? vkarry : valueKeyarry::single.get();
  for (std::size_t i = 0; i < wordStr.size(); ++i) {
    // One cell per letter, not per byte: "É" is one letter in two bytes.
    const std::size_t letters = letterCount(wordStr[i]);
    wordLength.push_back(static_cast<int>(letters));
    std::vector<WordParent*> cells;
    for (std::size_t k = 0; k < letters && pools; ++k) {
      WordParent* cell = pools->Getvbtn();
      if (!cell) continue;
      cell->ClearEvent();
      const int word = static_cast<int>(i);
      Weak<gameCtroP> self(this);
      cell->onPointerDown.subscribe([self, word] {
        if (auto* c = self.get()) {
          PlaySound::Psound.playsound(0);
          c->dimWord(word, kPressedAlpha);
        }
      });
      cell->onPointerUp.subscribe([self, word] {
        if (auto* c = self.get()) c->dimWord(word, 1);
      });
      cell->onPointerClick.subscribe([self, word] {
        if (auto* c = self.get()) c->openDictionary(word);
      });
      cells.push_back(cell);
    }
    valuearr.push_back(std::move(cells));
  }
  if (!pools) spdlog::error("[gameCtroP.initguanword] the screen has no cell pool");

  stopRoutine(sweep_);
  sweep_ = startRoutine(sweep());
}

// Seconds between two diagonals of the sweep. For c up to 5 the 2c - 1 steps share about 0.4 s
// plus 0.01 s each: c = 5 gives 0.054 s per step, c = 1 gives 0.41 s. For c = 0 the result is
// negative, but sweep() then takes no step.
double gameCtroP::sweepDelay(int c) {
  if (c > 5) return 0.025;
  return 0.8 / (2.0 * c - 1) * 0.5 + 0.01;
}

// Scales the cells to full size in diagonals from the first letter of the first word: step k takes
// the cells whose word index plus letter index is k, so step 1 takes the second letter of word 0
// and the first of word 1.
Routine gameCtroP::sweep() {
  co_await nextFrame();
  const int words = static_cast<int>(valuearr.size());
  const int longest = words ? static_cast<int>(valuearr.back().size()) : 0;
  // The diagonals run over a square that holds the whole board: 3 words, the longest of 5 letters,
  // give c = 5 and steps 0 to 8. Places in the square without a cell are skipped.
  const int c = std::max(words, longest);
  const double d = sweepDelay(c);
  for (int k = 0; k <= 2 * c - 2; ++k) {
    for (int x = 0; x < c && x < static_cast<int>(valuearr.size()); ++x) {
      const int y = k - x;
      if (y < 0 || y >= c || y >= static_cast<int>(valuearr[x].size())) continue;
      if (WordParent* cell = valuearr[x][y]) tweenScale(cell->view(), 1.0f, kCellScaleSeconds);
    }
    co_await seconds(d);
  }
}

void gameCtroP::keyReady(float R) {
  testkey = std::string(ReadPuzzle::lettersOf(ReadPuzzle::puzzleW));
  const std::string_view words = secondField(ReadPuzzle::puzzleW);
  keylist4_6.clear();
  for (std::string& letter : splitLetters(testkey)) {
    // A letter no word uses gets no key.
    if (words.find(letter) != std::string_view::npos) keylist4_6.push_back(std::move(letter));
  }
  const int count = static_cast<int>(keylist4_6.size());
  Generalfunction& g = Generalfunction::instance();
  g.InitPosition(count, R);
  // The order the player left this level's wheel in (a shuffle, keys carried by hand).
  if (auto slots = KeyOrder::saved(keylist4_6)) {
    for (int i = 0; i < count && i < static_cast<int>(g.position.size()); ++i) {
      g.position[static_cast<std::size_t>(i)] = g.slots[static_cast<std::size_t>((*slots)[i])];
    }
  }
  KeyParent::keySize = count;

  valueKeyarry* pools = vkarry ? vkarry : valueKeyarry::single.get();
  if (!pools) {
    spdlog::error("[gameCtroP.keyReady] the screen has no key pool");
    return;
  }
  const bool animated = ShareClass::level != 0 || statePrefs().hasKey("PlayGuide");
  for (int i = 0; i < count && i < static_cast<int>(g.position.size()); ++i) {
    KeyParent* key = pools->Getkbtn();
    if (!key) continue;
    key->view().setActive(true);
    if (animated) {
      key->rectposition({0, 0});
      key->view().rect().setLocalScale({0, 0, 0});
      key->DoinitActor(g.position[i]);
    } else {
      // The very first level before the swipe tutorial: keys wait in their slots. A key from
      // the pool may still be shrunk from the last level's end.
      key->rectposition(g.position[i]);
      key->view().rect().setLocalScale({1, 1, 1});
    }
    key->tvalue(keylist4_6[i]);
    keylist.push_back(key);
  }
}

void gameCtroP::GameReady() {
  HintshakeP::clear();
  sucflag = false;
  if (ep) ep->init();
  Vsize = Generalfunction::instance().initValue(valuearr);
  spWnum = -1;
  initSpecal();
  initvf();
  MeaningHint::init();
  // A level restored complete is finishing: no start-up popups over its completion.
  if (!sucflag) initGtj();
  GenxingTuisWord();
  hintPosition = Point(0, 0);
}

void gameCtroP::initSpecal() {
  Preferences& prefs = statePrefs();
  const int level = ShareClass::level;
  // The special word's stars belong to the normal progress.
  if (inLevelMode()) return;
  if (prefs.getInt(ShareClass::SpecialWord.str()) >= level) return;
  if (level < ShareClass::frontierLevel()) return;
  if (!ReadPuzzle::sW) return;
  const std::string& special = *ReadPuzzle::sW;
  for (std::size_t i = 0; i < wordStr.size(); ++i) {
    if (sameLettersIgnoringCase(wordStr[i], special)) {
      spWnum = static_cast<int>(i);
      break;
    }
  }
  if (spWnum < 0 || spWnum >= static_cast<int>(valuearr.size())) return;
  const std::vector<WordParent*>& cells = valuearr[spWnum];
  if (!cells.empty() && cells.front()) cells.front()->view().setAsLastSibling();
  for (const auto& word : valuearr) {
    for (WordParent* cell : word) {
      if (cell) cell->hasStar = false;
    }
  }
  const int stars = std::min(speNum(special), static_cast<int>(cells.size()));
  for (int i = 0; i < stars; ++i) {
    if (!cells[i]) continue;
    cells[i]->setxing();
    cells[i]->hasStar = true;
  }
}

void gameCtroP::initvf() {
  Preferences& prefs = statePrefs();
  vfnum = 0;
  vstrF.clear();
  const int level = ShareClass::level;
  completionSaved_ = false;
  if (inLevelMode()) {
    const std::string key = levelRecordKey();
    if (prefs.hasKey(key) && !finishw(prefs.getString(key))) prefs.deleteKey(key);
    if (!wordStr.empty() && vstrF.size() == wordStr.size()) completeRestored();
    return;
  }
  if (prefs.getInt(ShareClass::NOWL()) == level && prefs.hasKey(ShareClass::FINISHWORD())) {
    // A record that no longer fits the level's words is dropped, not kept to mislead later.
    if (!finishw(prefs.getString(ShareClass::FINISHWORD()))) prefs.deleteKey(ShareClass::FINISHWORD());
  }
  prefs.setInt(ShareClass::NOWL(), level);
  if (!wordStr.empty() && vstrF.size() == wordStr.size()) completeRestored();
}

void gameCtroP::initGtj() {
  Mulhint::init(false);
  if (Mulhint::Isyd()) return;
  // The key tool's tutorial and the rating request count normal levels.
  if (inLevelMode()) return;
  buyKeyYd::startYd();
  if (buyKeyYd::flag) return;
  rate::isRate();
}

// Takes the first word in board order whose first cell is in neither state 2 nor 3; that one cell
// stands for the whole word. First cells of 2, 3, 0 give the third word. The old value is cleared
// first, so no word remains when none qualifies.
void gameCtroP::GenxingTuisWord() {
  tuisong::tui_word.reset();
  for (std::size_t i = 0; i < wordStr.size() && i < valuearr.size(); ++i) {
    const std::vector<WordParent*>& cells = valuearr[i];
    if (cells.empty() || !cells.front()) continue;
    const int state = cells.front()->Vtype;
    if (state != 2 && state != 3) {
      tuisong::tui_word = wordStr[i];
      return;
    }
  }
}

void gameCtroP::setbeforSetValue(int n) {
  if (huaciYd::syd) {
    if (tanchuang* top = tanchuang::nowPopup()) top->tyback();
  }
  GenxingTuisWord();
  GameScene::setbeforSetValue(n);
  Mulhint::fhKuang();
}

}  // namespace lantern
