#pragma once
// The base of the level controller: one per level screen, reached as GameScene::single.
//
// It holds the level's words and cells while the level is played, judges every word released on
// the wheel (panduan), marks found words and fills their cells, restores the in-level progress
// record, blocks input once every word is found and starts the completion, and handles the back
// key, the pause and shuffle buttons and the return from a paused app. The normal-level controller
// derives from it and fills in the virtual steps (set-up, saving progress, the level-complete
// bookkeeping); here they are empty or minimal, as the design has them.
//
// Timing (engine frame time, the fill is a routine of this component):
//   setValue(n)   setbeforSetValue(n); wait 0.3 s (0.5 s for a hinted word); then per cell: letter
//                 image to 0.8 of its scale and the letter shown, wait 0.02 s, the pop (and the
//                 coin star paid); sound 4; the star wait, if stars paid; wait 0.2 s; vfnum + 1;
//                 the last word's fill calls BeforSuccess().
//   startSuccesstor()  ADfinish() in the next frame, once per level.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "play/point.h"

namespace lantern {

class View;
class Button;
class Text;
class KeyParent;
class WordParent;
class xsTextP;
class valueKeyarry;
class Epanl;
class Encourage;
class InputSystem;
class KeyLift;

class GameScene : public Component {
 public:
  static Weak<GameScene> single;

  // Glow around the bonus button while a bonus reward is pending (Ying: glow).
  View* BonusYing = nullptr;
  // Cell size from the board layout.
  float Vsize = 0;
  // The wheel keys, in wheel order.
  std::vector<KeyParent*> keylist;
  // Every word is found; input is blocked (suc: success).
  bool sucflag = false;
  // The completion flow has started for this level.
  bool loadfinish = false;
  // The words in board order.
  std::vector<std::string> wordStr;
  // The words found so far, in the order found (restored words first, in board order).
  std::vector<std::string> vstrF;
  // Words offered to the level's dictionary panel.
  std::vector<std::string> vstrFLevelDic;
  // Each word's cells in letter order, in board order.
  std::vector<std::vector<WordParent*>> valuearr;
  // The hint cursor (x letter position, y word index).
  Point hintPosition;
  // Each word's length, in board order.
  std::vector<int> wordLength;
  Epanl* ep = nullptr;
  valueKeyarry* vkarry = nullptr;
  // The praise for found words (guli: encourage).
  Encourage* gulisrc = nullptr;
  // Rearranging the wheel by hand: a held key lifts and is carried to another slot.
  KeyLift* keyLift = nullptr;
  // The preview of the word being spelled.
  xsTextP* xText = nullptr;
  Text* LevelText = nullptr;
  // Words whose cells have finished filling (restored words included).
  int vfnum = 0;
  // Index of the special word in wordStr, -1 when none.
  int spWnum = -1;
  // This screen's full-screen input mask.
  View* MaskPanel = nullptr;
  // The level's letters.
  std::string testkey;
  // The key tool (buy key): its button, the template of the tokens that fly from the button to
  // the keys' badges, and a scratch count per letter (sy: remaining).
  View* buykeyobj = nullptr;
  std::string buykprb = "Prefabs\\aids\\KeyToken";
  std::map<std::string, int> keysynum;
  // What the key tool costs, for this level only.
  static constexpr int kKeyToolPrice = 250;
  // How long the tokens fly before the badges show.
  static constexpr double kKeyTokenSeconds = 0.5;

  // ---- virtual steps, in the order the controller overrides them ----
  virtual void wakeinit() {}
  // Word n starts filling: the key tool's counts for it go down.
  virtual void setbeforSetValue(int n);
  // The last word has filled.
  virtual void BeforSuccess();
  // Level-complete bookkeeping (the controller's).
  virtual void success(bool skip);
  // Opens the level-complete panel (the controller's).
  virtual void ADfinish() {}
  virtual void initGame();
  // Saves the in-level progress record under "FinishWord" (the controller's).
  virtual void jiluJINdu() {}
  // Key tool (buy key). initkeySyNum gives every wheel key the number of times its letter is
  // still needed by the words not yet found (0 for a letter none of them needs).
  virtual void initkeySyNum();
  // The paid purchase: the price is charged once, the tokens fly, the purchase is recorded. With
  // fewer coins than the price nothing happens and the button can be pressed again.
  virtual void buykeybtn();
  virtual void buykeySuccess() {}
  virtual void afterbuyKey() {}
  // The tokens fly from the tool's button to every key's badge; afterbuyKey() once they land.
  void buykeyAction();
  // The tool's button, as a button (null without one).
  Button* buykeyButton() const;
  // Lowers the wheel keys' letter counts for word n, one per letter of the word.
  void GxKeySyforWord(int n);

  // ---- read-only views for other screens and panels ----
  const std::vector<KeyParent*>& getkeylist() const { return keylist; }
  const std::vector<std::string>& LevelWord() const { return wordStr; }
  const std::vector<std::string>& WordFinish() const { return vstrF; }
  void WordFinish(std::vector<std::string> found) { vstrF = std::move(found); }
  int NotFinish() const {
    return static_cast<int>(wordStr.size()) - static_cast<int>(vstrF.size());
  }
  const std::vector<std::vector<WordParent*>>& Wordv() const { return valuearr; }
  const std::vector<std::string>& getvstrFLevelDic() const { return vstrFLevelDic; }

  void SetBonusYingActive();
  void SetBonusYingDisable();

  // Judges the released swipe: the preview's word.
  void panduan();
  // The hint button: charges the hint's price and reveals the next cell in column order (the
  // first empty letter of every word before any second letter). Nothing is charged when every
  // cell is revealed; with a panel open (the hint tutorial) the hint is free and closes it.
  void hintbtn();
  // Fills word n's cells as a timed sequence.
  void setValue(int n, bool isHint);
  // Opens the level-complete panel, once per level, in the next frame.
  void startSuccesstor();
  // Resets the screen for the next level.
  void sucClear();
  virtual void shuffle();
  void Pausebtn();
  // Restores an in-level progress record. A record that does not fit this level's words (the
  // level content changed since it was saved) restores nothing: false, with a log line, and the
  // level starts fresh.
  bool finishw(const std::string& record);
  // Why `record` cannot be this board's progress, or "" when it fits: every found word is a
  // board word (no more often than the board has it), and the masks, when there are any, are
  // one per board word, each empty or as long as its word with every letter "0" or the word's.
  static std::string recordMisfit(const std::string& record, const std::vector<std::string>& words);
  // Shows every letter of word n at once.
  void initSetvalue(int n, const std::string& word);
  // Coin stars of a special word: its characters equal to their lower-case form, or its length.
  static int speNum(const std::string& word);

  // The record the progress of this level is saved as: found words, ";", then one mask per board
  // word with unrevealed letters as "0" (empty for found words), each followed by ",".
  std::string progressRecord() const;

  // Every word is found: sucflag set, the mask shown (clear) to block input, progress saved as
  // complete.
  void lockCompleted();
  // A restored record held every word (the game stopped between finding the last word and
  // saving the level as complete): the level completes as if its last word had just filled.
  void completeRestored();
  // The last word has filled: the level's bonus words and the hint discount go, BeforSuccess().
  void allFilled();

  // Shakes the cells of a word found before.
  void havewords(const std::string& w);
  // Marks word n found: sound, praise, cells reserved, tiles fly, fill starts, progress saved.
  void zhengque(int n);

  // ---- play without dragging (game_scene_typing.cpp) ----
  // Keyboard: a letter selects a free key with it (the path and preview follow as if swiped),
  // Backspace takes back the last letter, Enter releases the word to the judge, Escape drops the
  // selection, Space shuffles. A letter the wheel does not have, or whose keys are all taken,
  // gets the wrong-word sound and changes nothing. True when Backspace or Escape was used on a
  // selection, so the back key of this frame is not the back key too.
  bool typing(const InputSystem& input);
  // Selects a free, resting key whose letter is `letter` (ignoring case); false when none.
  bool typeLetter(const std::string& letter);
  // The last selected key leaves the selection, as dragging back over it would.
  void takeBackLetter();
  // The selection is dropped without judging.
  void cancelSelection();
  // Tap to select (the "TapToSelect" setting): a press that only tapped keys keeps the
  // selection; tapping the preview or the last key again releases it; a swipe is judged as ever.
  // Returns true when the release of this frame is to be judged.
  bool judgeThisRelease(const InputSystem& input);
  // A press this frame outside the keys and the preview drops a tapped selection, so the buttons
  // (which refuse while letters are selected) answer it.
  void tapPressedElsewhere(const InputSystem& input);
  static bool tapMode();

  void awake() override;
  void update() override;
  void onDestroy() override;
  void onApplicationPause(bool paused) override;

 private:
  Routine fillWord(int n, bool isHint);
  Routine nextFrameFinish();
  Routine restoredFilled();
  // Empties the preview's word, puts its box back at the centre and hides it.
  void resetPreview();
  void hidePreview();
  bool maskShown() const;

  std::uint64_t bonusSubscription_ = 0;
};

}  // namespace lantern
